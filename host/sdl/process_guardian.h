// A kept program runs under a guardian of its own: a small child of ours that starts the program
// in a new process group, adopts whatever the program leaves behind (it is a child subreaper),
// and ends the whole tree when it is told to stop or when the launcher dies, however it dies.
#pragma once

#include <sys/types.h>

#include <optional>

#include "host/sdl/process_spawn.h"

namespace host::sdl {

struct GuardedProgram {
  pid_t guardian = 0;  // our child
  pid_t program = 0;   // the guardian's child, leader of the program's process group
  int stopFd = -1;     // closing it tells the guardian to end the tree
};

// Starts plan under a guardian; nullopt (and nothing left running) when it could not start.
std::optional<GuardedProgram> SpawnGuarded(const LaunchPlan& plan);
// Ends the program and everything it started, and reaps the guardian; waits a bounded time.
void StopGuarded(const GuardedProgram& program);

}  // namespace host::sdl
