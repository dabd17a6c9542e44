// SPDX-License-Identifier: MIT
#include "entries/entries.h"

namespace fuzzentries {

// The name must match one of the six exactly, case included. An unknown or empty name falls
// through to nullptr, which makes LLVMFuzzerInitialize return 1.
Entry EntryNamed(std::string_view name) {
  struct Named {
    std::string_view name;
    Entry entry;
  };
  static constexpr Named kEntries[] = {
      {"image_info", FeedImageInfo}, {"texture", FeedTexture}, {"sprite", FeedSprite},
      {"scroller", FeedScroller},    {"mesh", FeedMesh},       {"config", FeedConfig},
  };
  for (const Named& named : kEntries)
    if (named.name == name) return named.entry;
  return nullptr;
}

}  // namespace fuzzentries
