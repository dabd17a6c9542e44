// SPDX-License-Identifier: MIT
#include "soft/pipeline/instruction_set.h"

#include <cstdlib>
#include <cstring>

namespace soft::pipeline {
namespace {

constexpr const char* kChoiceVariable = "ZANTOLO_CPU";

bool Avx2Allowed() {
#if defined(__x86_64__)
  const char* choice = std::getenv(kChoiceVariable);
  if (choice != nullptr && std::strcmp(choice, "sse2") == 0) return false;
  // Also asked from static initialisers, before the run-time's own CPU probe may have run.
  // The probe counts AVX2 only where the system saves the wide registers too.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

bool& InAvx2() {
  static bool inAvx2 = Avx2Allowed();
  return inAvx2;
}

}  // namespace

bool QuadsInAvx2() {
  return InAvx2();
}

void SetQuadsInAvx2(bool on) {
  InAvx2() = on && Avx2Allowed();
}

}  // namespace soft::pipeline
