#!/usr/bin/env bash
# The window as a desktop player uses it, under a small window manager (openbox) on a
# 1920 x 1080 display: resized to 1600 x 1000 and to 800 x 700, the window shows the whole
# 1024 x 768 picture scaled to fit, centred, with borders beside it, and clicks at the scaled
# places of two matching cards take the pair, a click at the scaled deck deals; in the game F11
# and Alt+Enter switch to full screen and back, and the window's size is saved for the next
# start.
# Without a window manager, a full-screen request the display ignores leaves a usable window.
#   window_scale_test.sh PINFALL PINFALL_LEVEL LEVEL_FILE WM_CLOSE
set -u
if [ -z "${PINFALL_SCALE_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    export PINFALL_SCALE_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
game=$1
tool=$2
level=$3
wm_close=$4
. "$(dirname "$0")/lib.sh"
need_display
command -v import >/dev/null || skip "ImageMagick's import is not installed"
command -v openbox >/dev/null || skip "openbox is not installed"
make_sandbox


# Where a point of the 1024 x 768 picture lands in the window now (colour_at uses it too).
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$wid" 2>/dev/null)"
    win_w=${WIDTH:-0}
    win_h=${HEIGHT:-0}
}
to_window() {
    geometry
    awk -v x="$1" -v y="$2" -v w="$win_w" -v h="$win_h" 'BEGIN {
        s = w / 1024; if (h / 768 < s) s = h / 768
        printf "%d %d\n", int((w - int(1024 * s + 0.5)) / 2) + x * s, int((h - int(768 * s + 0.5)) / 2) + y * s }'
}
sized() { geometry; [ "$win_w" = "$1" ] && [ "$win_h" = "$2" ]; }
resize_to() {
    xdotool windowsize "$wid" "$1" "$2"
    wait_until 10 sized "$1" "$2" || fail "the window did not become $1 x $2 (it is $win_w x $win_h)"
    # The next frames draw at the new size.
    sleep 1
}
# On a fresh screenshot of the window: the borders show the screen borders' colour, a dark
# brown; the title's Play button (the picture's 440 420) is amber wherever the picture is scaled.
dark() { looks "$1" "$2" 'r < 40 && g < 30 && b < 30'; }
play_shown() {
    snap
    read -r px py <<<"$(to_window 440 420)"
    looks "$px" "$py" 'r > 200 && g > 120 && g < 210 && b < 120'
}
board() { grep '^board ' "$trace" | tail -n 1; }
stockpile() { board | tr ' ' '\n' | sed -n 's/^stockpile=//p'; }
free_cards() { board | tr ' ' '\n' | sed -n 's/^free=//p' | tr ';' '\n'; }
card_free() { free_cards | grep -q "^$1:"; }
# click maps the picture's point through to_window itself.
click_picture() { click "$1" "$2"; }

opened() { grep -c ' opening$' "$trace"; }

say "without a window manager: full screen asked for, not given"
# Bare X leaves the window as it was: the picture and the pointer follow the window it really
# has, and a click at the scaled Options button opens a window.
trace="$sandbox/game.log"
folder="$XDG_DATA_HOME/PinfallGames/PinfallSolitaire"
cd "$sandbox/cwd"
launch_game 30 "$trace" "$sandbox/game_stderr.log" env PINFALL_TRACE=1 "$game" --fullscreen ||
    fail "the game showed no window within 30 s"
wait_until 30 grep -q '^window title shown' "$trace" || fail "the title did not show"
sleep 1
geometry
say "the window is $win_w x $win_h"
wait_until 10 play_shown || fail "the $win_w x $win_h window does not show Play where the scaled title has it"
before=$(opened)
click_picture 322 530
wait_until 10 eval '[ "$(opened)" -gt "$before" ]' || fail "a click at the scaled Options button opened nothing"
close_game_window 10
[ "$status" = 148 ] || fail "the game ended with $status, not 148"
grep -q "<true" "$folder/game.plist" 2>/dev/null && fail "--fullscreen for one start was saved"

# A window manager, as on a desktop: bare Xvfb neither resizes a full-screen window nor tells
# the window its new size.
openbox --sm-disable >"$sandbox/openbox.log" 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null; if [ "${game_pid:-0}" -gt 0 ]; then kill "$game_pid" 2>/dev/null; fi; rm -rf "$sandbox"' EXIT
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
wait_until 10 wm_running || skip "openbox did not start"

say "the game at 1600 x 1000 and 800 x 700"
launch_game 30 "$trace" "$sandbox/game_stderr.log" env PINFALL_TRACE=1 "$game" ||
    fail "the game showed no window within 30 s"
