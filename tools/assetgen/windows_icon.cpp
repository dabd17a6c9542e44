// SPDX-License-Identifier: MIT
#include "windows_icon.h"

#include "byte_writer.h"
#include "icon.h"
#include "png_codec.h"

namespace assetgen {

namespace {

constexpr int kSizes[] = {256, 48, 32, 16};
constexpr int kPngSize = 256;
constexpr uint32_t kDirectoryEntrySize = 16;
constexpr uint32_t kIconDirSize = 6;
constexpr uint32_t kInfoHeaderSize = 40;

// One icon image as a bitmap: its header (height doubled for the mask), the BGRA rows bottom
// first, then the 1-bit mask (all 0: the alpha channel decides), rows padded to four bytes.
Bytes EncodeIconBitmap(const Image& tile) {
  ByteWriter out(false);
  out.U32(kInfoHeaderSize);
  out.U32(tile.width);
  out.U32(tile.height * 2);
  out.U16(1);
  out.U16(32);
  out.U32(0);  // BI_RGB
  out.Zeros(20);
  for (int y = tile.height - 1; y >= 0; --y) {
    for (int x = 0; x < tile.width; ++x) {
      const uint8_t* p = tile.At(x, y);
      out.U8(p[2]);
      out.U8(p[1]);
      out.U8(p[0]);
      out.U8(p[3]);
    }
  }
  const size_t maskRow = static_cast<size_t>((tile.width + 31) / 32 * 4);
  out.Zeros(maskRow * tile.height);
  return out.Data();
}

}  // namespace

Bytes EncodeWindowsIcon() {
  std::vector<Bytes> images;
  for (int size : kSizes) {
    const Image tile = PaintIcon(size);
    images.push_back(size == kPngSize ? EncodePng(tile) : EncodeIconBitmap(tile));
  }
  ByteWriter out(false);
  out.U16(0);  // reserved
  out.U16(1);  // an icon, not a cursor
  out.U16(static_cast<uint32_t>(images.size()));
  uint32_t offset = kIconDirSize + kDirectoryEntrySize * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const int size = kSizes[i];
    out.U8(size >= 256 ? 0 : size);  // 0 stands for 256
    out.U8(size >= 256 ? 0 : size);
    out.U8(0);  // no palette
    out.U8(0);
    out.U16(1);   // planes
    out.U16(32);  // bits per pixel
    out.U32(static_cast<uint32_t>(images[i].size()));
    out.U32(offset);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const Bytes& image : images) out.Append(image);
  return out.Data();
}

}  // namespace assetgen
