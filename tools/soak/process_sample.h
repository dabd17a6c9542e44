// SPDX-License-Identifier: MIT
// What the kernel says about this process: resident memory, open descriptors and threads, read
// from /proc/self as `./dev soak` reads them for the launcher.
#pragma once

#include <cstdint>

namespace soak {

struct ProcessSample {
  int64_t residentKb = -1;
  int descriptors = -1;
  int threads = -1;
};

ProcessSample SampleThisProcess();

}  // namespace soak
