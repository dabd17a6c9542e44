// SPDX-License-Identifier: MIT
// The kernel calls on Linux: the module handle, the interrupt-time clock, Sleep and the NT
// timer-resolution calls.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/ntdll/timer_resolution.h"

#include <algorithm>

namespace {

// Checks the Windows kernel calls against each other instead of against fixed machine values.
// Module handles are compared with the program's own handle, function lookups with the linked
// function's address, and clock readings with earlier readings around a Sleep. The
// timer-resolution test first asks for the supported range and derives its requests from it, then
// withdraws its request, so its calls depend on their order.
constexpr NTSTATUS kStatusSuccess = 0;
constexpr NTSTATUS kStatusTimerResolutionNotSet = static_cast<NTSTATUS>(0xC0000245);
// Interrupt time counts in units of 100 ns, so a 20 ms sleep must add at least 200,000.
constexpr ULONGLONG kTicksPerMillisecond = 10000;

TEST(Win32Kernel, ProgramModuleHasAHandleOtherModulesNone) {
  EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
  EXPECT_EQ(GetModuleHandleA(nullptr), GetModuleHandleA(nullptr));
  EXPECT_EQ(GetModuleHandleA("user32.dll"), nullptr);
  // The kernel's own modules are the program: their calls are part of it.
  EXPECT_EQ(GetModuleHandleA("KernelBase.dll"), GetModuleHandleA(nullptr));
  EXPECT_EQ(GetModuleHandleA("kernel32.dll"), GetModuleHandleA(nullptr));
}

TEST(Win32Kernel, KernelCallsAreFoundByNameOnlyInTheProgramModule) {
  HMODULE kernel = GetModuleHandleA("kernelbase.dll");
  // The detour through void (*)() is the generic function pointer type that GCC accepts without a
  // cast-function-type warning.
  const auto query = reinterpret_cast<void(WINAPI*)(PULONGLONG)>(
      reinterpret_cast<void (*)()>(GetProcAddress(kernel, "QueryInterruptTime")));
  ASSERT_EQ(query, &QueryInterruptTime);
  EXPECT_NE(GetProcAddress(kernel, "QueryUnbiasedInterruptTime"), nullptr);
  EXPECT_EQ(GetProcAddress(kernel, "QueryInterruptTimePrecise"), nullptr);
  EXPECT_EQ(GetProcAddress(nullptr, "QueryInterruptTime"), nullptr);
  EXPECT_EQ(GetProcAddress(kernel, nullptr), nullptr);
}

TEST(Win32Kernel, UnbiasedInterruptTimeNeverGoesBackAndCountsSleeps) {
  ULONGLONG before = 0, after = 0;
  ASSERT_TRUE(QueryUnbiasedInterruptTime(&before));
  Sleep(20);
  ASSERT_TRUE(QueryUnbiasedInterruptTime(&after));
  EXPECT_GE(after - before, 20 * kTicksPerMillisecond);
}

TEST(Win32Kernel, InterruptTimeNeverGoesBackAndCountsSleeps) {
  ULONGLONG previous = 0;
  QueryInterruptTime(&previous);
  EXPECT_GT(previous, 0u);
  for (int i = 0; i < 1000; ++i) {
    ULONGLONG now = 0;
    QueryInterruptTime(&now);
    // Equal readings are allowed, since two calls can fall within one clock step.
    ASSERT_GE(now, previous);
    previous = now;
  }
  Sleep(20);
  ULONGLONG after = 0;
  QueryInterruptTime(&after);
  // previous holds the loop's last reading, taken before the Sleep, so the difference spans the
  // whole sleep.
  EXPECT_GE(after - previous, 20 * kTicksPerMillisecond);  // Sleep lasts at least its time
  Sleep(0);                                                // yields and returns
}

TEST(Win32Kernel, TimerResolutionRequestIsKeptWithinTheSystemsRange) {
  ULONG coarsest = 0;
  ULONG finest = 0;
  ULONG current = 0;
  ASSERT_EQ(NtQueryTimerResolution(&coarsest, &finest, &current), kStatusSuccess);
  EXPECT_GE(finest, 1u);
  EXPECT_GE(coarsest, finest);
  EXPECT_GE(current, finest);
  EXPECT_LE(current, coarsest);

  // The request the engine makes: one millisecond, brought into range.
  const ULONG request = std::clamp<ULONG>(10000, finest, coarsest);
  ULONG granted = 0;
  ASSERT_EQ(NtSetTimerResolution(request, TRUE, &granted), kStatusSuccess);
  EXPECT_EQ(granted, request);
  ASSERT_EQ(NtQueryTimerResolution(&coarsest, &finest, &current), kStatusSuccess);
  EXPECT_EQ(current, request);

  // One unit past the coarsest value is still accepted, but the grant is expected to stop at the
  // limit.
  ASSERT_EQ(NtSetTimerResolution(coarsest + 1, TRUE, &granted), kStatusSuccess);
  EXPECT_EQ(granted, coarsest);
  // FALSE withdraws the request made above; a second withdrawal finds none left and reports that
  // status.
  ASSERT_EQ(NtSetTimerResolution(0, FALSE, &granted), kStatusSuccess);
  EXPECT_EQ(granted, finest);
  EXPECT_EQ(NtSetTimerResolution(0, FALSE, &granted), kStatusTimerResolutionNotSet);
}

}  // namespace
