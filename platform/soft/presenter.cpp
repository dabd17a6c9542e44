// SPDX-License-Identifier: MIT
#include "soft/presenter.h"

#include <algorithm>
#include <cstring>

#include "soft/adapter.h"

namespace soft {
namespace {

// The back buffer's layout, X8R8G8B8, is SDL's RGB888: 32-bit words with the top byte unused.
constexpr Uint32 kImageFormat = SDL_PIXELFORMAT_RGB888;
constexpr int kBytesPerPixel = 4;

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// True when no part of the surface is left outside the rectangle, so no border needs blackening.
bool Covers(const SDL_Rect& rect, int width, int height) {
  return rect.x <= 0 && rect.y <= 0 && rect.x + rect.w >= width && rect.y + rect.h >= height;
}

// The image's pixels as an SDL surface, without copying them.
SDL_Surface* Wrap(const PixelLevel& image) {
  // The surface borrows the texels: the image must outlive it, and freeing it leaves them alone.
  // The const_cast is only for SDL's signature, as the surface serves purely as a blit source.
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.texels.data()), image.width,
                                            image.height, 32, image.width * kBytesPerPixel,
                                            kImageFormat);
}

}  // namespace

// The id is taken while the window exists, so that WindowAlive can later ask SDL about it without
// touching a pointer that may be stale.
Presenter::Presenter(SDL_Window* window) : window_(window), windowId_(SDL_GetWindowID(window)) {}

// An id of 0 is SDL's failure value. Comparing the pointer found by id also tells this window from
// a later one that was given the same address.
bool Presenter::WindowAlive() const {
  return windowId_ != 0 && SDL_WasInit(SDL_INIT_VIDEO) != 0 &&
         SDL_GetWindowFromID(windowId_) == window_;
}

bool Presenter::Rebuild() {
  lost_ = false;
  // Marking it exposed and forgetting the placement makes the next Show copy the whole image,
  // since a new surface holds none of the old pixels.
  exposed_ = true;
  shown_ = Placement{};
  if (!WindowAlive()) return false;
  // SDL would otherwise back the window's surface with a texture of a GPU renderer, which on a
  // virtual display is an emulated GPU. The user's own setting of the hint still wins.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_GetWindowSurface(window_) == nullptr) return false;
  // A window's surface has no retrace to wait for: the pacer keeps the cadence.
  pacer_.Configure(RefreshRate(), false);
  return true;
}

int Presenter::RefreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  // SDL reports a rate of 0 when it doesn't know one, so that counts as a failure too.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
    return kDefaultRefreshRate;
  }
  return mode.refresh_rate;
}

// The version must be exactly one further, because the changed rectangles describe a single step:
// going from 7 to 8 continues, while from 7 to 9 would miss what changed in 8.
bool Presenter::Continues(const Placement& now) const {
  return !exposed_ && shown_.image == now.image && shown_.version + 1 == now.version &&
         shown_.surface == now.surface && SameRect(shown_.source, now.source) &&
         SameRect(shown_.target, now.target);
}

