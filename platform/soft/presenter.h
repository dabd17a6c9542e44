// Shows back buffers in an SDL window: one presenter per window, shared by every device on it,
// with an SDL_Renderer and a streaming texture the size of the presenting back buffer. It
// notices when presentation has become impossible (the renderer reset its targets or device, or
// the window or renderer is gone) and can rebuild its renderer afterwards.
#pragma once

#include <SDL.h>

#include <atomic>
#include <memory>

#include "soft/device_state.h"
#include "soft/frame_pacer.h"

namespace soft {

class Presenter {
 public:
  // The presenter of a window, made on first use; none if no renderer can be made for it.
  static std::shared_ptr<Presenter> ForWindow(SDL_Window* window);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Whether the window still exists (a destroyed window can never be presented to again).
  bool WindowAlive() const;

  // Shows `source` of `image` in `destination` of the client area (all of it when none),
  // scaled if the sizes differ; only `changed` (inside `source`) has to travel again when the
  // previous presentation showed the same image size. Waits for the retrace, or paces itself
  // to the refresh rate, when asked to. False when the presentation failed: the device is lost.
  bool Show(const PixelLevel& image, const SDL_Rect& source, const SDL_Rect& changed,
            const SDL_Rect* destination, bool waitForRetrace);

  bool IsLost() const { return lost_; }

  // A fresh renderer and texture after a loss; false if none can be made (still lost).
  bool Rebuild();

  // Called from SDL's event watch when a renderer reports that its targets or device were reset.
  void MarkLost() { lost_ = true; }

  explicit Presenter(SDL_Window* window);  // use ForWindow

 private:
  bool CreateRenderer();
  void DestroyRenderer();
  bool PrepareTexture(int width, int height);
  void SetRetraceWait(bool wait);
  int RefreshRate() const;

  SDL_Window* window_;
  Uint32 windowId_;
  SDL_Renderer* renderer_ = nullptr;
  bool ownsRenderer_ = false;
  bool rendererCanWait_ = false;
  bool waiting_ = false;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  std::atomic<bool> lost_{false};
  FramePacer pacer_;
};

}  // namespace soft
