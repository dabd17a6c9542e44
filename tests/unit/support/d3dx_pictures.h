// SPDX-License-Identifier: MIT
// Pictures for the D3DX tests, encoded in memory: PNG and JPEG by SDL2_image's encoders (libpng,
// libjpeg), BMP files written field by field so that each header variant (24/32 bits, bottom-up
// or top-down, what the spare fourth byte holds, lying sizes) is exactly the one under test,
// and grey PNGs chunk by chunk (stored deflate blocks).
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "soft/d3dx/memory_stream.h"

namespace d3dxtest {

using Bytes = std::vector<uint8_t>;
using Paint = std::function<uint32_t(int x, int y)>;  // A8R8G8B8

constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

inline void PutLe(Bytes& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
inline void PutBe(Bytes& out, uint32_t value) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

struct BmpOptions {
  int bits = 24;                // 24 or 32
  bool topDown = false;         // negative height
  uint8_t spareByte = 0;        // what 32-bit pixels carry in their fourth byte
  bool spareFromAlpha = false;  // the fourth byte is the paint's alpha instead
};

// A BI_RGB BMP with a 40-byte info header.
inline Bytes Bmp(int width, int height, const Paint& paint, const BmpOptions& options = {}) {
  int bytesPerPixel = options.bits / 8;
  int stride = (width * bytesPerPixel + 3) / 4 * 4;
  uint32_t pixelBytes = static_cast<uint32_t>(stride * height);
  Bytes out{'B', 'M'};
  PutLe(out, 54 + pixelBytes, 4);
  PutLe(out, 0, 4);
  PutLe(out, 54, 4);
  PutLe(out, 40, 4);
  PutLe(out, static_cast<uint32_t>(width), 4);
  PutLe(out, static_cast<uint32_t>(options.topDown ? -height : height), 4);
  PutLe(out, 1, 2);
  PutLe(out, static_cast<uint32_t>(options.bits), 2);
  PutLe(out, 0, 4);
  PutLe(out, pixelBytes, 4);
  for (int i = 0; i < 4; ++i) PutLe(out, 0, 4);
  for (int row = 0; row < height; ++row) {
    int y = options.topDown ? row : height - 1 - row;
    size_t start = out.size();
    for (int x = 0; x < width; ++x) {
      uint32_t c = paint(x, y);
      out.push_back(c & 0xFF);
      out.push_back((c >> 8) & 0xFF);
      out.push_back((c >> 16) & 0xFF);
      if (options.bits == 32) out.push_back(options.spareFromAlpha ? c >> 24 : options.spareByte);
    }
    while (out.size() - start < static_cast<size_t>(stride)) out.push_back(0);
  }
  return out;
}

inline SDL_Surface* PaintSurface(int width, int height, const Paint& paint) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                            static_cast<size_t>(y) * surface->pitch);
    for (int x = 0; x < width; ++x) row[x] = paint(x, y);
  }
  return surface;
}

inline Bytes Encode(SDL_Surface* surface, const std::function<int(SDL_Surface*, SDL_RWops*)>& enc) {
  Bytes bytes;
  SDL_RWops* stream = soft::d3dx::OpenMemoryWriter(bytes);
  int result = enc(surface, stream);
  SDL_RWclose(stream);
  if (result != 0) bytes.clear();
  return bytes;
}

inline Bytes EncodeAs(int width, int height, const Paint& paint, Uint32 format,
                      const std::function<int(SDL_Surface*, SDL_RWops*)>& enc) {
  SDL_Surface* painted = PaintSurface(width, height, paint);
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(painted, format, 0);
  Bytes bytes = Encode(converted, enc);
  SDL_FreeSurface(converted);
  SDL_FreeSurface(painted);
  return bytes;
}

inline int SavePng(SDL_Surface* s, SDL_RWops* out) {
  return IMG_SavePNG_RW(s, out, 0);
}

