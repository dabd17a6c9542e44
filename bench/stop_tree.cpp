// SPDX-License-Identifier: MIT
// How long StopProgram takes to end a kept program's tree, against the size of the tree: a third
// of it children of the player, a third children in sessions of their own, a third orphans handed
// back to the guardian by a double fork. Only the stop is timed, not the building of the tree.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "host/host.h"

namespace {

constexpr auto kBuildPause = std::chrono::milliseconds(5);

std::string TreeScript(long processes) {
  return "#!/bin/sh\n"
         "i=0\n"
         "while [ $i -lt " +
         std::to_string(processes / 3) +
         " ]; do\n"
         "  sleep 600 &\n"
         "  setsid sleep 600 &\n"
         "  (sleep 600 &)\n"
         "  i=$((i + 1))\n"
         "done\n"
         "touch \"$TREE_READY\"\n"
         "wait\n";
}

class Folder {
 public:
  Folder() {
    char pattern[] = "/tmp/zantolo-stop-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void BM_StopTree(benchmark::State& state) {
  const Folder folder;
  const std::string player = folder.path() + "/tree.sh";
  const std::string ready = folder.path() + "/ready";
  if (FILE* file = std::fopen(player.c_str(), "w")) {
    std::fputs(TreeScript(state.range(0)).c_str(), file);
    std::fclose(file);
  }
  chmod(player.c_str(), 0755);
  setenv("TREE_READY", ready.c_str(), 1);
  for (auto _ : state) {
    state.PauseTiming();
    unlink(ready.c_str());
    const auto handle =
        host::StartProgram(player, "", folder.path(), host::kStartKeepHandle | host::kStartHidden);
    if (handle == 0) return state.SkipWithError("the tree did not start");
    while (access(ready.c_str(), F_OK) != 0) std::this_thread::sleep_for(kBuildPause);
    state.ResumeTiming();
    host::StopProgram(handle);
  }
  state.counters["processes"] = static_cast<double>(state.range(0) / 3 * 3 + 1);
}

BENCHMARK(BM_StopTree)
    ->Arg(10)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
