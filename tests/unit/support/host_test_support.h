// SPDX-License-Identifier: MIT
// Helpers for the host toolkit's tests: temporary folders, stand-in programs, process states.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"

namespace testsupport {

// A folder that is removed with everything in it when the test ends.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/zantolo-host-XXXXXX";
    const char* made = mkdtemp(pattern);
    path_ = made != nullptr ? made : "";
  }
  ~TempDir() { RemoveTree(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  static void RemoveTree(const std::string& path) {
    if (path.empty()) return;
    if (DIR* dir = opendir(path.c_str())) {
      while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string child = path + "/" + name;
        struct stat info {};
        if (lstat(child.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
          RemoveTree(child);
        else
          unlink(child.c_str());
      }
      closedir(dir);
    }
    rmdir(path.c_str());
  }

  std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& text, bool executable) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
  }
  chmod(path.c_str(), executable ? 0755 : 0644);
}

inline std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline bool FileExists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

// Eventually, with a generous limit unless told.
inline bool WaitFor(const std::function<bool()>& condition, int limitMs = 10000) {
  return Eventually(condition, std::chrono::milliseconds(limitMs));
}

// The fields of /proc/<pid>/stat after the command name; empty when the process is gone.
inline std::vector<std::string> ProcStat(pid_t pid) {
  const std::string text = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream rest(text.substr(close + 2));
  std::vector<std::string> fields;
  for (std::string field; rest >> field;) fields.push_back(field);
  return fields;
}

// The process state letter (R, S, Z, …), or 0 when there is no such process.
inline char ProcessState(pid_t pid) {
  const auto fields = ProcStat(pid);
  return fields.empty() ? 0 : fields[0][0];
}

inline pid_t ParentOf(pid_t pid) {
  const auto fields = ProcStat(pid);
  return fields.size() > 1 ? static_cast<pid_t>(std::atol(fields[1].c_str())) : 0;
}

inline pid_t SessionOf(pid_t pid) {
  const auto fields = ProcStat(pid);
  return fields.size() > 3 ? static_cast<pid_t>(std::atol(fields[3].c_str())) : 0;
}

// True when this process has no child at all, zombies included.
inline bool HasNoChildren() {
  int status = 0;
  return waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
}

// Reaps the zombies handed to us: once a kept program ran, this process is a subreaper, and a
// launcher of our own that was killed leaves its children to us.
inline void ReapAdopted() {
  int status = 0;
  WaitFor([&] { return waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD; });
}

// Runs body in a forked child and returns its exit status (or -1 when it did not exit).
template <typename Body>
int RunInChild(Body body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
