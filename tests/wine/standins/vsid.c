// SPDX-License-Identifier: MIT
// Stand-in music player: records how it was started, then starts a child of its own (itself,
// with --child) so the harness can tell whether the whole tree is stopped, not just the process
// the launcher knows. Both run until they are killed. The player's own pid is written last:
// once it exists, the child's does too.
#include "record.h"

static const wchar_t kChildFlag[] = L"--child";
static const DWORD kChildRecordLimitMs = 30000;

static int StartChild(void) {
  wchar_t self[MAX_PATH];
  if (GetModuleFileNameW(NULL, self, MAX_PATH) == 0) return 0;
  wchar_t line[MAX_PATH + 16];
  _snwprintf(line, MAX_PATH + 16, L"\"%ls\" %ls", self, kChildFlag);
  line[MAX_PATH + 15] = 0;
  HANDLE child = StartProcess(self, line, NULL);
  if (!child) return 0;
  const DWORD deadline = GetTickCount() + kChildRecordLimitMs;
  while (GetFileAttributesW(L"vsid-child.pid") == INVALID_FILE_ATTRIBUTES) {
    if ((LONG)(GetTickCount() - deadline) > 0 || WaitForSingleObject(child, 0) == 0) {
      CloseHandle(child);
      return 0;
    }
    Sleep(10);
  }
  CloseHandle(child);
  return 1;
}

int main(int argc, char** argv) {
  if (argc == 2 && strcmp(argv[1], "--child") == 0) {
    if (!RecordProcessId(L"vsid-child.pid")) return 1;
    Sleep(INFINITE);
    return 0;
  }
  if (!RecordCommandLine(L"vsid.cmdline") || !StartChild() || !RecordProcessId(L"vsid.pid"))
    return 1;
  Sleep(INFINITE);
  return 0;
}
