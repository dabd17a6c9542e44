// SPDX-License-Identifier: MIT
#include "host/sdl/host_state.h"

namespace host::sdl {
namespace {

bool displayPresent = false;

}  // namespace

bool HasDisplay() {
  return displayPresent;
}
void SetHasDisplay(bool hasDisplay) {
  displayPresent = hasDisplay;
}

}  // namespace host::sdl
