#!/usr/bin/env bash
# A first start of pinfall with an empty save folder: the title welcomes a new player, Play
# asks for a name, a name with letters beyond ASCII is taken, the mode selection opens, the
# second start greets the player by that name, and the players file holds it.
#
# The keyboard gets a layout that has the letters (Kashubian: the US keys with Ł on AltGr), as
# a player's would; see demo_typing_test.sh.
set -u
game=$1
wm_close=$2
data_tool=$3
. "$(dirname "$0")/lib.sh"
need_display
command -v import >/dev/null || skip "imagemagick is not installed"
command -v setxkbmap >/dev/null || skip "setxkbmap is not installed"
make_sandbox
# The game's trace tells when no window is in its opening or closing effect (at_rest).
trace="$sandbox/trace.log"
keep_keyboard_layout

name="Łukasz"
save="$XDG_DATA_HOME/PinfallGames/PinfallSolitaire/players.save"
# The menu's part of the window is what must rest before a click.
rest_area=600x300+212+380
# The greeting's strip as one small picture to compare.
greeting() {
    convert "$shot" -crop 520x40+252+312 +repage -resize '52x4!' -format '%#' info:
}

start_game() {
    launch_game 20 "$trace" "$sandbox/stderr.log" env PINFALL_TRACE=1 "$game"
    [ -n "$wid" ] || fail "no window appeared within 20 s"
    # The title has come in once the Play button rests at its place.
    wait_until 40 is_amber 410 418 || fail "the title did not appear"
    wait_until 20 is_teal 250 530 || fail "the menu did not come in"
    wait_until 20 at_rest || fail "the menu did not come to rest"
}
close_game() {
    close_game_window 10
    [ "$status" = 148 ] || fail "expected exit status 148, got $status"
}

cd "$sandbox/cwd"
start_game
snap welcome
keep welcome.png
welcome=$(greeting)
setxkbmap -layout pl -variant csb || skip "the X server has no Kashubian layout"
[ "$(setxkbmap -query | awk '$1 == "variant:" { print $2 }')" = csb ] ||
    skip "the X server kept its keyboard layout"

xdotool windowfocus "$wid"
press_at 410 418
wait_until 20 is_cream 290 330 || fail "Play did not ask for a name"
wait_until 20 at_rest || fail "the name entry did not come to rest"
xdotool type --delay 60 "$name"
# OK turns amber once the name is accepted.
wait_until 20 is_amber 360 484 || fail "the name was not accepted"
snap named
keep named.png
press_at 412 484
wait_until 20 is_teal 300 330 || fail "the mode selection did not open"
snap mode
keep mode.png
close_game
"$data_tool" players print "$save" | grep -qF "\"current\": \"$name\"" ||
    fail "the players file does not hold $name as the current player"

start_game
snap greeted
[ "$(greeting)" != "$welcome" ] || fail "the second start does not greet the player by name"
keep greeted.png
close_game
echo "PASS"
