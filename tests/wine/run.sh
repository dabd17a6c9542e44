#!/usr/bin/env bash
# tests/wine/run.sh BUILD_DIR: the Windows program under Wine, in a private X session with a fresh
# prefix — the launcher's end-to-end cases with stand-in player and emulator, and the title
# scene's frames against the software device's. Expects the Windows build in BUILD_DIR/windows
# and the Linux tools in BUILD_DIR/default; results go to BUILD_DIR/wine-cases and
# BUILD_DIR/wine-frames. Exit 0 when everything passes.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
# shellcheck source=tests/wine/session.sh
source "$here/session.sh"
# shellcheck source=tests/wine/launcher_cases.sh
source "$here/launcher_cases.sh"
# shellcheck source=tests/wine/frames.sh
source "$here/frames.sh"

launcher_exe=$build/windows/zantolo.exe
shot_exe=$build/windows/tools/shot/shot.exe
shot=$build/default/tools/shot/shot
frame_compare=$build/default/tests/wine/frame_compare
standins=$build/wine-standins

missing=0
for file in "$launcher_exe" "$shot_exe" "$shot" "$frame_compare"; do
  [ -f "$file" ] || { wine_session_log "missing $file"; missing=1; }
done
[ $missing -eq 0 ] || exit 1

"$here/standins/build.sh" "$standins" || exit 1

trap wine_session_end EXIT
wine_session_log "Wine session (prefix $build/wine-prefix)"
wine_session_start "$build/wine-prefix" "$build/wine-logs" || exit 1

status=0
wine_launcher_cases "$launcher_exe" "$standins" "$build/wine-cases" || status=1
wine_frame_comparison "$shot_exe" "$shot" "$frame_compare" "$build/wine-frames" || status=1
exit $status
