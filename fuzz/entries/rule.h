// SPDX-License-Identifier: MIT
// What an entry checks: a rule that does not hold is reported and ends the process at once, so
// that the fuzzer keeps the input and a replaying test fails.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_RULE(condition)                                                            \
  do {                                                                                  \
    if (!(condition)) {                                                                 \
      std::fprintf(stderr, "%s:%d: rule broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                     \
    }                                                                                   \
  } while (false)
