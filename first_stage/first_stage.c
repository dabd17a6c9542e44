// SPDX-License-Identifier: MIT
/* What the user starts on Linux (games/zantolo). The launcher's own handlers for the quit signals
 * can only be installed once the dynamic loader has mapped its libraries, some milliseconds
 * after the exec; a quit signal in that time would end it unanswered. This small static program
 * blocks them in its first moments and then becomes the launcher (libexec/zantolo/zantolo):
 * same pid, arguments and environment. The mask and any pending signal survive the exec, and
 * the launcher unblocks them once its handlers are in place, which answers a pending one. */
#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "host/sdl/quit_signal_set.h"

/* The launcher relative to this program's folder, as installed and in the build tree alike. */
static const char kProgramFromHere[] = ZANTOLO_PROGRAM_FROM_HERE;
static const char kParent[] = "../";
static const int kExitFailed = 1;

#if defined(__x86_64__)
/* glibc's start-up, before the first hook it offers (.preinit_array), asks the processor about
 * its features and caches; under a hypervisor that alone takes half a millisecond. So the
 * program enters here (the linker's -e): the quit signals are blocked with a bare system call,
 * before the C library has set up anything (no errno, no stack protector yet), and then glibc's
 * own entry takes over with the stack the kernel gave and %rdx as the kernel left it, zero. */
__attribute__((used, no_stack_protector)) static void BlockQuitSignalsNow(void) {
  unsigned long mask = 0;
  for (size_t i = 0; i < sizeof kQuitSignals / sizeof kQuitSignals[0]; ++i)
    mask |= 1UL << (kQuitSignals[i] - 1);
  register long maskSize __asm__("r10") = sizeof mask;
  long result;
  __asm__ volatile("syscall"
                   : "=a"(result)
                   : "a"(SYS_rt_sigprocmask), "D"(SIG_BLOCK), "S"(&mask), "d"(NULL), "r"(maskSize)
                   : "rcx", "r11", "memory");
  (void)result;
}
__asm__(
    ".text\n"
    ".globl zantolo_first_stage_entry\n"
    ".type zantolo_first_stage_entry, @function\n"
    "zantolo_first_stage_entry:\n"
    "  call BlockQuitSignalsNow\n"
    "  xor %edx, %edx\n"
    "  jmp _start\n");
#else
/* Elsewhere the earliest our code runs in a static program: before the C library's constructors
 * and main. */
static void BlockQuitSignals(int argc, char** argv, char** envp) {
  (void)argc, (void)argv, (void)envp;
  sigset_t quit;
  sigemptyset(&quit);
  for (size_t i = 0; i < sizeof kQuitSignals / sizeof kQuitSignals[0]; ++i)
    sigaddset(&quit, kQuitSignals[i]);
  sigprocmask(SIG_BLOCK, &quit, NULL);
}
__attribute__((used, section(".preinit_array"))) static void (*const kBlockAtStart)(
    int, char**, char**) = BlockQuitSignals;
#endif

/* Cuts the last name off path (a folder of it, never "/" itself, stays). */
static void CutLastName(char* path) {
  char* slash = strrchr(path, '/');
  if (slash == path) ++slash;
  if (slash != NULL) *slash = '\0';
}

/* The launcher's path from this program's own, which the kernel gives without symbolic links,
 * so a leading "../" of the relative path may simply go up a folder. The PATH and argv[0] say
 * how we were called, not where we are. False when the path is not there or is too long. */
static int FindLauncher(char* path, size_t size) {
  const ssize_t length = readlink("/proc/self/exe", path, size);
  if (length <= 0) return 0;
  if ((size_t)length == size) {
    errno = ENAMETOOLONG;
    return 0;
  }
  path[length] = '\0';
  CutLastName(path);
  const char* rest = kProgramFromHere;
  while (strncmp(rest, kParent, strlen(kParent)) == 0) {
    CutLastName(path);
    rest += strlen(kParent);
  }
  const size_t used = strlen(path);
  const int written = snprintf(path + used, size - used, "%s%s", used > 1 ? "/" : "", rest);
  if (written >= 0 && (size_t)written < size - used) return 1;
  errno = ENAMETOOLONG;
  return 0;
}

int main(int argc, char** argv) {
  (void)argc;
  char launcher[PATH_MAX];
  if (!FindLauncher(launcher, sizeof launcher)) {
    fprintf(stderr, "zantolo: cannot find where it is installed: %s\n", strerror(errno));
    return kExitFailed;
  }
  execv(launcher, argv);
  fprintf(stderr, "zantolo: cannot start %s: %s\n", launcher, strerror(errno));
  return kExitFailed;
}
