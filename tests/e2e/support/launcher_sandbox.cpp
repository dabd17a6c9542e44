#include "launcher_sandbox.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "child_process.h"

namespace e2e {
namespace {

// The stand-in records its arguments and pid in its working directory, then keeps running like
// the real program would, until it is killed.
void WriteStandIn(const std::string& path, const std::string& record, int lifetimeSeconds) {
  std::ofstream script(path);
  script << "#!/bin/sh\n"
         << "printf '%s\\n' \"$@\" > " << record << ".args.tmp\n"
         << "mv " << record << ".args.tmp " << record << ".args\n"
         << "echo $$ > " << record << ".pid\n"
         << "exec sleep " << lifetimeSeconds << "\n";
  script.close();
  chmod(path.c_str(), 0755);
}

std::optional<std::vector<std::string>> ReadArguments(const std::string& path) {
  if (!std::filesystem::exists(path)) return std::nullopt;
  std::vector<std::string> arguments;
  std::istringstream lines(testsupport::ReadFile(path));
  for (std::string line; std::getline(lines, line);) arguments.push_back(line);
  return arguments;
}

std::optional<pid_t> ReadPid(const std::string& path) {
  const std::string text = testsupport::ReadFile(path);
  if (text.empty()) return std::nullopt;
  return static_cast<pid_t>(std::stol(text));
}

void KillIfRunning(const std::optional<pid_t>& pid) {
  if (pid && !testsupport::ProcessGone(*pid)) kill(*pid, SIGKILL);
}

}  // namespace

LauncherSandbox::LauncherSandbox(StandIns standIns) {
  std::string pattern = (std::filesystem::temp_directory_path() / "zantolo-e2e-XXXXXX").string();
  path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  if (standIns.player) WriteStandIn(File("vsid.exe"), "vsid", 600);
  if (standIns.emulator) WriteStandIn(File("zsnesw.exe"), "zsnesw", 60);
}

LauncherSandbox::~LauncherSandbox() {
  KillIfRunning(PlayerPid());
  KillIfRunning(EmulatorPid());
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::optional<std::vector<std::string>> LauncherSandbox::PlayerArguments() const {
  return ReadArguments(File("vsid.args"));
}
std::optional<std::vector<std::string>> LauncherSandbox::EmulatorArguments() const {
  return ReadArguments(File("zsnesw.args"));
}
std::optional<pid_t> LauncherSandbox::PlayerPid() const {
  return ReadPid(File("vsid.pid"));
}
std::optional<pid_t> LauncherSandbox::EmulatorPid() const {
  return ReadPid(File("zsnesw.pid"));
}

std::vector<pid_t> LauncherSandbox::RunningProcesses() const {
  std::vector<pid_t> running;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code ignored;
    if (std::filesystem::read_symlink(entry.path() / "cwd", ignored) != path_) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(name));
    if (!testsupport::ProcessGone(pid)) running.push_back(pid);
  }
  return running;
}

std::string Join(const std::vector<std::string>& arguments) {
  std::string joined;
  for (const std::string& argument : arguments) {
    if (!joined.empty()) joined += ' ';
    joined += argument;
  }
  return joined;
}

}  // namespace e2e
