#!/usr/bin/env bash
# The headless "apply" command end to end: values, exit codes, messages, and
# OUT left alone on every failure. Usage: apply_command_test.sh QUORVIA24
set -uo pipefail
source "$(dirname "$0")/cli_test_support.sh"

# The first pixel's three bytes of a binary PPM.
first_pixel() { tail -c "$2" "$1" | head -c 3 | od -An -tu1 | tr -s ' ' | sed 's/^ //;s/ $//'; }

# 4 x 2 binary PPM, grey 100.
{ printf 'P6\n4 2\n255\n'; head -c 24 /dev/zero | tr '\0' 'd'; } >"$work/in.ppm"

expect 0 "ready" apply --list
expect 0 "" apply draw mode=ADD foreground=#646464 "$work/in.ppm" "$work/add.ppm"
[[ $(first_pixel "$work/add.ppm" 24) == "200 200 200" ]] || fail "ADD: $(first_pixel "$work/add.ppm" 24)"
expect 0 "" apply 1 mode=4 foreground=#646464 transparency=50 "$work/in.ppm" "$work/half.ppm"
[[ $(first_pixel "$work/half.ppm" 24) == "150 150 150" ]] || fail "50 %: $(first_pixel "$work/half.ppm" 24)"
expect 0 "" apply draw mode=ADD foreground=#646464 red=off "$work/in.ppm" "$work/nored.ppm"
[[ $(first_pixel "$work/nored.ppm" 24) == "100 200 200" ]] || fail "red off: $(first_pixel "$work/nored.ppm" 24)"
expect 0 "" apply adjust kind=Brightness amount1=50 amount2=0 amount3=-50 "$work/in.ppm" "$work/bright.ppm"
[[ $(first_pixel "$work/bright.ppm" 24) == "150 100 50" ]] || fail "brightness: $(first_pixel "$work/bright.ppm" 24)"
expect 0 "" apply adjust kind=Gamma amount1=-68 amount2=-68 amount3=-68 "$work/in.ppm" "$work/gamma.ppm"
[[ $(first_pixel "$work/gamma.ppm" 24) == "100 100 100" ]] || fail "gamma 1: $(first_pixel "$work/gamma.ppm" 24)"
expect 0 "" apply colors operation=Threshold lowerThreshold=#808080 "$work/in.ppm" "$work/threshold.ppm"
[[ $(first_pixel "$work/threshold.ppm" 24) == "255 0 0" ]] || fail "threshold: $(first_pixel "$work/threshold.ppm" 24)"
expect 0 "" apply colors operation=13 foreground=#646464 background=#0000FF "$work/in.ppm" "$work/bytes.ppm"
[[ $(first_pixel "$work/bytes.ppm" 24) == "0 0 255" ]] || fail "F/B bytes: $(first_pixel "$work/bytes.ppm" 24)"
# 3 x 1: red, green, blue; shifted right by one the red pixel ends in the middle.
{ printf 'P6\n3 1\n255\n'; printf '\377\000\000\000\377\000\000\000\377'; } >"$work/rgb.ppm"
expect 0 "" apply shift lr=1 "$work/rgb.ppm" "$work/shifted.ppm"
[[ $(first_pixel "$work/shifted.ppm" 6) == "255 0 0" ]] || fail "shift: $(first_pixel "$work/shifted.ppm" 6)"
expect 0 "" apply shift lr=1 mode=ADD bumpScale=9 "$work/rgb.ppm" "$work/added.ppm"
[[ $(first_pixel "$work/added.ppm" 6) == "255 255 0" ]] || fail "shift ADD: $(first_pixel "$work/added.ppm" 6)"
expect 0 "" apply filter3x3 "preset=Sobel edges horizontal" "$work/in.ppm" "$work/sobel.ppm"
[[ $(first_pixel "$work/sobel.ppm" 24) == "0 0 0" ]] || fail "Sobel: $(first_pixel "$work/sobel.ppm" 24)"
expect 0 "" apply filter3x3 preset=Blur bias=20 "$work/in.ppm" "$work/biased.ppm"
[[ $(first_pixel "$work/biased.ppm" 24) == "120 120 120" ]] || fail "Blur + 20: $(first_pixel "$work/biased.ppm" 24)"
# A move from the first pixel to the last carries the red one there.
expect 0 "" apply warp start=0,0 end=2,0 "$work/rgb.ppm" "$work/moved.ppm"
[[ $(first_pixel "$work/moved.ppm" 3) == "255 0 0" ]] || fail "warp move: $(first_pixel "$work/moved.ppm" 3)"
expect 0 "" apply warp kind=Ripples strength=300 start=1,1 end=3,1 "$work/in.ppm" "$work/rippled.ppm"
# Noise: runs repeat; numbers outside a field's range are clamped into it;
# "Mixed BF solid" paints between F and B whatever the pixel was.
expect 0 "" apply noise kind=Marble octaves=4 scale=8 "$work/in.ppm" "$work/marble1.ppm"
expect 0 "" apply noise kind=Marble octaves=4 scale=8 "$work/in.ppm" "$work/marble2.ppm"
cmp -s "$work/marble1.ppm" "$work/marble2.ppm" || fail "noise does not repeat"
expect 0 "" apply noise kind=Uniform low=-20 high=20 step=0 "$work/in.ppm" "$work/uniform.ppm"
expect 0 "" apply noise kind=Turbulence scheme=mixedSolid seed=7 kernelWidth=5 "$work/in.ppm" "$work/solid.ppm"
[[ $(first_pixel "$work/solid.ppm" 24) != "100 100 100" ]] || fail "noise left the image as it was"

