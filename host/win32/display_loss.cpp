// SPDX-License-Identifier: MIT
// Windows has no display connection that can go away under a running program: only the thread
// that owns a window can destroy it, so no other process can take ours, and the desktop's end
// reaches us as an ordinary close. The display is never lost here.
#include "host/host.h"

namespace host {

int DisplayLost() {
  return 0;
}

}  // namespace host
