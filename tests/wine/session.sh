# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced. A private session for Windows programs under Wine: its own X server with a window
# manager (without one Wine takes seconds to close a window), a fresh Wine prefix, and a teardown
# that leaves nothing running. Wine's DirectInput sees keys only while one of its windows has the
# focus, so whoever presses keys focuses the window first (wine_focus_window).
#
# wine_session_start PREFIX_DIR LOG_DIR   exports DISPLAY, WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES
# wine_session_end                        ends every Wine process of the prefix, the manager, the server

wine_session_xvfb=""
wine_session_wm=""

wine_session_log() { printf '\033[1m== %s\033[0m\n' "$*" >&2; }

# Polls `command...` every 0.1 s until it succeeds or SECONDS pass; the result is the last answer.
wine_wait_until() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

wine_session_wm_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

wine_session_start() {
  local prefix=$1 logs=$2 fdfile
  mkdir -p "$logs"
  fdfile="$logs/display-number"
  rm -f "$fdfile"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fdfile" \
    >"$logs/xvfb.log" 2>&1 &
  wine_session_xvfb=$!
  wine_wait_until 30 test -s "$fdfile" || { wine_session_log "Xvfb did not start"; return 1; }
  DISPLAY=":$(head -n1 "$fdfile")"
  export DISPLAY

  openbox --sm-disable >"$logs/openbox.log" 2>&1 &
  wine_session_wm=$!
  wine_wait_until 30 wine_session_wm_ready || { wine_session_log "openbox did not start"; return 1; }

  # No Mono or Gecko installers: their prompts would wait for a user who is not there.
  export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  if ! wineboot -i </dev/null >"$logs/wineboot.log" 2>&1; then
    wine_session_log "wineboot failed (see $logs/wineboot.log)"
    return 1
  fi
}

wine_session_end() {
  if [ -n "${WINEPREFIX:-}" ]; then
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
  fi
  local pid
  for pid in "$wine_session_wm" "$wine_session_xvfb"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  wine_session_wm=""
  wine_session_xvfb=""
}

# Prints the id of the first visible window titled TITLE once there is one (within SECONDS).
# Polled rather than xdotool's --sync, which gives up when a window vanishes while it looks.
wine_find_window() {
  local title=$1 seconds=$2 window=""
  local deadline=$((SECONDS + seconds))
  while [ -z "$window" ] && [ "$SECONDS" -lt "$deadline" ]; do
    window=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1)
    [ -n "$window" ] || sleep 0.1
  done
  echo "$window"
}

# Gives WINDOW the focus through the window manager and waits until it has it.
wine_focus_window() {
  local window=$1
  timeout 20 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || return 1
  wine_wait_until 20 wine_window_has_focus "$window"
}

wine_window_has_focus() {
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}
