// SPDX-License-Identifier: MIT
#include "host/sdl/process_tree.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <initializer_list>

namespace host::sdl {
namespace {

constexpr int kReadBytes = 4096;
constexpr int kPathBytes = 64;
constexpr size_t kFirstCapacity = 4096;  // pids: four pages
// How long the processes of one level are given to stop before the walk goes on without the
// children of those that have not (a process in uninterruptible sleep stops only once it wakes).
constexpr long kLevelStopLimitNs = 100'000'000;
constexpr long kStopPauseNs = 50'000;

// A growing list of pids in memory of its own (mmap): the walk runs where malloc may be locked.
class PidList {
 public:
  PidList() = default;
  PidList(const PidList&) = delete;
  PidList& operator=(const PidList&) = delete;
  ~PidList() {
    if (data_ != nullptr) munmap(data_, capacity_ * sizeof(pid_t));
  }

  // False when no memory could be had: the pid is left for the next round.
  bool Push(pid_t pid) {
    if (size_ == capacity_ && !Grow()) return false;
    data_[size_++] = pid;
    return true;
  }
  size_t size() const { return size_; }
  pid_t& operator[](size_t at) { return data_[at]; }
  void Clear() { size_ = 0; }

 private:
  bool Grow() {
    const size_t capacity = capacity_ == 0 ? kFirstCapacity : capacity_ * 2;
    void* grown = data_ == nullptr ? mmap(nullptr, capacity * sizeof(pid_t), PROT_READ | PROT_WRITE,
                                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                   : mremap(data_, capacity_ * sizeof(pid_t),
                                            capacity * sizeof(pid_t), MREMAP_MAYMOVE);
    if (grown == MAP_FAILED) return false;
    data_ = static_cast<pid_t*>(grown);
    capacity_ = capacity;
    return true;
  }

  pid_t* data_ = nullptr;
  size_t capacity_ = 0;
  size_t size_ = 0;
};

// Builds "/proc/<a>/<b>..." from text parts and numbers; false when it does not fit.
class ProcPath {
 public:
  ProcPath& Text(const char* text) {
    for (; *text != '\0'; ++text) Put(*text);
    return *this;
  }
  ProcPath& Number(long value) {
    char digits[24];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0);
    while (count > 0) Put(digits[--count]);
    return *this;
  }
  const char* c_str() {
    path_[at_] = '\0';
    return fits_ ? path_ : nullptr;
  }

 private:
  void Put(char c) {
    if (at_ == kPathBytes - 1)
      fits_ = false;
    else
      path_[at_++] = c;
  }
  char path_[kPathBytes];
  int at_ = 0;
  bool fits_ = true;
};

int OpenRead(ProcPath& path, int flags = 0) {
  const char* text = path.c_str();
  return text != nullptr ? open(text, O_RDONLY | O_CLOEXEC | flags) : -1;
}

// Calls take(number) for each decimal number in the file, across reads of any size.
template <typename Take>
void ForEachNumberIn(int fd, Take take) {
  char buffer[kReadBytes];
  long number = -1;
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (ssize_t at = 0; at < got; ++at) {
      const char c = buffer[at];
      if (c >= '0' && c <= '9') {
        number = (number < 0 ? 0 : number * 10) + (c - '0');
      } else if (number >= 0) {
        take(static_cast<pid_t>(number));
        number = -1;
      }
    }
  }
  if (number >= 0) take(static_cast<pid_t>(number));
}

struct LinuxDirent64 {
  ino64_t inode;
  off64_t next;
  unsigned short length;
  unsigned char type;
  char name[];
};

long NumberOrMinus(const char* text) {
  if (*text == '\0') return -1;
  long value = 0;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9') return -1;
    value = value * 10 + (*text - '0');
  }
  return value;
}

