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
set_up import setxkbmap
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
    start_traced 20 "$game"
    wait_for_title 40
}

cd "$sandbox/cwd"
start_game
snap_keep welcome
welcome=$(greeting)
setxkbmap -layout pl -variant csb || skip "the X server has no Kashubian layout"
[ "$(setxkbmap -query | awk '$1 == "variant:" { print $2 }')" = csb ] ||
    skip "the X server kept its keyboard layout"

xdotool windowfocus "$wid"
click 410 418
type_name "$name" Play
snap_keep named
click 412 484
wait_until 20 is_teal 300 330 || fail "the mode selection did not open"
snap_keep mode
close_game_window 10 148
"$data_tool" players print "$save" | grep -qF "\"current\": \"$name\"" ||
    fail "the players file does not hold $name as the current player"

start_game
snap_keep greeted
[ "$(greeting)" != "$welcome" ] || fail "the second start does not greet the player by name"
close_game_window 10 148
echo "PASS"
