// SPDX-License-Identifier: MIT
#include "soft/pixel_storage.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>

#include <cstdint>
#endif

namespace soft {

#if defined(__linux__)
namespace {

// Smaller buffers fit in few pages anyway.
constexpr size_t kHugeFrom = size_t{1} << 20;
constexpr size_t kHugePage = size_t{2} << 20;

// A buffer under 2 MB is given a whole huge page (a window-sized back buffer is just under
// one); of a larger one, the whole huge pages it holds, its tail staying in small pages.
size_t Reserved(size_t bytes) {
  return bytes < kHugePage ? kHugePage : bytes;
}

// Mapped straight from the kernel rather than through malloc, which would hand back memory it
// already holds in small pages: a span one huge page longer, trimmed to the aligned part.
void* MapAligned(size_t reserved) {
  const size_t span = reserved + kHugePage;
  void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = (start + kHugePage - 1) & ~(uintptr_t{kHugePage} - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  const uintptr_t end = aligned + reserved;
  if (start + span > end) munmap(reinterpret_cast<void*>(end), start + span - end);
  auto* pixels = reinterpret_cast<void*>(aligned);
  // Only a hint: without huge pages the buffer works the same.
  madvise(pixels, reserved / kHugePage * kHugePage, MADV_HUGEPAGE);
  return pixels;
}

}  // namespace

void* AllocatePixels(size_t bytes) {
  if (bytes < kHugeFrom) return ::operator new(bytes);
  return MapAligned(Reserved(bytes));
}

void FreePixels(void* pixels, size_t bytes) {
  if (bytes < kHugeFrom) {
    ::operator delete(pixels);
    return;
  }
  munmap(pixels, Reserved(bytes));
}

#else

void* AllocatePixels(size_t bytes) {
  return ::operator new(bytes);
}

void FreePixels(void* pixels, size_t /*bytes*/) {
  ::operator delete(pixels);
}

#endif

}  // namespace soft
