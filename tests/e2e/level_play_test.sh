#!/usr/bin/env bash
# `pinfall-level play` opens the game's window on one level, deals it in, deals stockpile cards
# to a slot when the player clicks the deck, and ends with exit code 0 on Escape; its trace and
# its window agree.
#   level_play_test.sh PINFALL_LEVEL LEVEL_FILE
set -u
tool=$1
level=$2
. "$(dirname "$0")/lib.sh"
set_up import

bright() { [ "$(brightness "$@")" -gt 170 ]; }
fail_details() {
    echo "(brightness of the first row's card: $(brightness 216 500 32 12), of the first slot:" \
        "$(brightness 508 700 32 12))"
}
# The tool's trace (PINFALL_TRACE=1) tells the board once no card flies: "board ... stockpile=N".
trace="$sandbox/stdout.log"
stockpile() { grep '^board ' "$trace" | tail -n 1 | tr ' ' '\n' | sed -n 's/^stockpile=//p'; }
dealt_from() { [ -n "$(stockpile)" ] && [ "$(stockpile)" -lt "$1" ]; }

cd "$sandbox/cwd"
start_traced 30 "$tool" play "$level" --seed 5
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ] || fail "window is ${WIDTH}x${HEIGHT}"

# The trace tells that the deal-in has ended; the picture must show it. The first level's open
# row of cards lies at y 470 from x 232; a card face is bright, the felt is not. The strip is the
# lower part of the face, below the centre pip.
wait_until 30 grep -q '^board ' "$trace" || fail "the board was not dealt in (the trace has no board)"
wait_until 10 bright 216 500 32 12 || fail "the board was dealt in but the window does not show it"
# The first slot (centred at 524 672) shows its dark panel until a card lands on it.
bright 508 700 32 12 && fail "a slot shows a card before any deal"
before=$(stockpile)
click 404 672
wait_until 10 dealt_from "$before" || fail "a click on the deck dealt nothing (the trace's stockpile stays $before)"
wait_until 10 bright 508 700 32 12 || fail "a card was dealt but the slot does not show it"

xdotool key --window "$wid" Escape
wait_for_exit 10 Escape 0
echo "PASS"
