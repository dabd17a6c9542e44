// SPDX-License-Identifier: MIT
// Storage for pixel buffers (back buffer, depth buffer, texture levels). A damaged rectangle is
// a few dozen pixels a row, and every row of a window-wide buffer lies a page further on: with
// the usual small pages each row of colour, depth and texels costs a translation miss. Buffers
// of a megabyte or more are therefore placed on 2 MB boundaries and offered to the kernel for
// huge pages, where the system has them (Linux); elsewhere they are ordinary allocations.
#pragma once

#include <cstddef>
#include <vector>

namespace soft {

void* AllocatePixels(size_t bytes);
void FreePixels(void* pixels, size_t bytes);

template <class T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  template <class U>
  PixelAllocator(const PixelAllocator<U>&) {}  // NOLINT: rebinding is implicit
  T* allocate(size_t n) { return static_cast<T*>(AllocatePixels(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { FreePixels(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PixelAllocator<U>&) const {
    return true;
  }
};

template <class T>
using PixelVector = std::vector<T, PixelAllocator<T>>;

}  // namespace soft
