// SPDX-License-Identifier: MIT
// A PNG encoder that needs no library: the image data in stored (uncompressed) deflate blocks.
// The files are large (about three bytes a pixel) but exact, and any PNG reader takes them; the
// Windows build of shot writes its frames with it.
#pragma once

#include <cstdint>
#include <vector>

#include "scene_renderer.h"

namespace shot {

// An 8-bit RGB PNG of the frame (the unused top byte of each pixel is dropped).
std::vector<uint8_t> EncodeStoredPng(const Frame& frame);

}  // namespace shot
