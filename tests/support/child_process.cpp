// SPDX-License-Identifier: MIT
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include <fstream>
#include <sstream>
#include <thread>

namespace testsupport {
namespace {

int OpenOutput(const std::string& path) {
  if (path.empty()) return open("/dev/null", O_WRONLY);
  return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
}

// Runs in the child between fork and exec.
[[noreturn]] void BecomeChild(const std::vector<std::string>& argv, const ChildOptions& options) {
  // Changing directory comes first, so relative output paths and a relative argv[0] are resolved
  // from the working directory. The parent sees a failure here as exit code 126.
  if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) _exit(126);
  for (const auto& [name, value] : options.environment) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  const int in = open("/dev/null", O_RDONLY);
  dup2(in, 0);
  dup2(OpenOutput(options.stdoutPath), 1);
  dup2(OpenOutput(options.stderrPath), 2);
  std::vector<char*> args;
  // The pointers borrow argv's strings, which live until exec replaces the process image; the null
  // pointer added next ends the list for execv.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  // A fresh process group, so a signal meant for the test runner's group does not reach it.
  setpgid(0, 0);
  // execv does not search PATH, so argv[0] must be a path. It returns only on failure, which the
  // parent sees as exit code 127.
  execv(args[0], args.data());
  _exit(127);
}

// Follows the shell's convention for signals: death by SIGTERM (15) gives 143, by SIGKILL (9)
// gives 137.
int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Blocks until every copy of the pipe's writing end is gone: the child's goes with its exec
// (close-on-exec) or with its _exit.
void WaitForClose(int execWatch[2]) {
  // The parent's own writing end has to go first, or the read below would never reach end of file.
  // No byte is ever sent; read returning 0 is the signal.
  close(execWatch[1]);
  char byte;
  while (read(execWatch[0], &byte, 1) < 0 && errno == EINTR) {
  }
  close(execWatch[0]);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options) {
  int execWatch[2] = {-1, -1};
  const bool watched = pipe2(execWatch, O_CLOEXEC) == 0;
  sigset_t blocked, previous;
  sigemptyset(&blocked);
  for (int signal : options.blockedSignals) sigaddset(&blocked, signal);
  // The mask survives fork and exec, so blocking before the fork leaves the child no moment with
  // these signals unblocked. The parent puts its own mask back right after.
  pthread_sigmask(SIG_BLOCK, &blocked, &previous);
  pid_ = fork();
  if (pid_ == 0) BecomeChild(argv, options);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (watched) WaitForClose(execWatch);
}

ChildProcess::~ChildProcess() {
  // Once exitCode_ is set the process has been reaped and its pid may belong to another one, so it
  // must not be signalled.
  if (pid_ <= 0 || exitCode_) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
  if (exitCode_ || pid_ <= 0) return exitCode_;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Polls at least once, so a zero limit still collects a child that has already ended. After a
  // timeout the child is left running and the call can be repeated.
  do {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exitCode_ = ExitCodeOf(status);
      return exitCode_;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

void ChildProcess::Signal(int signal) {
  if (pid_ > 0 && !exitCode_) kill(pid_, signal);
}

std::chrono::nanoseconds ChildProcess::CpuTime() const {
  clockid_t clock;
  timespec used{};
  if (pid_ <= 0 || exitCode_ || clock_getcpuclockid(pid_, &clock) != 0 ||
      clock_gettime(clock, &used) != 0)
    return std::chrono::nanoseconds(0);
  return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

bool ProcessGone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return true;
  std::string line;
  std::getline(stat, line);
  // The state follows the command name, which is in parentheses and may hold blanks.
  const auto close = line.rfind(')');
  // In "42 (my app) S 1" the last parenthesis is at index 10 and the state at 12, past one blank.
  if (close == std::string::npos || close + 2 >= line.size()) return true;
  const char state = line[close + 2];
  // A zombie still has its /proc entry until its parent reaps it, but runs no more code, so it
  // counts as gone.
  return state == 'Z' || state == 'X';
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace testsupport
