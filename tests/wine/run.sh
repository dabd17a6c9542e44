#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tests/wine/run.sh BUILD_DIR [PART...]: the Windows program under Wine, in a private X session
# with a fresh prefix. The parts (all when none is named):
#   archive   what the Windows archive holds
#   launcher  the launcher's end-to-end cases, run from the archive unpacked into fresh folders
#             on the prefix's drive C: beside stand-in players and emulators
#   failures  the cases of things gone wrong: no D3DX, programs that cannot start, hard kills
#   frames    the title scene's frames, also after a device recovery, against the software
#             device's
# Expects the Windows build in BUILD_DIR/windows, the archive in BUILD_DIR/package and the Linux
# tools in BUILD_DIR/default; the frames go to BUILD_DIR/wine-frames, the cases' folders to
# BUILD_DIR/wine-prefix/drive_c/zantolo-cases. Exit 0 when everything passes.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:?usage: run.sh BUILD_DIR [archive|launcher|failures|frames]...}" && pwd)
shift
parts=("$@")
[ $# -gt 0 ] || parts=(archive launcher failures frames)
# shellcheck source=tests/wine/session.sh
source "$here/session.sh"
# shellcheck source=tests/wine/archive.sh
source "$here/archive.sh"
# shellcheck source=tests/wine/launcher_cases.sh
source "$here/launcher_cases.sh"
# shellcheck source=tests/wine/failure_cases.sh
source "$here/failure_cases.sh"
# shellcheck source=tests/wine/frames.sh
source "$here/frames.sh"

archives=("$build"/package/zantolo-*-windows-x64.zip)
archive=${archives[0]}
shot_exe=$build/windows/tools/shot/shot.exe
shot=$build/default/tools/shot/shot
frame_compare=$build/default/tests/wine/frame_compare
standins=$build/wine-standins

missing=0
for file in "$archive" "$shot_exe" "$shot" "$frame_compare"; do
  [ -f "$file" ] || { wine_session_log "missing $file"; missing=1; }
done
[ $missing -eq 0 ] || exit 1

"$here/standins/build.sh" "$standins" || exit 1

trap wine_session_end EXIT
wine_session_log "Wine session (prefix $build/wine-prefix)"
wine_session_start "$build/wine-prefix" "$build/wine-logs" || exit 1
cases=$WINEPREFIX/drive_c/zantolo-cases

status=0
for part in "${parts[@]}"; do
  case "$part" in
    archive) wine_check_archive "$archive" ;;
    launcher) wine_launcher_cases "$archive" "$standins" "$cases" ;;
    failures) wine_failure_cases "$archive" "$standins" "$cases" ;;
    frames) wine_frame_comparison "$shot_exe" "$shot" "$frame_compare" "$build/wine-frames" ;;
    *) wine_session_log "no part $part" && false ;;
  esac || status=1
done
exit $status
