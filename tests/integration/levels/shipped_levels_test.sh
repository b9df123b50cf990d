#!/usr/bin/env bash
# Every level (and the settings file) the game ships passes `pinfall-level check` without an
# error or a warning.
#   shipped_levels_test.sh PINFALL_LEVEL FILE...
set -u
tool=$1
shift
if [ $# -eq 0 ]; then
    echo "no level files given" >&2
    exit 1
fi
report=$("$tool" check "$@" 2>&1)
status=$?
# Problems are reported one a line as FILE:LINE: message.
problems=$(printf '%s\n' "$report" | grep -E '^[^:]+:[0-9]+: |^warning: ' || true)
if [ $status -ne 0 ] || [ -n "$problems" ]; then
    printf 'pinfall-level check exited %d:\n%s\n' "$status" "$report" >&2
    exit 1
fi
echo "$# files pass"
