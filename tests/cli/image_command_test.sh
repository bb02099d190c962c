#!/usr/bin/env bash
# The headless "image" command end to end: each operation's result size or
# pixels, usage errors naming the parameter, and OUT left alone on every
# failure. Usage: image_command_test.sh QUORVIA24
set -uo pipefail
source "$(dirname "$0")/cli_test_support.sh"

# 4 x 2 binary PPM, top row: red, green, blue, white; bottom row black.
{
  printf 'P6\n4 2\n255\n'
  printf '\377\0\0\0\377\0\0\0\377\377\377\377'
  head -c 12 /dev/zero
} >"$work/in.ppm"
pixels() { tail -c "$1" "$2" | od -An -v -tu1 | tr -s ' \n' ' '; }

expect 0 "interpolation" image --list
expect 0 "" image flip "$work/in.ppm" "$work/flip.ppm"
[[ $(pixels 24 "$work/flip.ppm") == " 0 0 0 0 0 0 0 0 0 0 0 0 255 0 0 0 255 0 0 0 255 255 255 255 " ]] ||
  fail "flip: $(pixels 24 "$work/flip.ppm")"
expect 0 "" image mirror "$work/in.ppm" "$work/mirror.ppm"
[[ $(pixels 24 "$work/mirror.ppm") == " 255 255 255 0 0 255 0 255 0 255 0 0 "* ]] || fail "mirror"
expect 0 "" image grey mode=luminance "$work/in.ppm" "$work/grey.ppm"
[[ $(pixels 24 "$work/grey.ppm") == " 76 76 76 150 150 150 28 28 28 255 255 255 "* ]] ||
  fail "grey: $(pixels 24 "$work/grey.ppm")"
expect 0 "" image grey red=100 green=0 blue=0 "$work/in.ppm" "$work/grey2.ppm"
[[ $(pixels 24 "$work/grey2.ppm") == " 255 255 255 0 0 0 0 0 0 255 255 255 "* ]] ||
  fail "grey weights alone: $(pixels 24 "$work/grey2.ppm")"
expect 0 "" image tile across=3 down=2 "$work/in.ppm" "$work/tile.ppm"
expect 0 "width: 12" info "$work/tile.ppm"
expect 0 "" image resize width=8 "$work/in.ppm" "$work/resize.ppm"
expect 0 "height: 4" info "$work/resize.ppm"
expect 0 "" image canvas width=6 height=4 position=top-left background=#0000FF \
  "$work/in.ppm" "$work/canvas.ppm"
[[ $(pixels 72 "$work/canvas.ppm") == " 255 0 0 "*" 0 0 255 " ]] || fail "canvas"
expect 0 "" image cut left=1 right=1 "$work/in.ppm" "$work/cut.ppm"
expect 0 "width: 2" info "$work/cut.ppm"
expect 0 "" image colors n=2 "$work/in.ppm" "$work/colors.ppm"
[[ $(pixels 24 "$work/colors.ppm" | tr ' ' '\n' | sort -u | wc -l) -le 7 ]] || fail "colors n=2"
expect 0 "" image rotate angle=180 "$work/in.ppm" "$work/rotate.ppm"

echo keep >"$work/keep.png"
expect 2 "across=501 is out of range 1..500, default 2" \
  image tile across=501 "$work/in.ppm" "$work/keep.png"
expect 2 "x=9 is out of range 0..3" image rotate angle=5 x=9 "$work/in.ppm" "$work/keep.png"
expect 2 "angle is required" image rotate "$work/in.ppm" "$work/keep.png"
expect 2 "width=3 is out of range 4..20000" image canvas width=3 "$work/in.ppm" "$work/keep.png"
expect 2 "leave nothing" image cut left=2 right=2 "$work/in.ppm" "$work/keep.png"
expect 2 "OP twist is unknown" image twist "$work/in.ppm" "$work/keep.png"
expect 2 "mode=luminance fixes the weights" image grey mode=luminance red=5 "$work/in.ppm" "$work/keep.png"
expect 2 "give palette=FILE.QXP" image colors mapping=pseudo "$work/in.ppm" "$work/keep.png"
expect 2 "unknown parameter radius" image bw radius=2 "$work/in.ppm" "$work/keep.png"
expect 1 "Invalid or outdated file format" \
  image colors "palette=$work/none.QXP" "$work/in.ppm" "$work/keep.png"
expect 1 "too large" image resize width=20000 height=20000 "$work/in.ppm" "$work/keep.png"
expect 1 "" image negative "$work/missing.ppm" "$work/keep.png"
[[ $(cat "$work/keep.png") == keep ]] || fail "OUT was touched by a failed run"

finish "image command"
