// SPDX-License-Identifier: MIT
#include "bmp_writer.h"

#include "byte_writer.h"

namespace assetgen {

namespace {

// Serialises an RGB image as a little-endian BMP: both headers, then the pixel rows from the last
// to the first, with each pixel written blue first.
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kPixelsPerMetre = 2835;  // 72 dpi

}  // namespace

Bytes EncodeBmp(const Image& rgb) {
  // Rounds up to a multiple of four: a width of 5 needs 15 bytes, and (15 + 3) / 4 * 4 gives 16,
  // so one padding byte follows each row.
  const uint32_t rowBytes = (rgb.width * 3 + 3) / 4 * 4;
  const uint32_t pixelBytes = rowBytes * rgb.height;
  const uint32_t offset = kFileHeaderSize + kInfoHeaderSize;
  ByteWriter out(false);
  out.Text("BM");
  out.U32(offset + pixelBytes);
  out.U32(0);
  out.U32(offset);
  out.U32(kInfoHeaderSize);
  out.U32(rgb.width);
  out.U32(rgb.height);  // positive: bottom-up
  out.U16(1);
  out.U16(24);
  out.U32(0);  // BI_RGB
  out.U32(pixelBytes);
  out.U32(kPixelsPerMetre);
  out.U32(kPixelsPerMetre);
  out.U32(0);
  out.U32(0);
  for (int y = rgb.height - 1; y >= 0; --y) {
    for (int x = 0; x < rgb.width; ++x) {
      const uint8_t* p = rgb.At(x, y);
      out.U8(p[2]);
      out.U8(p[1]);
      out.U8(p[0]);
    }
    out.Zeros(rowBytes - rgb.width * 3);  // rows padded to four bytes
  }
  return out.Data();
}

}  // namespace assetgen
