// SPDX-License-Identifier: MIT
// Reading a small file whole, whatever the name stands for: only a regular file is opened (a
// pipe or a device could block the start or never end), and no more than a limit is read, so
// neither an endless device nor a huge file is taken in; a failing read is an answer too.
#pragma once

#include <cstddef>
#include <string>

namespace launcher {

struct FileRead {
  bool ok = false;
  std::string text;   // the whole file when ok
  std::string error;  // else why not, in a few words ("it is a folder")
};

FileRead ReadBoundedFile(const std::string& path, size_t limit);

}  // namespace launcher
