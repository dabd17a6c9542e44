// SPDX-License-Identifier: MIT
#include "host/win32/command_line.h"

namespace host::win32 {

std::string BuildCommandLine(const std::string& program, const std::string& parameters) {
  // Program C:\My Games\a.exe with parameters -x gives "C:\My Games\a.exe" -x.
  std::string line = !program.empty() && program.front() == '"' ? program : '"' + program + '"';
  if (!parameters.empty()) line += ' ' + parameters;
  return line;
}

}  // namespace host::win32
