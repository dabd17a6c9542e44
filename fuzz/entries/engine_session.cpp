// The engine as the title screen opens it, on SDL's offscreen driver (no display needed): the
// launcher's window size, the engine's slot tables and viewport.
#include <cstdlib>

#include "engine/engine.h"
#include "entries/entries.h"
#include "entries/rule.h"
#include "host/host.h"

namespace fuzzentries {
namespace {

constexpr int kWindow = 0;
constexpr int kWidth = 1000;
constexpr int kHeight = 504;

}  // namespace

void PrepareEngine() {
  static const bool opened = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    host::InitHost();
    if (!host::OpenHostWindow(kWindow, 0, 0, kWidth, kHeight, "fuzz", host::kWindowTitleBar))
      return false;
    if (engine::OpenGraphics(host::WindowHandle(kWindow)) != engine::kOpenOk) return false;
    engine::InitEngine();
    engine::SetViewport(0, 0, kWidth, kHeight);
    return true;
  }();
  FUZZ_RULE(opened);
}

}  // namespace fuzzentries
