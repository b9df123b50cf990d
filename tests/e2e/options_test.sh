#!/usr/bin/env bash
# The options as a player uses them: a new player opens the options from the title, drags both
# volumes, ticks another card back and full screen, and keeps them with OK; after a restart the
# game starts in full screen and the options show the kept values. Then the same changes are
# made again and undone with Cancel: the players file and the window keep the OK values.
#
# It runs on a desktop the size of the picture, where full screen and the window are the same
# size: every click lands on the same spot in both modes.
set -u
if [ -n "${DISPLAY:-}" ] && [ -z "${PINFALL_OPTIONS_DESKTOP:-}" ] && command -v xvfb-run >/dev/null &&
    [ "$(xdotool getdisplaygeometry 2>/dev/null)" != "1024 768" ]; then
    export PINFALL_OPTIONS_DESKTOP=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
game=$1
wm_close=$2
data_tool=$3
. "$(dirname "$0")/lib.sh"
set_up import

folder="$XDG_DATA_HOME/PinfallGames/PinfallSolitaire"
save="$folder/players.save"
# The picture is 1024 x 768; in full screen it is scaled into the window with bars. These map
# a point of the picture to the window (click and colour_at use to_window).
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$wid" 2>/dev/null)"
    win_w=${WIDTH:-1024}
    win_h=${HEIGHT:-768}
}
to_window() {
    geometry
    awk -v x="$1" -v y="$2" -v w="$win_w" -v h="$win_h" 'BEGIN {
        s = w / 1024; if (h / 768 < s) s = h / 768
        printf "%d %d\n", (w - 1024 * s) / 2 + x * s, (h - 768 * s) / 2 + y * s }'
}
drag() { # x1 y x2
    read -r ax ay <<<"$(to_window "$1" "$2")"
    read -r bx _ <<<"$(to_window "$3" "$2")"
    xdotool mousemove --window "$wid" "$ax" "$ay"
    sleep 0.1
    xdotool mousedown 1
    for step in 1 2 3 4 5 6; do
        xdotool mousemove --window "$wid" $((ax + (bx - ax) * step / 6)) "$ay"
        sleep 0.05
    done
    xdotool mouseup 1
}
# The mean colour of the middle of a check box: an amber tick or the empty cream box.
ticked() {
    read -r wx wy <<<"$(to_window "$1" "$2")"
    local b
    b=$(grab -crop "12x12+$((wx - 6))+$((wy - 6))" +repage -resize '1x1!' -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\3/p' | head -n 1)
    [ -n "$b" ] && [ "$b" -lt 150 ]
}
# A point of a slider's track: "filled" (amber, left of the runner) or "empty" (dark).
track_at() {
    read -r r g b <<<"$(colour_at "$1" "$2")"
    if [ "${r:-0}" -gt 180 ] && [ "${b:-255}" -lt 120 ]; then echo filled
    elif [ "${r:-255}" -lt 90 ]; then echo empty
    else echo "other $r $g $b"; fi
}
fills_display() {
    geometry
    read -r dw dh <<<"$(xdotool getdisplaygeometry)"
    [ "$win_w" = "$dw" ] && [ "$win_h" = "$dh" ]
}
is_windowed() { geometry; [ "$win_w" = 1024 ] && [ "$win_h" = 768 ]; }
player() { "$data_tool" players print "$save"; }
# A number field of the player in the players file.
field() { player | tr ',{}' '\n\n\n' | sed -n "s/.*\"$1\": *\([0-9.a-z]*\).*/\1/p" | head -n 1; }

start_game() {
    start_traced 20 "$game"
    wait_for_title 40
}
# Options open on the title: the green panel with the amber OK button.
open_options() {
    click 322 530
    wait_until 20 is_amber 495 632 || fail "the options did not open"
    wait_until 20 at_rest || fail "the options did not come to rest"
}
# Sound slider: runner track from 345 to 620 at y 187; music at y 237; card back "Sunset" is the
# sixth box of the first row (its picture, a click on which ticks the box, at 575 474); full
# screen at 482 291; OK 552 632, Cancel 742 632.
change_everything() {
    drag 482 187 350
    drag 482 237 615
    click 575 474
    click 482 291
    wait_until 20 at_rest || fail "the options did not settle after full screen"
}

cd "$sandbox/cwd"
start_game
open_options_first() {
    click 322 530
    type_name Ann Options
    click 412 484
    wait_until 20 is_amber 495 632 || fail "the options did not open after the name"
    wait_until 20 at_rest || fail "the options did not come to rest"
}
open_options_first
snap_keep options_before
change_everything
snap_keep options_changed
click 552 632
wait_until 20 at_rest || fail "the options did not close"
close_game_window 10
sound=$(field sound_volume)
music=$(field music_volume)
back=$(field player_back_id)
[ -n "$sound" ] && awk -v v="$sound" 'BEGIN { exit !(v < 15) }' || fail "sound volume $sound was not kept low"
[ -n "$music" ] && awk -v v="$music" 'BEGIN { exit !(v > 85) }' || fail "music volume $music was not kept high"
[ "$back" = 5 ] || fail "card back $back was not kept (expected 5)"
grep -q "<true" "$folder/game.plist" || fail "full screen was not saved: $(cat "$folder/game.plist")"

start_game
open_options
snap_keep options_kept
# What the options show after the restart: a quiet sound, loud music, Sunset, full screen.
[ "$(track_at 410 187)" = empty ] || fail "the sound slider does not show the kept low volume"
[ "$(track_at 550 237)" = filled ] || fail "the music slider does not show the kept high volume"
ticked 609 474 || fail "the kept card back is not ticked"
! ticked 184 474 || fail "the first card back is still ticked"
ticked 482 291 || fail "full screen is not ticked after the restart"
change_back=$(field player_back_id)
drag 350 187 610
click 184 474
click 482 291
wait_until 20 at_rest || fail "the options did not settle after leaving full screen"
[ "$(track_at 550 187)" = filled ] || fail "the sound slider did not follow the drag"
ticked 184 474 || fail "the first card back is not ticked after the click"
! ticked 609 474 || fail "two card backs are ticked at once"
click 742 632
wait_until 20 at_rest || fail "the options did not close on Cancel"
open_options
snap_keep options_after_cancel
[ "$(track_at 410 187)" = empty ] || fail "Cancel did not put the sound slider back"
ticked 609 474 || fail "Cancel did not put the card back back"
ticked 482 291 || fail "Cancel did not put full screen back"
click 742 632
wait_until 20 at_rest || fail "the options did not close"
snap_keep cancelled
close_game_window 10
[ "$(field sound_volume)" = "$sound" ] || fail "Cancel did not restore the sound volume ($(field sound_volume), kept $sound)"
[ "$(field player_back_id)" = "$change_back" ] || fail "Cancel did not restore the card back"
grep -q "<true" "$folder/game.plist" || fail "Cancel did not restore full screen in the settings"
echo "PASS"
