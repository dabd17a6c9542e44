#include "host/sdl/process_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace host::sdl {
namespace {

constexpr int kDirectoryBytes = 4096;
constexpr int kStatBytes = 512;
constexpr int kPathBytes = 32;

// "/proc/<name>/stat" into path; false when it does not fit.
bool StatPath(const char* name, char (&path)[kPathBytes]) {
  constexpr char kPrefix[] = "/proc/";
  constexpr char kSuffix[] = "/stat";
  int at = 0;
  for (const char* part : {kPrefix, name, kSuffix})
    for (const char* c = part; *c != '\0'; ++c) {
      if (at == kPathBytes - 1) return false;
      path[at++] = *c;
    }
  path[at] = '\0';
  return true;
}

bool IsNumber(const char* text) {
  if (*text == '\0') return false;
  for (; *text != '\0'; ++text)
    if (*text < '0' || *text > '9') return false;
  return true;
}

long ParseNumber(const char* text) {
  long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + (*text - '0');
  return value;
}

// The parent named in a /proc stat line: "pid (name) state ppid …"; the name may hold anything,
// so the fields are counted from its last ')'.
pid_t ParentOf(const char* name) {
  char path[kPathBytes];
  if (!StatPath(name, path)) return 0;
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char stat[kStatBytes];
  const ssize_t got = read(fd, stat, sizeof stat - 1);
  close(fd);
  if (got <= 0) return 0;
  stat[got] = '\0';
  const char* close = nullptr;
  for (const char* c = stat; *c != '\0'; ++c)
    if (*c == ')') close = c;
  // ") S 1234"
  if (close == nullptr || close[1] == '\0' || close[2] == '\0' || close[3] != ' ') return 0;
  return static_cast<pid_t>(ParseNumber(close + 4));
}

struct LinuxDirent64 {
  ino64_t inode;
  off64_t next;
  unsigned short length;
  unsigned char type;
  char name[];
};

// Sends SIGKILL to every process whose parent is us.
void KillChildren() {
  const pid_t self = getpid();
  const int proc = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (proc < 0) return;
  alignas(LinuxDirent64) char buffer[kDirectoryBytes];
  for (;;) {
    const long got = syscall(SYS_getdents64, proc, buffer, sizeof buffer);
    if (got <= 0) break;
    for (long at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const LinuxDirent64*>(buffer + at);
      at += entry->length;
      if (!IsNumber(entry->name) || ParentOf(entry->name) != self) continue;
      kill(static_cast<pid_t>(ParseNumber(entry->name)), SIGKILL);
    }
  }
  close(proc);
}

}  // namespace

void EndProcessTree(pid_t group) {
  // A child that dies hands its own children to us before we can reap it, so after each reap
  // the survivors are looked for again.
  for (;;) {
    kill(-group, SIGKILL);
    KillChildren();
    int status = 0;
    const pid_t reaped = waitpid(-1, &status, __WALL);
    if (reaped < 0 && errno == ECHILD) return;
  }
}

}  // namespace host::sdl
