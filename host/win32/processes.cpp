// SPDX-License-Identifier: MIT
#include "host/host.h"
#include "host/win32/command_line.h"
#include "host/win32/host_state.h"
#include "host/win32/program_lookup.h"

#include <shellapi.h>

#include <cstring>
#include <map>

namespace host {
namespace {

// Ending a program is immediate; waiting for it is bounded so that a process the system cannot
// end (stuck in a driver) never hangs the launcher's way out.
constexpr DWORD kStopWaitMs = 5000;
constexpr UINT kStoppedExitCode = static_cast<UINT>(-1);
constexpr const char* kFileInsert = "%1";
// CreateProcess's limit in UTF-16 characters, the terminating null included; a narrow line has
// at least as many bytes as it will have characters.
constexpr size_t kCommandLineLimit = 32767;
constexpr const char* kCommandLineTooLong =
    "the command line is longer than the 32,767 characters Windows allows";

// A kept program: its process and the job that holds it and everything it starts. The job is
// made to kill them all when its last handle closes, which the system does for us when the
// launcher ends, however it ends.
struct KeptProgram {
  HANDLE process = nullptr;
  HANDLE job = nullptr;  // nullptr when the system let us make no job
};

// Handles are our own numbers: a process id can come back for another process, a handle never.
struct KeptPrograms {
  ProgramHandle next = 2;  // 1 already means "started, no handle kept"
  std::map<ProgramHandle, KeptProgram> running;
};

std::string& StartError() {
  static std::string error;
  return error;
}

// The system's text for an error code, without the line break and full stop it ends with. Some
// texts name the file as %1 ("%1 is not a valid Win32 application"): the program fills it in.
std::string SystemMessage(DWORD code, const std::string& program) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  std::string message = length > 0 ? std::string(text, length) : "error " + std::to_string(code);
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == '.' || message.back() == ' '))
    message.pop_back();
  for (size_t at = message.find(kFileInsert); at != std::string::npos;
       at = message.find(kFileInsert, at + program.size()))
    message.replace(at, std::strlen(kFileInsert), program);
  return message;
}

KeptPrograms& Kept() {
  static KeptPrograms kept;
  return kept;
}

HANDLE MakeKillOnCloseJob() {
  HANDLE job = CreateJobObjectA(nullptr, nullptr);
  if (job == nullptr) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
    CloseHandle(job);
    return nullptr;
  }
  return job;
}

// Puts process into a new kill-on-close job; the job, or nullptr when that was refused (a job
// we are in ourselves may forbid it on old systems).
HANDLE HoldInJob(HANDLE process) {
  HANDLE job = MakeKillOnCloseJob();
  if (job != nullptr && !AssignProcessToJobObject(job, process)) {
    CloseHandle(job);
    job = nullptr;
  }
  return job;
}

int ShowCommand(int flags) {
  return (flags & kStartHidden) != 0 ? SW_HIDE : SW_SHOWNORMAL;
}

// A started process; the shell may hand a request to a program already running and give us no
// process at all.
struct Started {
  bool ok = false;
  HANDLE process = nullptr;
  HANDLE suspendedThread = nullptr;  // to resume once the process is in its job
};

// A kept program starts suspended, so that it is in its job before it can start anything of its
// own.
Started Create(const std::string& path, std::string commandLine, const std::string& directory,
               int flags) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(ShowCommand(flags));
  DWORD creation = 0;
  if ((flags & kStartHidden) != 0) creation |= CREATE_NO_WINDOW;
  if ((flags & kStartKeepHandle) != 0) creation |= CREATE_SUSPENDED;
  PROCESS_INFORMATION created{};
  if (!CreateProcessA(path.empty() ? nullptr : path.c_str(), commandLine.data(), nullptr, nullptr,
                      FALSE, creation, nullptr, directory.empty() ? nullptr : directory.c_str(),
                      &startup, &created)) {
    return {};
  }
  if ((creation & CREATE_SUSPENDED) != 0) return {true, created.hProcess, created.hThread};
  CloseHandle(created.hThread);
  return {true, created.hProcess, nullptr};
}

// The shell opens what CreateProcess could not start (a document, a program by association).
Started OpenWithShell(const std::string& program, const std::string& parameters,
                      const std::string& directory, int flags) {
  SHELLEXECUTEINFOA execute{};
  execute.cbSize = sizeof execute;
  execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  execute.lpVerb = "open";
  execute.lpFile = program.c_str();
  execute.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
  execute.lpDirectory = directory.empty() ? nullptr : directory.c_str();
  execute.nShow = ShowCommand(flags);
  if (!ShellExecuteExA(&execute)) return {};
  return {true, execute.hProcess, nullptr};
}

void Release(const KeptProgram& program) {
  CloseHandle(program.process);
  if (program.job != nullptr) CloseHandle(program.job);
}

// The whole job: the program and whatever it started, with the exit code of a stopped program.
void Stop(const KeptProgram& kept) {
  if (kept.job != nullptr)
    TerminateJobObject(kept.job, kStoppedExitCode);
  else
    TerminateProcess(kept.process, kStoppedExitCode);
  WaitForSingleObject(kept.process, kStopWaitMs);
  Release(kept);
}

}  // namespace

ProgramHandle StartProgram(const std::string& program, const std::string& parameters,
                           const std::string& directory, int flags) {
  StartError().clear();
  const std::string commandLine = win32::BuildCommandLine(program, parameters);
  // Windows refuses a longer one (and Wine cuts it short): neither way starts what was asked.
  if (commandLine.size() >= kCommandLineLimit) {
    StartError() = kCommandLineTooLong;
    return 0;
  }
  const std::string path = win32::FindProgram(program, directory);
  Started started = Create(path, commandLine, directory, flags);
  // The process's own error says more than the shell's fallback, which fails after it.
  const DWORD createError = started.ok ? ERROR_SUCCESS : GetLastError();
  if (!started.ok) started = OpenWithShell(program, parameters, directory, flags);
  if (!started.ok) {
    StartError() = SystemMessage(createError, program);
    return 0;
  }
  const bool keep = (flags & kStartKeepHandle) != 0;
  HANDLE job = keep && started.process != nullptr ? HoldInJob(started.process) : nullptr;
  if (started.suspendedThread != nullptr) {
    ResumeThread(started.suspendedThread);
    CloseHandle(started.suspendedThread);
  }
  const bool wait = (flags & kStartWait) != 0;
  if (wait && started.process != nullptr) WaitForSingleObject(started.process, INFINITE);
  if (!keep) {
    if (started.process != nullptr) CloseHandle(started.process);
    return 1;
  }
  const ProgramHandle handle = Kept().next++;
  const KeptProgram kept{started.process, job};
  // A program that has already ended keeps its handle, which then names nothing to stop.
  if (!wait && started.process != nullptr)
    Kept().running[handle] = kept;
  else if (started.process != nullptr)
    Release(kept);
  return handle;
}

std::string LastStartError() {
  return StartError();
}

void StopProgram(ProgramHandle program) {
  auto& running = Kept().running;
  const auto found = running.find(program);
  if (found == running.end()) return;
  Stop(found->second);
  running.erase(found);
}

void win32::StopEveryProgram() {
  for (const auto& [handle, kept] : Kept().running) Stop(kept);
  Kept().running.clear();
}

}  // namespace host
