// SPDX-License-Identifier: MIT
// Finding the program to start: the counterpart of Windows looking in the working directory
// first and then along the search path.
#pragma once

#include <string>

namespace host::sdl {

// The absolute path of program: a name with a slash is taken relative to directory (empty: the
// current directory) as it is; a bare name is looked for in directory first, then in each PATH
// entry. Only executable regular files count, and one in directory only when nobody but the
// user (or root) can have put it there (a line on standard error says why one is passed over).
// Empty when nothing was found; error then holds the reason (ENOENT, or EACCES / EISDIR for a
// file found that cannot be run).
std::string FindProgram(const std::string& program, const std::string& directory, int& error);

}  // namespace host::sdl
