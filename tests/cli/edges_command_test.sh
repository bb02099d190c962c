#!/usr/bin/env bash
# The headless "edges" command end to end: exit codes, messages, and OUT left
# alone on every failure. Usage: edges_command_test.sh QUORVIA24
set -uo pipefail
source "$(dirname "$0")/cli_test_support.sh"

# 8 x 8 binary PPM: rows 0-3 black, rows 4-7 grey 200.
{
  printf 'P6\n8 8\n255\n'
  for _ in 1 2 3 4; do head -c 24 /dev/zero; done
  for _ in 1 2 3 4; do head -c 24 /dev/zero | tr '\0' '\310'; done
} >"$work/in.ppm"

expect 0 "threshold" edges --list
expect 0 "" edges sobel-h "$work/in.ppm" "$work/out.ppm"
# White exactly on rows 3 and 4 (the detector's default threshold is 16).
rows=$(tail -c 192 "$work/out.ppm" | od -An -v -tu1 -w24 | awk '{print $1}' | tr '\n' ' ')
[[ $rows == "0 0 0 255 255 0 0 0 " ]] || fail "sobel-h rows: $rows"
expect 0 "" edges 1 threshold=16 "$work/in.ppm" "$work/out2.ppm"
cmp -s "$work/out.ppm" "$work/out2.ppm" || fail "detector by number differs from by name"

echo keep >"$work/keep.png"
expect 2 "detector laplace is out of range 0..8" edges laplace "$work/in.ppm" "$work/keep.png"
expect 2 "threshold=300 is out of range 0..255, default 3" \
  edges isef threshold=300 "$work/in.ppm" "$work/keep.png"
expect 2 "unknown parameter radius" edges isef radius=2 "$work/in.ppm" "$work/keep.png"
expect 2 "median is given twice" edges laplace-median median=3 median=5 "$work/in.ppm" "$work/keep.png"
expect 2 "Usage" edges "$work/in.ppm"
expect 1 "" edges sobel-v "$work/missing.ppm" "$work/keep.png"
expect 1 "" edges sobel-v "$work/in.ppm" "$work/no/such/folder/out.png"
[[ $(cat "$work/keep.png") == keep ]] || fail "OUT was touched by a failed run"

finish "edges command"
