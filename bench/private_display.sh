# SPDX-License-Identifier: MIT
# Sourced by the measuring scripts: a private Xvfb of their own, ended with the script. Sets
# `work` (a temporary folder, removed at the end), `server` (the X server's pid) and exports
# DISPLAY.
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
