#!/usr/bin/env bash
# A trophy earned the way a player earns it, and coins won in play spent in the shop, driven
# through the real window with xdotool and checked on screenshots:
#   an empty save folder; the trophy room shows "Pocket Money" (have 1,000 coins) locked; a new
#   player skips the tutorial and plays the first pack from its first level, pairing free cards
#   and dealing from the stockpile until each frame ends (the first one twice: Play again starts
#   it over at 0 points, the coins it won kept), one level after another, until the
#   trophy notice comes up over the level: the level is paused under it (a click on the board
#   does nothing), OK closes it and play goes on, with the trophy's bonus paid. The frame is
#   played to its end and the window closed. A second start shows the trophy earned in the
#   trophy room; in a level, the HUD's shop sells a joker for coins won in those levels: the
#   coins shown drop by the price, the HUD shows one joker more, and the players file agrees.
# No coins are given: every coin comes from the matches played. Where free cards lie comes
# from the game's trace (PINFALL_TRACE=1, game/app/trace.h); every wait is for a trace line
# or a settled picture, never a fixed time alone. PINFALL_E2E_SHOTS, when set, receives the
# trophy notice, the shop after the purchase and the trophy room.
set -u
game=$1
wm_close=$2
data_tool=$3
. "$(dirname "$0")/lib.sh"
set_up import python3

save="$XDG_DATA_HOME/PinfallGames/PinfallSolitaire/players.save"
shots=${PINFALL_E2E_SHOTS:-}
session=0
step=0

start_game() {
    session=$((session + 1))
    trace="$sandbox/trace$session.log"
    : >"$trace"
    start_traced 90 "$game"
    wait_window 60 title shown
    wait_until 20 at_rest || fail "the title did not come to rest"
}

# ---- The trace.
# window_state NAME: the window's last traced state (hidden when never traced).
window_state() {
    awk -v name="$1" '$1 == "window" && $2 == name { state = $3 } END { print state ? state : "hidden" }' "$trace"
}
window_is() { [ "$(window_state "$1")" = "$2" ]; }
wait_window() {
    wait_until "$1" window_is "$2" "$3" || fail "the window $2 was not $3 within $1 s"
}
# last_board: "NUMBER:LINE" of the trace's last board line.
last_board() { grep -n '^board ' "$trace" | tail -n 1; }
# field LINE KEY: the value of KEY=... in a board line.
field() { tr ' ' '\n' <<<"$1" | sed -n "s/^$2=//p"; }
earned_in_trace() { grep -qx "trophy $1 earned" "$trace"; }
board_lines() { grep -c '^board ' "$trace"; }
more_board_lines_than() { [ "$(board_lines)" -gt "$1" ]; }

# ---- The picture.
# at_rest: no window in its effect, and two screenshots a fifth of a second apart are alike
# (what moves has stopped); the pointer is taken off the picture first so that no hover light
# changes it, and the pictures are compared coarsely.
at_rest() {
    windows_settled || return 1
    local a b
    xdotool mousemove --window "$wid" 1010 760
    a=$(grab -resize '256x192!' -depth 6 -format '%#' info: 2>/dev/null)
    sleep 0.2
    b=$(grab -resize '256x192!' -depth 6 -format '%#' info: 2>/dev/null)
    [ -n "$a" ] && [ "$a" = "$b" ]
}
settle() { wait_until 20 at_rest || fail "$1 did not come to rest"; snap; }
# pixels W H X Y CONDITION: how many pixels of that part of the last screenshot meet the awk
# condition on r g b.
pixels() {
    convert "$shot" -crop "$1x$2+$3+$4" +repage -depth 8 txt:- |
        awk -F'[(),]' "NR > 1 { r = \$3; g = \$4; b = \$5; if ($5) n++ } END { print n + 0 }"
}
# The medal of the trophy room's middle tile, second row: gold when earned, grey when locked.
gold_medal() { pixels 46 56 489 404 'r > 170 && g > 110 && b < 110 && r - b > 80'; }

# press_until X Y WHAT COMMAND...: clicks there until the command holds (a click the game
# did not take is made again after 6 s), at most five times.
press_until() {
    local x=$1 y=$2 what=$3
    shift 3
    for _ in 1 2 3 4 5; do
        "$@" && return 0
        click "$x" "$y"
        wait_until 6 "$@" && return 0
    done
    fail "$what"
}
# go X Y WHAT COMMAND...: once the picture has settled, press_until there.
go() {
    settle "the screen before $3"
    press_until "$@"
}
not_hidden() { ! window_is "$1" hidden; }

# ---- Playing a level through its board lines: any free pair (board cards first), else the
# deck, each time on a board that has settled since the last move and takes input.
choose_move() {
    awk '{
        for (i = 1; i <= NF; i++) { eq = index($i, "="); if (eq) f[substr($i, 1, eq - 1)] = substr($i, eq + 1) }
        n = split(f["free"], e, ";"); best = ""; weight = -1
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) {
            split(e[i], a, ":"); split(e[j], b, ":")
            if (a[2] != b[2] && a[2] != "*" && b[2] != "*") continue
            w = (a[1] !~ /^s/) + (b[1] !~ /^s/)
            if (w > weight) { weight = w; best = a[3] " " b[3] }
        }
        if (best != "") { gsub(",", " ", best); print "pair " best }
        else { d = f["deck"]; gsub(",", " ", d); print "deck " d }
    }' <<<"$1"
}