echo keep >"$work/keep.png"
expect 2 "kernelWidth=500 is out of range 3..200" apply noise kernelWidth=500 "$work/in.ppm" "$work/keep.png"
expect 2 "palette=" apply noise palette="$work/none.QXP" "$work/in.ppm" "$work/keep.png"
expect 2 "end is required" apply warp kind=Ripples start=20,69 "$work/in.ppm" "$work/keep.png"
expect 2 "kind=Mesh 2-pass is no drag warp" apply warp "kind=Mesh 2-pass" start=1,1 end=2,2 "$work/in.ppm" "$work/keep.png"
expect 2 "strength=0 is out of range 1..1000" apply warp strength=0 start=1,1 end=2,2 "$work/in.ppm" "$work/keep.png"
expect 2 "userFile=Mine: no readable .F33 file" apply filter3x3 userFile=Mine "$work/in.ppm" "$work/keep.png"
expect 2 "kind=6 is out of range 0..5" apply filter3x3 kind=6 "$work/in.ppm" "$work/keep.png"
expect 2 "amount2=101 is out of range -100..100" apply adjust amount2=101 "$work/in.ppm" "$work/keep.png"
expect 2 "operation=17 is out of range" apply colors operation=17 "$work/in.ppm" "$work/keep.png"
expect 2 "mode=25 is out of range 0..20" apply draw mode=25 "$work/in.ppm" "$work/keep.png"
expect 2 "no such category" apply paint "$work/in.ppm" "$work/keep.png"
expect 2 "is not available yet" apply ipl "$work/in.ppm" "$work/keep.png"
expect 2 "unknown parameter radius" apply draw radius=2 "$work/in.ppm" "$work/keep.png"
expect 2 "mode is given twice" apply draw mode=1 mode=2 "$work/in.ppm" "$work/keep.png"
expect 2 "foreground=red is out of range" apply draw foreground=red "$work/in.ppm" "$work/keep.png"
expect 2 "Usage" apply draw "$work/in.ppm"
expect 1 "" apply draw "$work/missing.ppm" "$work/keep.png"
expect 1 "" apply draw "$work/in.ppm" "$work/no/such/folder/out.png"
[[ $(cat "$work/keep.png") == keep ]] || fail "OUT was touched by a failed run"

finish "apply command"
