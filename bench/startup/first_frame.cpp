// SPDX-License-Identifier: MIT
// bench_first_frame REFERENCE.png COMMAND [ARGS...]
// Starts COMMAND on the X display of $DISPLAY and measures how long it takes until a window
// titled "Zantolo V0.9A" is on the screen, and until that window shows the title scene (most
// sample points within a tolerance of REFERENCE, frame 1 of the scene: the first presented
// frame, as the user sees it), and the CPU time COMMAND's threads had used by then (which a
// loaded machine does not stretch). Then ends COMMAND (SIGTERM, the launcher's quit exit). Prints:
//   window_ms=… first_frame_ms=… cpu_ms=…
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <cstdio>
#include <thread>

#include "screen_watch.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kTitle[] = "Zantolo V0.9A";
// The stars and the scroller move between frames; the background and the logo do not.
constexpr int kChannelTolerance = 24;
constexpr double kShownShare = 0.9;
constexpr auto kLimit = std::chrono::seconds(120);
constexpr auto kPollInterval = std::chrono::milliseconds(2);

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The CPU time of every thread of the process so far, from the scheduler's own accounts.
double CpuMilliseconds(pid_t pid) {
  double total = 0;
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    double nanoseconds = 0;
    if (schedstat >> nanoseconds) total += nanoseconds / 1e6;
  }
  return total;
}

pid_t Start(char** argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[0], argv);
    _exit(127);
  }
  return pid;
}

bool Running(pid_t pid) {
  return waitpid(pid, nullptr, WNOHANG) == 0;
}

void End(pid_t pid) {
  kill(pid, SIGTERM);
  const auto start = Clock::now();
  while (Running(pid) && Clock::now() - start < std::chrono::seconds(20))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (Running(pid)) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_first_frame REFERENCE.png COMMAND [ARGS...]\n");
    return 2;
  }
  const shot::Frame reference = shot::LoadPng(argv[1]);
  startup::ScreenWatch screen;
  if (reference.pixels.empty() || !screen.ok()) {
    std::fprintf(stderr, "bench_first_frame: no reference frame or no display\n");
    return 2;
  }
  const auto start = Clock::now();
  const pid_t pid = Start(argv + 2);
  Window window = 0;
  double windowMs = -1, frameMs = -1, cpuMs = -1;
  while (frameMs < 0 && Clock::now() - start < kLimit && Running(pid)) {
    if (!window && (window = screen.FindViewable(kTitle))) windowMs = MillisecondsSince(start);
    if (window && screen.MatchingShare(window, reference, kChannelTolerance) >= kShownShare) {
      frameMs = MillisecondsSince(start);
      cpuMs = CpuMilliseconds(pid);
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  End(pid);
  if (frameMs < 0) {
    std::fprintf(stderr, "bench_first_frame: the title scene never showed (window after %.0f ms)\n",
                 windowMs);
    return 1;
  }
  std::printf("window_ms=%.0f first_frame_ms=%.0f cpu_ms=%.0f\n", windowMs, frameMs, cpuMs);
  return 0;
}
