// SPDX-License-Identifier: MIT
// JPEG: SOI, marker segments that each lie inside the bytes, one frame header of a kind the
// decoder reads (baseline, extended or progressive Huffman, 8-bit samples, grey or YCbCr, a
// size within the picture limits), at least one scan, and EOI. A file cut short anywhere lacks
// its EOI and is refused, so a truncated picture never decodes into a half-grey texture.
#include "soft/d3dx/byte_reader.h"
#include "soft/d3dx/picture_header.h"

namespace soft::d3dx {
namespace {

constexpr uint8_t kMarker = 0xFF;
constexpr uint8_t kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA, kTem = 0x01;
constexpr uint8_t kRst0 = 0xD0, kRst7 = 0xD7;
constexpr uint8_t kSof0 = 0xC0, kSof2 = 0xC2;  // baseline … progressive, Huffman coded
constexpr uint32_t kSamplePrecision = 8;

bool IsFrameHeader(uint8_t m) {
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}
bool IsStandalone(uint8_t m) {
  return m == kTem || (m >= kRst0 && m <= kRst7);
}

struct Parser {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t at = 2;
  PictureHeader header;
  bool sawFrame = false;
  bool sawScan = false;

  bool ReadFrame(const uint8_t* segment, uint32_t length, uint8_t marker) {
    if (sawFrame || marker < kSof0 || marker > kSof2 || length < 8) return false;
    uint32_t precision = segment[0];
    uint32_t height = Be16(segment + 1), width = Be16(segment + 3);
    uint32_t components = segment[5];
    if (precision != kSamplePrecision || !SizeFits(width, height) ||
        (components != 1 && components != 3) || length != 8 + 3 * components)
      return false;
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);
    header.layout = components == 1 ? PixelLayout::kGrey : PixelLayout::kRgb;
    header.bitsPerPixel = static_cast<int>(components * kSamplePrecision);
    sawFrame = true;
    return true;
  }

  // Entropy-coded data runs to the next marker that is neither a stuffed 0xFF00 nor a restart.
  bool SkipScanData() {
    while (at < size) {
      if (data[at] != kMarker) {
        ++at;
        continue;
      }
      if (at + 1 >= size) return false;
      uint8_t next = data[at + 1];
      if (next == 0x00 || (next >= kRst0 && next <= kRst7)) {
        at += 2;
      } else if (next == kMarker) {
        ++at;
      } else {
        return true;
      }
    }
    return false;
  }

  bool Run() {
    for (;;) {
      if (at >= size || data[at] != kMarker) return false;
      while (at < size && data[at] == kMarker) ++at;  // fill bytes
      if (at >= size) return false;
      uint8_t marker = data[at++];
      if (marker == kEoi) return sawFrame && sawScan;
      if (marker == kSoi || marker == 0x00) return false;
      if (IsStandalone(marker)) continue;
      if (!Fits(size, at, 2)) return false;
      uint32_t length = Be16(data + at);
      if (length < 2 || !Fits(size, at, length)) return false;
      const uint8_t* segment = data + at + 2;
      if (IsFrameHeader(marker) && !ReadFrame(segment, length, marker)) return false;
      at += length;
      if (marker == kSos) {
        if (!sawFrame) return false;
        sawScan = true;
        if (!SkipScanData()) return false;
      }
    }
  }
};

}  // namespace

std::optional<PictureHeader> ReadJpegHeader(const uint8_t* data, size_t size) {
  if (!Fits(size, 0, 2) || data[0] != kMarker || data[1] != kSoi) return std::nullopt;
  Parser parser;
  parser.data = data;
  parser.size = size;
  parser.header.file = PictureFile::kJpeg;
  if (!parser.Run()) return std::nullopt;
  return parser.header;
}

}  // namespace soft::d3dx
