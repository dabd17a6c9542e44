#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# bench/wine_frame.sh BUILD_DIR: the Windows program under Wine against the Linux build, in one
# run on one private X session (Xvfb, openbox, a fresh Wine prefix):
#  - the title scene's frame, drawn without presenting, by Wine's Direct3D 9 (on Mesa's software
#    GL) and by our software device: wall and CPU milliseconds per frame, and their ratio;
#  - the launcher's start-up, exec → the first frame of the title scene on the screen, for each
#    (median of a few runs; under Wine with the prefix's services already running).
# Expects BUILD_DIR/release (Linux, with the benchmarks) and BUILD_DIR/windows.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/wine/session.sh
source "$here/../tests/wine/session.sh"
build=$(cd "${1:?usage: wine_frame.sh BUILD_DIR}" && pwd)
release=$build/release
windows=$build/windows
reference=$here/../tests/golden/frame-0001.png
readonly frames=300 runs=5

for file in "$release/tools/frametime/frametime" "$release/zantolo" \
  "$release/bench/startup/bench_first_frame" "$windows/tools/frametime/frametime.exe" \
  "$windows/zantolo.exe"; do
  [ -f "$file" ] || { wine_session_log "missing $file"; exit 1; }
done

work=$(mktemp -d)
trap 'wine_session_end; rm -rf "$work"' EXIT
wine_session_start "$build/wine-bench-prefix" "$build/wine-bench-logs" || exit 1

# frametime prints: frames=N wall_ms_per_frame=W cpu_ms_per_frame=C ready_ms=R
field() { tr ' ' '\n' <<<"$2" | sed -n "s/^$1=//p"; }

soft=$(SDL_VIDEODRIVER=offscreen "$release/tools/frametime/frametime" "$frames") || exit 1
direct3d=$(cd "$work" && wine "$windows/tools/frametime/frametime.exe" "$frames" </dev/null 2>/dev/null | tr -d '\r') ||
  exit 1
printf '%-34s %12s %12s %12s\n' "title-scene frame ($frames frames)" "wall ms" "CPU ms" "scene ready"
printf '%-34s %12s %12s %10s ms\n' "software device (Linux)" "$(field wall_ms_per_frame "$soft")" \
  "$(field cpu_ms_per_frame "$soft")" "$(field ready_ms "$soft")"
printf '%-34s %12s %12s %10s ms\n' "Wine's Direct3D 9" "$(field wall_ms_per_frame "$direct3d")" \
  "$(field cpu_ms_per_frame "$direct3d")" "$(field ready_ms "$direct3d")"
awk -v s="$(field wall_ms_per_frame "$soft")" -v d="$(field wall_ms_per_frame "$direct3d")" \
  -v sc="$(field cpu_ms_per_frame "$soft")" -v dc="$(field cpu_ms_per_frame "$direct3d")" \
  'BEGIN { printf "%-34s %11.1fx %11.1fx\n", "Wine / software", d / s, dc / sc }'

# Prints the median first_frame_ms of `runs` starts of COMMAND (after one start not counted).
median_start_up() {
  local values=() line i
  for i in $(seq 0 "$runs"); do
    line=$(cd "$work" && "$release/bench/startup/bench_first_frame" "$reference" "$@") || return 1
    [ "$i" -eq 0 ] || values+=("$(field first_frame_ms "$line")")
  done
  printf '%s\n' "${values[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

linux_start=$(median_start_up "$release/zantolo") || exit 1
wine_start=$(median_start_up wine "$windows/zantolo.exe") || exit 1
printf '%-34s %10s ms\n' "start-up to the first frame, Linux" "$linux_start"
printf '%-34s %10s ms\n' "start-up to the first frame, Wine" "$wine_start"
