// SPDX-License-Identifier: MIT
// Counts the calls of operator new made by the whole test program while a counter is alive:
// the way to show that a per-frame path allocates nothing.
#pragma once

namespace testsupport {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  int count() const;
};

}  // namespace testsupport
