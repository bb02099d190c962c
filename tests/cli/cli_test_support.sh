# Shared by the batch-command tests: sourced with the executable as $1. Sets
# up a scratch folder with its own settings and data, `fail` and `expect`;
# `finish NAME` reports and exits.
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export Q24_SETTINGS_FILE=$work/settings.ini Q24_DATA_HOME=$work/data QT_QPA_PLATFORM=offscreen
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect CODE PATTERN ARGS...: the exit code, and PATTERN in stdout+stderr.
expect() {
  local code=$1 pattern=$2
  shift 2
  local out
  out=$("$exe" "$@" 2>&1)
  local got=$?
  [[ $got == "$code" ]] || fail "$* exited $got, expected $code: $out"
  [[ -z $pattern || $out == *"$pattern"* ]] || fail "$* said '$out', expected '$pattern'"
}

finish() {
  [[ $failures == 0 ]] && echo "$1: all passed"
  exit $((failures > 0))
}
