// A temporary working directory for one run of the real launcher, holding stand-ins for the
// music player and the emulator that record their arguments and their process id.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct StandIns {
  bool player = true;
  bool emulator = true;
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
  // Live processes (zombies aside) whose working directory is the sandbox.
  std::vector<pid_t> RunningProcesses() const;

 private:
  std::string path_;
};

// Joins arguments with blanks, for messages and comparisons.
std::string Join(const std::vector<std::string>& arguments);

}  // namespace e2e
