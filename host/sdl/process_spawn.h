// Creating a process with fork and exec, never through a shell, and learning reliably whether
// the program could be started.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace host::sdl {

struct LaunchPlan {
  std::string path;               // absolute path of the executable
  std::vector<std::string> argv;  // argv[0] included
  std::string directory;          // working directory of the program; empty: ours
  bool hidden = false;            // standard streams on /dev/null
  bool dieWithUs = false;         // killed when the launcher dies
};

// Starts a child of ours; its pid, or -1 when the program could not be started (no child is
// left behind then).
pid_t SpawnChild(const LaunchPlan& plan);
// Starts the program on its own: in a session of its own, not our child, so it outlives us and
// never waits on us to be reaped. True when it was started.
bool SpawnDetached(const LaunchPlan& plan);
// Waits until the child has ended and reaps it.
void ReapChild(pid_t pid);

}  // namespace host::sdl
