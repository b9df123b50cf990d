#!/usr/bin/env bash
# `pinfall-level play` opens the game's window on one level, deals it in, deals stockpile cards
# to a slot when the player clicks the deck, and ends with exit code 0 on Escape.
#   level_play_test.sh PINFALL_LEVEL LEVEL_FILE
set -u
tool=$1
level=$2
. "$(dirname "$0")/lib.sh"
need_display
command -v import >/dev/null || skip "ImageMagick's import is not installed"
make_sandbox

# Mean brightness (0..255) of a WxH box of the window at X,Y.
brightness() {
    import -window "$wid" png:- 2>/dev/null |
        convert - -crop "$3x$4+$1+$2" +repage -colorspace Gray -format '%[fx:int(255*mean)]' info:
}
bright() { [ "$(brightness "$@")" -gt 170 ]; }

cd "$sandbox/cwd"
"$tool" play "$level" --seed 5 >"$sandbox/stdout.log" 2>"$sandbox/stderr.log" &
game_pid=$!
wid=$(wait_for_window "$game_pid" 20)
if [ -z "$wid" ]; then
    echo "FAIL: no window appeared within 20 s:"
    cat "$sandbox/stderr.log"
    exit 1
fi
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ] || { echo "FAIL: window is ${WIDTH}x${HEIGHT}"; exit 1; }

# The first level's open row of cards lies at y 470 from x 232; a card face is bright, the felt
# is not. The strip is the lower part of the face, below the centre pip.
wait_until 20 bright 216 500 32 12 || { echo "FAIL: the board was not dealt in"; exit 1; }
# The first slot (centred at 524 672) shows its dark panel until a card lands on it.
bright 508 700 32 12 && { echo "FAIL: a slot shows a card before any deal"; exit 1; }
xdotool mousemove --window "$wid" 404 672 click 1
wait_until 10 bright 508 700 32 12 || { echo "FAIL: a click on the deck dealt no card to the slot"; exit 1; }

xdotool key --window "$wid" Escape
for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then
    echo "FAIL: play did not end within 10 s of Escape"
    exit 1
fi
wait "$game_pid"
status=$?
game_pid=0
[ "$status" = 0 ] || { echo "FAIL: exit status $status"; cat "$sandbox/stderr.log"; exit 1; }
echo "PASS"
