#include "support/launcher_run.h"

#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

LauncherRun::LauncherRun(RunOptions options) : sandbox_(options.standIns) {
  testsupport::ChildOptions child;
  child.workingDirectory = sandbox_.path();
  child.stderrPath = sandbox_.File("stderr.txt");
  child.environment["WAYLAND_DISPLAY"] = std::nullopt;
  child.environment["SDL_VIDEODRIVER"] = std::nullopt;
  if (options.withDisplay) {
    display_ = std::make_unique<testsupport::VirtualDisplay>();
    child.environment["DISPLAY"] = display_->name();
  } else {
    child.environment["DISPLAY"] = std::nullopt;
  }
  for (const auto& [name, value] : options.environment) child.environment[name] = value;
  launcher_ = std::make_unique<testsupport::ChildProcess>(
      std::vector<std::string>{ZANTOLO_LAUNCHER_PATH}, child);
}

std::string LauncherRun::Stderr() const {
  return testsupport::ReadFile(sandbox_.File("stderr.txt"));
}

unsigned long LauncherRun::WaitUntilRunning(testsupport::XConnection& x, bool expectPlayer) {
  const unsigned long window = x.FindWindow(kTitle, kStartLimit);
  if (expectPlayer)
    testsupport::Eventually([&] { return sandbox_.PlayerPid().has_value(); }, kStartLimit);
  return window;
}

std::optional<int> LauncherRun::HoldUntilExit(const std::vector<std::string>& keys) {
  testsupport::PressKeys(display(), keys);
  const std::optional<int> code = launcher_->WaitForExit(kExitLimit);
  testsupport::ReleaseKeys(display(), keys);
  return code;
}

bool GrabWindow(const std::string& display, unsigned long window, const std::string& path) {
  const pid_t pid = fork();
  if (pid == 0) {
    const std::string id = std::to_string(window);
    execlp("import", "import", "-display", display.c_str(), "-window", id.c_str(), path.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace e2e
