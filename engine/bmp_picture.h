// SPDX-License-Identifier: MIT
// A host image as a 32-bit BMP file in memory, the form D3DX loads textures from.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// 54 + width × 4 × height, the size of the BMP file of such an image; none when either side is
// not positive or the file would not fit in 32 bits.
std::optional<uint32_t> BmpFileSize(int32_t width, int32_t height);

// The BMP of a host image: headers, then its pixels read through GetDIBits (bottom row first).
// Empty when the image does not exist, its BMP would not fit in 32 bits or memory is short;
// black pixels when the image cannot be read.
std::vector<uint8_t> HostImageAsBmp(int32_t image);

}  // namespace engine
