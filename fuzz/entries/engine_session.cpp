// SPDX-License-Identifier: MIT
// The engine as the title screen opens it, on SDL's offscreen driver (no display needed): the
// launcher's window size, the engine's slot tables and viewport.
#include "engine/engine.h"
#include "entries/entries.h"
#include "entries/rule.h"
#include "testbed/launcher_window.h"

namespace fuzzentries {

void PrepareEngine() {
  static const bool opened = [] {
    if (!testbed::OpenEngine("fuzz", testbed::Screen::kHeadless)) return false;
    engine::InitEngine();
    engine::SetViewport(0, 0, testbed::kWidth, testbed::kHeight);
    return true;
  }();
  FUZZ_RULE(opened);
}

}  // namespace fuzzentries