// Calls take(tid) for each thread of pid: each thread has a child list of its own.
template <typename Take>
void ForEachThread(pid_t pid, Take take) {
  ProcPath path;
  const int dir = OpenRead(path.Text("/proc/").Number(pid).Text("/task"), O_DIRECTORY);
  if (dir < 0) return;
  alignas(LinuxDirent64) char buffer[kReadBytes];
  for (;;) {
    const long got = syscall(SYS_getdents64, dir, buffer, sizeof buffer);
    if (got <= 0) break;
    for (long at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const LinuxDirent64*>(buffer + at);
      at += entry->length;
      const long tid = NumberOrMinus(entry->name);
      if (tid > 0) take(static_cast<pid_t>(tid));
    }
  }
  close(dir);
}

bool IsException(pid_t pid, TreeExceptions except) {
  for (int i = 0; i < except.count; ++i)
    if (except.pids[i] == pid) return true;
  return false;
}

// Appends pid's children, as the kernel lists them for each of its threads.
void AppendChildren(pid_t pid, PidList& list, TreeExceptions except = {}) {
  ForEachThread(pid, [&](pid_t tid) {
    ProcPath path;
    const int fd =
        OpenRead(path.Text("/proc/").Number(pid).Text("/task/").Number(tid).Text("/children"));
    if (fd < 0) return;
    ForEachNumberIn(fd, [&](pid_t child) {
      if (!IsException(child, except)) list.Push(child);
    });
    close(fd);
  });
}

// True once pid is stopped, dead or gone: it can no longer reap (or start) anything.
bool Halted(pid_t pid) {
  ProcPath path;
  const int fd = OpenRead(path.Text("/proc/").Number(pid).Text("/stat"));
  if (fd < 0) return true;
  char stat[kReadBytes];
  const ssize_t got = read(fd, stat, sizeof stat);
  close(fd);
  if (got <= 0) return true;
  // "pid (name) S …": the name may hold anything, so the state follows its last ')'.
  ssize_t close = -1;
  for (ssize_t at = 0; at < got; ++at)
    if (stat[at] == ')') close = at;
  if (close < 0 || close + 2 >= got) return false;
  const char state = stat[close + 2];
  return state == 'T' || state == 't' || state == 'Z' || state == 'X';
}

long NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1'000'000'000L + now.tv_nsec;
}

// Waits until the processes in list[begin, end) have stopped, moving those that have to the
// front; returns the end of those (the rest ran out of time).
size_t WaitUntilStopped(PidList& list, size_t begin, size_t end) {
  const long deadline = NowNs() + kLevelStopLimitNs;
  size_t halted = begin;
  for (;;) {
    for (size_t at = halted; at < end; ++at) {
      if (!Halted(list[at])) continue;
      const pid_t pid = list[at];
      list[at] = list[halted];
      list[halted++] = pid;
    }
    if (halted == end || NowNs() > deadline) return halted;
    const timespec pause{0, kStopPauseNs};
    nanosleep(&pause, nullptr);
  }
}

// Fills list with every descendant, each stopped before its own children are read, parents
// always before their children.
void FreezeTree(PidList& list, TreeExceptions except) {
  AppendChildren(getpid(), list, except);
  for (size_t level = 0; level < list.size();) {
    const size_t end = list.size();
    for (size_t at = level; at < end; ++at) kill(list[at], SIGSTOP);
    // The children of one that has not stopped may be reaped and their pids reused: they are
    // left for the next round, when they are ours.
    const size_t halted = WaitUntilStopped(list, level, end);
    for (size_t at = level; at < halted; ++at) AppendChildren(list[at], list);
    level = end;
  }
}

void Reap(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, __WALL) < 0 && errno == EINTR) {
  }
}

}  // namespace

void EndProcessTree(pid_t group, TreeExceptions except) {
  PidList list;
  for (;;) {
    if (group > 0) kill(-group, SIGSTOP);
    list.Clear();
    FreezeTree(list, except);
    if (group > 0) kill(-group, SIGKILL);
    if (list.size() == 0) return;
    for (size_t at = 0; at < list.size(); ++at) kill(list[at], SIGKILL);
    // Parents first: each one's children are handed to us as it dies, before it can be reaped.
    // One handed to a subreaper of the tree instead comes to us in the next round.
    for (size_t at = 0; at < list.size(); ++at) Reap(list[at]);
    // The group's leader is reaped now, and its id may go to anyone.
    group = 0;
  }
}

}  // namespace host::sdl
