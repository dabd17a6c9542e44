// SPDX-License-Identifier: MIT
// The programs started with a kept handle, for StopProgram and for tests.
#pragma once

#include "host/host.h"

#include <sys/types.h>

namespace host::sdl {

// The process behind a kept handle, or 0 when the handle names no running program of ours.
pid_t ProcessOfProgram(ProgramHandle program);

}  // namespace host::sdl
