// SPDX-License-Identifier: MIT
// The kernel calls the program makes, on POSIX clocks and sleeps.
#include <windows.h>

#include <sched.h>
#include <unistd.h>
#include <time.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <strings.h>

namespace {

constexpr DWORD kInfinite = 0xFFFFFFFF;
constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr int64_t kNanosecondsPerMillisecond = 1'000'000;
constexpr int64_t kNanosecondsPerTick = 100;  // the interrupt time counts 100 ns ticks

// The one module of a statically linked program: its handle only has to be a real address.
char programModule;

}  // namespace

void WINAPI Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    sched_yield();  // give up the rest of the time slice, as Sleep(0) does
    return;
  }
  if (milliseconds == kInfinite) {
    for (;;) pause();
  }
  timespec remaining{static_cast<time_t>(milliseconds / 1000),
                     static_cast<long>(milliseconds % 1000) * kNanosecondsPerMillisecond};
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

// The system modules whose calls this platform provides inside the program.
constexpr const char* kSystemModules[] = {"kernel32.dll", "kernelbase.dll"};

bool IsSystemModule(LPCSTR name) {
  for (const char* module : kSystemModules)
    if (strcasecmp(name, module) == 0) return true;
  return false;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
  // There are no loadable modules, only the program itself, which holds the system's calls.
  if (moduleName != nullptr && !IsSystemModule(moduleName)) return nullptr;
  return reinterpret_cast<HMODULE>(&programModule);
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name) {
  if (module != reinterpret_cast<HMODULE>(&programModule) || name == nullptr) return nullptr;
  if (std::strcmp(name, "QueryInterruptTime") == 0)
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&QueryInterruptTime));
  if (std::strcmp(name, "QueryUnbiasedInterruptTime") == 0)
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&QueryUnbiasedInterruptTime));
  return nullptr;
}

void WINAPI QueryInterruptTime(PULONGLONG interruptTime) {
  // Like the interrupt time, the boot-time clock keeps counting while the system sleeps.
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) clock_gettime(CLOCK_MONOTONIC, &now);
  const auto nanoseconds = static_cast<ULONGLONG>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
  *interruptTime = nanoseconds / kNanosecondsPerTick;
}

BOOL WINAPI QueryUnbiasedInterruptTime(PULONGLONG unbiasedTime) {
  // The monotonic clock stops while the system is suspended, as the unbiased time does.
  timespec now{};
  if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return FALSE;
  const auto nanoseconds = static_cast<ULONGLONG>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
  *unbiasedTime = nanoseconds / kNanosecondsPerTick;
  return TRUE;
}
