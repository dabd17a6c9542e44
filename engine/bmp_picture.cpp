// SPDX-License-Identifier: MIT
#include "engine/bmp_picture.h"

#include <windows.h>

#include <limits>
#include <new>

#include "host/host.h"

namespace engine {
namespace {

// Builds a complete BMP file in one zero-filled buffer. HostImageAsBmp gets the size from
// BmpFileSize, allocates, lets WriteHeaders fill the first 54 bytes and has ReadPixels put the
// rows behind them. The size check has to come first, because the header arithmetic and the buffer
// length both rely on its result.
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize;  // 54
constexpr uint16_t kBitsPerPixel = 32;
constexpr uint32_t kBytesPerPixel = kBitsPerPixel / 8;

void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Lowest byte first, as BMP requires whatever the host's byte order: 54 is stored as 36 00 00 00
// in hex. The caller guarantees that four bytes exist from `at`.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Rows of 32-bit pixels are a multiple of four bytes: no padding.
void WriteHeaders(std::vector<uint8_t>& bmp, uint32_t width, uint32_t height) {
  // Cannot wrap in 32 bits, since BmpFileSize has already accepted these dimensions with the
  // headers added.
  const uint32_t imageSize = width * kBytesPerPixel * height;
  bmp[0] = 'B';
  bmp[1] = 'M';
  Put32(bmp, 2, kPixelOffset + imageSize);
  Put32(bmp, 10, kPixelOffset);
  Put32(bmp, 14, kInfoHeaderSize);
  Put32(bmp, 18, width);
  Put32(bmp, 22, height);  // positive: bottom row first
  Put16(bmp, 26, 1);
  Put16(bmp, 28, kBitsPerPixel);
  Put32(bmp, 30, BI_RGB);
  // The header fields not written here (reserved, resolution, colour counts) keep the zeros from
  // the buffer's resize.
  Put32(bmp, 34, imageSize);
}

void ReadPixels(int32_t image, uint32_t width, uint32_t height, uint8_t* pixels) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = kInfoHeaderSize;
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  // A positive height asks GetDIBits for the bottom row first, matching the height in the file
  // header.
  info.bmiHeader.biHeight = static_cast<LONG>(height);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = kBitsPerPixel;
  info.bmiHeader.biCompression = BI_RGB;
  HBITMAP bitmap = host::HostImageBitmap(image);
  HDC dc = host::StartImageDrawing(image);
  // Returning early leaves the pixel area zeroed, which is how an unreadable image comes out
  // black.
  if (!dc) return;
  // GDI reads a bitmap only while no device context holds it: the phase ends first, and its
  // context stays valid to read with.
  host::StopImageDrawing();
  GetDIBits(dc, bitmap, 0, height, pixels, &info, DIB_RGB_COLORS);
}

}  // namespace

std::optional<uint32_t> BmpFileSize(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  // Widened to 64 bits before multiplying, so even two maximal sides cannot wrap past the check
  // below. 1000 × 504 gives 54 + 2,016,000 = 2,016,054.
  const uint64_t size =
      kPixelOffset + static_cast<uint64_t>(width) * kBytesPerPixel * static_cast<uint64_t>(height);
  if (size > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  return static_cast<uint32_t>(size);
}

std::vector<uint8_t> HostImageAsBmp(int32_t image) {
  if (!host::IsHostImage(image)) return {};
  const int width = host::HostImageWidth(image);
  const int height = host::HostImageHeight(image);
  const std::optional<uint32_t> fileSize = BmpFileSize(width, height);
  if (!fileSize) return {};
  std::vector<uint8_t> bmp;
  try {
    bmp.resize(*fileSize);
  } catch (const std::bad_alloc&) {
    return {};
  }
  WriteHeaders(bmp, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
  ReadPixels(image, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
             bmp.data() + kPixelOffset);
  return bmp;
}

}  // namespace engine
