// SPDX-License-Identifier: MIT
// A quit signal stops the music the moment it arrives, even while the launcher waits on an X
// server that does not answer: the signal handler itself tells the guardian.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/launcher_run.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Eventually;
using testsupport::ProcessGone;

// The music must stop within this of the signal, server or no server.
constexpr auto kStopLimit = 2s;
// Long enough for the launcher to be waiting on the stopped server.
constexpr auto kServerStoppedFor = 500ms;

// Our own X server: the Xvfb among our children (each test starts its own).
pid_t OurServer() {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string pid;
    std::string name;
    std::string state;
    pid_t parent = 0;
    if (stat >> pid >> name >> state >> parent && name == "(Xvfb)" && parent == getpid())
      return static_cast<pid_t>(std::stol(pid));
  }
  return 0;
}

// Stops the X server while it lives in this scope.
class StoppedServer {
 public:
  explicit StoppedServer(pid_t server) : server_(server) { kill(server_, SIGSTOP); }
  ~StoppedServer() { kill(server_, SIGCONT); }
  StoppedServer(const StoppedServer&) = delete;
  StoppedServer& operator=(const StoppedServer&) = delete;

 private:
  pid_t server_;
};

TEST(FrozenDisplay, AQuitSignalStopsTheMusicAtOnce) {
  e2e::LauncherRun run;
  testsupport::XConnection x(run.display());
  ASSERT_NE(run.WaitUntilRunning(x), 0u) << run.Stderr();
  std::vector<pid_t> tree;
  ASSERT_TRUE(Eventually(
      [&] {
        tree = run.sandbox().PlayerTree();
        return !tree.empty();
      },
      e2e::kStartLimit));
  const pid_t server = OurServer();
  ASSERT_GT(server, 0);

  bool gone = false;
  {
    const StoppedServer stopped(server);
    std::this_thread::sleep_for(kServerStoppedFor);
    run.launcher().Signal(SIGTERM);
    gone =
        Eventually([&] { return std::all_of(tree.begin(), tree.end(), ProcessGone); }, kStopLimit);
  }
  EXPECT_TRUE(gone) << "the music played on while the X server was stopped";
  // Once the server answers again, the end goes on as always.
  EXPECT_EQ(run.launcher().WaitForExit(e2e::kExitLimit), 0) << run.Stderr();
}

}  // namespace
