// SPDX-License-Identifier: MIT
// What the Windows stand-ins share: a record file written whole in the working directory, so the
// harness never reads half of one; starting a process.
#pragma once

#include <windows.h>

#include <stdio.h>
#include <string.h>

// Writes `text` (UTF-8) to `name` through a temporary file that is then renamed into place.
static inline int WriteRecord(const wchar_t* name, const char* text) {
  wchar_t temporary[MAX_PATH];
  _snwprintf(temporary, MAX_PATH, L"%ls.tmp", name);
  temporary[MAX_PATH - 1] = 0;
  FILE* file = _wfopen(temporary, L"wb");
  if (!file) return 0;
  const size_t length = strlen(text);
  const int written = fwrite(text, 1, length, file) == length;
  if (fclose(file) != 0 || !written) return 0;
  return MoveFileExW(temporary, name, MOVEFILE_REPLACE_EXISTING) != 0;
}

// Records this process's id as decimal text.
static inline int RecordProcessId(const wchar_t* name) {
  char text[32];
  snprintf(text, sizeof text, "%lu", (unsigned long)GetCurrentProcessId());
  return WriteRecord(name, text);
}

// Records the command line exactly as this process received it.
static inline int RecordCommandLine(const wchar_t* name) {
  const wchar_t* line = GetCommandLineW();
  const int size = WideCharToMultiByte(CP_UTF8, 0, line, -1, NULL, 0, NULL, NULL);
  if (size <= 0) return 0;
  char* text = (char*)HeapAlloc(GetProcessHeap(), 0, (SIZE_T)size);
  if (!text) return 0;
  WideCharToMultiByte(CP_UTF8, 0, line, -1, text, size, NULL, NULL);
  const int recorded = WriteRecord(name, text);
  HeapFree(GetProcessHeap(), 0, text);
  return recorded;
}

// Starts `line` (the program found as CreateProcess finds it when `application` is NULL) and
// returns its process handle and id; NULL when it cannot be started.
static inline HANDLE StartProcess(const wchar_t* application, wchar_t* line, DWORD* id) {
  STARTUPINFOW startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  if (!CreateProcessW(application, line, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
    return NULL;
  CloseHandle(process.hThread);
  if (id) *id = process.dwProcessId;
  return process.hProcess;
}
