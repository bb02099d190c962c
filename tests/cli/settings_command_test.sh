#!/usr/bin/env bash
# The headless "settings" command end to end: show marks defaults, clamped
# and rejected values and lists the user files; check exits 1 on any refused
# value or an unusable file; nothing is ever written.
# Usage: settings_command_test.sh QUORVIA24
set -uo pipefail
source "$(dirname "$0")/cli_test_support.sh"

expect 0 "GIF_Version" settings --help
expect 0 "RulterPColor" settings --help
expect 2 "show or check" settings
expect 2 "not write" settings write
expect 2 "" settings show extra

expect 0 "none yet: built-in defaults" settings show
expect 0 "FPick=16777215  (default)" settings show
expect 0 "0 rejected, 0 clamped" settings check
[[ -e $Q24_SETTINGS_FILE ]] && fail "show wrote the settings file"

printf '[Brushes]\nStyle=12\n[File_Formats]\nJPEG_Quality=abc\n[Colors]\nBPick=255\n' \
  >"$Q24_SETTINGS_FILE"
cp "$Q24_SETTINGS_FILE" "$work/before.ini"
expect 0 'Style=7  (clamped from "12")' settings show
expect 0 'JPEG_Quality=50  (rejected "abc")' settings show
expect 0 "BPick=255" settings show
expect 1 'Brushes/Style: clamped "12", read as 7' settings check
expect 1 "1 rejected, 1 clamped" settings check
cmp -s "$Q24_SETTINGS_FILE" "$work/before.ini" || fail "check changed the settings file"
[[ -e $Q24_SETTINGS_FILE.bak ]] && fail "check made a backup"

printf '[Directory]\nImageUser=%s\n' "$work/user" >"$Q24_SETTINGS_FILE"
mkdir -p "$work/user"
{
  printf 'My soft brush%17s' ''
  head -c 1084 /dev/zero
} >"$work/user/soft.QBR"
printf 'short' >"$work/user/edges.F33"
expect 0 "soft                  \"My soft brush" settings show
expect 0 ".F33 (kind 33): 1 file(s)" settings show
expect 0 "" settings check

mkdir -p "$work/folder.ini"
Q24_SETTINGS_FILE=$work/folder.ini expect 1 "cannot be read" settings check
Q24_SETTINGS_FILE=$work/folder.ini expect 0 "cannot be read" settings show

finish "settings command"
