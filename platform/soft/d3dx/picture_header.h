// SPDX-License-Identifier: MIT
// What the first bytes of an encoded picture say about it, read strictly: a file whose
// structure does not hold together (truncated, a size field pointing past the end, an unknown
// variant) is refused here, before any decoder sees it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace soft::d3dx {

enum class PictureFile { kBmp, kJpeg, kPng };

// How the file stores its pixels, as far as the texture loader cares.
enum class PixelLayout {
  kRgb,        // 24-bit colour (also JPEG colour and 16-bit BMPs without alpha)
  kRgbUnused,  // 32-bit colour whose fourth byte is not alpha (BI_RGB BMP)
  kRgba,       // colour with a real alpha channel
  kRgb16,      // PNG colour with 16 bits a sample
  kRgba16,     // PNG colour and alpha with 16 bits a sample
  kGrey,
  kGreyAlpha,
  kPalette,  // indexed colour without transparency
  kPaletteAlpha,
};

struct PictureHeader {
  PictureFile file = PictureFile::kBmp;
  int width = 0;
  int height = 0;
  PixelLayout layout = PixelLayout::kRgb;
  int bitsPerPixel = 0;  // as stored in the file (a PNG's samples × bit depth)
};

// Largest picture side and pixel count accepted: twice the device's largest texture side, and
// as many pixels as the largest texture the device makes holds texels (4 MB decoded), so that
// a lying header cannot make the decoder reserve gigabytes or decode for seconds.
constexpr int kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = int64_t{1} << 20;

// Whether a picture of width × height lies within the limits above.
bool SizeFits(int64_t width, int64_t height);

bool LayoutHasAlpha(PixelLayout layout);

std::optional<PictureHeader> ReadPictureHeader(const uint8_t* data, size_t size);

// The readers of the single formats; each expects its own signature at data[0].
std::optional<PictureHeader> ReadBmpHeader(const uint8_t* data, size_t size);
std::optional<PictureHeader> ReadPngHeader(const uint8_t* data, size_t size);
std::optional<PictureHeader> ReadJpegHeader(const uint8_t* data, size_t size);

}  // namespace soft::d3dx
