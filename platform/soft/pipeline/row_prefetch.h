// SPDX-License-Identifier: MIT
// Asking the cache for the rows a block loop reaches next. A damaged rectangle's rows are a few
// dozen pixels each, a page apart: the processor's own prefetcher never sees a stream there, so
// every row would wait for its lines from memory. Wide rows are left to that prefetcher.
#pragma once

#include <cstddef>
#include <cstdint>

namespace soft::pipeline {

constexpr int kCacheLine = 64;
// Rows up to this many bytes have their lines asked for; wider ones stream on their own.
constexpr ptrdiff_t kPrefetchedRowBytes = 512;
// How many rows ahead of the one being drawn.
constexpr int kRowsAhead = 2;

// Asks for the lines of [row, row + bytes) when the row is narrow enough to need it. Each file
// has its own copy (static): the AVX2 rows include it, and their copy must never stand in for
// the others'.
static inline void PrefetchRow(const void* row, ptrdiff_t bytes, bool forWriting) {
  if (bytes <= 0 || bytes > kPrefetchedRowBytes) return;
  const auto* first = static_cast<const uint8_t*>(row);
  // The last byte's line too, when the row does not start on a line.
  for (ptrdiff_t at = 0; at < bytes + kCacheLine - 1; at += kCacheLine) {
    const uint8_t* line = first + (at < bytes ? at : bytes - 1);
    if (forWriting) {
      __builtin_prefetch(line, 1);
    } else {
      __builtin_prefetch(line, 0);
    }
  }
}

}  // namespace soft::pipeline
