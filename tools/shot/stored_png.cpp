// SPDX-License-Identifier: MIT
#include "stored_png.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace shot {
namespace {

// Builds a PNG in memory from a frame. Scanlines flattens the pixels to filtered RGB rows,
// StoredZlib wraps those in a zlib stream without compressing them, and PutChunk frames each part
// with its length and CRC. EncodeStoredPng joins the results in the order the format demands:
// signature, header, image data, end.
constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kBitDepth = 8;
constexpr uint8_t kColourTypeRgb = 2;
constexpr uint8_t kNoFilter = 0;
constexpr size_t kMaxStoredBlock = 65535;
constexpr uint32_t kAdlerModulus = 65521;
constexpr uint8_t kZlibHeader[] = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary

using Bytes = std::vector<uint8_t>;

std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < table.size(); ++n) {
    uint32_t c = n;
    // Works through the byte from its lowest bit, so the polynomial is in its bit-reversed form
    // and the register shifts right.
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

uint32_t Crc(const uint8_t* data, size_t size) {
  static const std::array<uint32_t, 256> table = MakeCrcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Both sums stay below the modulus after every byte, so neither addition can overflow and b fits
// the upper half of the result. The single byte 97 gives a = 98 and b = 98, hence 0x00620062.
uint32_t Adler32(const Bytes& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % kAdlerModulus;
    b = (b + a) % kAdlerModulus;
  }
  return b << 16 | a;
}

void PutBig32(Bytes& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(Bytes& out, std::string_view type, const Bytes& data) {
  PutBig32(out, static_cast<uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, so its start is marked after the
  // length is written.
  const size_t typeAt = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  PutBig32(out, Crc(out.data() + typeAt, out.size() - typeAt));
}

// Each row: the filter byte, then red, green and blue of every pixel.
Bytes Scanlines(const Frame& frame) {
  Bytes rows;
  rows.reserve(static_cast<size_t>(frame.height) * (1 + 3 * static_cast<size_t>(frame.width)));
  for (int y = 0; y < frame.height; ++y) {
    rows.push_back(kNoFilter);
    for (int x = 0; x < frame.width; ++x) {
      const uint32_t pixel = frame.At(x, y);
      rows.push_back(static_cast<uint8_t>(pixel >> 16));
      rows.push_back(static_cast<uint8_t>(pixel >> 8));
      rows.push_back(static_cast<uint8_t>(pixel));
    }
  }
  return rows;
}

Bytes StoredZlib(const Bytes& raw) {
  Bytes out(std::begin(kZlibHeader), std::end(kZlibHeader));
  size_t at = 0;
  // A stored block's length field has 16 bits, so longer data is split: 70000 bytes become a block
  // of 65535 and a last one of 4465. Testing at the end makes empty input still yield the final
  // block a deflate stream needs.
  do {
    const size_t size = std::min(kMaxStoredBlock, raw.size() - at);
    const bool last = at + size == raw.size();
    out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00: stored
    out.push_back(static_cast<uint8_t>(size));
    out.push_back(static_cast<uint8_t>(size >> 8));
    // The length is followed by its complement, both low byte first: 4465 is 0x1171 and gives 71
    // 11 8E EE.
    out.push_back(static_cast<uint8_t>(~size));
    out.push_back(static_cast<uint8_t>(~size >> 8));
    out.insert(out.end(), raw.begin() + static_cast<ptrdiff_t>(at),
               raw.begin() + static_cast<ptrdiff_t>(at + size));
    at += size;
  } while (at < raw.size());
  // The checksum is taken over the raw rows, not the block headers, and is stored high byte first,
  // unlike the lengths.
  PutBig32(out, Adler32(raw));
  return out;
}

}  // namespace

std::vector<uint8_t> EncodeStoredPng(const Frame& frame) {
  if (frame.width <= 0 || frame.height <= 0 || frame.pixels.empty()) return {};
  Bytes png(std::begin(kSignature), std::end(kSignature));
  Bytes header;
  PutBig32(header, static_cast<uint32_t>(frame.width));
  PutBig32(header, static_cast<uint32_t>(frame.height));
  header.insert(header.end(), {kBitDepth, kColourTypeRgb, 0, 0, 0});  // deflate, adaptive, none
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", StoredZlib(Scanlines(frame)));
  PutChunk(png, "IEND", {});
  return png;
}

}  // namespace shot
