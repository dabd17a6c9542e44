// SPDX-License-Identifier: MIT
#include "host/sdl/program_lookup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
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

// 0 when path is a program we can run, else why not (as exec would say it).
int WhyNotRunnable(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode) || access(path.c_str(), X_OK) != 0) return EACCES;
  return 0;
}

// Why a file, or the folder it lies in, could have been put there by someone else; empty when
// only the user or root can have.
std::string WhyUntrusted(const struct stat& info, const std::string& what) {
  if (info.st_uid != getuid() && info.st_uid != 0)
    return what + " belongs to another user (uid " + std::to_string(info.st_uid) + ")";
  if ((info.st_mode & S_IWOTH) != 0) return what + " can be written by every user";
  return {};
}

// A program in the working directory is trusted the way ssh trusts its files: it and its folder
// belong to the user or root, and neither can be written by every user (a sticky folder such as
// /tmp still lets anyone put a file of their own in it).
bool Trusted(const std::string& folder, const std::string& path) {
  struct stat file {};
  struct stat dir {};
  if (stat(path.c_str(), &file) != 0 || stat(folder.c_str(), &dir) != 0) return false;
  std::string why = WhyUntrusted(file, "it");
  if (why.empty()) why = WhyUntrusted(dir, "its folder");
  if (why.empty()) return true;
  std::fprintf(stderr, "zantolo: not starting %s: %s; looking for the program on PATH instead\n",
               path.c_str(), why.c_str());
  std::fflush(stderr);
  return false;
}

// Keeps the first reason a candidate could not be run, as the shell does: a program found but
// not executable says more than "not found".
void Note(int why, int& error) {
  if (error == ENOENT && why != ENOENT && why != ENOTDIR) error = why;
}

std::string SearchPath(const std::string& program, int& error) {
  const char* variable = std::getenv("PATH");
  const std::string_view path = variable != nullptr ? variable : kDefaultSearchPath;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string_view::npos) end = path.size();
    // An empty entry stands for the current directory, as it does for the shell.
    const std::string entry(path.substr(start, end - start));
    const std::string candidate = Join(entry, program);
    const int why = WhyNotRunnable(candidate);
    if (why == 0) return candidate;
    Note(why, error);
    start = end + 1;
  }
  return {};
}

}  // namespace

std::string FindProgram(const std::string& program, const std::string& directory, int& error) {
  error = ENOENT;
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) {
    // The user named this file: it is taken as it is.
    const std::string path = program.front() == '/' ? program : Join(directory, program);
    error = WhyNotRunnable(path);
    return error == 0 ? path : std::string();
  }
  const std::string local = Join(directory, program);
  const int why = WhyNotRunnable(local);
  if (why == 0 && Trusted(Absolute(directory), local)) return local;
  if (why != 0) Note(why, error);
  const std::string found = SearchPath(program, error);
  if (!found.empty()) error = 0;
  return found;
}

}  // namespace host::sdl
