#!/usr/bin/env bash
# The Junior Cup earned the way a player earns it, driven through the real window with xdotool:
#   a players file holds one player who passed the tutorial, every easy pack but the last
#   bowled perfect and the last one pin short of its target with only its tenth frame left
#   (junior_cup_save.py writes it; every other trophy is already earned, so the cup's is the
#   only notice the frame can bring). The player opens the last pack's tenth frame and plays it
#   (free pairs first, else the deck) until the frame ends: the Junior Cup's notice comes up,
#   OK closes it. The players file then holds the cup and its bonus of 1,000 coins once; a
#   second start (which works the trophies out again) pays nothing more.
# Where free cards lie comes from the game's trace (PINFALL_TRACE=1, game/app/trace.h); every
# wait is for a trace line or a settled picture. PINFALL_E2E_SHOTS, when set, receives the
# notice.
set -u
game=$1
wm_close=$2
data_tool=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
set_up import python3

save="$XDG_DATA_HOME/PinfallGames/PinfallSolitaire/players.save"
target=$(python3 "$here/junior_cup_save.py" "$save" "$here/../..") || fail "could not write the players file"
session=0

start_game() {
    session=$((session + 1))
    trace="$sandbox/trace$session.log"
    : >"$trace"
    start_traced 90 "$game"
    wait_window 60 title shown
    settle "the title"
}
close_game() { close_game_window 15 148; }
# counter NAME: the player's counter in the players file.
counter() {
    "$data_tool" players print "$save" | python3 -c '
import json, sys
print(json.load(sys.stdin)["players"][0]["counters"].get(sys.argv[1], 0))' "$1"
}

# ---- The trace.
window_state() {
    awk -v name="$1" '$1 == "window" && $2 == name { state = $3 } END { print state ? state : "hidden" }' "$trace"
}
window_is() { [ "$(window_state "$1")" = "$2" ]; }
not_hidden() { ! window_is "$1" hidden; }
wait_window() {
    wait_until "$1" window_is "$2" "$3" || fail "the window $2 was not $3 within $1 s"
}
last_board() { grep -n '^board ' "$trace" | tail -n 1; }
field() { tr ' ' '\n' <<<"$1" | sed -n "s/^$2=//p"; }

# ---- The picture: at rest once no window is in its effect and two screenshots a fifth of a
# second apart are alike (the pointer off the picture, the pictures compared coarsely).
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
# press_until X Y WHAT COMMAND...: clicks there until the command holds, at most five times.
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
go() {
    settle "the screen before $3"
    press_until "$@"
}

# choose_move BOARDLINE: "pair X1 Y1 X2 Y2" for a free pair (board cards first), else
# "deck X Y".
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

