#!/usr/bin/env bash
# A new player is led by the tutorial from the mode screen through the first level of Pack01
# to its end, clicking only what each step points at; a second new player skips it with the
# skip button and its question. Both times the passed flag survives a restart: the mode
# screen then shows no hint.
#   tutorial_test.sh PINFALL WM_CLOSE
set -u
game=$1
wm_close=$2
. "$(dirname "$0")/lib.sh"
set_up import

# step_click X Y [SECONDS]: once no window is in its opening or closing effect (by the trace),
# a click there, then a pause for what it starts (a second by default).
step_click() {
    wait_until 20 windows_settled || fail "the windows did not settle before the click at $1,$2"
    click "$1" "$2"
    sleep "${3:-1}"
}
start_game() {
    cd "$sandbox/cwd"
    start_traced 20 "$game"
    # The title's Play button turns bright once the loading screen is gone.
    wait_until 30 bright_play || fail "the title did not appear"
}
bright_play() { [ "$(brightness 470 410 80 12)" -gt 120 ]; }
# Play with a new player: the name entry, then the mode screen.
new_player() {
    step_click 512 418 0
    type_name "$1" Play
    step_click 410 480 1.5
}
# With the player saved: Play opens the mode screen at once.
open_mode_screen() { step_click 512 418 1.5; }

restart_shows_no_hint() {
    close_game_window 10
    start_game
    open_mode_screen
    sleep 1
    no_hint || fail "the mode screen shows the tutorial after a restart ($1)"
    close_game_window 10
}

# -- a new player led to the end --------------------------------------------------------------
start_game
new_player Ann
wait_until 5 hint || fail "the mode screen shows no tutorial step"
keeping_pictures && snap_keep tutorial_mode
step_click 342 330 1.5 # Easy
wait_until 5 hint || fail "the pack screen shows no tutorial step"
keeping_pictures && snap_keep tutorial_packs
step_click 227 270 2.5 # the first pack
wait_until 5 hint || fail "the level list shows no tutorial step"
keeping_pictures && snap_keep tutorial_levels
step_click 166 235 1 # frame 1
wait_until 15 hint || fail "the first level shows no tutorial step"
keeping_pictures && snap_keep tutorial_level_0
# Each step's cards, deck and buttons, in order, as the arrows show them. With the joker armed
# the player asks to skip and then keeps learning: the answer's button lies over a card of the
# board, which must not take the joker.
for spot in 340,300 312,470 420,300 712,470 404,665 232,470 523,668 56,700 ask 260,300 392,470 \
    262,700 512,588 472,470 552,470; do
    if [ "$spot" = ask ]; then
        step_click 734 130 1.2 # Skip, on the level's hint panel
        step_click 612 446 1.5 # Keep Learning
        hint || fail "keeping on learning ended the tutorial"
        continue
    fi
    step_click "${spot%,*}" "${spot#*,}" 1.2
    hint || fail "the tutorial ended early, before the click at $spot"
    keeping_pictures && snap_keep "tutorial_level_${spot/,/_}"
done
# Two short words in free play (the multiplier and gold stars, the reshuffle): a deal each.
for word in multiplier reshuffle; do
    step_click 404 665 1.5
    hint || fail "the tutorial ended before its word on the $word"
    keeping_pictures && snap_keep "tutorial_$word"
done
step_click 404 665 1.5 # the last step: dealing on their own ends the tutorial
wait_until 5 no_hint || fail "the tutorial did not end after its last step"
restart_shows_no_hint "finished"

# -- another new player skips it ---------------------------------------------------------------
rm -rf "$XDG_DATA_HOME"
mkdir -p "$XDG_DATA_HOME"
start_game
new_player Bob
wait_until 5 hint || fail "the second player's mode screen shows no tutorial step"
step_click 734 92 1 # Skip
hint && fail "the step stayed drawn under the skip question"
step_click 412 446 1.5 # yes
no_hint || fail "the tutorial was not skipped"
restart_shows_no_hint "skipped"
echo "PASS"
