// SPDX-License-Identifier: MIT
// Decoding an encoded picture (BMP, JPEG, PNG) into A8R8G8B8 texels through SDL2_image, which
// hands JPEG to libjpeg-turbo and PNG to libpng.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "soft/d3dx/picture.h"
#include "soft/d3dx/picture_header.h"

namespace soft::d3dx {

// The header must come from ReadPictureHeader on the same bytes. Pictures without alpha come
// out opaque (alpha 255) whatever the file's spare bits hold. Fails when the decoder refuses
// the bytes or yields a size other than the header's.
std::optional<Picture> DecodePicture(const uint8_t* data, size_t size, const PictureHeader& header);

}  // namespace soft::d3dx
