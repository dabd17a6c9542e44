// SPDX-License-Identifier: MIT
// A quit signal in the launcher's first moments, before its own handlers could be installed
// (the dynamic loader alone takes milliseconds over its libraries), is still the quit exit: the
// first stage has blocked it, and the launcher answers it once its handlers are there. The
// moments are counted in the processor time the launcher has had since its exec, which says how
// far it has come even on a machine too loaded for the wall clock to.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/launcher_run.h"

namespace {

using namespace std::chrono_literals;
using e2e::kExitLimit;
using testsupport::Eventually;

// Each moment is tried a few times: a signal that is lost now and then must not slip through.
constexpr int kTries = 3;
constexpr auto kPollPause = 20us;

struct EarlySignal {
  const char* name;
  int signal;
  std::chrono::microseconds after;
};

// Measured without the first stage, a SIGTERM after 0.2 or 1 ms of the launcher's processor
// time always ended it by the default action, after 3 ms nearly always; after 10 ms the handlers
// were there in most runs.
const EarlySignal kEarlySignals[] = {
    {"SigtermAfter200us", SIGTERM, 200us}, {"SigtermAfter1ms", SIGTERM, 1ms},
    {"SigtermAfter3ms", SIGTERM, 3ms},     {"SigtermAfter10ms", SIGTERM, 10ms},
    {"SigintAfter200us", SIGINT, 200us},   {"SigintAfter1ms", SIGINT, 1ms},
    {"SigintAfter3ms", SIGINT, 3ms},       {"SigintAfter10ms", SIGINT, 10ms},
    {"SighupAfter200us", SIGHUP, 200us},   {"SighupAfter1ms", SIGHUP, 1ms},
    {"SighupAfter3ms", SIGHUP, 3ms},       {"SighupAfter10ms", SIGHUP, 10ms},
};

void PrintTo(const EarlySignal& c, std::ostream* out) {
  *out << c.name;
}

// Waits until the launcher has run for `after` since its exec; false if it ends first.
bool RunFor(testsupport::ChildProcess& launcher, std::chrono::microseconds after) {
  const std::chrono::nanoseconds start = launcher.CpuTime();
  while (launcher.CpuTime() < start + after) {
    if (testsupport::ProcessGone(launcher.pid())) return false;
    std::this_thread::sleep_for(kPollPause);
  }
  return true;
}

class EarlyQuitSignal : public ::testing::TestWithParam<EarlySignal> {};

TEST_P(EarlyQuitSignal, IsTheQuitExitWithNothingLeftRunning) {
  const EarlySignal& c = GetParam();
  for (int tryNumber = 1; tryNumber <= kTries; ++tryNumber) {
    SCOPED_TRACE("try " + std::to_string(tryNumber));
    e2e::LauncherRun run;
    ASSERT_TRUE(RunFor(run.launcher(), c.after)) << run.Stderr();
    run.launcher().Signal(c.signal);
    EXPECT_EQ(run.launcher().WaitForExit(kExitLimit), 0) << run.Stderr();
    // The player may have been started before the request was answered; none of it is left.
    EXPECT_TRUE(Eventually([&] { return run.sandbox().RunningProcesses().empty(); }, kExitLimit))
        << "the music plays on";
    EXPECT_FALSE(run.sandbox().EmulatorPid().has_value());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, EarlyQuitSignal, ::testing::ValuesIn(kEarlySignals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
