#!/usr/bin/env bash
# The headless "plugins" and "plugin" commands end to end: listing, a run of
# each sample, faults and time limits failing with OUT untouched, usage.
# Usage: plugin_command_test.sh QUORVIA24 SAMPLES_DIR PROBES_DIR
set -uo pipefail
source "$(dirname "$0")/cli_test_support.sh"
samples=$2
probes=$3

mkdir -p "$work/plugins"
cp "$samples/invert.QPI" "$samples/fade.QPV" "$work/plugins/"
cp "$probes/probe_segfault.so" "$work/plugins/segfault.QPI"
cp "$probes/probe_loop.so" "$work/plugins/zloop.QPI"
cp "$probes/probe_other_abi.so" "$work/plugins/old.QPI"
export Q24_PLUGIN_PATH=$work/plugins

expect 0 "qpi:0  Invert image" plugins
expect 0 "qpv:0  Fade to background  extension 1010" plugins
expect 0 "qpi:1  probe_segfault" plugins
expect 0 "skipped $work/plugins/old.QPI: built for SDK 2.0" plugins
expect 2 "takes no arguments" plugins extra

# A 4 x 3 picture of (30, 20, 10) as a binary PPM.
{
  printf 'P6\n4 3\n255\n'
  for _ in $(seq 12); do printf '\x1e\x14\x0a'; done
} >"$work/in.ppm"

expect 0 "" plugin qpi:0 "$work/in.ppm" "$work/inverted.ppm"
pixels=$(tail -c 36 "$work/inverted.ppm" | od -An -tx1 | tr -d ' \n')
[[ $pixels == "$(printf 'e1ebf5%.0s' $(seq 12))" ]] || fail "invert gave $pixels, not (225, 235, 245)"

expect 0 "" plugin QPV:0 "$work/in.ppm" "$work/fade.gif"
expect 0 "frames: 10" info "$work/fade.gif"

printf 'old' >"$work/out.ppm"
expect 1 "Plug-in error, operation canceled!" plugin qpi:1 "$work/in.ppm" "$work/out.ppm"
expect 1 "Plug-in error, operation canceled!" plugin qpi:2 "$work/in.ppm" "$work/out.ppm" \
  --timeout 1
[[ $(cat "$work/out.ppm") == old ]] || fail "a failed run touched OUT"

expect 2 "KIND is qpi or qpv" plugin x:0 "$work/in.ppm" "$work/o.ppm"
expect 2 "there are 1 plug-ins of that kind" plugin qpv:1 "$work/in.ppm" "$work/o.ppm"
expect 2 "--timeout 0: seconds, 1..86400" plugin qpi:0 "$work/in.ppm" "$work/o.ppm" --timeout 0
expect 2 "is IN" plugin qpi:0 "$work/in.ppm" "$work/in.ppm"
expect 1 "" plugin qpi:0 "$work/missing.ppm" "$work/o.ppm"
[[ -e $work/o.ppm ]] && fail "a usage error or unreadable IN wrote OUT"

finish plugin_command_test
