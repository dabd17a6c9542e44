# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced after session.sh. Frames of the title scene with the fixed seed drawn by Wine's
# Direct3D 9 (the Windows shot tool, read back from a lockable back buffer) and by the software
# device (the Linux shot tool), compared pixel by pixel: frames 1, 2, 100 and 400 as the launcher
# draws them, and frames 51, 52, 100 and 400 after a device recovery at frame 50 (the cube solid,
# lit and textured from then on).
#
# wine_frame_comparison SHOT_EXE SHOT FRAME_COMPARE OUT_DIR   → 0 when every frame agrees

# series | the shot tool's arguments (relative paths: both sides understand them) | frames
readonly wine_frame_series=(
  "title|other --golden frames|frame-0001 frame-0002 frame-0100 frame-0400"
  "recovered|--recovered frames|recovered-0051 recovered-0052 recovered-0100 recovered-0400"
)

# Runs a shot tool in DIR with ARGUMENTS; the frames go to DIR/frames.
wine_render_frames() {
  local dir=$1 arguments=$2
  shift 2
  rm -rf "$dir"
  mkdir -p "$dir/frames" "$dir/other"
  # shellcheck disable=SC2086 # the arguments are words without blanks
  (cd "$dir" && "$@" $arguments </dev/null >shot.log 2>&1)
}

wine_frame_comparison() {
  local shot_exe=$1 shot=$2 compare=$3 out=$4 row series arguments frames status=0
  mkdir -p "$out"
  : >"$out/summary.txt"
  for row in "${wine_frame_series[@]}"; do
    IFS='|' read -r series arguments frames <<<"$row"
    if ! wine_render_frames "$out/$series/wine" "$arguments" wine "$shot_exe"; then
      echo "FAIL wine frames $series: the Windows shot tool failed (see $out/$series/wine/shot.log)"
      status=1
    elif ! SDL_VIDEODRIVER=offscreen wine_render_frames "$out/$series/soft" "$arguments" "$shot"; then
      echo "FAIL wine frames $series: the software shot tool failed (see $out/$series/soft/shot.log)"
      status=1
    else
      wine_compare_frames "$out/$series" "$compare" "$frames" | tee -a "$out/summary.txt"
      [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
    fi
  done
  return $status
}

wine_compare_frames() {
  local out=$1 compare=$2 frames=$3 frame status=0
  for frame in $frames; do
    if "$compare" "$out/soft/frames/$frame.png" "$out/wine/frames/$frame.png" \
      "$out/difference-$frame.png"; then
      echo "PASS wine $frame"
    else
      echo "FAIL wine $frame: fewer than 99.9 % of the pixels within ±2 of the software device's"
      status=1
    fi
  done
  return $status
}
