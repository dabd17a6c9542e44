// SPDX-License-Identifier: MIT
// Ending a whole tree of processes from its reaper (a child subreaper): its children, theirs, and
// every descendant that left the group (a new session, a double fork) and was handed back to us.
// Only processes whose pids cannot have gone to a stranger are signalled: our own children (we
// have not reaped them), and children of a process we have already stopped (it cannot reap
// them). Runs between fork and exec in a child of a threaded program, so it only makes system
// calls: no allocation but mmap, no locks.
#pragma once

#include <sys/types.h>

namespace host::sdl {

// Children of ours that are not part of the tree and are left alone (and not reaped).
struct TreeExceptions {
  const pid_t* pids = nullptr;
  int count = 0;
};

// Stops every descendant of the calling process with SIGSTOP, level by level as the kernel's
// own child lists name them, so that nothing of the tree can start anything more; then kills
// them all and reaps them; again until none is left. group, when not 0, is a process group whose
// id is still reserved (its leader unreaped): it is stopped and killed as a whole too.
void EndProcessTree(pid_t group, TreeExceptions except = {});

}  // namespace host::sdl
