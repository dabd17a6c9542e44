// SPDX-License-Identifier: MIT
// A temporary working directory for one run of the real launcher, holding stand-ins for the
// music player (a wrapper with a tree of processes) and the emulator that record their arguments
// and their process ids.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct StandIns {
  bool player = true;
  bool emulator = true;
  // Further stand-ins by file name (may be a path inside the sandbox); each records under its
  // own name.
  std::vector<std::string> others;
};

class LauncherSandbox {
 public:
  explicit LauncherSandbox(StandIns standIns = {});
  ~LauncherSandbox();
  LauncherSandbox(const LauncherSandbox&) = delete;
  LauncherSandbox& operator=(const LauncherSandbox&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  // The arguments a stand-in was started with, one element each; nullopt until it has started.
  std::optional<std::vector<std::string>> PlayerArguments() const;
  std::optional<std::vector<std::string>> EmulatorArguments() const;
  std::optional<pid_t> PlayerPid() const;
  std::optional<pid_t> EmulatorPid() const;
  // The same for a stand-in of StandIns::others.
  std::optional<std::vector<std::string>> Arguments(const std::string& standIn) const;
  std::optional<pid_t> Pid(const std::string& standIn) const;
  // Writes a file (its folders made as needed); name is relative to the sandbox.
  void WriteFile(const std::string& name, const std::string& text) const;
  // The player stand-in's processes (a child, a new session, an orphan, itself); empty until
  // they all run.
  std::vector<pid_t> PlayerTree() const;
  // Which of those the emulator stand-in found still running when it started; nullopt until then.
  std::optional<std::vector<pid_t>> PlayerTreeRunningAtEmulatorStart() const;
  // Live processes (zombies aside) whose working directory is the sandbox.
  std::vector<pid_t> RunningProcesses() const;

 private:
  std::string path_;
  std::vector<std::string> others_;
};

// Joins arguments with blanks, for messages and comparisons.
std::string Join(const std::vector<std::string>& arguments);

}  // namespace e2e
