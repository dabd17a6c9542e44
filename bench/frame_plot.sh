#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# frame_plot.sh TITLE_FRAMES OUTPUT_PNG [FRAMES]: times 2,000 title-scene frames (drawing and
# presenting) with damage tracking and drawing everything, prints the medians and plots the
# frame times of both runs with gnuplot.
set -euo pipefail
program=$1
output=$2
frames=${3:-2000}
data=$(mktemp)
trap 'rm -f "$data"' EXIT
SDL_VIDEODRIVER=offscreen "$program" "$frames" "$data"
gnuplot <<PLOT
set terminal pngcairo size 1000,420 font "sans,10" noenhanced
set output "$output"
set title "Title-scene frame including the present, CPU time per frame ($frames frames at 60 fps)"
set xlabel "frame"
set ylabel "microseconds"
set yrange [0:*]
set key top right
set grid ytics
plot "$data" using 1:3 with lines lw 1 lc rgb "#c04020" title "full redraw (ZANTOLO_FULL_REDRAW=1)", \
     "$data" using 1:2 with lines lw 1 lc rgb "#2060c0" title "damage tracking (default)"
PLOT
echo "plot: $output"
