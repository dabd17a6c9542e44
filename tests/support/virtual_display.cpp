// SPDX-License-Identifier: MIT
#include "virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace testsupport {
namespace {

// Starts an Xvfb process, learns its display number through a pipe and ends the process again. The
// constructor forks, waits for the number and sets name_ only after a trial connection works, so a
// failed start leaves it empty. Kill() and the destructor both reap the child, and a server_ of -1
// tells the destructor that nothing is left to do.
constexpr int kStartTimeoutMs = 15000;

// Reads the display number Xvfb writes to its -displayfd once it accepts connections.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  pollfd p{fd, POLLIN, 0};
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (poll(&p, 1, 100) <= 0) continue;
    char c;
    const ssize_t n = read(fd, &c, 1);
    if (n <= 0) break;
    if (c == '\n') return number;
    number += c;
  }
  return {};
}

bool CanConnect(const std::string& name) {
  Display* display = XOpenDisplay(name.c_str());
  if (!display) return false;
  XCloseDisplay(display);
  return true;
}

}  // namespace

VirtualDisplay::VirtualDisplay() {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
  server_ = fork();
  if (server_ == 0) {
    dup2(pipeFds[1], 3);
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent must drop its own write end, or read() would not see end of file when Xvfb dies
  // early and the wait would run to its full limit.
  close(pipeFds[1]);
  if (server_ > 0) {
    const std::string number = ReadDisplayNumber(pipeFds[0]);
    if (!number.empty() && CanConnect(":" + number)) name_ = ":" + number;
  }
  close(pipeFds[0]);
}

void VirtualDisplay::Kill() {
  if (server_ <= 0) return;
  kill(server_, SIGKILL);
  int status = 0;
  waitpid(server_, &status, 0);
  server_ = -1;
}

VirtualDisplay::~VirtualDisplay() {
  if (server_ <= 0) return;
  kill(server_, SIGTERM);
  int status = 0;
  // Fifty tries 20 ms apart give the server about a second to end by itself before SIGKILL.
  for (int i = 0; i < 50; ++i) {
    if (waitpid(server_, &status, WNOHANG) == server_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(server_, SIGKILL);
  waitpid(server_, &status, 0);
}

}  // namespace testsupport
