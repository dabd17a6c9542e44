// Ending a whole tree of processes from its subreaper: the group it was started in, and every
// descendant that left the group (a new session, a double fork) and was handed back to us.
// Runs between fork and exec in a child of a threaded program, so it only makes system calls.
#pragma once

#include <sys/types.h>

namespace host::sdl {

// Kills process group group and every child of the calling process, again and again as orphans
// are handed to it, and reaps them all; returns once the caller has no children left.
void EndProcessTree(pid_t group);

}  // namespace host::sdl
