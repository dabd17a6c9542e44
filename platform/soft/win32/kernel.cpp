// The kernel calls the program makes, on POSIX clocks and sleeps.
#include <windows.h>

#include <sched.h>
#include <unistd.h>
#include <time.h>

#include <cerrno>
#include <cstdint>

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

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
  // There are no loadable modules, only the program itself.
  if (moduleName != nullptr) return nullptr;
  return reinterpret_cast<HMODULE>(&programModule);
}

void WINAPI QueryInterruptTime(PULONGLONG interruptTime) {
  // Like the interrupt time, the boot-time clock keeps counting while the system sleeps.
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) clock_gettime(CLOCK_MONOTONIC, &now);
  const auto nanoseconds = static_cast<ULONGLONG>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
  *interruptTime = nanoseconds / kNanosecondsPerTick;
}
