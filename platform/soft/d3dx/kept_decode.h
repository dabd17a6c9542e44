// SPDX-License-Identifier: MIT
// The picture D3DXGetImageInfoFromFileInMemory decoded to check its bytes, kept for the one
// decode that usually follows it: loaders ask for the size first and then create the texture
// from the same bytes, which would otherwise decode the whole picture twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "soft/d3dx/picture.h"

namespace soft::d3dx {

// Keeps `picture`, decoded from data[0, size), in place of anything kept before. The bytes are
// copied: the kept picture is handed out only for bytes that still equal them.
void KeepDecodedPicture(const uint8_t* data, size_t size, Picture picture);

// The kept picture when data[0, size) equals the bytes it was decoded from. Whatever the
// answer, nothing stays kept, so a picture outlives its check by one decode at most.
std::optional<Picture> TakeKeptPicture(const uint8_t* data, size_t size);

}  // namespace soft::d3dx
