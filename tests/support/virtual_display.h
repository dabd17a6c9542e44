// SPDX-License-Identifier: MIT
// A private X server (Xvfb) for one test: keys pressed on it reach only the programs started on
// it, so tests that press keys can run side by side.
#pragma once

#include <sys/types.h>

#include <string>

namespace testsupport {

class VirtualDisplay {
 public:
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool ok() const { return !name_.empty(); }
  // ":N", the value for DISPLAY.
  const std::string& name() const { return name_; }
  // Ends the server at once, as a crash would; every client loses its connection.
  void Kill();

 private:
  pid_t server_ = -1;
  std::string name_;
};

}  // namespace testsupport
