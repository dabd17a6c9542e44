// Finding the program to start: the counterpart of Windows looking in the working directory
// first and then along the search path.
#pragma once

#include <string>

namespace host::sdl {

// The absolute path of program: a name with a slash is taken relative to directory (empty: the
// current directory); a bare name is looked for in directory first, then in each PATH entry.
// Only executable regular files count. Empty when nothing was found.
std::string FindProgram(const std::string& program, const std::string& directory);

}  // namespace host::sdl
