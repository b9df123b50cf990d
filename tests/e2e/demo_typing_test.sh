#!/usr/bin/env bash
# A name typed on the keyboard into tamsel-demo's text box arrives whole: apostrophe, hyphen,
# letters from beyond ASCII and the space. The demo reports the box's text on standard output
# whenever it changes; the greeting above the cards shows it too.
#
# The keyboard gets a layout that has the letters (Kashubian: the US keys, with Ł and é on
# AltGr), as a player's would: without one, xdotool binds each such letter to a spare key for
# a moment, and a program that reads the changed key map a little late sees nothing at all.
# The keys that type Ł and é come with AltGr held, a key that types nothing itself.
set -u
demo=$1
wm_close=$2
. "$(dirname "$0")/lib.sh"
set_up import setxkbmap
keep_keyboard_layout

name="O'Brien-Łukasz é"
log="$sandbox/demo.out"
game_errors=$log
# reported TEXT: the demo has reported the box holding TEXT.
reported() { grep -qxF "tamsel-demo: name \"$1\"" "$log"; }
# The greeting's strip, as one small picture to compare.
greeting() {
    convert "$shot" -crop 460x30+120+84 +repage -resize '46x3!' -format '%#' info:
}

cd "$sandbox/cwd"
launch_game 20 "$log" "$log" "$demo" || fail "no window appeared within 20 s"
# The showcase runs once it has reported the box's first text.
wait_until 30 reported "Player" || fail "the showcase did not start"
# Set while the demo is connected: a server without clients starts afresh, key map and all.
setxkbmap -layout pl -variant csb || skip "the X server has no Kashubian layout"
[ "$(setxkbmap -query | awk '$1 == "variant:" { print $2 }')" = csb ] ||
    skip "the X server kept its keyboard layout"

# Into the box, to the end of its text, and everything before it away.
xdotool windowfocus "$wid"
click 793 578
xdotool key End
xdotool key --repeat 6 BackSpace
wait_until 10 reported "" || fail "the box did not empty"
snap empty
before=$(greeting)

xdotool type "$name"
wait_until 10 reported "$name" || fail "the name did not arrive whole"
# The greeting is drawn in a frame after the text arrived: look until it has changed.
for _ in $(seq 100); do
    snap typed
    [ "$(greeting)" != "$before" ] && break
    sleep 0.05
done
[ "$(greeting)" != "$before" ] || fail "the greeting did not change"
keep demo_typing.png
echo "typed: $name"

close_game_window 10 148
echo "PASS"
