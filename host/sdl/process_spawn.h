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

// Exit code of a child whose program could not be started.
constexpr int kExecFailed = 127;
// The first descriptor after the standard streams: from here on everything is ours.
constexpr unsigned int kFirstInheritedFd = 3;

// Starts a child of ours; its pid, or -1 when the program could not be started (no child is
// left behind then).
pid_t SpawnChild(const LaunchPlan& plan);
// Starts the program on its own: in a session of its own, not our child, so it outlives us and
// never waits on us to be reaped. True when it was started.
bool SpawnDetached(const LaunchPlan& plan);
// Waits until the child has ended and reaps it.
void ReapChild(pid_t pid);

// The argument vector for execv; points into plan, which must outlive it.
std::vector<char*> ArgvPointers(const LaunchPlan& plan);
// After fork, in the child: puts back the signal dispositions and mask a program expects, closes
// what is ours, then becomes the program. On failure errno goes to reportFd and the child ends.
[[noreturn]] void ExecPlan(const LaunchPlan& plan, char* const* argv, int reportFd);
// Reads what a child sent through its close-on-exec report pipe: true when the pipe closed
// without a word, i.e. exec succeeded. Closes readFd.
bool ExecSucceeded(int readFd);

}  // namespace host::sdl
