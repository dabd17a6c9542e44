// SPDX-License-Identifier: MIT
#include "host/sdl/window_identity.h"

#include <SDL2/SDL_image.h>

#include <cstdlib>

#include "assets/assets.h"

namespace host::sdl {
namespace {

constexpr const char* kClassVariable = "SDL_VIDEO_X11_WMCLASS";

}  // namespace

WindowClassForVideo::WindowClassForVideo() {
  if (std::getenv(kClassVariable) != nullptr) return;
  // Remembers only a variable set here, so the destructor never removes one that was there before,
  // even an empty one.
  set_ = setenv(kClassVariable, kWindowClass, 0) == 0;
}

WindowClassForVideo::~WindowClassForVideo() {
  if (set_) unsetenv(kClassVariable);
}

void SetWindowIcon(SDL_Window* window) {
  const assets::EmbeddedFile icon = assets::WindowIcon();
  SDL_RWops* stream = SDL_RWFromConstMem(icon.data, static_cast<int>(icon.size));
  // The 1 makes IMG_Load_RW close the stream, also when loading fails.
  SDL_Surface* picture = stream != nullptr ? IMG_Load_RW(stream, 1) : nullptr;
  if (picture == nullptr) return;
  SDL_SetWindowIcon(window, picture);
  // SDL keeps its own copy of the icon, so the surface can go.
  SDL_FreeSurface(picture);
}

}  // namespace host::sdl
