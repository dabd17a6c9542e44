// SPDX-License-Identifier: MIT
// Stand-in emulator: records how it was started and whether the music player (by the process id
// the stand-in player recorded) still ran at that moment — the launcher stops the player before
// it starts the emulator — then runs until it is killed, as the real one outlives the launcher.
#include "record.h"

#include <stdlib.h>

static const char* PlayerState(void) {
  FILE* file = _wfopen(L"vsid.pid", L"rb");
  if (!file) return "none";
  unsigned long pid = 0;
  const int read = fscanf(file, "%lu", &pid) == 1;
  fclose(file);
  if (!read) return "none";
  HANDLE player = OpenProcess(SYNCHRONIZE, FALSE, (DWORD)pid);
  if (!player) return "stopped";
  const int running = WaitForSingleObject(player, 0) == WAIT_TIMEOUT;
  CloseHandle(player);
  return running ? "running" : "stopped";
}

int main(void) {
  if (!WriteRecord(L"zsnesw.player", PlayerState())) return 1;
  if (!RecordCommandLine(L"zsnesw.cmdline") || !RecordProcessId(L"zsnesw.pid")) return 1;
  Sleep(INFINITE);
  return 0;
}