notices=0
# trophy_notice: the notice that stands now: checked, kept and closed.
trophy_notice() {
    wait_window 20 trophy_get shown
    notices=$((notices + 1))
    local name before after
    name=$(grep '^trophy .* earned$' "$trace" | sed -n "$((earned_before + notices))p" | cut -d' ' -f2)
    settle "the trophy notice"
    say "the trophy notice for $name stands over the level"
    # The notice's cream panel in the middle, the level dimmed around it.
    [ "$(pixels 60 20 320 250 'r > 220 && g > 205 && b > 170')" -gt 1000 ] ||
        fail "the notice's panel is not in the middle of the screen"
    # The level is paused: a press on a free card outside the panel changes nothing.
    before=$(board_lines)
    local line target
    line=$(last_board | cut -d: -f2-)
    target=$(field "$line" free | tr ';' '\n' | awk -F'[:,]' '$3 < 262 || $3 > 762 || $4 < 174 || $4 > 594 { print $3, $4; exit }')
    if [ -n "$target" ]; then
        # shellcheck disable=SC2086
        click $target
    fi
    sleep 1.5
    after=$(board_lines)
    [ "$after" = "$before" ] || fail "the level went on under the trophy notice"
    window_is trophy_get shown || fail "a press on the board closed the trophy notice"
    if [ "$name" = tr_money_1 ]; then
        trophy_shot="$sandbox/trophy_get.ppm"
        cp "$shot" "$trophy_shot"
        keep trophy_get.png
    fi
    press_until 512 532 "OK did not close the trophy notice" window_is trophy_get hidden
    say "OK closed the notice"
}

# trophies_earned: how many trophies have been earned since play began (earned_before: those
# the flags had before, which bring no notice).
trophies_earned() { echo $(($(grep -c '^trophy .* earned$' "$trace") - earned_before)); }

