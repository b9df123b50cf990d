#!/usr/bin/env bash
# tamsel-demo opens its showcase: a rich picture with the card rows where they belong; a click
# on "At once" opens its small window over a darkened screen, its button closes it again, and
# the close request ends the demo with exit code 100500 (148 as the shell sees it).
set -u
demo=$1
wm_close=$2
. "$(dirname "$0")/lib.sh"
set_up import

# mean X Y W H: the average colour of a region as "r g b" (0..255).
mean() {
    convert "$shot" -crop "$3x$4+$1+$2" +repage -resize '1x1!' \
        -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}

cd "$sandbox/cwd"
launch_game 20 "$sandbox/stdout.log" "$sandbox/stderr.log" "$demo" || fail "no window appeared within 20 s"
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ] || fail "window is ${WIDTH}x${HEIGHT}"
# The window opens before the data is loaded; the showcase follows within seconds, and its
# opening effect ends with a rich picture: the first row, classic set, shows the red back, the
# cream face of the fan's top card, and the green felt of the wood panel beside the caption.
showcase_shown() {
    snap first
    colours=$(identify -format '%k' "$shot")
    back=$(mean 256 152 52 88)
    face=$(mean 172 228 16 14)
    felt=$(mean 44 230 40 20)
    [ "$colours" -gt 2000 ] || return 1
    read -r r g b <<<"$back"
    [ "$r" -gt $((g + 40)) ] && [ "$r" -gt $((b + 40)) ] || return 1
    read -r r g b <<<"$face"
    [ "$r" -gt 220 ] && [ "$g" -gt 215 ] && [ "$b" -gt 195 ] || return 1
    read -r r g b <<<"$felt"
    [ "$g" -gt "$r" ] && [ "$g" -gt "$b" ]
}
wait_until 30 showcase_shown ||
    fail "no showcase: $colours colours, back $back, top face $face, felt $felt"
echo "distinct colours: $colours; back $back; top face $face; felt $felt"
read -r corner_before _ _ <<<"$(mean 20 120 40 40)"
centre_before=$(mean 420 330 180 40)

# "At once" opens its window within the frame: the screen darkens behind it.
click 921 248
darkened() {
    snap opened
    read -r corner_after _ _ <<<"$(mean 20 120 40 40)"
    [ "$corner_after" -lt $((corner_before * 3 / 4)) ]
}
wait_until 10 darkened || true
centre_after=$(mean 420 330 180 40)
echo "corner red: $corner_before -> $corner_after; centre: $centre_before -> $centre_after"
[ "$corner_after" -lt $((corner_before * 3 / 4)) ] || fail "the screen did not darken"
# The window's opening effect ends with the window in the middle.
opened_whole() {
    snap opened
    centre_after=$(mean 420 330 180 40)
    [ "$centre_after" != "$centre_before" ]
}
wait_until 10 opened_whole || fail "no window opened in the middle"

# Its button closes it again.
click 512 456
closed_again() {
    snap closed
    read -r corner_closed _ _ <<<"$(mean 20 120 40 40)"
    [ "$corner_closed" -gt $((corner_after + 5)) ]
}
wait_until 10 closed_again || true
echo "corner red after closing: $corner_closed"
[ "$corner_closed" -gt $((corner_after + 5)) ] || fail "the window did not close"

close_game_window 10
echo "exit status $status"
[ "$status" = 148 ] || fail "expected exit status 148"
echo "PASS"
