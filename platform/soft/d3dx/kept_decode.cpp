// SPDX-License-Identifier: MIT
#include "soft/d3dx/kept_decode.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace soft::d3dx {
namespace {

// One process-wide slot pairs a decoded picture with a copy of its source bytes, under a single
// mutex. KeepDecodedPicture overwrites the slot, and TakeKeptPicture empties it on a hit or a
// miss.
struct Kept {
  std::mutex lock;
  std::vector<uint8_t> bytes;
  std::optional<Picture> picture;
};

Kept& TheKept() {
  static Kept kept;
  return kept;
}

}  // namespace

void KeepDecodedPicture(const uint8_t* data, size_t size, Picture picture) {
  Kept& kept = TheKept();
  std::lock_guard<std::mutex> hold(kept.lock);
  kept.bytes.assign(data, data + size);
  kept.picture = std::move(picture);
}

std::optional<Picture> TakeKeptPicture(const uint8_t* data, size_t size) {
  Kept& kept = TheKept();
  std::lock_guard<std::mutex> hold(kept.lock);
  std::optional<Picture> taken;
  // Sizes must match before memcmp may read that many bytes; an empty block skips memcmp, whose
  // pointers could be null.
  if (kept.picture && kept.bytes.size() == size &&
      (size == 0 || std::memcmp(kept.bytes.data(), data, size) == 0)) {
    taken = std::move(kept.picture);
  }
  // Moving out of an optional leaves it engaged, so a hit needs this reset too.
  kept.picture.reset();
  // The swap frees the storage, which clear() would keep allocated.
  std::vector<uint8_t>().swap(kept.bytes);
  return taken;
}

}  // namespace soft::d3dx
