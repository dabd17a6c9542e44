// SPDX-License-Identifier: MIT
// probe alive PID: exit 0 while the process runs, 1 once it is gone.
// probe kill PID: ends the process (exit 0, or 1 when there was none to end).
// probe run PROGRAM: runs PROGRAM (in the working directory), records its process id in run.pid
//   and exits with its exit code as a Windows parent sees it. The Unix exit status of a Wine
//   process is not that: Wine may end the Unix process of a program that has already exited
//   with a signal.
// probe none NAME: exit 0 when no process runs from a file called NAME (vsid.exe), 1 when one
//   does: a player stopped before it could record its process id is found by its name.
// probe watch PID FILE: writes "running" to FILE once it holds the process, then, when the
//   process has ended, its exit code (decimal, unsigned): how it was ended shows there.
// Process ids under Wine are the wineserver's, so the harness asks from inside Wine.
#include "record.h"

#include <stdlib.h>
#include <tlhelp32.h>

static int IsAlive(DWORD pid) {
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return 0;
  const int alive = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return alive;
}

static int Kill(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
  if (!process) return 0;
  const int ended = TerminateProcess(process, 1) && WaitForSingleObject(process, 10000) == 0;
  CloseHandle(process);
  return ended;
}

static int AnyRunsFrom(const char* name) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 1;  // unknown: counts as running
  PROCESSENTRY32 entry;
  entry.dwSize = sizeof entry;
  int found = 0;
  for (BOOL more = Process32First(snapshot, &entry); more && !found;
       more = Process32Next(snapshot, &entry))
    found = _stricmp(entry.szExeFile, name) == 0;
  CloseHandle(snapshot);
  return found;
}

static int Run(const char* program) {
  wchar_t line[MAX_PATH + 2];
  if (MultiByteToWideChar(CP_UTF8, 0, program, -1, line, MAX_PATH + 2) == 0) return 125;
  DWORD id = 0;
  HANDLE process = StartProcess(NULL, line, &id);
  if (!process) return 125;
  char pid[32];
  snprintf(pid, sizeof pid, "%lu", (unsigned long)id);
  WriteRecord(L"run.pid", pid);
  DWORD code = 126;
  if (WaitForSingleObject(process, INFINITE) != 0 || !GetExitCodeProcess(process, &code))
    code = 126;
  CloseHandle(process);
  return (int)code;
}

static int Watch(DWORD pid, const char* file) {
  wchar_t name[MAX_PATH];
  if (MultiByteToWideChar(CP_UTF8, 0, file, -1, name, MAX_PATH) == 0) return 2;
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process || !WriteRecord(name, "running")) return 1;
  DWORD code = 0;
  const int ended =
      WaitForSingleObject(process, INFINITE) == 0 && GetExitCodeProcess(process, &code);
  CloseHandle(process);
  char text[32];
  snprintf(text, sizeof text, "%lu", (unsigned long)code);
  return ended && WriteRecord(name, text) ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "run") == 0) return Run(argv[2]);
  if (argc == 3 && strcmp(argv[1], "none") == 0) return AnyRunsFrom(argv[2]);
  if (argc == 4 && strcmp(argv[1], "watch") == 0) return Watch(strtoul(argv[2], NULL, 10), argv[3]);
  char* end = NULL;
  const unsigned long pid = argc == 3 ? strtoul(argv[2], &end, 10) : 0;
  if (argc != 3 || pid == 0 || *end != 0) return 2;
  if (strcmp(argv[1], "alive") == 0) return IsAlive((DWORD)pid) ? 0 : 1;
  if (strcmp(argv[1], "kill") == 0) return Kill((DWORD)pid) ? 0 : 1;
  return 2;
}
