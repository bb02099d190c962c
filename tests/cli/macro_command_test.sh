#!/usr/bin/env bash
# The headless "macro" command end to end: results equal the live apply,
# a corrupt input fails alone, inputs are never written, any --jobs gives
# the same bytes, and usage errors stop before any work.
# Usage: macro_command_test.sh QUORVIA24
set -uo pipefail
source "$(dirname "$0")/cli_test_support.sh"

# Little-endian 32-bit words.
le32() {
  local v=$(($1 & 0xFFFFFFFF))
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $((v >> 8 & 255)) \
    $((v >> 16 & 255)) $((v >> 24 & 255)))"
}
# step CATEGORY WORD1 WORD2 ...: one 692-byte step record.
step() {
  local words=0
  for w in "$@"; do le32 "$w"; words=$((words + 1)); done
  head -c $((692 - 4 * words)) /dev/zero
}
# qst STEP-FILE...: a macro file of the given steps.
qst() {
  printf 'test macro'; head -c 20 /dev/zero
  le32 $(($# + 1)); head -c 688 /dev/zero
  cat "$@"
  head -c $((692 * (63 - $#))) /dev/zero
}
step 1 0 0 40 40 40 >"$work/brightness.step"  # Adjust: Brightness +40 %
step 0 4 0 0 0 >"$work/add.step"                # Draw: ADD the foreground
qst "$work/brightness.step" >"$work/one.QST"
qst "$work/brightness.step" "$work/add.step" >"$work/two.QST"
[[ $(stat -c %s "$work/one.QST") == 44318 ]] || fail "fixture size $(stat -c %s "$work/one.QST")"

# A 16 x 8 gradient and a corrupt file.
mkdir -p "$work/in"
{
  printf 'P6\n16 8\n255\n'
  for ((i = 0; i < 16 * 8; i++)); do printf "$(printf '\\x%02x\\x%02x\\x%02x' $((i * 2 & 255)) $((i & 255)) 90)"; done
} >"$work/in/a.ppm"
cp "$work/in/a.ppm" "$work/in/b.ppm"
printf 'P6\n16 8\n255\nshort' >"$work/in/bad.ppm"
before=$(stat -c '%Y %s' "$work"/in/* | md5sum; md5sum "$work"/in/*)

expect 0 "Current %  40  40  40" macro "$work/one.QST" --list
expect 0 "2.   Adjust colors" macro "$work/two.QST" --list

# One step equals the live apply of the same settings.
expect 0 "1 written, 0 failed" macro "$work/one.QST" "$work/in/a.ppm" -o "$work/one"
expect 0 "" apply adjust kind=0 amount1=40 amount2=40 amount3=40 "$work/in/a.ppm" "$work/live.ppm"
cmp -s "$work/one/a.ppm" "$work/live.ppm" || fail "one step differs from the live apply"

# Three inputs, one corrupt: two results, exit 1, the report names it.
out=$("$exe" macro "$work/two.QST" "$work"/in/a.ppm "$work"/in/bad.ppm "$work"/in/b.ppm \
  -o "$work/j1" --jobs 1 2>&1)
[[ $? == 1 ]] || fail "a corrupt input must fail the run: $out"
[[ $out == *"bad.ppm: "* && $out == *"2 written, 1 failed"* ]] || fail "report: $out"
[[ -f $work/j1/a.ppm && -f $work/j1/b.ppm && ! -e $work/j1/bad.ppm ]] || fail "outputs: $(ls "$work/j1")"
cmp -s "$work/j1/a.ppm" "$work/one/a.ppm" && fail "the second step changed nothing"
"$exe" macro "$work/two.QST" "$work"/in/*.ppm -o "$work/j4" --jobs 4 >/dev/null 2>&1
for f in a b; do cmp -s "$work/j1/$f.ppm" "$work/j4/$f.ppm" || fail "--jobs 4 differs for $f"; done
expect 0 "" macro "$work/one.QST" "$work/in/a.ppm" -o "$work/fmt" --format .png
expect 0 "format: PNG" info "$work/fmt/a.png"

# Inputs are never written: OUTDIR = their folder with their extension, or
# two inputs with one result.
expect 1 "would replace an input" macro "$work/one.QST" "$work/in/a.ppm" -o "$work/in"
cp "$work/in/a.ppm" "$work/a.ppm"
expect 1 "2 inputs would be written as" macro "$work/one.QST" "$work/in/a.ppm" "$work/a.ppm" -o "$work/twice"
[[ ! -e $work/twice/a.ppm ]] || fail "a shared result was written"
[[ $(stat -c '%Y %s' "$work"/in/* | md5sum; md5sum "$work"/in/*) == "$before" ]] || fail "inputs changed"

# Usage errors and unreadable macros: exit 2, nothing written.
expect 2 "--jobs 0" macro "$work/one.QST" "$work/in/a.ppm" -o "$work/u1" --jobs 0
expect 2 "--jobs 257" macro "$work/one.QST" "$work/in/a.ppm" -o "$work/u1" --jobs 257
expect 2 "--format xyz" macro "$work/one.QST" "$work/in/a.ppm" -o "$work/u1" --format xyz
expect 2 "-o OUTDIR" macro "$work/one.QST" "$work/in/a.ppm"
head -c 44000 "$work/one.QST" >"$work/short.QST"
expect 2 "a macro file has 44318" macro "$work/short.QST" "$work/in/a.ppm" -o "$work/u1"
{ head -c 30 "$work/one.QST"; le32 65; tail -c +35 "$work/one.QST"; } >"$work/count.QST"
expect 2 "step count is impossible" macro "$work/count.QST" "$work/in/a.ppm" -o "$work/u1"
[[ ! -e $work/u1 ]] || fail "a usage error made the output folder"
chmod a-w "$work/j1"
[[ -w $work/j1 ]] || expect 2 "cannot write" macro "$work/one.QST" "$work/in/a.ppm" -o "$work/j1"
chmod u+w "$work/j1"

finish macro_command_test
