// SPDX-License-Identifier: MIT
// Replaces the global allocation functions of every test program that uses AllocationCounter
// (the linker takes this file in only then). Each replacement counts and hands the call on to
// the allocation function it replaces (the C++ library's, or the address sanitizer's, which then
// still pairs every new with its delete and checks the kinds match).
#include "allocation_counter.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int> active{0};
std::atomic<int> allocations{0};

// The C++ library's new[] calls new: one call of the program counts once.
thread_local int depth = 0;

class Counted {
 public:
  Counted() noexcept {
    if (depth++ == 0 && active > 0) ++allocations;
  }
  ~Counted() { --depth; }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
};

// The next definition of the allocation function with this (mangled) name.
template <typename Function>
Function Next(const char* name) noexcept {
  void* found = dlsym(RTLD_NEXT, name);
  if (found == nullptr) std::abort();
  return reinterpret_cast<Function>(found);
}

using Plain = void* (*)(std::size_t);
using NoThrow = void* (*)(std::size_t, const std::nothrow_t&) noexcept;

}  // namespace

namespace testsupport {

AllocationCounter::AllocationCounter() {
  allocations = 0;
  ++active;
}
AllocationCounter::~AllocationCounter() {
  --active;
}
int AllocationCounter::count() const {
  return allocations;
}

}  // namespace testsupport

void* operator new(std::size_t size) {
  static const Plain next = Next<Plain>("_Znwm");
  const Counted counted;
  return next(size);
}
void* operator new[](std::size_t size) {
  static const Plain next = Next<Plain>("_Znam");
  const Counted counted;
  return next(size);
}
void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept {
  static const NoThrow next = Next<NoThrow>("_ZnwmRKSt9nothrow_t");
  const Counted counted;
  return next(size, tag);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  static const NoThrow next = Next<NoThrow>("_ZnamRKSt9nothrow_t");
  const Counted counted;
  return next(size, tag);
}
