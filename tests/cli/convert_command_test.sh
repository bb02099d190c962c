#!/usr/bin/env bash
# The headless "convert" command end to end: format parameters from the
# command line for one run, several inputs to a folder, exit codes, and OUT
# left alone on every failure. Usage: convert_command_test.sh QUORVIA24
set -uo pipefail
source "$(dirname "$0")/cli_test_support.sh"
size() { stat -c %s "$1"; }

# 64 x 64 binary PPM of 15 levels of noise: JPEG quality and PNG level show
# in the size.
LC_ALL=C awk 'BEGIN { srand(7); printf "P6\n64 64\n255\n"
  for (i = 0; i < 64 * 64 * 3; i++) printf "%c", (int(rand() * 15) + 1) * 16 }' >"$work/in.ppm"
cp "$work/in.ppm" "$work/b.ppm"

# The stored PNG level is 0 (stored blocks); --png-level and --set override it.
expect 0 "" convert "$work/in.ppm" "$work/stored.png"
expect 0 "" convert --png-level 9 "$work/in.ppm" "$work/level9.png"
expect 0 "" convert --set PNG_Compression=9 "$work/in.ppm" "$work/set9.png"
(($(size "$work/level9.png") < $(size "$work/stored.png"))) || fail "--png-level 9 did not compress"
cmp -s "$work/level9.png" "$work/set9.png" || fail "--png-level 9 and --set PNG_Compression=9 differ"
expect 0 "" convert "$work/in.ppm" "$work/again.png"
cmp -s "$work/stored.png" "$work/again.png" || fail "an option changed the stored settings"

expect 0 "" convert -q 95 "$work/in.ppm" "$work/q95.jpg"
expect 0 "" convert -q 10 "$work/in.ppm" "$work/q10.jpg"
(($(size "$work/q10.jpg") < $(size "$work/q95.jpg"))) || fail "-q did not change the JPEG quality"

expect 0 "PNG_Compression      0..9" convert --help
expect 0 "JPEG_Quality         1..100" convert --help

echo keep >"$work/keep.png"
expect 2 "JPEG_Quality=0 is out of range 1..100" convert -q 0 "$work/in.ppm" "$work/keep.png"
expect 2 "PNG_Compression=12 is out of range 0..9" \
  convert --png-level 12 "$work/in.ppm" "$work/keep.png"
expect 2 "unknown parameter PNG_Level" convert --set PNG_Level=3 "$work/in.ppm" "$work/keep.png"
expect 2 "unknown option --fast" convert --fast "$work/in.ppm" "$work/keep.png"
expect 2 "Usage" convert "$work/in.ppm"
expect 1 "" convert "$work/missing.ppm" "$work/keep.png"
[[ $(cat "$work/keep.png") == keep ]] || fail "OUT was touched by a failed run"

# Several inputs to one folder; one bad input fails only itself.
expect 0 "" convert "$work/in.ppm" "$work/b.ppm" -o "$work/out" --format png
[[ -f $work/out/in.png && -f $work/out/b.png ]] || fail "-o DIR did not write both files"
echo junk >"$work/bad.ppm"
expect 1 "bad.ppm: not converted" \
  convert "$work/in.ppm" "$work/bad.ppm" "$work/b.ppm" -o "$work/out2" --format bmp
[[ -f $work/out2/in.bmp && -f $work/out2/b.bmp && ! -e $work/out2/bad.bmp ]] ||
  fail "a failed input stopped the others or left a file"
expect 2 "--format xyz" convert "$work/in.ppm" -o "$work/out3" --format xyz
expect 2 "both be written" convert "$work/in.ppm" "$work/out/in.png" -o "$work/out4" --format bmp
[[ ! -e $work/out3 && ! -e $work/out4 ]] || fail "a usage error made the output folder"

# Words that are neither a command nor a file; a window without a display.
expect 2 "unknown command $work/picture.png" "$work/picture.png"
expect 2 "unknown command frobnicate" frobnicate
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" "$work/in.ppm" 2>&1)
code=$?
[[ $code == 2 && $out == *xvfb-run*convert* && $(wc -l <<<"$out") == 1 ]] ||
  fail "start without a display exited $code: $out"

finish "convert command"
