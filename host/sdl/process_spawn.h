// SPDX-License-Identifier: MIT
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
// left behind then, and error holds the system's reason).
pid_t SpawnChild(const LaunchPlan& plan, int& error);
// Starts the program on its own: in a session of its own, not our child, so it outlives us and
// never waits on us to be reaped. True when it was started; else error holds the reason.
bool SpawnDetached(const LaunchPlan& plan, int& error);
// Waits until the child has ended and reaps it.
void ReapChild(pid_t pid);

// The argument vector for execv; points into plan, which must outlive it.
std::vector<char*> ArgvPointers(const LaunchPlan& plan);
// After fork, in the child: puts back the signal dispositions and mask a program expects, closes
// what is ours, then becomes the program. On failure errno goes to reportFd and the child ends.
[[noreturn]] void ExecPlan(const LaunchPlan& plan, char* const* argv, int reportFd);
// Reads what a child sent through its close-on-exec report pipe: 0 when the pipe closed without
// a word (exec succeeded), else the errno the child sent. Closes readFd.
int ExecError(int readFd);

// fork() for the launcher: the child counts among our own children until ReapOwnChild. Any other
// child of ours was handed to us as an orphan (we are a subreaper once a kept program runs).
pid_t ForkOwnChild();
void ReapOwnChild(pid_t pid);
// The children ForkOwnChild made and ReapOwnChild has not reaped yet.
std::vector<pid_t> OwnChildren();

}  // namespace host::sdl
