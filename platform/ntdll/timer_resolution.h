// SPDX-License-Identifier: MIT
// ntdll's timer-resolution calls, which no Windows SDK header declares: one declaration for
// both systems. On Windows they come from ntdll.dll (every version since NT), on Linux from
// platform/soft.
#pragma once

#include <windows.h>
#include <winternl.h>

extern "C" {

// Resolutions in 100-nanosecond units; the "maximum" resolution is the coarsest interval, the
// "minimum" the finest.
NTSTATUS NTAPI NtQueryTimerResolution(PULONG maximumResolution, PULONG minimumResolution,
                                      PULONG currentResolution);
NTSTATUS NTAPI NtSetTimerResolution(ULONG desiredResolution, BOOLEAN setResolution,
                                    PULONG currentResolution);
}
