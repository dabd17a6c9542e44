# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced after launcher_cases.sh, whose helpers it uses. The launcher under Wine when something
# goes wrong: the DirectX runtime's D3DX library missing (disabled for the case), a player or an
# emulator that cannot be started, and the launcher itself killed hard (taskkill /F, and SIGKILL
# of its Wine process), after which the job object must still end the player and its child.
#
# wine_failure_cases ARCHIVE STANDINS_DIR WORK_DIR   → 0 when every case passes

readonly wine_missing_runtime_line="zantolo: d3dx9_43.dll was not found. .*DirectX End-User Runtime"
readonly wine_box_width_limit=900  # the launcher's own window, titled alike, is 1000 wide

# The id of a visible window with the launcher's title narrower than the launcher's: the box.
wine_find_box() {
  local window width
  for window in $(xdotool search --onlyvisible --name "^${wine_launcher_title}\$" 2>/dev/null); do
    width=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null | sed -n 's/^WIDTH=//p')
    [ -n "$width" ] && [ "$width" -lt "$wine_box_width_limit" ] && echo "$window" && return 0
  done
  return 1
}
wine_box_shown() { wine_find_box >/dev/null; }

wine_log_has() { grep -Eq -- "$1" "$wine_case_dir/launcher.log" 2>/dev/null; }

wine_no_player_runs() { wine "$wine_case_dir/probe.exe" none vsid.exe </dev/null >/dev/null 2>&1; }

# More than the 32,767 characters a Windows command line can hold.
readonly wine_too_long=33000

# A config beside the archive's: the built-in settings with one program changed, or (program
# "too-long") the player's parameters made longer than a command line can be.
wine_case_config() {
  local section=$1 program=$2
  if [ "$program" = too-long ]; then
    printf '[player]\r\nparameters = "%s"\r\n' "$(head -c "$wine_too_long" /dev/zero | tr '\0' a)"
  else
    printf '[%s]\r\nprogram = "%s"\r\n' "$section" "$program"
  fi >"$wine_case_dir/zantolo.toml"
}

# The player starts before the window opens and may be stopped before it has recorded anything:
# what counts is that none runs while the box is shown.
wine_case_missing_runtime() {
  local box
  wine_case_prepare missing-runtime
  wine_case_launch ";d3dx9_43="
  if ! wine_wait_until "$wine_start_limit" wine_box_shown; then
    wine_case_fail "no message box titled \"$wine_launcher_title\""
  else
    box=$(wine_find_box)
    wine_trace "box [$box]"
    wine_no_player_runs || wine_case_fail "the music still plays while the box is shown"
    wine_wait_until "$wine_exit_limit" wine_log_has "$wine_missing_runtime_line" ||
      wine_case_fail "standard error does not name d3dx9_43.dll and the runtime: $(cat "$wine_case_dir/launcher.log")"
    wine_launcher_exited && wine_case_fail "the launcher ended before the box was answered"
    wine_focus_window "$box" || wine_case_fail "the box did not take the focus"
    xdotool key Return
    wine_wait_until "$wine_exit_limit" wine_launcher_exited
    wine_check_exit_code 1
  fi
  wine_case_verdict missing-runtime
}

# name | config section | program | the line on standard error (extended regex)
readonly wine_start_failure_table=(
  "missing-player|player|novsid.exe|^zantolo: cannot start the music player novsid\.exe: [^%]+$"
  "player-line-too-long|player|too-long|^zantolo: cannot start the music player vsid\.exe: [^%]+$"
  "missing-emulator|emulator|nozsnes.exe|^zantolo: cannot start the emulator nozsnes\.exe: [^%]+$"
  "emulator-not-a-program|emulator|broken.exe|^zantolo: cannot start the emulator broken\.exe: [^%]+$"
)

# A player that cannot start leaves the title screen running in silence (Escape then ends it
# with 0); an emulator that cannot start ends the launcher with 1 after the music has stopped.
wine_start_failure_case() {
  local name section program line
  IFS='|' read -r name section program line <<<"$1"
  wine_case_prepare "$name"
  wine_case_config "$section" "$program"
  printf 'MZ, but no program\r\n' >"$wine_case_dir/broken.exe"
  wine_case_launch
  if [ "$section" = player ]; then
    wine_case_window=$(wine_find_window "$wine_launcher_title" "$wine_start_limit")
    wine_trace "window [$wine_case_window]"
    if [ -z "$wine_case_window" ]; then
      wine_case_fail "no window titled \"$wine_launcher_title\": the title screen does not run"
    else
      wine_wait_until "$wine_exit_limit" wine_log_has "$line" ||
        wine_case_fail "no line [$line] on standard error: $(cat "$wine_case_dir/launcher.log")"
      wine_focus_window "$wine_case_window" || wine_case_fail "the window did not take the focus"
      wine_user_does "hold Escape" "$wine_case_window"
      wine_check_exit_code 0
    fi
  elif wine_case_title_runs && wine_focus_window "$wine_case_window"; then
    wine_user_does "hold 1" "$wine_case_window"
    wine_check_exit_code 1
    wine_check_player_stopped
    wine_log_has "$line" ||
      wine_case_fail "no line [$line] on standard error: $(cat "$wine_case_dir/launcher.log")"
  fi
  wine_case_verdict "$name"
}

# The launcher's Unix process, as its window tells the window manager; empty unless it is the
# launcher's.
wine_launcher_unix_pid() {
  local pid
  pid=$(xdotool getwindowpid "$wine_case_window" 2>/dev/null)
  [ -n "$pid" ] && tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q 'zantolo\.exe' &&
    echo "$pid"
}

# name | how the launcher is killed
readonly wine_hard_kill_table=(
  "taskkill|taskkill"
  "sigkill|sigkill"
)

wine_hard_kill_case() {
  local name how pid
  IFS='|' read -r name how <<<"$1"
  wine_case_prepare "$name"
  wine_case_launch
  if wine_case_title_runs; then
    case "$how" in
      taskkill)
        wine taskkill /F /PID "$(wine_record run.pid)" </dev/null >"$wine_case_dir/taskkill.log" 2>&1 ||
          wine_case_fail "taskkill failed: $(cat "$wine_case_dir/taskkill.log")"
        ;;
      sigkill)
        pid=$(wine_launcher_unix_pid)
        if [ -z "$pid" ]; then
          wine_case_fail "the launcher's Unix process is not known"
        else
          kill -KILL "$pid"
        fi
        ;;
    esac
    wine_trace "killed ($how)"
    wine_wait_until "$wine_exit_limit" wine_launcher_exited ||
      wine_case_fail "the launcher still runs after it was killed"
    wine_check_player_gone
  fi
  wine_case_verdict "$name"
}

wine_failure_cases() {
  wine_case_archive=$1 wine_case_standins=$2 wine_case_work=$3
  local row status=0
  wine_case_missing_runtime || status=1
  for row in "${wine_start_failure_table[@]}"; do
    wine_start_failure_case "$row" || status=1
  done
  for row in "${wine_hard_kill_table[@]}"; do
    wine_hard_kill_case "$row" || status=1
  done
  return $status
}