# play_frame INDEX: plays the level with that index (0 for level 1) from its deal until its
# finish panel stands and every trophy earned has had its notice.
play_frame() {
    local index=$1 acted=0 moved=0 since now board number line move
    since=$(date +%s)
    while :; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the level"
        if ! window_is trophy_get hidden; then
            trophy_notice
            since=$(date +%s)
            continue
        fi
        if window_is gameplay_finish shown; then
            # A notice still waiting comes after the finish panel: it is seen in the next level.
            return 0
        fi
        now=$(date +%s)
        [ $((now - since)) -lt 300 ] || fail "level $((index + 1)) did not end within 300 s"
        board=$(last_board)
        number=${board%%:*}
        line=${board#*:}
        if [ -z "$board" ] || [ "$number" -le "$acted" ] || [ "$(field "$line" level)" != "$index" ] ||
            [ "$(field "$line" input)" != 1 ] || ! window_is gameplay_score hidden; then
            # A move that changed nothing (a click the game did not see) is made again.
            [ "$acted" -gt 0 ] && [ "$number" -le "$acted" ] && [ $((now - moved)) -ge 8 ] && acted=0
            sleep 0.05
            continue
        fi
        move=$(choose_move "$line")
        # shellcheck disable=SC2086
        set -- $move
        if [ "$1" = pair ]; then
            click "$2" "$3"
            sleep 0.05
            click "$4" "$5"
        else
            click "$2" "$3"
        fi
        acted=$number
        moved=$(date +%s)
        moves=$((moves + 1))
    done
}

# ---- First start: an empty save folder, no player yet.
cd "$sandbox/cwd"
start_game
say "the title"
go 702 530 "the trophy room did not open" not_hidden trophy
settle "the trophy room"
click 812 580
settle "the trophy room's second page"
[ "$(gold_medal)" -lt 20 ] || fail "Pocket Money is shown earned before any play"
medal_locked=$(region 200 130 422 386 24x12)
say "the trophy room: Pocket Money locked"
go 512 584 "Close did not leave the trophy room" window_is trophy hidden

go 512 416 "Play did not ask for a name" not_hidden player_enter_name
type_name Tess Play
go 412 480 "the name was not taken" not_hidden mode_select
wait_until 10 test -s "$save" || fail "the new player was not saved"
say "the player Tess; the mode selection"
# A new player meets the tutorial's first step here: skip it through its question.
go 734 92 "the tutorial's skip button did not ask" not_hidden tutorial_skip
go 412 446 "Skip did not close the question" window_is tutorial_skip hidden
go 342 328 "Easy did not lead to the packs" not_hidden packs
go 228 270 "the first pack did not open its levels" not_hidden levels
earned_before=$(grep -c '^trophy .* earned$' "$trace")
go 168 240 "level 1 did not start" window_is levels hidden
say "level 1"

moves=0
index=0
while :; do
    play_frame "$index"
    line=$(last_board | cut -d: -f2-)
    if [ "$index" = 0 ] && [ -z "${replayed:-}" ]; then
        # Play again: the frame starts over at 0 points, and the coins it won stay won.
        replayed=1
        points=$(field "$line" score)
        coins=$(field "$line" money)
        [ "$points" -gt 0 ] || fail "the first frame won no points to lose"
        lines=$(board_lines)
        go 400 544 "Play again did not close the finish panel" window_is gameplay_finish hidden
        wait_until 60 more_board_lines_than "$lines" || fail "Play again did not deal the frame again"
        line=$(last_board | cut -d: -f2-)
        [ "$(field "$line" score)" = 0 ] || fail "Play again started at $(field "$line" score) points, not 0"
        [ "$(field "$line" money)" = "$coins" ] || fail "Play again changed the coins from $coins"
        say "Play again: the frame starts at 0 points (it had $points), the $coins coins stay"
        continue
    fi
    say "level $((index + 1)) ended with $(field "$line" money) coins after $moves moves in all"
    earned_in_trace tr_money_1 && [ "$notices" -ge "$(trophies_earned)" ] && break
    [ "$index" -lt 5 ] || fail "six levels did not earn 1,000 coins"
    go 512 458 "Next did not close the finish panel" window_is gameplay_finish hidden
    index=$((index + 1))
    say "Next: level $((index + 1))"
done
[ -n "${trophy_shot:-}" ] || fail "the money trophy's notice was not seen"
# After the notice the bonus is on the player's coins.
money=$(field "$(last_board | cut -d: -f2-)" money)
[ "$money" -ge 1100 ] || fail "1,000 coins and the trophy's bonus of 100 make at least 1,100, not $money"
close_game_window 15 148
say "the window closed with $money coins"
read -r file_money jokers <<<"$("$data_tool" players print "$save" | python3 -c '
import json, sys
p = next(p for p in json.load(sys.stdin)["players"] if p["name"] == "Tess")
print(p["counters"]["player_money"], p["counters"]["player_joker_amount"])')"
[ "$file_money" = "$money" ] || fail "the players file has $file_money coins, the game showed $money"

# ---- Second start: the trophy is still earned.
start_game
go 702 530 "the trophy room did not open" not_hidden trophy
settle "the trophy room"
click 812 580
settle "the trophy room's second page"
[ "$(gold_medal)" -gt 200 ] || fail "Pocket Money is not shown earned after the restart"
[ "$(region 200 130 422 386 24x12)" != "$medal_locked" ] || fail "the Pocket Money tile looks as it did locked"
keep trophies_earned.png
say "after the restart the trophy room shows Pocket Money earned"
go 512 584 "Close did not leave the trophy room" window_is trophy hidden

# ---- The shop in a level: coins won in the levels buy a joker.
go 512 416 "Play did not lead to the mode selection" not_hidden mode_select
go 342 328 "Easy did not lead to the packs" not_hidden packs
go 228 270 "the first pack did not open its levels" not_hidden levels
lines=$(board_lines)
go 168 240 "level 1 did not start" window_is levels hidden
wait_until 60 more_board_lines_than "$lines" || fail "the level was not dealt"
settle "the level"
jokers_badge=$(region 36 30 70 648 24x12)
coins_hud=$(region 120 34 790 38 24x12)
# The joker's price by the jokers owned (assets/data/share/main/other/shop_items.xml): bonus
# cards may have given some.
if [ "$jokers" -lt 3 ]; then price=150; elif [ "$jokers" -lt 6 ]; then price=300; else price=500; fi
say "a level with $jokers jokers (one costs $price) and $money coins"
press_until 262 697 "the HUD's Shop did not open the shop" not_hidden shop
wait_window 20 shop shown
settle "the shop"
coins_shop=$(region 110 34 707 190 24x12)
say "the shop"
click 292 496
wait_window 20 purchase_success shown
settle "the purchase notice"
say "the purchase is confirmed"
go 512 442 "OK did not close the purchase notice" window_is purchase_success hidden
settle "the shop after the purchase"
[ "$(region 110 34 707 190 24x12)" != "$coins_shop" ] || fail "the shop's coins did not change"
keep shop_bought.png
say "the shop shows fewer coins"
go 512 584 "Done did not close the shop" window_is shop hidden
settle "the level after the shop"
[ "$(region 36 30 70 648 24x12)" != "$jokers_badge" ] || fail "the HUD's joker count did not change"
[ "$(region 120 34 790 38 24x12)" != "$coins_hud" ] || fail "the HUD's coins did not change"
say "the HUD shows one joker more and fewer coins"
close_game_window 15 148
read -r money_after jokers_after <<<"$("$data_tool" players print "$save" | python3 -c '
import json, sys
p = next(p for p in json.load(sys.stdin)["players"] if p["name"] == "Tess")
print(p["counters"]["player_money"], p["counters"]["player_joker_amount"])')"
[ "$jokers_after" = $((jokers + 1)) ] || fail "the players file has $jokers_after jokers, not $((jokers + 1))"
[ "$money_after" = $((money - price)) ] || fail "the players file has $money_after coins, not $((money - price))"
say "pinfall-data: $jokers_after jokers, $money_after coins"
echo "PASS ($SECONDS s)"
