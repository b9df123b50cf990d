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
need_display
command -v import >/dev/null || skip "imagemagick is not installed"
command -v setxkbmap >/dev/null || skip "setxkbmap is not installed"
make_sandbox
keep_keyboard_layout

name="O'Brien-Łukasz é"
log="$sandbox/demo.out"
game_errors=$log
# wait_for_line TEXT SECONDS: waits until the demo has reported the box holding TEXT.
wait_for_line() {
    local line="tamsel-demo: name \"$1\"" seconds=$2
    for _ in $(seq $((seconds * 20))); do
        grep -qxF "$line" "$log" && return 0
        kill -0 "$game_pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}
# The greeting's strip, as one small picture to compare.
greeting() {
    convert "$shot" -crop 460x30+120+84 +repage -resize '46x3!' -format '%#' info:
}

cd "$sandbox/cwd"
"$demo" >"$log" 2>&1 &
game_pid=$!
wid=$(wait_for_window "$game_pid" 20)
[ -n "$wid" ] || fail "no window appeared within 20 s"
# The showcase runs once it has reported the box's first text.
wait_for_line "Player" 30 || fail "the showcase did not start"
# Set while the demo is connected: a server without clients starts afresh, key map and all.
setxkbmap -layout pl -variant csb || skip "the X server has no Kashubian layout"
[ "$(setxkbmap -query | awk '$1 == "variant:" { print $2 }')" = csb ] ||
    skip "the X server kept its keyboard layout"

# Into the box, to the end of its text, and everything before it away.
xdotool windowfocus "$wid"
xdotool mousemove --window "$wid" 793 578 click 1
xdotool key End
xdotool key --repeat 6 BackSpace
wait_for_line "" 10 || fail "the box did not empty"
snap empty
before=$(greeting)

xdotool type "$name"
wait_for_line "$name" 10 || fail "the name did not arrive whole"
# The greeting is drawn in a frame after the text arrived: look until it has changed.
for _ in $(seq 100); do
    snap typed
    [ "$(greeting)" != "$before" ] && break
    sleep 0.05
done
[ "$(greeting)" != "$before" ] || fail "the greeting did not change"
if [ -n "${PINFALL_E2E_SHOTS:-}" ]; then
    keep demo_typing.png
fi
echo "typed: $name"

"$wm_close" "$wid" || fail "could not send the close request"
for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the demo did not end within 10 s of the close request"
wait "$game_pid"
status=$?
game_pid=0
[ "$status" = 148 ] || fail "expected exit status 148, got $status"
echo "PASS"
