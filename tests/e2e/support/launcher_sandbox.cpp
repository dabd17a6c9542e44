// SPDX-License-Identifier: MIT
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

constexpr int kPlayerLifetimeSeconds = 600;
constexpr int kEmulatorLifetimeSeconds = 60;

// The stand-in records its arguments in its working directory; then what it does (body), which
// ends with recording its pid.
void WriteStandIn(const std::string& path, const std::string& record, const std::string& body) {
  std::ofstream script(path);
  script << "#!/bin/sh\n"
         << "printf '%s\\n' \"$@\" > " << record << ".args.tmp\n"
         << "mv " << record << ".args.tmp " << record << ".args\n"
         << body;
  script.close();
  chmod(path.c_str(), 0755);
}

// A player as a careless wrapper would be: it does not exec the real one but keeps a child,
// starts one in a session of its own and leaves an orphan behind (a double fork), and waits.
// vsid.tree lists them all once they run; vsid.pid comes last.
std::string PlayerBody() {
  const std::string sleep = "sleep " + std::to_string(kPlayerLifetimeSeconds);
  return sleep + " &\n" +
         "echo $! > vsid.child.pid\n"
         "setsid sh -c 'echo $$ > vsid.session.tmp; mv vsid.session.tmp vsid.session.pid; exec " +
         sleep + "' &\n" + "(" + sleep +
         " & echo $! > vsid.orphan.pid)\n"
         "while [ ! -s vsid.session.pid ]; do sleep 0.01; done\n"
         "cat vsid.child.pid vsid.session.pid vsid.orphan.pid > vsid.tree.tmp\n"
         "echo $$ >> vsid.tree.tmp; mv vsid.tree.tmp vsid.tree\n"
         "echo $$ > vsid.pid\n"
         "wait\n";
}

// The emulator first notes which of the player's processes still run (zombies count as gone):
// the music must have stopped before it starts.
std::string EmulatorBody() {
  return "for p in $(cat vsid.tree 2>/dev/null); do\n"
         "  s=$(sed -n 's/.*) \\(.\\).*/\\1/p' /proc/$p/stat 2>/dev/null)\n"
         "  case \"$s\" in ''|Z|X) ;; *) echo $p ;; esac\n"
         "done > zsnesw.player.tmp\n"
         "mv zsnesw.player.tmp zsnesw.player\n"
         "echo $$ > zsnesw.pid\n"
         "exec sleep " +
         std::to_string(kEmulatorLifetimeSeconds) + "\n";
}

// Any other program: it records its pid and runs until it is killed.
std::string ProgramBody(const std::string& record) {
  return "echo $$ > " + record + ".pid\nexec sleep " + std::to_string(kEmulatorLifetimeSeconds) +
         "\n";
}

std::vector<pid_t> ReadPids(const std::string& path) {
  std::vector<pid_t> pids;
  std::istringstream lines(testsupport::ReadFile(path));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) pids.push_back(static_cast<pid_t>(std::stol(line)));
  return pids;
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

// Stand-ins in subfolders record in the sandbox itself, under their file name.
std::string RecordOf(const std::string& standIn) {
  return std::filesystem::path(standIn).filename().string();
}

void KillIfRunning(const std::optional<pid_t>& pid) {
  if (pid && !testsupport::ProcessGone(*pid)) kill(*pid, SIGKILL);
}

}  // namespace

LauncherSandbox::LauncherSandbox(StandIns standIns) {
  std::string pattern = (std::filesystem::temp_directory_path() / "zantolo-e2e-XXXXXX").string();
  path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  if (standIns.player) WriteStandIn(File("vsid.exe"), "vsid", PlayerBody());
  if (standIns.emulator) WriteStandIn(File("zsnesw.exe"), "zsnesw", EmulatorBody());
  for (const std::string& name : standIns.others) {
    std::filesystem::create_directories(std::filesystem::path(File(name)).parent_path());
    WriteStandIn(File(name), RecordOf(name), ProgramBody(RecordOf(name)));
  }
  others_ = standIns.others;
}

LauncherSandbox::~LauncherSandbox() {
  for (pid_t pid : PlayerTree()) KillIfRunning(pid);
  KillIfRunning(PlayerPid());
  KillIfRunning(EmulatorPid());
  for (const std::string& name : others_) KillIfRunning(Pid(name));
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

std::optional<std::vector<std::string>> LauncherSandbox::Arguments(
    const std::string& standIn) const {
  return ReadArguments(File(RecordOf(standIn) + ".args"));
}
std::optional<pid_t> LauncherSandbox::Pid(const std::string& standIn) const {
  return ReadPid(File(RecordOf(standIn) + ".pid"));
}

void LauncherSandbox::WriteFile(const std::string& name, const std::string& text) const {
  const std::filesystem::path path = File(name);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<pid_t> LauncherSandbox::PlayerTree() const {
  return ReadPids(File("vsid.tree"));
}

std::optional<std::vector<pid_t>> LauncherSandbox::PlayerTreeRunningAtEmulatorStart() const {
  if (!std::filesystem::exists(File("zsnesw.player"))) return std::nullopt;
  return ReadPids(File("zsnesw.player"));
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
