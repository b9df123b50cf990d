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
keep_keyboard_layout

name="Łukasz"
save="$XDG_DATA_HOME/PinfallGames/PinfallSolitaire/players.save"
fail() {
    echo "FAIL: $*"
    [ -f "$sandbox/stderr.log" ] && { echo "--- the game said:"; cat "$sandbox/stderr.log"; }
    exit 1
}
snap() {
    shot="$sandbox/$1.png"
    import -window "$wid" "$shot" 2>/dev/null
}
# The colour of one pixel of the window as "r g b".
colour_at() {
    import -window "$wid" -crop "1x1+$1+$2" +repage -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | head -n 1
}
# The Play button's amber, the name entry's cream panel, the Easy button's teal.
is_amber() { read -r r g b <<<"$(colour_at "$1" "$2")"; [ "${r:-0}" -gt 200 ] && [ "${g:-0}" -gt 120 ] && [ "${g:-0}" -lt 210 ] && [ "${b:-255}" -lt 120 ]; }
is_cream() { read -r r g b <<<"$(colour_at "$1" "$2")"; [ "${r:-0}" -gt 225 ] && [ "${g:-0}" -gt 215 ] && [ "${b:-0}" -gt 190 ]; }
is_teal() { read -r r g b <<<"$(colour_at "$1" "$2")"; [ "${r:-255}" -lt 130 ] && [ "${g:-0}" -gt 130 ] && [ "${b:-0}" -gt 120 ]; }
# True when the menu's part of the window looks the same twice a fifth of a second apart: the
# windows have stopped moving (a click during an opening effect is not taken).
at_rest() {
    local a b
    a=$(import -window "$wid" -crop 600x300+212+380 +repage -format '%#' info: 2>/dev/null)
    sleep 0.2
    b=$(import -window "$wid" -crop 600x300+212+380 +repage -format '%#' info: 2>/dev/null)
    [ -n "$a" ] && [ "$a" = "$b" ]
}
# The greeting's strip as one small picture to compare.
greeting() {
    convert "$shot" -crop 520x40+252+312 +repage -resize '52x4!' -format '%#' info:
}

start_game() {
    launch_game 20 /dev/null "$sandbox/stderr.log" "$game"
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
welcome=$(greeting)
setxkbmap -layout pl -variant csb || skip "the X server has no Kashubian layout"
[ "$(setxkbmap -query | awk '$1 == "variant:" { print $2 }')" = csb ] ||
    skip "the X server kept its keyboard layout"

xdotool windowfocus "$wid"
xdotool mousemove --window "$wid" 410 418 click 1
wait_until 20 is_cream 290 330 || fail "Play did not ask for a name"
wait_until 20 at_rest || fail "the name entry did not come to rest"
xdotool type --delay 60 "$name"
# OK turns amber once the name is accepted.
wait_until 20 is_amber 360 484 || fail "the name was not accepted"
snap named
xdotool mousemove --window "$wid" 412 484 click 1
wait_until 20 is_teal 300 330 || fail "the mode selection did not open"
snap mode
close_game
"$data_tool" players print "$save" | grep -qF "\"current\": \"$name\"" ||
    fail "the players file does not hold $name as the current player"

start_game
snap greeted
[ "$(greeting)" != "$welcome" ] || fail "the second start does not greet the player by name"
if [ -n "${PINFALL_E2E_SHOTS:-}" ]; then
    cp "$sandbox/welcome.png" "$sandbox/named.png" "$sandbox/mode.png" "$sandbox/greeted.png" \
        "$PINFALL_E2E_SHOTS/"
fi
close_game
echo "PASS"
