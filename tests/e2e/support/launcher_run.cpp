// SPDX-License-Identifier: MIT
#include "support/launcher_run.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {
namespace {

// The search resumes after the inserted path, not at its start, so a sandbox path that itself held
// the mark could not make the loop run forever.
std::string WithSandbox(std::string text, const std::string& sandbox) {
  for (size_t at = text.find(kSandboxMark); at != std::string::npos;
       at = text.find(kSandboxMark, at + sandbox.size()))
    text.replace(at, kSandboxMark.size(), sandbox);
  return text;
}

}  // namespace

LauncherRun::LauncherRun(RunOptions options) : sandbox_(options.standIns) {
  testsupport::ChildOptions child;
  child.workingDirectory = sandbox_.path();
  child.stderrPath = sandbox_.File("stderr.txt");
  child.stdoutPath = sandbox_.File("stdout.txt");
  // The user's own config file stays out of the tests; a test may put one here.
  child.environment["XDG_CONFIG_HOME"] = sandbox_.File(kConfigHome);
  // nullopt means the child unsets the variable, so a Wayland session or SDL driver choice
  // inherited from the test runner cannot draw the launcher away from the X display set below.
  child.environment["WAYLAND_DISPLAY"] = std::nullopt;
  child.environment["SDL_VIDEODRIVER"] = std::nullopt;
  if (options.withDisplay) {
    display_ = std::make_unique<testsupport::VirtualDisplay>();
    child.environment["DISPLAY"] = display_->name();
  } else {
    child.environment["DISPLAY"] = std::nullopt;
  }
  // Applied after the defaults above, so a test's entry wins over them, DISPLAY included.
  for (const auto& [name, value] : options.environment) child.environment[name] = value;
  if (options.endDelayMs > 0)
    child.environment["ZANTOLO_TEST_END_DELAY_MS"] = std::to_string(options.endDelayMs);
  child.blockedSignals = options.blockedSignals;
  for (const auto& [name, text] : options.files)
    sandbox_.WriteFile(name, WithSandbox(text, sandbox_.path()));
  for (const std::string& name : options.pipes) mkfifo(sandbox_.File(name).c_str(), 0600);
  std::vector<std::string> argv{ZANTOLO_LAUNCHER_PATH};
  for (const std::string& argument : options.arguments)
    argv.push_back(WithSandbox(argument, sandbox_.path()));
  // By now the files and pipes exist and the display is up; without a display the callback gets an
  // empty string.
  if (options.beforeStart) options.beforeStart(display_ ? display_->name() : std::string());
  launcher_ = std::make_unique<testsupport::ChildProcess>(argv, child);
}

std::string LauncherRun::Stderr() const {
  return testsupport::ReadFile(sandbox_.File("stderr.txt"));
}
std::string LauncherRun::Stdout() const {
  return testsupport::ReadFile(sandbox_.File("stdout.txt"));
}

unsigned long LauncherRun::WaitUntilRunning(testsupport::XConnection& x, bool expectPlayer) {
  const unsigned long window = x.FindWindow(kTitle, kStartLimit);
  // The outcome of this wait is dropped: a player that never starts shows only in PlayerPid(), not
  // in the returned window.
  if (expectPlayer)
    testsupport::Eventually([&] { return sandbox_.PlayerPid().has_value(); }, kStartLimit);
  return window;
}

// The keys stay down for the whole wait and are released even when it times out, so none is left
// pressed on the display. The run must have been made with a display, since display() dereferences
// it.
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
    // Reached only if import could not be executed. _exit keeps the forked copy of the test
    // program from running its exit handlers; the 127 makes GrabWindow return false.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace e2e
