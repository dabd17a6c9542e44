// SPDX-License-Identifier: MIT
#include "host/sdl/processes.h"

#include "host/sdl/command_line.h"
#include "host/sdl/process_guardian.h"
#include "host/sdl/process_spawn.h"
#include "host/sdl/program_lookup.h"

#include <cerrno>
#include <cstring>
#include <map>

namespace host {
namespace {

// Handles are our own numbers rather than pids: a pid can come back for another process once
// its owner has been reaped, a handle never does.
struct KeptPrograms {
  ProgramHandle next = 2;  // 1 already means "started, no handle kept"
  std::map<ProgramHandle, sdl::GuardedProgram> running;
};

std::string& StartError() {
  static std::string error;
  return error;
}

// Never destroyed: a program still kept when the launcher ends is stopped by its guardian once
// the launcher is gone, and a destructor here would wait for that watch from inside exit().
KeptPrograms& Kept() {
  static KeptPrograms* const kept = new KeptPrograms;
  return *kept;
}

sdl::LaunchPlan PlanFor(const std::string& path, const std::string& program,
                        const std::string& parameters, const std::string& directory, int flags) {
  sdl::LaunchPlan plan;
  plan.path = path;
  plan.argv.push_back(program);
  for (std::string& arg : sdl::SplitCommandLine(parameters)) plan.argv.push_back(std::move(arg));
  plan.directory = directory;
  plan.hidden = (flags & kStartHidden) != 0;
  plan.dieWithUs = (flags & kStartKeepHandle) != 0;
  return plan;
}

// Starts the planned program as flags ask; the result of StartProgram, error set when 0.
ProgramHandle Start(const sdl::LaunchPlan& plan, int flags, int& error) {
  const bool keep = (flags & kStartKeepHandle) != 0;
  const bool wait = (flags & kStartWait) != 0;
  if (!keep && !wait) return sdl::SpawnDetached(plan, error) ? 1 : 0;

  if (wait) {
    const pid_t pid = sdl::SpawnChild(plan, error);
    if (pid < 0) return 0;
    sdl::ReapOwnChild(pid);
    // A program that has already ended keeps its handle, which then names nothing to stop.
    return keep ? Kept().next++ : 1;
  }
  std::optional<sdl::GuardedProgram> guarded = sdl::SpawnGuarded(plan, error);
  if (!guarded) return 0;
  const ProgramHandle handle = Kept().next++;
  Kept().running.emplace(handle, std::move(*guarded));
  return handle;
}

}  // namespace

ProgramHandle StartProgram(const std::string& program, const std::string& parameters,
                           const std::string& directory, int flags) {
  StartError().clear();
  int error = 0;
  const std::string path = sdl::FindProgram(program, directory, error);
  const ProgramHandle started =
      path.empty() ? 0 : Start(PlanFor(path, program, parameters, directory, flags), flags, error);
  if (started == 0) StartError() = std::strerror(error);
  return started;
}

std::string LastStartError() {
  return StartError();
}

void StopProgram(ProgramHandle program) {
  auto& running = Kept().running;
  const auto found = running.find(program);
  if (found == running.end()) return;
  sdl::StopGuarded(found->second);
  running.erase(found);
}

pid_t sdl::ProcessOfProgram(ProgramHandle program) {
  const auto& running = Kept().running;
  const auto found = running.find(program);
  return found != running.end() ? found->second.program : 0;
}

}  // namespace host
