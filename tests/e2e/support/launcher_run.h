// SPDX-License-Identifier: MIT
// One run of the real launcher on its own virtual display (or with none), in a sandbox working
// directory with stand-in programs, with the waits a user's actions need.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "support/launcher_sandbox.h"
#include "virtual_display.h"
#include "x11_helpers.h"

namespace e2e {

inline constexpr std::chrono::seconds kStartLimit{60};
inline constexpr std::chrono::seconds kExitLimit{30};
inline const std::string kTitle = "Zantolo V0.9A";
inline const std::string kSandboxMark = "@SANDBOX@";
// The launcher's XDG_CONFIG_HOME, inside the sandbox.
inline const std::string kConfigHome = "config-home";

struct RunOptions {
  StandIns standIns;
  bool withDisplay = true;
  std::map<std::string, std::string> environment;  // extra variables for the launcher
  // The launcher's command line, and files written into the sandbox before the start; in both
  // kSandboxMark stands for the sandbox's path.
  std::vector<std::string> arguments;
  std::map<std::string, std::string> files;
  std::vector<std::string> pipes;  // named pipes (FIFOs) made in the sandbox, by relative name
  // Called with the display's name once it is up, just before the launcher starts.
  std::function<void(const std::string&)> beforeStart;
  // How long the launcher lingers in its end step, after the stop step, before it ends: long
  // enough to look at what the stop step left while the launcher is still there.
  int endDelayMs = 0;
  std::vector<int> blockedSignals;  // blocked when the launcher starts
};

class LauncherRun {
 public:
  explicit LauncherRun(RunOptions options = {});

  const std::string& display() const { return display_->name(); }
  LauncherSandbox& sandbox() { return sandbox_; }
  testsupport::ChildProcess& launcher() { return *launcher_; }
  // Kills the X server under the running launcher.
  void KillDisplay() { display_->Kill(); }
  std::string Stderr() const;
  std::string Stdout() const;

  // Waits until the window is shown and the player has started (when there is one).
  unsigned long WaitUntilRunning(testsupport::XConnection& x, bool expectPlayer = true);
  // Holds keys until the launcher has ended, then lets go; the exit code or nullopt.
  std::optional<int> HoldUntilExit(const std::vector<std::string>& keys);

 private:
  std::unique_ptr<testsupport::VirtualDisplay> display_;
  LauncherSandbox sandbox_;
  std::unique_ptr<testsupport::ChildProcess> launcher_;
};

// Grabs the window's pixels as the X server shows them (ImageMagick's import) into a PNG file.
bool GrabWindow(const std::string& display, unsigned long window, const std::string& path);

}  // namespace e2e
