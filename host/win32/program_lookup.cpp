// SPDX-License-Identifier: MIT
#include "host/win32/program_lookup.h"

#include <windows.h>

#include <string_view>

namespace host::win32 {
namespace {

// Turns a program name into the full path of an existing file. The name loses its quotes, then one
// directory is searched, and the PATH list only when that search comes back empty.
constexpr const char* kDefaultExtension = ".exe";

std::string Unquoted(const std::string& program) {
  std::string_view name = program;
  // Each end is checked on its own, so a lone quote leaves an empty name and the lookup ends
  // there.
  if (!name.empty() && name.front() == '"') name.remove_prefix(1);
  if (!name.empty() && name.back() == '"') name.remove_suffix(1);
  return std::string(name);
}

std::string CurrentDirectory() {
  const DWORD size = GetCurrentDirectoryA(0, nullptr);
  if (size == 0) return ".";
  std::string directory(size, '\0');
  const DWORD written = GetCurrentDirectoryA(size, directory.data());
  // The size from the first call counts the terminating null, the length from the second does not,
  // so this trims it.
  directory.resize(written);
  return directory;
}

std::string PathVariable() {
  const DWORD size = GetEnvironmentVariableA("PATH", nullptr, 0);
  if (size == 0) return {};
  std::string value(size, '\0');
  value.resize(GetEnvironmentVariableA("PATH", value.data(), size));
  return value;
}

// SearchPath over the given list of directories (separated by semicolons).
std::string Search(const std::string& directories, const std::string& name) {
  if (directories.empty()) return {};
  char found[MAX_PATH];
  const DWORD length = SearchPathA(directories.c_str(), name.c_str(), kDefaultExtension,
                                   sizeof found, found, nullptr);
  // A length that reaches the buffer size is the room needed, not a path written to found.
  if (length == 0 || length >= sizeof found) return {};
  // A directory can match the name too; it counts as not found.
  const DWORD attributes = GetFileAttributesA(found);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return {};
  return std::string(found, length);
}

}  // namespace

std::string FindProgram(const std::string& program, const std::string& directory) {
  const std::string name = Unquoted(program);
  if (name.empty()) return {};
  const std::string local = Search(directory.empty() ? CurrentDirectory() : directory, name);
  if (!local.empty()) return local;
  return Search(PathVariable(), name);
}

}  // namespace host::win32
