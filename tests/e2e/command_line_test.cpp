// SPDX-License-Identifier: MIT
// The real launcher's options: --version and --help answer on standard output and end with 0
// without opening anything; a bad option ends with 2 and the usage on standard error.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/launcher_run.h"

namespace {

using e2e::kExitLimit;
using e2e::LauncherRun;

// What git says the source's commit is; empty outside a git checkout.
std::string SourceCommit() {
  const std::string command =
      std::string("git -C '") + ZANTOLO_SOURCE_DIR + "' rev-parse --short=12 HEAD 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  char buffer[64] = {};
  const bool read = std::fgets(buffer, sizeof buffer, pipe) != nullptr;
  const int status = pclose(pipe);
  std::string commit = read && status == 0 ? buffer : "";
  while (!commit.empty() && commit.back() == '\n') commit.pop_back();
  return commit;
}

LauncherRun RunWith(const std::vector<std::string>& arguments) {
  e2e::RunOptions options;
  options.withDisplay = false;  // an answer needs no display, and a window would be a fault
  options.arguments = arguments;
  return LauncherRun(options);
}

TEST(CommandLine, VersionNamesTheProgramAndTheCommitItWasBuiltFrom) {
  LauncherRun run = RunWith({"--version"});
  EXPECT_EQ(run.launcher().WaitForExit(kExitLimit), 0);
  const std::string commit = SourceCommit();
  EXPECT_EQ(run.Stdout(), "Zantolo V0.9A (commit " + (commit.empty() ? "unknown" : commit) + ")\n");
  EXPECT_EQ(run.Stderr(), "");
  EXPECT_FALSE(run.sandbox().PlayerPid().has_value());
}

TEST(CommandLine, HelpTellsTheOptionsKeysConfigFilesAndExitCodes) {
  LauncherRun run = RunWith({"--help"});
  EXPECT_EQ(run.launcher().WaitForExit(kExitLimit), 0);
  const std::string help = run.Stdout();
  for (const std::string& part :
       {std::string("Usage: zantolo"), std::string("--config FILE"), std::string("--version"),
        std::string("keypad 1"), std::string("Escape"), std::string("zantolo.toml in the working"),
        run.sandbox().File(e2e::kConfigHome) + "/zantolo/zantolo.toml",
        std::string("full_screen = \"-v 19 fzero.sfc\""), std::string("Exit codes"),
        std::string("2  a bad command line or config file")}) {
    EXPECT_NE(help.find(part), std::string::npos) << "missing: " << part << "\n" << help;
  }
  EXPECT_EQ(run.Stderr(), "");
  EXPECT_FALSE(run.sandbox().PlayerPid().has_value());
}

TEST(CommandLine, AnUnknownOptionEndsWithTwoAndTheUsage) {
  LauncherRun run = RunWith({"--windowed"});
  EXPECT_EQ(run.launcher().WaitForExit(kExitLimit), 2);
  EXPECT_EQ(run.Stdout(), "");
  const std::string said = run.Stderr();
  EXPECT_NE(said.find("--windowed"), std::string::npos) << said;
  EXPECT_NE(said.find("Usage: zantolo [--config FILE]"), std::string::npos) << said;
  // Not the failure message of a launcher that went on without a display.
  EXPECT_EQ(said.find("Error"), std::string::npos) << said;
}

}  // namespace
