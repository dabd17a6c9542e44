// SPDX-License-Identifier: MIT
#include "process_time.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <ctime>
#endif

namespace frametime {

#ifdef _WIN32
// Reports the CPU seconds used so far, kernel and user time together, so a caller times a stretch
// of work by subtracting two readings. If Windows refuses the query, the result is 0.
double ProcessCpuSeconds() {
  FILETIME created, ended, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) return 0.0;
  const auto ticks = [](const FILETIME& t) {
    // Widened before the shift, which would otherwise lose the high half.
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) * 100e-9;  // 100 ns units
}
#else
double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
#endif

}  // namespace frametime
