#!/usr/bin/env bash
# Started where there is no display, the game says so and ends, instead of running unseen on
# a drawing-into-memory driver until someone kills it.
set -u
game=$1
. "$(dirname "$0")/lib.sh"
make_sandbox
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4711 timeout 60 "$game" >"$sandbox/out.log" 2>&1
status=$?
[ "$status" -ne 124 ] || fail "the game was still running after 60 s"
game_errors="$sandbox/out.log"
grep -q "no display" "$game_errors" || fail "no word of the missing display"
echo "PASS: ended with status $status and said: $(grep 'no display' "$sandbox/out.log")"
