// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "image.h"

namespace assetgen {

// Ancillary chunks for a PNG; a picture written without them carries only IHDR, IDAT and IEND.
struct PngChunks {
  uint32_t pixelsPerMetre = 0;  // pHYs
  Bytes iccProfile;             // iCCP
  std::string iccName;
  std::string textKeyword;  // iTXt
  std::string text;
  bool srgbChromaticities = false;  // cHRM
};

// Non-interlaced, 8 bits per channel; RGB or RGBA by the image's channel count.
Bytes EncodePng(const Image& image, const PngChunks* chunks = nullptr);

}  // namespace assetgen
