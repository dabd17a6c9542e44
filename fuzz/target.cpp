// SPDX-License-Identifier: MIT
// One libFuzzer target: the entry named by ZANTOLO_FUZZ_ENTRY, with the engine opened before
// the first input so that its one-time allocations are not taken for leaks of an input.
#include <cstddef>
#include <cstdint>

#include "entries/entries.h"

namespace {

fuzzentries::Entry Entry() {
  static const fuzzentries::Entry entry = fuzzentries::EntryNamed(ZANTOLO_FUZZ_ENTRY);
  return entry;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzentries::PrepareEngine();
  return Entry() != nullptr ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Entry()(data, size);
  return 0;
}