// Each changed rectangle of the source goes once into the window's surface, at its place in
// the target, and is the part of the window updated.
bool Presenter::CopyUnscaled(const PixelLevel& image, SDL_Surface* surface, const Placement& now,
                             const std::vector<Rect>& changed, bool whole) {
  const SDL_Rect& source = now.source;
  const int dx = now.target.x - source.x, dy = now.target.y - source.y;
  const SDL_Rect window{0, 0, surface->w, surface->h};
  const bool sameFormat = surface->format->format == kImageFormat;
  SDL_Surface* wrapped = sameFormat ? nullptr : Wrap(image);
  if (!sameFormat && wrapped == nullptr) return false;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  updated_.clear();
  // Clips twice, to the source and, once moved, to the window, then carries the second cut back to
  // the source. With dx = -10, a part at x 0 and 40 wide moves to -10, is cut to x 0 and width 30,
  // and so reads from source x 10.
  const auto copy = [&](const SDL_Rect& part) {
    SDL_Rect from{}, to{};
    if (!SDL_IntersectRect(&part, &source, &from)) return;
    SDL_Rect moved{from.x + dx, from.y + dy, from.w, from.h};
    if (!SDL_IntersectRect(&moved, &window, &to)) return;
    from.x = to.x - dx;
    from.y = to.y - dy;
    if (sameFormat) {
      // The image's rows are counted in pixels and tightly packed, the surface's in bytes with a
      // pitch of its own, so rows are copied one by one.
      const uint32_t* in = image.texels.data() + static_cast<size_t>(from.y) * image.width + from.x;
      auto* out = static_cast<uint8_t*>(surface->pixels) +
                  static_cast<size_t>(to.y) * surface->pitch +
                  static_cast<size_t>(to.x) * kBytesPerPixel;
      for (int row = 0; row < to.h; ++row) {
        std::memcpy(out + static_cast<size_t>(row) * surface->pitch,
                    in + static_cast<size_t>(row) * image.width,
                    static_cast<size_t>(to.w) * kBytesPerPixel);
      }
    } else {
      SDL_BlitSurface(wrapped, &from, surface, &to);
    }
    updated_.push_back(to);
  };
  if (whole) {
    // The fill has to come before the copy, or it would wipe the image. The whole window is queued
    // for update so that the black borders reach the display as well.
    if (!Covers(now.target, surface->w, surface->h)) {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
      updated_.push_back(window);
    }
    copy(source);
  } else {
    for (const Rect& part : changed)
      copy(SDL_Rect{part.left, part.top, part.right - part.left, part.bottom - part.top});
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (wrapped != nullptr) SDL_FreeSurface(wrapped);
  return true;
}

bool Presenter::CopyScaled(const PixelLevel& image, SDL_Surface* surface, const Placement& now) {
  SDL_Surface* wrapped = Wrap(image);
  if (wrapped == nullptr) return false;
  updated_.clear();
  if (!Covers(now.target, surface->w, surface->h))
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  // Copies, because SDL takes both rectangles by non-const pointer and writes the clipped target
  // back.
  SDL_Rect source = now.source, target = now.target;
  const bool copied = SDL_BlitScaled(wrapped, &source, surface, &target) == 0;
  SDL_FreeSurface(wrapped);
  // Scaling redraws everything, so the changed rectangles are not used and the full window is
  // sent.
  updated_.push_back(SDL_Rect{0, 0, surface->w, surface->h});
  return copied;
}

bool Presenter::Show(const PixelLevel& image, const SDL_Rect& source,
                     const std::vector<Rect>& changed, const SDL_Rect* destination,
                     bool waitForRetrace) {
  if (lost_ || !WindowAlive()) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return false;
  Placement now{&image, image.version, surface, source,
                destination != nullptr ? *destination : SDL_Rect{0, 0, surface->w, surface->h}};
  const bool scaled = now.target.w != source.w || now.target.h != source.h;
  // Stays set when the copy below fails, so the next attempt copies the whole image again.
  exposed_ = exposed_ || !Continues(now);
  const bool copied = scaled ? CopyScaled(image, surface, now)
                             : CopyUnscaled(image, surface, now, changed, exposed_);
  if (!copied) return false;
  exposed_ = false;
  // The wait falls between the copy and the update, so that only the transfer to the display
  // remains once the time has come.
  if (waitForRetrace) {
    pacer_.BeforePresent();
  } else {
    pacer_.Skip();
  }
  // An empty list means no changed part is visible in the window; that counts as success without
  // calling SDL.
  const bool updated =
      updated_.empty() || SDL_UpdateWindowSurfaceRects(window_, updated_.data(),
                                                       static_cast<int>(updated_.size())) == 0;
  if (waitForRetrace) pacer_.AfterPresent();
  // After a failed update it is unknown what the window shows; an empty placement has a null
  // image, so Continues fails and the next Show copies everything.
  shown_ = updated ? now : Placement{};
  // The loss flag is read again because the event watch may have set it since the check at the
  // top.
  return updated && !lost_;
}

}  // namespace soft
