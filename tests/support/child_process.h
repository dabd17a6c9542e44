// SPDX-License-Identifier: MIT
// Real processes for tests: start a program with its own working directory and environment,
// wait for it with a time limit, see how much it has run, and tell whether a process id is gone.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ChildOptions {
  std::string workingDirectory;
  // Variables to set (value) or to remove (nullopt) in the child's environment.
  std::map<std::string, std::optional<std::string>> environment;
  // Files that take the child's standard output and error; empty: /dev/null.
  std::string stdoutPath;
  std::string stderrPath;
  // Signals the child starts with blocked (from before fork through exec), so that one sent at
  // once waits for the program's own first look at its mask.
  std::vector<int> blockedSignals;
};

class ChildProcess {
 public:
  // Returns once the child has become the program (or has failed to), so that what is done to it
  // from then on reaches the program rather than the test's own copy of itself.
  ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The exit code once the child has ended within the time limit; nullopt if it is still
  // running. A child killed by a signal gives 128 + the signal.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit);
  void Signal(int signal);
  // The processor time the child has had so far (its threads together, exact to the moment):
  // how far it has come whatever the machine's load. Zero once it has been waited for.
  std::chrono::nanoseconds CpuTime() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
};

// True when the process no longer runs: no /proc entry, or a zombie (state Z or X).
bool ProcessGone(pid_t pid);

// Polls until predicate() is true or the limit passes; returns the last answer.
template <typename Predicate>
bool Eventually(Predicate predicate, std::chrono::milliseconds limit);

// Reads a whole file; empty when it does not exist.
std::string ReadFile(const std::string& path);

}  // namespace testsupport

#include "eventually.inl"