# play_until_notice: plays the tenth frame (its replays too) until the trophy notice stands
# (0), or the finish panel without it (1).
play_until_notice() {
    local acted=0 moved=0 since now board number line move
    since=$(date +%s)
    while :; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the level"
        not_hidden trophy_get && return 0
        window_is gameplay_finish shown && return 1
        now=$(date +%s)
        [ $((now - since)) -lt 400 ] || fail "the tenth frame did not end within 400 s"
        board=$(last_board)
        number=${board%%:*}
        line=${board#*:}
        if [ -z "$board" ] || [ "$number" -le "$acted" ] || [ "$(field "$line" level)" != 9 ] ||
            [ "$(field "$line" input)" != 1 ] || ! window_is gameplay_score hidden; then
            # A move that changed nothing (a click the game did not see) is made again.
            [ "$acted" -gt 0 ] && [ "$number" -le "$acted" ] && [ $((now - moved)) -ge 8 ] && acted=0
            sleep 0.05
            continue
        fi
        move=$(choose_move "$line")
        # shellcheck disable=SC2086
        set -- $move
        click "$2" "$3"
        if [ "$1" = pair ]; then
            sleep 0.05
            click "$4" "$5"
        fi
        acted=$number
        moved=$(date +%s)
    done
}

cd "$sandbox/cwd"
start_game
say "the title greets the player; the last easy pack stands at $((target - 1)) of $target"
go 512 416 "Play did not lead to the mode selection" not_hidden mode_select
go 342 328 "Easy did not lead to the packs" not_hidden packs
# The sixth pack: the second row's right tile.
go 796 500 "the last pack did not open its levels" not_hidden levels
lines=$(grep -c '^board ' "$trace")
go 856 378 "the tenth frame did not start" window_is levels hidden
say "the last pack's tenth frame"
grep -qx 'trophy tr_junior_cup earned' "$trace" && fail "the cup is earned before the frame is played"

# A frame without a single pin leaves the pack short of its target, rightly without the cup:
# then it is bowled again (Restart on the finish panel), twice at most.
for attempt in 1 2 3; do
    from=$(wc -l <"$trace")
    play_until_notice && break
    pins=$(tail -n +"$((from + 1))" "$trace" | awk '$1 == "board" {
        for (i = 2; i <= NF; i++) if ($i ~ /^pins=/) { split(substr($i, 6), p, "/"); if (p[1] > most) most = p[1] }
    } END { print most + 0 }')
    [ "$pins" = 0 ] && [ "$attempt" -lt 3 ] || fail "the frame ended without the cup's notice ($pins pins)"
    say "a frame without a pin: bowled again"
    go 400 544 "Restart did not close the finish panel" window_is gameplay_finish hidden
done
[ "$(grep -c '^board ' "$trace")" -gt "$lines" ] || fail "the level was never dealt"
wait_window 20 trophy_get shown
grep -qx 'trophy tr_junior_cup earned' "$trace" || fail "the notice stands but the cup is not earned"
settle "the cup's notice"
say "the Junior Cup's notice stands over the level"
# The notice's cream panel in the middle of the dimmed level.
[ "$(convert "$shot" -crop 60x20+320+250 +repage -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 && $3 > 220 && $4 > 205 && $5 > 170 { n++ } END { print n + 0 }')" -gt 1000 ] ||
    fail "the notice's panel is not in the middle of the screen"
keep junior_cup.png
press_until 512 532 "OK did not close the cup's notice" window_is trophy_get hidden
say "OK closed the notice"
wait_window 30 gameplay_finish shown
not_hidden trophy_get && fail "a second trophy notice came up"
# The coins and points on the board just before the cup was earned, and now. The match that
# took the last pin may land in the same board line as the cup: its points raise the coins as
# much as the score, so the cup's bonus is what the coins rose beyond the score.
before=$(awk '$1 == "board" { line = $0 } $0 == "trophy tr_junior_cup earned" { print line; exit }' "$trace")
money_before=$(field "$before" money)
score_before=$(field "$before" score)
now=$(last_board | cut -d: -f2-)
money=$(field "$now" money)
score=$(field "$now" score)
[ -n "$money_before" ] && [ -n "$score_before" ] &&
    [ $((money - money_before - (score - score_before))) -eq 1000 ] ||
    fail "the coins went from $money_before to $money and the score from $score_before to $score: not the cup's bonus of 1,000 beyond the points"
close_game
[ "$(counter earned_tr_junior_cup)" = 1 ] || fail "the players file does not hold the cup"
[ "$(counter player_money)" = "$money" ] || fail "the players file has $(counter player_money) coins, the game showed $money"
say "the players file holds the cup and $money coins"

# ---- A second start works the trophies out again: the cup stays, nothing is paid again.
start_game
grep -qx 'trophy tr_junior_cup earned' "$trace" || fail "the cup is not earned after the restart"
close_game
[ "$(counter player_money)" = "$money" ] || fail "the restart changed the coins to $(counter player_money)"
say "after a restart: still the cup and $money coins"
echo "PASS ($SECONDS s)"
