// Small sample pictures for the 2D layer's tests, encoded in memory by real encoders (SDL2 and
// SDL2_image): PNG with or without alpha, 24-bit BMP, baseline JPEG.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace engine2dtest {

using Bytes = std::vector<uint8_t>;

// Colours as A8R8G8B8.
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// A picture as the encoders take it: texel (x, y) is paint(x, y), A8R8G8B8.
class Picture {
 public:
  Picture(int width, int height, const std::function<uint32_t(int, int)>& paint)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)) {
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) +
                                              static_cast<size_t>(y) * surface_->pitch);
      for (int x = 0; x < width; ++x) row[x] = paint(x, y);
    }
  }
  ~Picture() { SDL_FreeSurface(surface_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  Bytes Png() const {
    return Encode(surface_,
                  [](SDL_Surface* s, SDL_RWops* out) { return IMG_SavePNG_RW(s, out, 0); });
  }
  // PNG without an alpha channel.
  Bytes OpaquePng() const {
    return EncodeAs(SDL_PIXELFORMAT_RGB24,
                    [](SDL_Surface* s, SDL_RWops* out) { return IMG_SavePNG_RW(s, out, 0); });
  }
  Bytes Bmp() const {
    return EncodeAs(SDL_PIXELFORMAT_BGR24,
                    [](SDL_Surface* s, SDL_RWops* out) { return SDL_SaveBMP_RW(s, out, 0); });
  }
  Bytes Jpeg() const {
    return EncodeAs(SDL_PIXELFORMAT_RGB24,
                    [](SDL_Surface* s, SDL_RWops* out) { return IMG_SaveJPG_RW(s, out, 0, 100); });
  }

 private:
  using Encoder = std::function<int(SDL_Surface*, SDL_RWops*)>;

  Bytes EncodeAs(uint32_t format, const Encoder& encoder) const {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface_, format, 0);
    Bytes bytes = Encode(converted, encoder);
    SDL_FreeSurface(converted);
    return bytes;
  }

  // Encoders write through an SDL_RWops that appends to a byte vector.
  static Bytes Encode(SDL_Surface* surface, const Encoder& encoder) {
    Bytes bytes;
    SDL_RWops* out = SDL_AllocRW();
    out->hidden.unknown.data1 = &bytes;
    out->hidden.unknown.data2 = nullptr;
    out->size = [](SDL_RWops* rw) -> Sint64 { return static_cast<Sint64>(Target(rw).size()); };
    out->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
      Sint64 base = 0;
      if (whence == RW_SEEK_CUR) base = Position(rw);
      if (whence == RW_SEEK_END) base = static_cast<Sint64>(Target(rw).size());
      const Sint64 to = base + offset;
      if (to < 0) return -1;
      SetPosition(rw, to);
      return to;
    };
    out->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    out->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
      Bytes& target = Target(rw);
      const size_t at = static_cast<size_t>(Position(rw));
      const size_t length = size * count;
      if (target.size() < at + length) target.resize(at + length);
      if (length > 0) SDL_memcpy(target.data() + at, data, length);
      SetPosition(rw, static_cast<Sint64>(at + length));
      return count;
    };
    out->close = [](SDL_RWops* rw) -> int {
      SDL_FreeRW(rw);
      return 0;
    };
    const int result = encoder(surface, out);
    SDL_RWclose(out);
    if (result != 0) bytes.clear();
    return bytes;
  }
  static Bytes& Target(SDL_RWops* rw) { return *static_cast<Bytes*>(rw->hidden.unknown.data1); }
  static Sint64 Position(SDL_RWops* rw) {
    return static_cast<Sint64>(reinterpret_cast<intptr_t>(rw->hidden.unknown.data2));
  }
  static void SetPosition(SDL_RWops* rw, Sint64 at) {
    rw->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(at));
  }

  SDL_Surface* surface_;
};

inline std::function<uint32_t(int, int)> Solid(uint32_t argb) {
  return [argb](int, int) { return argb; };
}

}  // namespace engine2dtest
