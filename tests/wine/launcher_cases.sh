# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced after session.sh. The Windows launcher end to end under Wine: each case unpacks the
# Windows archive into a fresh folder (its zantolo.exe and example zantolo.toml, read as the
# working directory's config) beside the stand-in player and emulator, does what a user does,
# and checks the exit code, what was started with which command line, that the stop step ended
# the player (its exit code is the stopped program's), that the child it started is gone too,
# and that the emulator outlives the launcher. failure_cases.sh adds the cases of things gone
# wrong on these helpers.
#
# wine_launcher_cases ARCHIVE STANDINS_DIR WORK_DIR   → 0 when every case passes

readonly wine_launcher_title="Zantolo V0.9A"
readonly wine_player_line='"vsid.exe" -soundvolume 80 152.sid'
readonly wine_windowed_line='"zsnesw.exe" -v 5 fzero.sfc'
readonly wine_full_screen_line='"zsnesw.exe" -v 19 fzero.sfc'
# Generous limits: Wine's start-up and its Direct3D on a software GL are slow on a loaded machine.
readonly wine_start_limit=90
readonly wine_exit_limit=30
readonly wine_stop_limit=15
# What a program ended by the stop step exits with: −1, as Windows reports it.
readonly wine_stopped_exit_code=4294967295

# name | what the user does | the emulator's command line (empty: the emulator must not start)
readonly wine_launcher_table=(
  "key-1|hold 1|$wine_windowed_line"
  "keypad-1|hold KP_End|$wine_windowed_line"
  "key-2|hold 2|$wine_full_screen_line"
  "keypad-2|hold KP_Down|$wine_full_screen_line"
  "escape|hold Escape|"
  "close-box|close|"
)

wine_case_dir=""
wine_case_failures=()
wine_case_watcher=""

wine_case_fail() {
  wine_case_failures+=("$*")
  wine_trace "failed: $*"
}

# What happened when, for the case's directory: a failure in CI is read from there.
wine_trace() { printf '%s %s\n' "$(date +%T.%3N)" "$*" >>"$wine_case_dir/trace.log"; }

# The record a stand-in wrote in the case's directory, or nothing yet.
wine_record() { cat "$wine_case_dir/$1" 2>/dev/null || true; }
wine_has_record() { [ -s "$wine_case_dir/$1" ]; }

# The probe runs in the prefix: process ids under Wine are the wineserver's.
wine_process_alive() { wine "$wine_case_dir/probe.exe" alive "$1" </dev/null >/dev/null 2>&1; }
wine_process_gone() { ! wine_process_alive "$1"; }
wine_process_kill() { wine "$wine_case_dir/probe.exe" kill "$1" </dev/null >/dev/null 2>&1 || true; }

wine_no_launcher_window() { ! xdotool search --name "^${wine_launcher_title}\$" >/dev/null 2>&1; }

wine_launcher_exited() { [ -s "$wine_case_dir/exit-code" ]; }

# A probe outside the launcher's reach holds the player, to tell how it ended.
wine_watch_player() {
  (cd "$wine_case_dir" && exec wine probe.exe watch "$(wine_record vsid.pid)" vsid.exit \
    </dev/null >/dev/null 2>&1) &
  wine_case_watcher=$!
  wine_wait_until "$wine_start_limit" wine_player_watched
}
wine_player_watched() { [ "$(wine_record vsid.exit)" = running ]; }
wine_player_exit_known() { wine_has_record vsid.exit && ! wine_player_watched; }

# Holds KEY until the launcher ends (a short tap may rightly go unseen between two frames), or
# asks the window manager to close the window, as the close box does.
wine_user_does() {
  local action=$1 window=$2
  case "$action" in
    hold\ *)
      xdotool keydown "${action#hold }"
      wine_wait_until "$wine_exit_limit" wine_launcher_exited
      xdotool keyup "${action#hold }"
      ;;
    close)
      wmctrl -i -c "$window"
      wine_wait_until "$wine_exit_limit" wine_launcher_exited
      ;;
  esac
}

# The player and the child it started are gone (within the stop limit).
wine_check_player_gone() {
  local pid name
  for name in vsid.pid vsid-child.pid; do
    pid=$(wine_record "$name")
    if [ -z "$pid" ]; then
      wine_case_fail "no $name recorded"
    elif ! wine_wait_until "$wine_stop_limit" wine_process_gone "$pid"; then
      wine_case_fail "$name: process $pid still runs after the launcher ended"
      wine_process_kill "$pid"
    fi
  done
}

wine_check_player_stopped() {
  wine_check_player_gone
  wine_wait_until "$wine_stop_limit" wine_player_exit_known
  [ "$(wine_record vsid.exit)" = "$wine_stopped_exit_code" ] ||
    wine_case_fail "the player's exit code is [$(wine_record vsid.exit)], not the stopped program's ($wine_stopped_exit_code): the stop step did not end it"
}

wine_check_emulator() {
  local expected=$1 pid line
  if [ -z "$expected" ]; then
    sleep 1 # a late start would show here
    wine_has_record zsnesw.cmdline && wine_case_fail "the emulator was started: $(wine_record zsnesw.cmdline)"
    return 0
  fi
  if ! wine_wait_until "$wine_stop_limit" wine_has_record zsnesw.pid; then
    wine_case_fail "no emulator recorded itself (not started, or ended at once)"
    return 0
  fi
  line=$(wine_record zsnesw.cmdline)
  [ "$line" = "$expected" ] || wine_case_fail "emulator command line [$line], expected [$expected]"
  [ "$(wine_record zsnesw.player)" = stopped ] ||
    wine_case_fail "the player was $(wine_record zsnesw.player) when the emulator started"
  pid=$(wine_record zsnesw.pid)
  if wine_process_alive "$pid"; then
    wine_process_kill "$pid"
  else
    wine_case_fail "the emulator ended with the launcher"
  fi
}

