// SPDX-License-Identifier: MIT
// Frames as PNG files through SDL2_image (compressed, as the README's pictures want).
#include <SDL.h>
#include <SDL_image.h>

#include "scene_renderer.h"

namespace shot {

// Converts between Frame pixels and PNG files by way of SDL surfaces. SavePng wraps a pixel copy
// in a surface, converts that to three-byte RGB and writes it; LoadPng goes the other way and
// clears the top byte, so pixels with a zero top byte come back equal. Each surface is freed as
// soon as the next step no longer needs it.
bool SavePng(const Frame& frame, const std::string& path) {
  if (frame.pixels.empty()) return false;
  std::vector<uint32_t> opaque(frame.pixels);
  for (uint32_t& pixel : opaque) pixel |= 0xFF000000u;
  // The surface borrows the vector's memory instead of copying it, so opaque has to outlive it.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      opaque.data(), frame.width, frame.height, 32, frame.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(surface);
  if (!rgb) return false;
  const bool saved = IMG_SavePNG(rgb, path.c_str()) == 0;
  SDL_FreeSurface(rgb);
  return saved;
}

Frame LoadPng(const std::string& path) {
  Frame frame;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return frame;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return frame;
  frame.width = argb->w;
  frame.height = argb->h;
  frame.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
  for (int y = 0; y < frame.height; ++y) {
    // Pitch counts bytes and may include padding after the pixels, so rows are stepped in bytes
    // before the cast.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        static_cast<size_t>(y) * argb->pitch);
    for (int x = 0; x < frame.width; ++x)
      frame.pixels[static_cast<size_t>(y) * frame.width + x] = row[x] & 0x00FFFFFFu;
  }
  SDL_FreeSurface(argb);
  return frame;
}

}  // namespace shot
