// SPDX-License-Identifier: MIT
// Reading and writing a whole buffer through a pipe or socket, however the kernel splits it:
// for the programs that fork a twin and send its measurements or frames back.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace testsupport {

inline bool WriteAll(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

inline bool ReadAll(int fd, void* data, size_t size) {
  auto* bytes = static_cast<uint8_t*>(data);
  while (size > 0) {
    const ssize_t got = read(fd, bytes, size);
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

}  // namespace testsupport