// Colour type 6 (RGBA).
inline Bytes PngRgba(int width, int height, const Paint& paint) {
  return EncodeAs(width, height, paint, SDL_PIXELFORMAT_ARGB8888, SavePng);
}
// Colour type 2 (RGB), no alpha.
inline Bytes PngRgb(int width, int height, const Paint& paint) {
  return EncodeAs(width, height, paint, SDL_PIXELFORMAT_RGB24, SavePng);
}
// Baseline JPEG at the best quality.
inline Bytes Jpeg(int width, int height, const Paint& paint) {
  return EncodeAs(width, height, paint, SDL_PIXELFORMAT_RGB24,
                  [](SDL_Surface* s, SDL_RWops* out) { return IMG_SaveJPG_RW(s, out, 0, 100); });
}

// A baseline grey JPEG of 119 bytes whose frame header claims any size: quantisation and DC
// tables, one scan byte and the end marker, well-formed for the header reader but no picture
// the decoder can fill.
inline Bytes JpegClaiming(uint16_t width, uint16_t height) {
  Bytes out{0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
  out.insert(out.end(), 64, 1);
  Bytes frame{0xFF,
              0xC0,
              0x00,
              0x0B,
              0x08,
              static_cast<uint8_t>(height >> 8),
              static_cast<uint8_t>(height),
              static_cast<uint8_t>(width >> 8),
              static_cast<uint8_t>(width),
              0x01,
              0x01,
              0x11,
              0x00};
  out.insert(out.end(), frame.begin(), frame.end());
  Bytes dcTable{0xFF, 0xC4, 0x00, 0x14, 0x00, 0x01};
  dcTable.insert(dcTable.end(), 15, 0);
  dcTable.push_back(0x00);
  out.insert(out.end(), dcTable.begin(), dcTable.end());
  Bytes scan{0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x00, 0xFF, 0xD9};
  out.insert(out.end(), scan.begin(), scan.end());
  return out;
}

// Colour type 3: an 8-bit palette picture of the given colours (index per texel).
inline Bytes PngPalette(int width, int height, const std::vector<SDL_Color>& colours,
                        const std::function<uint8_t(int, int)>& index) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
  SDL_SetPaletteColors(surface->format->palette, colours.data(), 0,
                       static_cast<int>(colours.size()));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      static_cast<uint8_t*>(surface->pixels)[y * surface->pitch + x] = index(x, y);
  Bytes bytes = Encode(surface, SavePng);
  SDL_FreeSurface(surface);
  return bytes;
}

inline uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

inline void PutChunk(Bytes& out, const char* type, const Bytes& data) {
  PutBe(out, static_cast<uint32_t>(data.size()));
  size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBe(out, Crc32(out.data() + typeAt, 4 + data.size()));
}

// A zlib stream of stored (uncompressed) deflate blocks.
inline Bytes ZlibStored(const Bytes& raw) {
  Bytes out{0x78, 0x01};
  size_t at = 0;
  do {
    size_t length = std::min<size_t>(raw.size() - at, 65535);
    out.push_back(at + length == raw.size() ? 1 : 0);
    PutLe(out, static_cast<uint32_t>(length), 2);
    PutLe(out, static_cast<uint32_t>(~length & 0xFFFF), 2);
    out.insert(out.end(), raw.begin() + at, raw.begin() + at + length);
    at += length;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBe(out, (b << 16) | a);
  return out;
}

// Colour type 0 (grey, 8 bits) or 4 (grey and alpha): samples per texel from sample(x, y).
inline Bytes PngGrey(int width, int height, bool withAlpha,
                     const std::function<std::vector<uint8_t>(int, int)>& sample) {
  Bytes raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < width; ++x) {
      std::vector<uint8_t> s = sample(x, y);
      raw.insert(raw.end(), s.begin(), s.begin() + (withAlpha ? 2 : 1));
    }
  }
  Bytes packed = ZlibStored(raw);
  Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  PutBe(header, static_cast<uint32_t>(width));
  PutBe(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, static_cast<uint8_t>(withAlpha ? 4 : 0), 0, 0, 0});
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace d3dxtest
