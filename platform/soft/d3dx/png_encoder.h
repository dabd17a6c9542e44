// SPDX-License-Identifier: MIT
// PNG files written for speed rather than size: 8-bit RGB or RGBA, no row filters, the image
// data in stored (uncompressed) deflate blocks. Any PNG reader takes them; a full-window
// picture encodes in about the time of copying it, where compressing it took a hundred times
// longer.
#pragma once

#include <cstdint>
#include <vector>

namespace soft::d3dx {

// rows: height rows of width 32-bit ARGB pixels, rowPitch bytes apart. withAlpha writes the
// alpha byte (RGBA), else colour only (RGB). Appends the file to out.
void EncodePng(const uint8_t* rows, int rowPitch, int width, int height, bool withAlpha,
               std::vector<uint8_t>& out);

}  // namespace soft::d3dx