# A launcher that did not end, and whatever it started, end now: the next case starts clean.
wine_end_leftovers() {
  local name pid
  if ! wine_launcher_exited && [ -s "$wine_case_dir/launcher.pid" ]; then
    kill -KILL "$(cat "$wine_case_dir/launcher.pid")" 2>/dev/null
  fi
  for name in run.pid vsid.pid vsid-child.pid zsnesw.pid; do
    pid=$(wine_record "$name")
    [ -n "$pid" ] && wine_process_alive "$pid" && wine_process_kill "$pid"
  done
  if [ -n "$wine_case_watcher" ]; then
    kill -KILL "$wine_case_watcher" 2>/dev/null
    wait "$wine_case_watcher" 2>/dev/null
  fi
  wine_case_watcher=""
}

# Where the cases get the program and the stand-ins from (wine_launcher_cases sets them).
wine_case_archive=""
wine_case_standins=""
wine_case_work=""
wine_case_runner=""

# A fresh folder for case NAME: the archive unpacked, the stand-ins beside it.
wine_case_prepare() {
  wine_case_dir="$wine_case_work/$1"
  wine_case_failures=()
  rm -rf "$wine_case_dir"
  mkdir -p "$wine_case_dir"
  unzip -q "$wine_case_archive" -d "$wine_case_dir" || wine_case_fail "the archive cannot be unpacked"
  cp "$wine_case_standins"/vsid.exe "$wine_case_standins"/zsnesw.exe \
    "$wine_case_standins"/probe.exe "$wine_case_dir/"
  wine_wait_until "$wine_exit_limit" wine_no_launcher_window ||
    wine_case_fail "a window of an earlier launcher is still open"
}

# Starts the launcher in the case's folder (with more DLL overrides for Wine, if given): its exit
# code once it has ended, as its Windows parent (the probe) sees it, its standard output and error
# in launcher.log, the probe's Unix process id to end them if need be.
wine_case_launch() {
  local overrides=${1:-}
  (
    cd "$wine_case_dir" || exit
    WINEDLLOVERRIDES="$WINEDLLOVERRIDES$overrides" wine probe.exe run zantolo.exe \
      </dev/null >launcher.log 2>&1 &
    echo $! >launcher.pid
    wait $!
    echo $? >exit-code.tmp
    mv exit-code.tmp exit-code
  ) 2>/dev/null &
  wine_case_runner=$!
  wine_trace "started the launcher"
}

# Waits for the title screen with the player running and watched; fails after recording why
# not. The window's id goes to wine_case_window.
wine_case_window=""
wine_case_title_runs() {
  local window
  window=$(wine_find_window "$wine_launcher_title" "$wine_start_limit")
  wine_case_window=$window
  wine_trace "window [$window]"
  if [ -z "$window" ]; then
    wine_case_fail "no window titled \"$wine_launcher_title\""
  elif ! wine_wait_until "$wine_start_limit" wine_has_record vsid.pid; then
    wine_case_fail "the player did not start"
  elif [ "$(wine_record vsid.cmdline)" != "$wine_player_line" ]; then
    wine_case_fail "player command line [$(wine_record vsid.cmdline)], expected [$wine_player_line]"
  elif ! wine_watch_player; then
    wine_case_fail "the player cannot be watched"
  else
    return 0
  fi
  return 1
}

wine_check_exit_code() {
  local expected=$1
  if ! wine_launcher_exited; then
    wine_case_fail "the launcher did not end within ${wine_exit_limit} s"
    return 1
  fi
  [ "$(cat "$wine_case_dir/exit-code")" = "$expected" ] ||
    wine_case_fail "exit code $(cat "$wine_case_dir/exit-code"), expected $expected"
}

# Ends what is left of the case and prints PASS or FAIL with the reasons.
wine_case_verdict() {
  local name=$1
  wine_end_leftovers
  wait "$wine_case_runner" 2>/dev/null
  if [ ${#wine_case_failures[@]} -eq 0 ]; then
    echo "PASS wine launcher $name"
    return 0
  fi
  echo "FAIL wine launcher $name (see $wine_case_dir):"
  printf '    %s\n' "${wine_case_failures[@]}"
  return 1
}

# Runs one row of the table.
wine_launcher_case() {
  local row=$1 name action expected
  IFS='|' read -r name action expected <<<"$row"
  wine_case_prepare "$name"
  wine_case_launch
  if ! wine_case_title_runs; then
    :
  elif ! wine_focus_window "$wine_case_window"; then
    wine_case_fail "the window did not take the focus"
  else
    wine_trace "focused; $action"
    wine_user_does "$action" "$wine_case_window"
    wine_trace "done; exited: $(cat "$wine_case_dir/exit-code" 2>/dev/null)"
    if wine_check_exit_code 0; then
      wine_check_player_stopped
      wine_check_emulator "$expected"
    fi
  fi
  wine_case_verdict "$name"
}

wine_launcher_cases() {
  wine_case_archive=$1 wine_case_standins=$2 wine_case_work=$3
  local row status=0
  for row in "${wine_launcher_table[@]}"; do
    wine_launcher_case "$row" || status=1
  done
  return $status
}
