#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# startup.sh BUILD_DIR [RUNS]: exec → first presented frame of the launcher on a private virtual
# display, watched from outside until the window shows the title scene's first frame
# (bench_first_frame against the golden frame 1), and OpenGraphics + BuildTitleScene in
# process (bench_startup); medians over RUNS fresh processes (default 9). The launcher's CPU time
# up to its first frame is given beside the wall time, which a busy machine stretches.
set -euo pipefail
build=$(cd "$1" && pwd)
reference=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/golden/frame-0001.png
runs=${2:-9}
# shellcheck source=bench/private_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/private_display.sh"

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "n/a" }'; }

samples="$work/first-frames"
# bench_first_frame prints: window_ms=W first_frame_ms=F cpu_ms=C
for _ in $(seq "$runs"); do
  (cd "$work" && "$build/bench/startup/bench_first_frame" "$reference" "$build/zantolo") |
    sed -E 's/.*first_frame_ms=([0-9.]+) cpu_ms=([0-9.]+).*/\1 \2/'
done >"$samples"
echo "exec to first presented frame (Xvfb, median of $runs): $(cut -d' ' -f1 "$samples" | median) ms" \
  "wall, $(cut -d' ' -f2 "$samples" | median) ms CPU"

for _ in $(seq "$runs"); do
  SDL_VIDEODRIVER=offscreen "$build/bench/bench_startup" --benchmark_format=csv 2>/dev/null |
    awk -F, '/OpenGraphicsAndBuildTitleScene/ { print $3, $4 }'
done >"$samples"
echo "OpenGraphics + BuildTitleScene in process (median of $runs): $(cut -d' ' -f1 "$samples" | median)" \
  "ms wall, $(cut -d' ' -f2 "$samples" | median) ms CPU"
