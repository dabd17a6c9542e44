// SPDX-License-Identifier: MIT
// PNG: the signature, then a chain of chunks that must each lie inside the bytes, starting with
// a well-formed IHDR and ending with IEND after at least one IDAT.
#include <cstring>

#include "soft/d3dx/byte_reader.h"
#include "soft/d3dx/picture_header.h"

namespace soft::d3dx {
namespace {

// Checks a PNG's structure and reports its size, layout and bits per pixel without decoding any
// image data. ReadPngHeader compares the signature, then steps from chunk to chunk by their length
// fields, handing the first one to ReadIhdr and noting whether IDAT and tRNS turn up before IEND.
// LayoutOf and SamplesOf turn the IHDR fields into the result only after that walk, because
// transparency is not known until the chunks have been seen.
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kChunkOverhead = 12;  // length, type, CRC
constexpr size_t kIhdrLength = 13;
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;

enum ColourType : uint32_t { kGrey = 0, kRgb = 2, kIndexed = 3, kGreyAlpha = 4, kRgba = 6 };

// The type sits after the four-byte length, so at least eight bytes must be readable at chunk.
// Comparing four bytes leaves out the literal's terminator.
bool IsType(const uint8_t* chunk, const char* type) {
  return std::memcmp(chunk + 4, type, 4) == 0;
}

bool DepthFits(uint32_t colourType, uint32_t depth) {
  switch (colourType) {
    case kGrey:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case kIndexed:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case kRgb:
    case kGreyAlpha:
    case kRgba:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

// Counts what the file stores per pixel: an indexed pixel is one sample, whatever its palette
// holds. Indexed at depth 4 gives 4 bits per pixel, RGBA at depth 16 gives 64.
int SamplesOf(uint32_t colourType) {
  switch (colourType) {
    case kRgb:
      return 3;
    case kGreyAlpha:
      return 2;
    case kRgba:
      return 4;
    default:
      return 1;
  }
}

// A tRNS chunk moves a layout to its counterpart with alpha. Depth matters only for the colour
// layouts, where 16 bits selects a separate one.
PixelLayout LayoutOf(uint32_t colourType, uint32_t depth, bool transparency) {
  switch (colourType) {
    case kGrey:
      return transparency ? PixelLayout::kGreyAlpha : PixelLayout::kGrey;
    case kGreyAlpha:
      return PixelLayout::kGreyAlpha;
    case kIndexed:
      return transparency ? PixelLayout::kPaletteAlpha : PixelLayout::kPalette;
    case kRgb:
      if (depth == 16) return transparency ? PixelLayout::kRgba16 : PixelLayout::kRgb16;
      return transparency ? PixelLayout::kRgba : PixelLayout::kRgb;
    default:
      return depth == 16 ? PixelLayout::kRgba16 : PixelLayout::kRgba;
  }
}

struct Ihdr {
  uint32_t width = 0, height = 0, depth = 0, colourType = 0;
};

std::optional<Ihdr> ReadIhdr(const uint8_t* chunk, uint32_t length) {
  if (!IsType(chunk, "IHDR") || length != kIhdrLength) return std::nullopt;
  const uint8_t* f = chunk + 8;
  Ihdr ihdr{Be32(f), Be32(f + 4), f[8], f[9]};
  bool compressionFilterInterlace = f[10] == 0 && f[11] == 0 && f[12] <= 1;
  if (!SizeFits(ihdr.width, ihdr.height) || !DepthFits(ihdr.colourType, ihdr.depth) ||
      !compressionFilterInterlace)
    return std::nullopt;
  return ihdr;
}

}  // namespace

std::optional<PictureHeader> ReadPngHeader(const uint8_t* data, size_t size) {
  if (!Fits(size, 0, sizeof kSignature) || std::memcmp(data, kSignature, sizeof kSignature) != 0)
    return std::nullopt;
  std::optional<Ihdr> ihdr;
  bool sawData = false, transparency = false;
  for (size_t at = sizeof kSignature;;) {
    if (!Fits(size, at, kChunkOverhead)) return std::nullopt;
    const uint8_t* chunk = data + at;
    uint32_t length = Be32(chunk);
    // The sum is made in 64 bits so that a huge length cannot wrap where size_t has 32.
    if (length > kMaxChunkLength || !Fits(size, at, kChunkOverhead + uint64_t{length}))
      return std::nullopt;
    if (!ihdr) {
      ihdr = ReadIhdr(chunk, length);
      if (!ihdr) return std::nullopt;
    } else if (IsType(chunk, "IHDR")) {
      return std::nullopt;
    } else if (IsType(chunk, "IDAT")) {
      sawData = true;
    } else if (IsType(chunk, "tRNS")) {
      transparency = true;
    } else if (IsType(chunk, "IEND")) {
      if (!sawData) return std::nullopt;
      break;
    }
    // Cannot pass size, since the whole chunk was found to fit. An IHDR at 8 puts the next chunk
    // at 8 + 12 + 13 = 33.
    at += kChunkOverhead + length;
  }
  PictureHeader header;
  header.file = PictureFile::kPng;
  header.width = static_cast<int>(ihdr->width);
  header.height = static_cast<int>(ihdr->height);
  header.layout = LayoutOf(ihdr->colourType, ihdr->depth, transparency);
  header.bitsPerPixel = SamplesOf(ihdr->colourType) * static_cast<int>(ihdr->depth);
  return header;
}

}  // namespace soft::d3dx
