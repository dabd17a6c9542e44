#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# idle_cpu.sh LAUNCHER [SECONDS]: the CPU share of one core that the launcher takes while its
# title screen runs untouched on a private virtual display at 60 frames a second, and beside it
# the X server's own share (the pixels it puts on the virtual screen). ZANTOLO_FULL_REDRAW=1 in
# the environment measures the launcher drawing every frame whole.
set -euo pipefail
launcher=$(realpath "$1")
seconds=${2:-30}
# shellcheck source=bench/private_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/private_display.sh"
(cd "$work" && exec "$launcher") &
pid=$!
sleep 3  # past start-up
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
before=$(ticks "$pid")
server_before=$(ticks "$server")
sleep "$seconds"
after=$(ticks "$pid")
server_after=$(ticks "$server")
kill -TERM "$pid"
wait "$pid" || true
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v x=$((server_after - server_before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "launcher idle on a virtual display: %.1f %% of one core over %d s (X server: %.1f %%)\n", 100 * t / hz / s, s, 100 * x / hz / s }'
