// SPDX-License-Identifier: MIT
// Display modes come from SDL; with no video subsystem (no display at all) the adapter still
// answers with a plausible desktop so that callers can report their own failure later.
#include "soft/adapter.h"

#include <SDL.h>

#include <algorithm>

namespace soft {
namespace {

// Translates SDL's modes for display 0 into Direct3D's, both for the desktop and for the list.
// Nothing is cached: each call tests for the video subsystem anew, so the answers can change once
// SDL is initialised.
constexpr UINT kFallbackWidth = 1024;
constexpr UINT kFallbackHeight = 768;
constexpr int kAdapterDisplay = 0;

D3DDISPLAYMODE FromSdl(const SDL_DisplayMode& mode) {
  D3DDISPLAYMODE result{};
  result.Width = static_cast<UINT>(mode.w);
  result.Height = static_cast<UINT>(mode.h);
  result.RefreshRate =
      static_cast<UINT>(mode.refresh_rate > 0 ? mode.refresh_rate : kDefaultRefreshRate);
  result.Format = D3DFMT_X8R8G8B8;
  return result;
}

bool IsTrueColour(const SDL_DisplayMode& mode) {
  // SDL counts 24 bits for 32-bit pixels without alpha, hence 24 and not 32. An unknown format has
  // no depth to judge and is let through.
  return SDL_BITSPERPIXEL(mode.format) >= 24 || mode.format == SDL_PIXELFORMAT_UNKNOWN;
}

}  // namespace

D3DDISPLAYMODE DesktopDisplayMode() {
  SDL_DisplayMode mode{};
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(kAdapterDisplay, &mode) == 0) {
    return FromSdl(mode);
  }
  D3DDISPLAYMODE fallback{};
  fallback.Width = kFallbackWidth;
  fallback.Height = kFallbackHeight;
  fallback.RefreshRate = kDefaultRefreshRate;
  fallback.Format = D3DFMT_X8R8G8B8;
  return fallback;
}

std::vector<D3DDISPLAYMODE> DisplayModes() {
  std::vector<D3DDISPLAYMODE> modes;
  // SDL reports an error as a negative count, which runs the loop zero times.
  const int count = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetNumDisplayModes(kAdapterDisplay) : 0;
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(kAdapterDisplay, i, &mode) != 0 || !IsTrueColour(mode)) continue;
    const D3DDISPLAYMODE candidate = FromSdl(mode);
    // The format is not compared, since FromSdl gives each mode the same one: 1920 × 1080 at 60 Hz
    // in two SDL formats is listed once.
    const bool known = std::any_of(modes.begin(), modes.end(), [&](const D3DDISPLAYMODE& m) {
      return m.Width == candidate.Width && m.Height == candidate.Height &&
             m.RefreshRate == candidate.RefreshRate;
    });
    if (!known) modes.push_back(candidate);
  }
  // Keeps the list from ever being empty.
  if (modes.empty()) modes.push_back(DesktopDisplayMode());
  return modes;
}

}  // namespace soft
