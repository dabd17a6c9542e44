// SPDX-License-Identifier: MIT
// BMP: the file header, one of the published DIB headers (core, info, V2–V5), the palette and
// the pixel array must all lie inside the given bytes.
#include <cstdlib>

#include "soft/d3dx/byte_reader.h"
#include "soft/d3dx/picture_header.h"

namespace soft::d3dx {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kV3HeaderSize = 56;  // the first DIB header that carries an alpha mask
constexpr uint32_t kAlphaMaskOffset = kFileHeaderSize + 52;
constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3;

bool IsKnownDibHeaderSize(uint32_t size) {
  return size == kCoreHeaderSize || size == kInfoHeaderSize || size == 52 || size == 56 ||
         size == 108 || size == 124;
}

bool IsKnownBitCount(uint32_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool CompressionFits(uint32_t compression, uint32_t bits, bool topDown) {
  switch (compression) {
    case kBiRgb:
      return true;
    case kBiRle8:
      return bits == 8 && !topDown;
    case kBiRle4:
      return bits == 4 && !topDown;
    case kBiBitfields:
      return bits == 16 || bits == 32;
    default:
      return false;  // embedded JPEG/PNG and the rarer variants are not pictures we read
  }
}

struct Dib {
  uint32_t headerSize = 0;
  int64_t width = 0;
  int64_t height = 0;  // negative: rows stored top row first
  uint32_t planes = 0;
  uint32_t bits = 0;
  uint32_t compression = kBiRgb;
  uint32_t coloursUsed = 0;
};

std::optional<Dib> ReadDib(const uint8_t* data, size_t size) {
  if (!Fits(size, kFileHeaderSize, 4)) return std::nullopt;
  Dib dib;
  dib.headerSize = Le32(data + kFileHeaderSize);
  if (!IsKnownDibHeaderSize(dib.headerSize) || !Fits(size, kFileHeaderSize, dib.headerSize))
    return std::nullopt;
  const uint8_t* h = data + kFileHeaderSize;
  if (dib.headerSize == kCoreHeaderSize) {
    dib.width = Le16(h + 4);
    dib.height = Le16(h + 6);
    dib.planes = Le16(h + 8);
    dib.bits = Le16(h + 10);
    return dib;
  }
  dib.width = static_cast<int32_t>(Le32(h + 4));
  dib.height = static_cast<int32_t>(Le32(h + 8));
  dib.planes = Le16(h + 12);
  dib.bits = Le16(h + 14);
  dib.compression = Le32(h + 16);
  dib.coloursUsed = Le32(h + 32);
  return dib;
}

PixelLayout LayoutOf(const Dib& dib, const uint8_t* data) {
  if (dib.bits <= 8) return PixelLayout::kPalette;
  // A 32-bit BI_RGB file's fourth byte is reserved, not alpha (the picture is X8R8G8B8); only
  // an explicit alpha mask in a V3 or later header makes it a picture with alpha.
  bool alphaMask = dib.compression == kBiBitfields && dib.headerSize >= kV3HeaderSize &&
                   Le32(data + kAlphaMaskOffset) != 0;
  if (alphaMask) return PixelLayout::kRgba;
  return dib.bits == 32 ? PixelLayout::kRgbUnused : PixelLayout::kRgb;
}

bool ShapeFits(const Dib& dib) {
  int64_t rows = std::llabs(dib.height);
  return SizeFits(dib.width, rows) && dib.planes == 1 && IsKnownBitCount(dib.bits) &&
         CompressionFits(dib.compression, dib.bits, dib.height < 0);
}

// Colour masks of an info header follow it, a palette follows those, and the pixels start at
// the file header's offset: all of it must lie inside the bytes.
bool TablesAndPixelsFit(const Dib& dib, const uint8_t* data, size_t size) {
  uint64_t tableStart = kFileHeaderSize + dib.headerSize;
  if (dib.headerSize == kInfoHeaderSize && dib.compression == kBiBitfields) {
    if (!Fits(size, tableStart, 12)) return false;
    tableStart += 12;
  }
  if (dib.bits <= 8) {
    uint64_t capacity = uint64_t{1} << dib.bits;
    uint64_t colours = dib.coloursUsed ? dib.coloursUsed : capacity;
    uint64_t entrySize = dib.headerSize == kCoreHeaderSize ? 3 : 4;
    if (colours > capacity || !Fits(size, tableStart, colours * entrySize)) return false;
  }
  uint64_t pixelOffset = Le32(data + 10);
  if (pixelOffset < kFileHeaderSize + dib.headerSize) return false;
  bool compressed = dib.compression == kBiRle8 || dib.compression == kBiRle4;
  uint64_t stride = ((static_cast<uint64_t>(dib.width) * dib.bits + 31) / 32) * 4;
  uint64_t pixelBytes = compressed ? 2 : stride * static_cast<uint64_t>(std::llabs(dib.height));
  return Fits(size, pixelOffset, pixelBytes);
}

}  // namespace

std::optional<PictureHeader> ReadBmpHeader(const uint8_t* data, size_t size) {
  if (!Fits(size, 0, kFileHeaderSize) || data[0] != 'B' || data[1] != 'M') return std::nullopt;
  std::optional<Dib> dib = ReadDib(data, size);
  if (!dib || !ShapeFits(*dib) || !TablesAndPixelsFit(*dib, data, size)) return std::nullopt;
  PictureHeader header;
  header.file = PictureFile::kBmp;
  header.width = static_cast<int>(dib->width);
  header.height = static_cast<int>(std::llabs(dib->height));
  header.layout = LayoutOf(*dib, data);
  header.bitsPerPixel = static_cast<int>(dib->bits);
  return header;
}

}  // namespace soft::d3dx
