// SPDX-License-Identifier: MIT
#include "soft/d3dx/picture_header.h"

namespace soft::d3dx {

// Chooses a header reader by the leading bytes and holds the size and alpha rules. SizeFits tests
// the sides before multiplying, so the 64-bit product cannot overflow: 1024 × 1024 just fits, 2048
// × 1024 does not.
bool SizeFits(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

bool LayoutHasAlpha(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::kRgba:
    case PixelLayout::kRgba16:
    case PixelLayout::kGreyAlpha:
    case PixelLayout::kPaletteAlpha:
      return true;
    default:
      return false;
  }
}

std::optional<PictureHeader> ReadPictureHeader(const uint8_t* data, size_t size) {
  // The signature tests below read two bytes.
  if (data == nullptr || size < 2) return std::nullopt;
  if (data[0] == 'B' && data[1] == 'M') return ReadBmpHeader(data, size);
  if (data[0] == 0xFF && data[1] == 0xD8) return ReadJpegHeader(data, size);
  if (data[0] == 0x89) return ReadPngHeader(data, size);
  return std::nullopt;
}

}  // namespace soft::d3dx
