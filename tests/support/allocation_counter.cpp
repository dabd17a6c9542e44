// Replaces the global allocation functions of every test program that uses AllocationCounter
// (the linker takes this file in only then).
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int> active{0};
std::atomic<int> allocations{0};

void* Allocate(std::size_t size) noexcept {
  if (active > 0) ++allocations;
  return std::malloc(size ? size : 1);
}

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

// GCC cannot see that these replacements pair malloc with free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop
