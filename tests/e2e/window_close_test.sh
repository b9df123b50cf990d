#!/usr/bin/env bash
# pinfall, started from an unrelated folder, opens its 1024 x 768 window within a few seconds,
# and a window manager's close request ends it with exit code 100500 (148 as the shell sees it).
set -u
game=$1
wm_close=$2
. "$(dirname "$0")/lib.sh"
set_up

cd "$sandbox/cwd"
# A few seconds on a quiet machine; the limit leaves room for a busy CI machine.
launch_game 20 "$sandbox/stdout.log" "$sandbox/stderr.log" "$game" ||
    fail "no window appeared within 20 s"

eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "window $wid: ${WIDTH}x${HEIGHT}"
[ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ] || fail "window is ${WIDTH}x${HEIGHT}"

sleep 0.5
close_game_window 10
echo "exit status $status"
[ "$status" = 148 ] || fail "expected exit status 148"
echo "PASS"
