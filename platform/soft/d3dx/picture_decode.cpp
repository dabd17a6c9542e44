// SPDX-License-Identifier: MIT
#include "soft/d3dx/picture_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "soft/d3dx/kept_decode.h"

namespace soft::d3dx {
namespace {

// Turns an encoded picture into 32-bit texels. DecodePicture first asks TakeKeptPicture; failing
// that, LoadSurface picks the SDL_image loader by the header's file type, and the surface is
// converted and copied out. SurfacePtr owns both surfaces through this deleter, so early returns
// free them too.
struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

constexpr uint32_t kOpaque = 0xFF000000u;

SurfacePtr LoadSurface(const uint8_t* data, size_t size, PictureFile file) {
  // SDL takes the length as an int, which a larger size would not fit.
  if (size > static_cast<size_t>(INT32_MAX)) return nullptr;
  // A read-only memory stream: SDL bounds every read by the size given here.
  SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (stream == nullptr) return nullptr;
  SDL_Surface* surface = nullptr;
  switch (file) {
    case PictureFile::kBmp:
      surface = IMG_LoadBMP_RW(stream);
      break;
    case PictureFile::kJpeg:
      surface = IMG_LoadJPG_RW(stream);
      break;
    case PictureFile::kPng:
      surface = IMG_LoadPNG_RW(stream);
      break;
  }
  // The loaders leave the stream open, whether or not they succeed, so it is closed here.
  SDL_RWclose(stream);
  return SurfacePtr(surface);
}

}  // namespace

std::optional<Picture> DecodePicture(const uint8_t* data, size_t size,
                                     const PictureHeader& header) {
  if (std::optional<Picture> kept = TakeKeptPicture(data, size)) return kept;
  SurfacePtr loaded = LoadSurface(data, size, header.file);
  // The copy below trusts the header's size, so the surface must match it exactly.
  if (!loaded || loaded->w != header.width || loaded->h != header.height) return std::nullopt;
  SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb || SDL_LockSurface(argb.get()) != 0) return std::nullopt;

  Picture picture = MakePicture(header.width, header.height);
  const auto* rows = static_cast<const uint8_t*>(argb->pixels);
  // Rows are copied singly because the surface's pitch may exceed width * 4, while the picture has
  // no padding.
  for (int y = 0; y < header.height; ++y)
    std::memcpy(&picture.At(0, y), rows + static_cast<size_t>(y) * argb->pitch,
                static_cast<size_t>(header.width) * sizeof(uint32_t));
  SDL_UnlockSurface(argb.get());

  // Only the alpha byte changes: 0x00123456 becomes 0xFF123456.
  if (!LayoutHasAlpha(header.layout))
    for (uint32_t& texel : picture.texels) texel |= kOpaque;
  return picture;
}

}  // namespace soft::d3dx
