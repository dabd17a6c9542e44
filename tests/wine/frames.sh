# shellcheck shell=bash
# Sourced after session.sh. Frames 1, 2, 100 and 400 of the title scene with the fixed seed, drawn
# by Wine's Direct3D 9 (the Windows shot tool, read back from a lockable back buffer) and by the
# software device (the Linux shot tool), compared pixel by pixel.
#
# wine_frame_comparison SHOT_EXE SHOT FRAME_COMPARE OUT_DIR   → 0 when every frame agrees

readonly wine_compared_frames=(0001 0002 0100 0400)

# Runs a shot tool in DIR, the frames into DIR/frames (relative paths: both sides understand them).
wine_render_frames() {
  local dir=$1
  shift
  rm -rf "$dir"
  mkdir -p "$dir/frames" "$dir/other"
  (cd "$dir" && "$@" other --golden frames </dev/null >shot.log 2>&1)
}

wine_frame_comparison() {
  local shot_exe=$1 shot=$2 compare=$3 out=$4
  mkdir -p "$out"
  if ! wine_render_frames "$out/wine" wine "$shot_exe"; then
    echo "FAIL wine frames: the Windows shot tool failed (see $out/wine/shot.log)"
    return 1
  fi
  if ! SDL_VIDEODRIVER=offscreen wine_render_frames "$out/soft" "$shot"; then
    echo "FAIL wine frames: the software shot tool failed (see $out/soft/shot.log)"
    return 1
  fi
  wine_compare_frames "$out" "$compare" | tee "$out/summary.txt"
  return "${PIPESTATUS[0]}"
}

wine_compare_frames() {
  local out=$1 compare=$2 frame status=0
  for frame in "${wine_compared_frames[@]}"; do
    if "$compare" "$out/soft/frames/frame-$frame.png" "$out/wine/frames/frame-$frame.png" \
      "$out/difference-$frame.png"; then
      echo "PASS wine frame $frame"
    else
      echo "FAIL wine frame $frame: fewer than 99.9 % of the pixels within ±2 of the software device's"
      status=1
    fi
  done
  return $status
}
