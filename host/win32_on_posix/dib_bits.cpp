// SPDX-License-Identifier: MIT
// GetDIBits for the toolkit's images: 32-bit blue-green-red rows, as GDI hands them out, and
// under GDI's rules: read with a device context, the bitmap not selected into any.
#include "host/sdl/image_store.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr WORD kBitsPerPixel = 32;
constexpr int kOutBytesPerPixel = 4;

bool HeaderFits(const BITMAPINFOHEADER& header, const host::sdl::HostImage& image) {
  const int64_t rows = std::llabs(static_cast<int64_t>(header.biHeight));
  return header.biSize >= sizeof(BITMAPINFOHEADER) && header.biWidth == image.width &&
         rows == image.height && header.biPlanes == 1 && header.biBitCount == kBitsPerPixel &&
         header.biCompression == BI_RGB;
}

void CopyRow(const host::sdl::HostImage& image, int row, uint8_t* out) {
  const uint8_t* in =
      image.bgr.data() + static_cast<size_t>(row) * image.width * host::sdl::kBytesPerPixel;
  for (int x = 0; x < image.width; ++x) {
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
    out[3] = 0;
    in += host::sdl::kBytesPerPixel;
    out += kOutBytesPerPixel;
  }
}

}  // namespace

int WINAPI GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, LPVOID bits,
                     LPBITMAPINFO info, UINT usage) {
  const host::sdl::HostImage* image = host::sdl::ImageOfBitmap(bitmap);
  if (image == nullptr || info == nullptr || usage != DIB_RGB_COLORS) return 0;
  if (!host::sdl::IsToolkitContext(dc)) return 0;
  // GDI refuses a bitmap that a device context holds, as a drawing phase holds its image's.
  if (host::sdl::DrawingImage() == image) return 0;
  BITMAPINFOHEADER& header = info->bmiHeader;
  if (!HeaderFits(header, *image)) return 0;
  const size_t rowBytes = static_cast<size_t>(image->width) * kOutBytesPerPixel;
  if (bits == nullptr) {
    // Asked only for the layout, as GDI allows.
    header.biSizeImage = static_cast<DWORD>(rowBytes * image->height);
    return 1;
  }
  const UINT height = static_cast<UINT>(image->height);
  if (startScan >= height) return 0;
  const UINT lines = std::min(scanLines, height - startScan);
  const bool bottomUp = header.biHeight > 0;
  auto* out = static_cast<uint8_t*>(bits);
  for (UINT i = 0; i < lines; ++i) {
    const UINT scan = startScan + i;
    const int row = static_cast<int>(bottomUp ? height - 1 - scan : scan);
    CopyRow(*image, row, out + i * rowBytes);
  }
  return static_cast<int>(lines);
}
