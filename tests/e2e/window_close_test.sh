#!/usr/bin/env bash
# pinfall, started from an unrelated folder, opens its 1024 x 768 window within a few seconds,
# and a window manager's close request ends it with exit code 100500 (148 as the shell sees it).
set -u
game=$1
wm_close=$2
. "$(dirname "$0")/lib.sh"
need_display
make_sandbox

cd "$sandbox/cwd"
"$game" 2>"$sandbox/stderr.log" &
game_pid=$!

# A few seconds on a quiet machine; the limit leaves room for a busy CI machine.
wid=$(wait_for_window "$game_pid" 20)
if [ -z "$wid" ]; then
    echo "FAIL: no window appeared within 20 s; the game said:"
    cat "$sandbox/stderr.log"
    exit 1
fi

eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "window $wid: ${WIDTH}x${HEIGHT}"
[ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ] || { echo "FAIL: window is ${WIDTH}x${HEIGHT}"; exit 1; }

sleep 0.5
"$wm_close" "$wid" || { echo "FAIL: could not send the close request"; exit 1; }
for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then
    echo "FAIL: the game did not end within 10 s of the close request"
    exit 1
fi
wait "$game_pid"
status=$?
game_pid=0
echo "exit status $status"
[ "$status" = 148 ] || { echo "FAIL: expected exit status 148"; exit 1; }
echo "PASS"
