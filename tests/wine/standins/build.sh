#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# standins/build.sh OUT_DIR: the Windows stand-ins and the process probe, built with mingw-w64.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$1
mkdir -p "$out"
for program in vsid zsnesw probe; do
  # Windows programs without a console: started hidden, they open nothing.
  x86_64-w64-mingw32-gcc-posix -std=c11 -O2 -Wall -Wextra -Werror -mwindows \
    -o "$out/$program.exe" "$here/$program.c"
done