wait_until 30 grep -q '^window title shown' "$trace" || fail "the title did not show"
sized 1024 768 || fail "the first window is $win_w x $win_h, not the picture's size"
xdotool mousemove 2 2
resize_to 1600 1000
# 1600 x 1000 shows the picture 1333 x 1000 from x 133: borders left and right in the screen
# borders' colour; the title's Play button where the scaled picture puts it.
# The pointer rests over a border: the game's own pointer, drawn in the picture, stays hidden.
xdotool mousemove --window "$wid" 40 900
wait_until 10 play_shown || fail "the 1600 x 1000 window does not show Play where the scaled title has it"
for point in "60 500" "130 20" "1470 500" "1590 990"; do
    dark $point || fail "no border at $point of the 1600 x 1000 window"
done
[ -n "${PINFALL_E2E_SHOTS:-}" ] && convert "$shot" "$PINFALL_E2E_SHOTS/scaled_window.png"
resize_to 800 700
# 800 x 700 shows the picture 800 x 600 from y 50: borders above and below.
wait_until 10 play_shown || fail "the 800 x 700 window does not show Play where the scaled title has it"
for point in "400 20" "10 45" "400 660" "790 695"; do
    dark $point || fail "no border at $point of the 800 x 700 window"
done

say "F11 and Alt+Enter to full screen and back"
resize_to 1200 900
xdotool key --window "$wid" F11
wait_until 10 sized 1920 1080 || fail "F11 did not make the window full screen ($win_w x $win_h)"
wait_until 10 grep -q "<true" "$folder/game.plist" || fail "full screen was not saved"
sleep 1
wait_until 10 play_shown || fail "full screen does not show Play where the scaled title has it"
xdotool key --window "$wid" F11
wait_until 10 sized 1200 900 || fail "F11 did not bring the 1200 x 900 window back ($win_w x $win_h)"
sleep 1
xdotool key --window "$wid" alt+Return
wait_until 10 sized 1920 1080 || fail "Alt+Enter did not make the window full screen ($win_w x $win_h)"
sleep 1
xdotool key --window "$wid" alt+Return
wait_until 10 sized 1200 900 || fail "Alt+Enter did not bring the window back ($win_w x $win_h)"
close_game_window 10
[ "$status" = 148 ] || fail "the game ended with $status, not 148"
grep -q "<true" "$folder/game.plist" && fail "the window mode was saved as full screen"
grep -A1 "window_width" "$folder/game.plist" | grep -q 1200 || fail "the window's width was not saved"

say "the game again: the saved size comes back"
launch_game 30 "$trace" "$sandbox/game_stderr.log" env PINFALL_TRACE=1 "$game" ||
    fail "the game showed no window the second time"
wait_until 10 sized 1200 900 || fail "the saved 1200 x 900 did not come back ($win_w x $win_h)"
close_game_window 10
[ "$status" = 148 ] || fail "the second start ended with $status"

say "the level tool at 1600 x 1000 and 800 x 700"
trace="$sandbox/stdout.log"
launch_game 30 "$trace" "$sandbox/stderr.log" env PINFALL_TRACE=1 "$tool" play "$level" --seed 5 ||
    fail "no window appeared within 30 s"
wait_until 30 grep -q '^board ' "$trace" || fail "the board was not dealt in"
resize_to 1600 1000
# Two free cards of one rank, clicked where the scaled picture shows them, are taken.
pair=$(free_cards | awk -F: '$1 !~ /^s/ { split($3, p, ","); if ($2 in seen) { print seen[$2], $1, p[1], p[2]; exit } seen[$2] = $1 " " p[1] " " p[2] }')
[ -n "$pair" ] || fail "the dealt board has no free pair: $(board)"
read -r first fx fy second sx sy <<<"$pair"
say "taking cards $first and $second"
click_picture "$fx" "$fy"
sleep 0.5
click_picture "$sx" "$sy"
wait_until 10 eval '! card_free "$first" && ! card_free "$second"' ||
    fail "clicks at the scaled places of $first and $second did not take them: $(board)"
resize_to 800 700
before=$(stockpile)
read -r dx dy <<<"$(board | tr ' ' '\n' | sed -n 's/^deck=//p' | tr ',' ' ')"
click_picture "$dx" "$dy"
wait_until 10 eval '[ "$(stockpile)" -lt "$before" ]' ||
    fail "a click at the scaled deck dealt nothing (the stockpile stays $before)"
xdotool key --window "$wid" Escape
wait_until 10 eval '! kill -0 "$game_pid" 2>/dev/null' || fail "the level tool did not end on Escape"
wait "$game_pid"
game_pid=0
echo "PASS"
