// SPDX-License-Identifier: MIT
// What the guardian process does: a small child of the launcher that starts the kept program in
// a process group of its own, adopts whatever the program leaves behind (it is a child
// subreaper), and ends the whole tree when told to stop or when the launcher dies, however it
// dies. It runs in a fork of a threaded program, so it only makes system calls.
#pragma once

#include <sys/types.h>

#include <vector>

#include "host/sdl/process_spawn.h"

namespace host::sdl {

// Everything the guardian needs, prepared before fork.
struct GuardianArgs {
  const LaunchPlan& plan;
  std::vector<char*> argv;
  pid_t launcher;
  int stopFd;    // read end: hangs up when the launcher closes it or dies
  int reportFd;  // write end: one int, the program's pid once it runs, or -errno
};

[[noreturn]] void RunGuardian(const GuardianArgs& args);

}  // namespace host::sdl
