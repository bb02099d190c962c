#!/usr/bin/env bash
# Multi-frame files end to end: "sequence" joins pictures into a GIF, TIFF or
# AVI, "info" lists each frame, "frames" writes them back pixel for pixel,
# frames of other sizes are fitted, failures write nothing, and "macro" plays
# on every frame keeping the display times.
# Usage: sequence_command_test.sh QUORVIA24
set -uo pipefail
source "$(dirname "$0")/cli_test_support.sh"

# ppm W H SEED [CW CH]: a W x H picture whose pixel (x, y) depends on x, y and
# SEED only; with CW CH, black outside the top-left CW x CH. At most W x H
# colours, so GIF keeps them exactly.
ppm() {
  local w=$1 h=$2 seed=$3 cw=${4:-$1} ch=${5:-$2} x y bytes=''
  printf 'P6\n%d %d\n255\n' "$w" "$h"
  for ((y = 0; y < h; y++)); do
    for ((x = 0; x < w; x++)); do
      if ((x < cw && y < ch)); then
        bytes+=$(printf '\\x%02x\\x%02x\\x%02x' $(((x * 16 + seed * 50) & 255)) \
          $(((y * 32 + seed * 20 + 1) & 255)) $(((x * y * 3 + seed) & 255)))
      else
        bytes+='\x00\x00\x00'
      fi
    done
  done
  printf "$bytes"
}
# same A B: the two files hold the same pixels (both converted to PPM by the
# program itself).
same() {
  "$exe" convert "$1" "$work/same-a.ppm" && "$exe" convert "$2" "$work/same-b.ppm" &&
    cmp -s "$work/same-a.ppm" "$work/same-b.ppm"
}
# The byte offset of the N-th GIF graphic control block (21 F9 04).
gce() { LC_ALL=C grep -obUaP '\x21\xf9\x04' "$1" | sed -n "$2p" | cut -d: -f1; }

mkdir -p "$work/in"
for s in 0 1 2; do ppm 16 8 $s >"$work/in/f$s.ppm"; done
ppm 8 4 4 >"$work/in/small.ppm"
ppm 20 10 5 >"$work/in/big.ppm"
printf 'P6\n16 8\n255\nshort' >"$work/in/bad.ppm"
f=("$work/in/f0.ppm" "$work/in/f1.ppm" "$work/in/f2.ppm")

# GIF: three frames of 70 ms, listed by info and written back unchanged.
expect 0 "" sequence "${f[@]}" -o "$work/anim.gif" --delay 7
out=$("$exe" info "$work/anim.gif")
for k in 0 1 2; do
  [[ $out == *"frame $k: 16 x 8, delay 70 ms"* ]] || fail "info anim.gif: $out"
done
[[ $out == *"frames: 3"* && $out != *"frame 3:"* ]] || fail "info anim.gif: $out"
expect 0 "" frames "$work/anim.gif" "$work/back"
for k in 0 1 2; do
  same "$work/back/anim-000$k.png" "${f[$k]}" || fail "GIF frame $k differs"
done
[[ ! -e $work/back/anim-0003.png ]] || fail "a fourth frame was written"

# TIFF pages and uncompressed AVI frames come back exactly; TIFF pages show
# 100 ms, an MJPEG AVI keeps its period.
expect 0 "" sequence "${f[@]}" -o "$work/pages.tif"
expect 0 "frame 2: 16 x 8, delay 100 ms" info "$work/pages.tif"
expect 0 "" sequence "${f[@]}" -o "$work/raw.avi" --avi-uncompressed --delay 4
expect 0 "" frames "$work/pages.tif" "$work/tif" --format ppm
expect 0 "" frames "$work/raw.avi" "$work/avi" --format .bmp
for k in 0 1 2; do
  same "$work/tif/pages-000$k.ppm" "${f[$k]}" || fail "TIFF page $k differs"
  same "$work/avi/raw-000$k.bmp" "${f[$k]}" || fail "AVI frame $k differs"
done
expect 0 "" sequence "${f[@]}" -o "$work/clip.avi" --delay 25
expect 0 "frame 2: 16 x 8, delay 250 ms" info "$work/clip.avi"

# Frames of other sizes: top-left on the first one's size, over black.
expect 0 "2 frames fitted to 16 x 8" sequence "${f[0]}" "$work/in/small.ppm" "$work/in/big.ppm" \
  -o "$work/fit.gif"
expect 0 "" frames "$work/fit.gif" "$work/fit"
ppm 16 8 4 8 4 >"$work/small-fitted.ppm"
ppm 16 8 5 >"$work/big-cut.ppm"
same "$work/fit/fit-0001.png" "$work/small-fitted.ppm" || fail "the smaller frame is misplaced"
same "$work/fit/fit-0002.png" "$work/big-cut.ppm" || fail "the larger frame is not cut top-left"

# A multi-frame input brings its frames with their own delays; a picture
# takes --delay.
expect 0 "" sequence "$work/anim.gif" "${f[0]}" -o "$work/more.gif" --delay 30
out=$("$exe" info "$work/more.gif")
[[ $out == *"frame 2: 16 x 8, delay 70 ms"* && $out == *"frame 3: 16 x 8, delay 300 ms"* ]] ||
  fail "info more.gif: $out"

