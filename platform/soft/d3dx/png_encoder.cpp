// SPDX-License-Identifier: MIT
#include "soft/d3dx/png_encoder.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace soft::d3dx {
namespace {

constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kColourTypeRgb = 2;
constexpr uint8_t kColourTypeRgba = 6;
constexpr size_t kStoredBlockMax = 65535;  // the most a stored deflate block holds
constexpr uint32_t kAdlerBase = 65521;
constexpr size_t kAdlerRun = 5552;  // bytes before the sums must be reduced to stay in 32 bits

// CRC-32 (the PNG/zlib polynomial) eight bytes at a time: table k gives the CRC of a byte
// followed by k zero bytes.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

constexpr CrcTables MakeCrcTables() {
  CrcTables t{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][n] = c;
  }
  for (uint32_t n = 0; n < 256; ++n) {
    for (int k = 1; k < 8; ++k) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
  }
  return t;
}

constexpr CrcTables kCrc = MakeCrcTables();

uint32_t UpdateCrc(uint32_t crc, const uint8_t* p, size_t n) {
  crc = ~crc;
  for (; n >= 8; n -= 8, p += 8) {
    uint32_t lo, hi;
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + 4, 4);
    lo ^= crc;  // little-endian words, as on every machine this runs on
    crc = kCrc[7][lo & 0xFF] ^ kCrc[6][(lo >> 8) & 0xFF] ^ kCrc[5][(lo >> 16) & 0xFF] ^
          kCrc[4][lo >> 24] ^ kCrc[3][hi & 0xFF] ^ kCrc[2][(hi >> 8) & 0xFF] ^
          kCrc[1][(hi >> 16) & 0xFF] ^ kCrc[0][hi >> 24];
  }
  for (; n > 0; --n, ++p) crc = kCrc[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

struct Adler {
  uint32_t a = 1, b = 0;
  void Update(const uint8_t* p, size_t n) {
    while (n > 0) {
      const size_t run = n < kAdlerRun ? n : kAdlerRun;
      for (size_t i = 0; i < run; ++i) {
        a += p[i];
        b += a;
      }
      a %= kAdlerBase;
      b %= kAdlerBase;
      p += run;
      n -= run;
    }
  }
  uint32_t Value() const { return (b << 16) | a; }
};

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  const uint8_t bytes[] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  out.insert(out.end(), bytes, bytes + 4);
}

// A chunk whose data has already been appended from dataStart on, after its length and type.
void CloseChunk(std::vector<uint8_t>& out, size_t lengthAt) {
  const size_t dataStart = lengthAt + 8;
  const uint32_t length = static_cast<uint32_t>(out.size() - dataStart);
  for (int i = 0; i < 4; ++i) out[lengthAt + i] = uint8_t(length >> (24 - 8 * i));
  PutBigEndian(out, UpdateCrc(0, out.data() + lengthAt + 4, length + 4));
}

size_t OpenChunk(std::vector<uint8_t>& out, const char type[4]) {
  const size_t at = out.size();
  PutBigEndian(out, 0);
  out.insert(out.end(), type, type + 4);
  return at;
}

// The zlib stream of the filtered image (each row a filter byte, 0 for none, and the pixels in
// R G B (A) order) in stored blocks, written straight into the file: every block is full but
// the last, so each header is known before its bytes are.
class StoredZlibWriter {
 public:
  StoredZlibWriter(std::vector<uint8_t>& out, size_t total) : out_(out), left_(total) {
    constexpr uint8_t kZlibHeader[] = {0x78, 0x01};  // deflate, 32 KiB window, fastest
    out_.insert(out_.end(), kZlibHeader, kZlibHeader + 2);
  }

  void Append(const uint8_t* p, size_t n) {
    adler_.Update(p, n);
    while (n > 0) {
      if (inBlock_ == 0) StartBlock();
      const size_t take = n < inBlock_ ? n : inBlock_;
      out_.insert(out_.end(), p, p + take);
      p += take;
      n -= take;
      inBlock_ -= take;
      left_ -= take;
    }
  }

  void Finish() {
    if (left_ == 0 && !started_) StartBlock();  // an empty image still needs its final block
    PutBigEndian(out_, adler_.Value());
  }

 private:
  void StartBlock() {
    const size_t n = left_ < kStoredBlockMax ? left_ : kStoredBlockMax;
    const uint16_t len = static_cast<uint16_t>(n), nlen = static_cast<uint16_t>(~len);
    const uint8_t header[] = {uint8_t(n == left_ ? 1 : 0), uint8_t(len), uint8_t(len >> 8),
                              uint8_t(nlen), uint8_t(nlen >> 8)};
    out_.insert(out_.end(), header, header + 5);
    inBlock_ = n;
    started_ = true;
  }

  std::vector<uint8_t>& out_;
  size_t left_;
  size_t inBlock_ = 0;
  bool started_ = false;
  Adler adler_;
};

void AppendRows(std::vector<uint8_t>& out, const uint8_t* rows, int rowPitch, int width, int height,
                bool withAlpha) {
  const size_t channels = withAlpha ? 4 : 3;
  const size_t rowBytes = 1 + channels * static_cast<size_t>(width);
  StoredZlibWriter zlib(out, rowBytes * static_cast<size_t>(height));
  std::vector<uint8_t> row(rowBytes);
  for (int y = 0; y < height; ++y) {
    const uint8_t* from = rows + static_cast<ptrdiff_t>(y) * rowPitch;
    uint8_t* to = row.data();
    *to++ = 0;
    for (int x = 0; x < width; ++x, from += 4) {
      uint32_t argb;
      std::memcpy(&argb, from, 4);
      *to++ = uint8_t(argb >> 16);
      *to++ = uint8_t(argb >> 8);
      *to++ = uint8_t(argb);
      if (withAlpha) *to++ = uint8_t(argb >> 24);
    }
    zlib.Append(row.data(), rowBytes);
  }
  zlib.Finish();
}

}  // namespace

void EncodePng(const uint8_t* rows, int rowPitch, int width, int height, bool withAlpha,
               std::vector<uint8_t>& out) {
  const size_t raw = (1 + (withAlpha ? 4u : 3u) * static_cast<size_t>(width)) * height;
  out.reserve(out.size() + raw + 5 * (raw / kStoredBlockMax + 1) + 64);
  out.insert(out.end(), kSignature, kSignature + sizeof kSignature);
  const size_t header = OpenChunk(out, "IHDR");
  PutBigEndian(out, static_cast<uint32_t>(width));
  PutBigEndian(out, static_cast<uint32_t>(height));
  const uint8_t format[] = {8, withAlpha ? kColourTypeRgba : kColourTypeRgb, 0, 0, 0};
  out.insert(out.end(), format, format + sizeof format);
  CloseChunk(out, header);
  const size_t image = OpenChunk(out, "IDAT");
  AppendRows(out, rows, rowPitch, width, height, withAlpha);
  CloseChunk(out, image);
  CloseChunk(out, OpenChunk(out, "IEND"));
}

}  // namespace soft::d3dx
