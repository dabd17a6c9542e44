// SPDX-License-Identifier: MIT
// Shows back buffers in an SDL window through the window's own surface (on X11 a shared-memory
// image): the pixels are copied once, straight into it, and only the rectangles that changed
// travel to the display. One presenter per window, shared by every device on it. It notices
// when presentation has become impossible (SDL reported a render reset, or the window or its
// surface is gone), and when the window has lost what it showed (exposed, resized).
#pragma once

#include <SDL.h>

#include <atomic>
#include <memory>
#include <vector>

#include "soft/device_state.h"
#include "soft/frame_pacer.h"
#include "soft/rect.h"

namespace soft {

class Presenter {
 public:
  // The presenter of a window, made on first use; none if the window has no surface.
  static std::shared_ptr<Presenter> ForWindow(SDL_Window* window);
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Whether the window still exists (a destroyed window can never be presented to again).
  bool WindowAlive() const;

  // Shows `source` of `image` in `destination` of the client area (all of it when none),
  // scaled if the sizes differ. When the window shows this image's previous version (its
  // version one less) through the same rectangles, only `changed` travels again. Waits for
  // the next refresh when asked to. False when the presentation failed: the device is lost.
  bool Show(const PixelLevel& image, const SDL_Rect& source, const std::vector<Rect>& changed,
            const SDL_Rect* destination, bool waitForRetrace);

  bool IsLost() const { return lost_; }

  // Presentable again after a loss; false if the window still has no surface (still lost).
  bool Rebuild();

  // Called from SDL's event watch: a renderer reported that its targets or device were reset;
  // the window's contents were lost or its size changed.
  void MarkLost() { lost_ = true; }
  void MarkExposed() { exposed_ = true; }
  Uint32 WindowId() const { return windowId_; }

  explicit Presenter(SDL_Window* window);  // use ForWindow

 private:
  struct Placement {
    const PixelLevel* image = nullptr;
    uint64_t version = 0;
    SDL_Surface* surface = nullptr;
    SDL_Rect source{}, target{};
  };

  bool Continues(const Placement& now) const;
  bool CopyUnscaled(const PixelLevel& image, SDL_Surface* surface, const Placement& now,
                    const std::vector<Rect>& changed, bool whole);
  bool CopyScaled(const PixelLevel& image, SDL_Surface* surface, const Placement& now);
  int RefreshRate() const;

  SDL_Window* window_;
  Uint32 windowId_;
  Placement shown_;  // what the window shows now
  std::vector<SDL_Rect> updated_;
  std::atomic<bool> lost_{false};
  std::atomic<bool> exposed_{true};
  FramePacer pacer_;
};

}  // namespace soft
