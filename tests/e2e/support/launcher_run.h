// One run of the real launcher on its own virtual display (or with none), in a sandbox working
// directory with stand-in programs, with the waits a user's actions need.
#pragma once

#include <chrono>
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

struct RunOptions {
  StandIns standIns;
  bool withDisplay = true;
  std::map<std::string, std::string> environment;  // extra variables for the launcher
};

class LauncherRun {
 public:
  explicit LauncherRun(RunOptions options = {});

  const std::string& display() const { return display_->name(); }
  LauncherSandbox& sandbox() { return sandbox_; }
  testsupport::ChildProcess& launcher() { return *launcher_; }
  std::string Stderr() const;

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