# Failures write nothing: an unreadable or missing frame file, OUT being an
# input, frames past the frame memory (a 5000 x 5000 GIF screen makes each
# frame 75 MB: 29 of them exceed 2 GB).
expect 1 "bad.ppm" sequence "${f[0]}" "$work/in/bad.ppm" -o "$work/none.gif"
expect 1 "missing.ppm" sequence "${f[0]}" "$work/in/missing.ppm" -o "$work/none.tif"
[[ ! -e $work/none.gif && ! -e $work/none.tif ]] || fail "a failed sequence was written"
before=$(md5sum "$work/anim.gif")
expect 1 "would replace" sequence "$work/anim.gif" "${f[0]}" -o "$work/anim.gif"
[[ $(md5sum "$work/anim.gif") == "$before" ]] || fail "an input was written"
printf 'GIF89a\x88\x13\x88\x13\x80\x00\x00\xff\xff\xff\x00\x00\x00' >"$work/in/screen.gif"
printf '\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b' >>"$work/in/screen.gif"
many=()
for ((i = 0; i < 28; i++)); do many+=("${f[0]}"); done
expect 1 "29 frames of 5000 x 5000 need more than the frame memory" \
  sequence "$work/in/screen.gif" "${many[@]}" -o "$work/none.gif"
[[ ! -e $work/none.gif ]] || fail "a sequence past the frame memory was written"
mkdir -p "$work/self"
cp "${f[0]}" "$work/self/w.ppm"
ln -s w.ppm "$work/self/w-0000.png"
expect 1 "would replace the input" frames "$work/self/w.ppm" "$work/self"
cmp -s "$work/self/w.ppm" "${f[0]}" || fail "frames wrote over its input"

# Usage errors: exit 2, naming the parameter and its range.
touch "$work/plain-file"
expect 2 "--delay 1000: the display time in hundredths of a second lies in 0..999 (default 10)" \
  sequence "${f[0]}" -o "$work/u.gif" --delay 1000
expect 2 "--delay -1" sequence "${f[0]}" -o "$work/u.gif" --delay -1
expect 2 "a sequence is written as .gif, .avi or .tif" sequence "${f[0]}" -o "$work/u.png"
expect 2 "-o OUT is needed" sequence "${f[0]}"
expect 2 "no frame files" sequence -o "$work/u.gif"
expect 2 "--avi-uncompressed goes with an .avi output" \
  sequence "${f[0]}" -o "$work/u.gif" --avi-uncompressed
expect 2 "unknown option --fast" sequence --fast "${f[0]}" -o "$work/u.gif"
expect 2 "--format xyz names no format the program writes" frames "${f[0]}" "$work/u" --format xyz
expect 2 "--format wmf names no format the program writes" frames "${f[0]}" "$work/u" --format wmf
expect 2 "cannot write into that folder" frames "${f[0]}" "$work/plain-file"
expect 2 "takes IN OUTDIR" frames "${f[0]}"
[[ ! -e $work/u.gif && ! -e $work/u ]] || fail "a usage error wrote something"
expect 0 "--delay CS" sequence --help
expect 0 "--format EXT" frames --help
expect 0 "frame K: W x H, delay D ms" info --help
expect 0 "quorvia24 sequence FRAMES..." --help

# macro on a 2-frame GIF of 70 and 250 ms: both frames played, both delays
# kept, the same bytes for any --jobs; a one-picture format gets frame 0.
le32() {
  local v=$(($1 & 0xFFFFFFFF))
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $((v >> 8 & 255)) \
    $((v >> 16 & 255)) $((v >> 24 & 255)))"
}
{ # A macro file of one step: Adjust, Brightness +40 %.
  printf 'test macro'; head -c 20 /dev/zero
  le32 2; head -c 688 /dev/zero
  le32 1; le32 0; le32 0; le32 40; le32 40; le32 40; head -c $((692 - 24)) /dev/zero
  head -c $((692 * 62)) /dev/zero
} >"$work/bright.QST"
expect 0 "" sequence "${f[0]}" "${f[1]}" -o "$work/in/two.gif" --delay 7
offset=$(gce "$work/in/two.gif" 2)
[[ -n $offset ]] || fail "no second control block in two.gif"
printf '\x19\x00' | dd of="$work/in/two.gif" bs=1 seek=$((offset + 4)) conv=notrunc status=none
expect 0 "frame 1: 16 x 8, delay 250 ms" info "$work/in/two.gif"

expect 0 "1 written, 0 failed" macro "$work/bright.QST" "$work/in/two.gif" -o "$work/m1" --jobs 1
out=$("$exe" info "$work/m1/two.gif")
[[ $out == *"frames: 2"* && $out == *"frame 0: 16 x 8, delay 70 ms"* &&
  $out == *"frame 1: 16 x 8, delay 250 ms"* ]] || fail "macro result: $out"
expect 0 "" frames "$work/m1/two.gif" "$work/m1f"
for k in 0 1; do
  expect 0 "" apply adjust kind=0 amount1=40 amount2=40 amount3=40 "${f[$k]}" "$work/live$k.ppm"
  same "$work/m1f/two-000$k.png" "$work/live$k.ppm" || fail "macro frame $k differs from the apply"
done
"$exe" macro "$work/bright.QST" "$work/in/two.gif" "${f[2]}" -o "$work/m2" --jobs 2 >/dev/null 2>&1
cmp -s "$work/m1/two.gif" "$work/m2/two.gif" || fail "--jobs 2 gives other bytes"
expect 0 "the first of 2 frames written" \
  macro "$work/bright.QST" "$work/in/two.gif" -o "$work/mp" --format png
same "$work/mp/two.png" "$work/live0.ppm" || fail "the png result is not frame 0"

finish sequence_command_test
