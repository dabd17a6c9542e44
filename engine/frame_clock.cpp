// SPDX-License-Identifier: MIT
#include "engine/frame_clock.h"

#include <windows.h>

#include "platform/ntdll/timer_resolution.h"

namespace engine {
namespace {

constexpr float kClockUnitSeconds = 1e-7f;
constexpr ULONG kOneMillisecond = 10000;  // in the timer's 100-nanosecond units

bool NtSucceeded(NTSTATUS status) {
  return status >= 0;
}

using InterruptTimeQuery = VOID(WINAPI*)(PULONGLONG);

constexpr const char* kKernelModules[] = {"kernelbase.dll", "kernel32.dll"};

// The interrupt time proper is told only by Windows 10 and later, so it is looked up rather
// than linked: a program that names it would not even load on older systems. Both modules of
// the kernel are loaded in every process; which one exports it differs between versions.
InterruptTimeQuery FindInterruptTimeQuery() {
  for (const char* name : kKernelModules) {
    HMODULE kernel = GetModuleHandleA(name);
    const FARPROC found = kernel ? GetProcAddress(kernel, "QueryInterruptTime") : nullptr;
    if (found) return reinterpret_cast<InterruptTimeQuery>(reinterpret_cast<void (*)()>(found));
  }
  return nullptr;
}

}  // namespace

uint64_t ReadFrameClock() {
  static const InterruptTimeQuery queryInterruptTime = FindInterruptTimeQuery();
  ULONGLONG now = 0;
  if (queryInterruptTime) {
    queryInterruptTime(&now);
  } else {
    // Older systems and Wine: the same clock less the time spent suspended, which only a
    // frame around a suspension would notice.
    QueryUnbiasedInterruptTime(&now);
  }
  return now;
}

float SecondsBetween(uint64_t earlier, uint64_t later) {
  // A 64-bit difference times a float is exact in double for any realistic frame.
  const uint64_t ticks = later - earlier;
  return static_cast<float>(static_cast<double>(ticks) * static_cast<double>(kClockUnitSeconds));
}

uint32_t RequestMillisecondTimer() {
  // The "maximum" resolution is the coarsest interval, the "minimum" the finest.
  ULONG coarsest = 0, finest = 0, current = 0;
  if (!NtSucceeded(NtQueryTimerResolution(&coarsest, &finest, &current))) return 0;
  ULONG request = kOneMillisecond;
  if (request > coarsest) {
    request = coarsest;
  } else if (request < finest) {
    request = finest;
  }
  ULONG granted = 0;
  if (!NtSucceeded(NtSetTimerResolution(request, TRUE, &granted))) return 0;
  return granted;
}

}  // namespace engine
