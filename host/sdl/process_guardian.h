// SPDX-License-Identifier: MIT
// A kept program runs under a guardian of its own (guardian_run.h). The launcher watches its
// guardian through a pidfd: should the guardian be stopped or killed by anyone but us (the
// player itself, say), the launcher, a child subreaper too, takes over the tree and ends it.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>

#include "host/sdl/process_spawn.h"

namespace host::sdl {

class GuardianWatch;

struct GuardedProgram {
  GuardedProgram();
  GuardedProgram(GuardedProgram&&) noexcept;
  GuardedProgram& operator=(GuardedProgram&&) noexcept;
  ~GuardedProgram();

  pid_t guardian = 0;               // our child
  pid_t program = 0;                // the guardian's child, leader of the program's process group
  int stopFd = -1;                  // closing it tells the guardian to end the tree
  bool stopFdWithHandlers = false;  // the quit signal handlers may close stopFd themselves
  std::unique_ptr<GuardianWatch> watch;
};

// Starts plan under a guardian; nullopt (nothing left running, the reason in error) when it
// could not start.
std::optional<GuardedProgram> SpawnGuarded(const LaunchPlan& plan, int& error);
// Ends the program and everything it started, and reaps the guardian. A guardian that has not
// finished within a bounded time is killed, and the launcher ends the rest itself.
void StopGuarded(GuardedProgram& program);

}  // namespace host::sdl
