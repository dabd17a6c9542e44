#include "host/sdl/program_lookup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string_view>

namespace host::sdl {
namespace {

// What the C library searches when PATH is not set at all.
constexpr const char* kDefaultSearchPath = "/usr/local/bin:/usr/bin:/bin";

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string(".");
}

// The child may change its working directory before it starts the program, so every path we
// hand it must stand on its own.
std::string Absolute(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  if (path.empty()) return CurrentDirectory();
  return CurrentDirectory() + "/" + path;
}

std::string Join(const std::string& directory, const std::string& name) {
  const std::string base = Absolute(directory);
  return base.back() == '/' ? base + name : base + "/" + name;
}

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string SearchPath(const std::string& program) {
  const char* variable = std::getenv("PATH");
  const std::string_view path = variable != nullptr ? variable : kDefaultSearchPath;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string_view::npos) end = path.size();
    // An empty entry stands for the current directory, as it does for the shell.
    const std::string entry(path.substr(start, end - start));
    const std::string candidate = Join(entry, program);
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace

std::string FindProgram(const std::string& program, const std::string& directory) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) {
    const std::string path = program.front() == '/' ? program : Join(directory, program);
    return IsExecutableFile(path) ? path : std::string();
  }
  const std::string local = Join(directory, program);
  if (IsExecutableFile(local)) return local;
  return SearchPath(program);
}

}  // namespace host::sdl
