#!/usr/bin/env bash
# A frame outlives the game, undo takes moves back and the hint shows one, driven through the
# real window with xdotool and checked on the game's trace and on screenshots:
#   a new player starts level 1 and makes three moves; the window is closed; the frame file is
#   in the save folder and pinfall-data prints it; the next start offers Continue on the title,
#   which brings back the same board (trace and picture) and the same score. One more move,
#   then kill -9 while nothing is written; the next start's level list shows the frame in
#   progress, and choosing it continues from that move. The frame
#   is played to its end: the frame file is gone. Level 2: two matches and a deal, Ctrl+Z three
#   times: the board and the score are as at the start. H makes the hinted cards glow. The
#   next start's S shows the statistics with the frame played; Reset, once confirmed, clears
#   them.
# Where free cards lie comes from the game's trace (PINFALL_TRACE=1, game/app/trace.h).
# PINFALL_E2E_SHOTS, when set, receives the continued board and the glowing hint.
set -u
game=$1
wm_close=$2
data_tool=$3
. "$(dirname "$0")/lib.sh"
need_display
command -v import >/dev/null || skip "imagemagick is not installed"
command -v python3 >/dev/null || skip "python3 is not installed"
make_sandbox

folder="$XDG_DATA_HOME/PinfallGames/PinfallSolitaire"
save="$folder/players.save"
frame_file="$folder/frame-416e6e.save" # the player "Ann"
shots=${PINFALL_E2E_SHOTS:-}
session=0
step=0

start_game() {
    session=$((session + 1))
    trace="$sandbox/trace$session.log"
    : >"$trace"
    launch_game 90 "$trace" "$sandbox/stderr.log" env PINFALL_TRACE=1 "$game"
    [ -n "$wid" ] || fail "no window appeared within 90 s"
    wait_window 60 title shown
}

window_state() {
    awk -v name="$1" '$1 == "window" && $2 == name { state = $3 } END { print state ? state : "hidden" }' "$trace"
}
window_is() { [ "$(window_state "$1")" = "$2" ]; }
not_hidden() { ! window_is "$1" hidden; }
wait_window() { wait_until "$1" window_is "$2" "$3" || fail "the window $2 was not $3 within $1 s"; }
last_board() { grep -n '^board ' "$trace" | tail -n 1; }
field() { tr ' ' '\n' <<<"$1" | sed -n "s/^$2=//p"; }
# The board as a player sees it: the line without what changes with time or the pointer.
board_of() { tr ' ' '\n' <<<"$1" | grep -v '^input=\|^undo=\|^hint=' | tr '\n' ' '; }

pixels() {
    convert "$shot" -crop "$1x$2+$3+$4" +repage -depth 8 txt:- |
        awk -F'[(),]' "NR > 1 { r = \$3; g = \$4; b = \$5; if ($5) n++ } END { print n + 0 }"
}
go() {
    local x=$1 y=$2 what=$3
    shift 3
    wait_until 20 windows_settled || fail "the screen before $what did not settle"
    for _ in 1 2 3 4 5; do
        "$@" && return 0
        click "$x" "$y"
        wait_until 6 "$@" && return 0
    done
    fail "$what"
}

# ready_board AFTER: waits for a board line past line number AFTER that takes input, with no
# score notice over it; prints "NUMBER:LINE".
board_after() {
    local board
    board=$(last_board)
    [ -n "$board" ] && [ "${board%%:*}" -gt "$1" ] && [ "$(field "${board#*:}" input)" = 1 ] &&
        window_is gameplay_score hidden
}
ready_board() {
    wait_until "${2:-30}" board_after "$1" || fail "the board did not settle after line $1"
    last_board
}

# choose_move LINE [DEAL]: "pair X Y X Y" for a free pair without a bonus card (board cards
# first), else "deck X Y"; with DEAL, always the deck.
choose_move() {
    awk -v deal="${2:-}" '{
        for (i = 1; i <= NF; i++) { eq = index($i, "="); if (eq) f[substr($i, 1, eq - 1)] = substr($i, eq + 1) }
        nb = split(f["bonus"], bl, ","); for (i = 1; i <= nb; i++) bonus[bl[i]] = 1
        n = split(f["free"], e, ";"); best = ""; weight = -1
        for (i = 1; i <= n && deal == ""; i++) for (j = i + 1; j <= n; j++) {
            split(e[i], a, ":"); split(e[j], b, ":")
            if (a[1] in bonus || b[1] in bonus) continue
            if (a[2] != b[2] && a[2] != "*" && b[2] != "*") continue
            w = (a[1] !~ /^s/) + (b[1] !~ /^s/)
            if (w > weight) { weight = w; best = a[3] " " b[3] }
        }
        if (best != "") { gsub(",", " ", best); print "pair " best }
        else { d = f["deck"]; gsub(",", " ", d); print "deck " d }
    }' <<<"$1"
}

# move [DEAL]: one move on the settled board, until the board has changed. A move the game did
# not see (a click lost on a loaded display) is made again, at most three times.
move() {
    local board number line
    for _ in 1 2 3; do
        board=$(ready_board 0)
        number=${board%%:*}
        line=${board#*:}
        # shellcheck disable=SC2046
        set -- $(choose_move "$line" "${1:-}")
        if [ "$1" = pair ]; then
            click "$2" "$3"
            sleep 0.1
            click "$4" "$5"
        else
            click "$2" "$3"
        fi
        moved=$1
        wait_until 10 moved_on "$number" && return 0
        # A card left selected by the lost click is let go first.
        xdotool mousemove --window "$wid" 1000 400 click 1
        sleep 0.5
    done
    fail "the board did not change after three tries of the move at line $number"
}
moved_on() { board_after "$1" || not_hidden gameplay_finish; }

# The picture of the board: the cards and the pins panel, not the multiplier's meter (its
# charge runs down with time) nor the pointer; once the match effect has faded.
board_picture() {
    park
    sleep 1.5
    snap "$1"
    board_crop "$1"
    [ -z "${PINFALL_E2E_DEBUG:-}" ] || cp "$shot" "$PINFALL_E2E_DEBUG/$1.ppm"
}
board_crop() {
    convert "$shot" \( -clone 0 -crop 760x440+140+90 +repage \) \( -clone 0 -crop 120x240+10+140 +repage \) \
        -delete 0 +append -resize '220x110!' "$sandbox/$1_board.png"
}
same_picture() {
    local difference
    difference=$(compare -metric AE -fuzz 12% "$sandbox/$1_board.png" "$sandbox/$2_board.png" null: 2>&1)
    [ "${difference%% *}" -lt 40 ]
}

cd "$sandbox/cwd"
start_game
go 512 416 "Play did not ask for a name" not_hidden player_enter_name
wait_window 20 player_enter_name shown
xdotool type --delay 60 "Ann"
go 412 480 "the name was not taken" not_hidden mode_select
go 734 92 "the tutorial's skip button did not ask" not_hidden tutorial_skip
go 412 446 "Skip did not close the question" window_is tutorial_skip hidden
go 342 328 "Easy did not lead to the packs" not_hidden packs
go 228 270 "the first pack did not open its levels" not_hidden levels
go 168 240 "level 1 did not start" window_is levels hidden
ready_board 0 60 >/dev/null
say "level 1 is dealt"
[ ! -e "$frame_file" ] || fail "a frame file exists before any move"

for _ in 1 2 3; do move; done
before=$(last_board | cut -d: -f2-)
score=$(field "$before" score)
say "three moves made: score $score"
board_picture closed
wait_until 10 test -s "$frame_file" || fail "no frame file after three moves"
close_game_window 15
[ "$status" = 148 ] || fail "expected exit status 148, got $status"
"$data_tool" frame print "$frame_file" >"$sandbox/frame.json" || fail "pinfall-data cannot print the frame file"
python3 - "$sandbox/frame.json" "$score" <<'PY' || fail "the frame file does not hold the frame"
import json, sys
frame = json.load(open(sys.argv[1]))
assert frame["player"] == "Ann" and frame["level_index"] == 0, frame
assert frame["level_file"].endswith("level_01.xml"), frame["level_file"]
assert frame["score_earned"] == int(sys.argv[2]), (frame["score_earned"], sys.argv[2])
PY
say "the window closed; pinfall-data prints the frame with score $score"

# ---- Second start: Continue.
start_game
snap
keep title_continue.png
go 250 416 "Continue did not start the frame" window_is title hidden
after=$(ready_board 0 60 | cut -d: -f2-)
[ "$(board_of "$after")" = "$(board_of "$before")" ] ||
    fail "the continued board differs:
 before $(board_of "$before")
 after  $(board_of "$after")"
board_picture continued
same_picture closed continued || fail "the continued board does not look as it did"
keep continued.png
say "Continue brought back the same board and score $(field "$after" score)"

# ---- kill -9 after one more move, once it has been written.
move
written=$(last_board | cut -d: -f2-)
sleep 1
kill -9 "$game_pid"
wait "$game_pid" 2>/dev/null
game_pid=0
start_game
# This time through the level list, which shows the frame in progress.
go 512 416 "Play did not lead to the mode selection" not_hidden mode_select
go 342 328 "Easy did not lead to the packs" not_hidden packs
go 228 270 "the first pack did not open its levels" not_hidden levels
wait_window 20 levels shown
park
sleep 0.5
snap levels
keep levels_in_progress.png
go 168 240 "level 1 did not continue" window_is levels hidden
after=$(ready_board 0 60 | cut -d: -f2-)
[ "$(board_of "$after")" = "$(board_of "$written")" ] ||
    fail "the frame continued after kill -9 is not the last one:
 before $(board_of "$written")
 after  $(board_of "$after")"
say "after kill -9 the frame continues from the last move"

# ---- The frame played to its end: the frame file goes.
for _ in $(seq 200); do
    window_is gameplay_finish shown && break
    if board_after 0; then
        move
    else
        sleep 0.2
    fi
done
wait_window 30 gameplay_finish shown
wait_until 10 test ! -e "$frame_file" || fail "the frame file is still there after the frame ended"
say "the frame ended; its file is gone"

# ---- Level 2: two matches and a deal, taken back with Ctrl+Z.
go 512 458 "Next did not start level 2" window_is gameplay_finish hidden
start_line=$(ready_board 0 60 | cut -d: -f2-)
[ "$(field "$start_line" level)" = 1 ] || fail "Next did not lead to level 2"
dealt=0
for _ in 1 2 3; do
    if [ "$dealt" = 0 ] && [ "$_" = 3 ]; then move deal; else move; fi
    [ "$moved" = deck ] && dealt=1
done
[ "$(field "$(last_board | cut -d: -f2-)" undo)" = 1 ] || fail "no move can be taken back"
for _ in 1 2 3; do
    number=$(last_board | cut -d: -f1)
    xdotool key --window "$wid" ctrl+z
    ready_board "$number" >/dev/null
done
back=$(last_board | cut -d: -f2-)
[ "$(board_of "$back")" = "$(board_of "$start_line")" ] ||
    fail "three Ctrl+Z did not give the start back:
 start $(board_of "$start_line")
 now   $(board_of "$back")"
[ "$(field "$back" undo)" = 0 ] || fail "more moves can be taken back than were made"
say "Ctrl+Z three times: the board and score $(field "$back" score) as at the start"

# ---- The hint.
board_picture plain
number=$(last_board | cut -d: -f1)
xdotool key --window "$wid" h
wait_until 5 eval '[ "$(field "$(last_board | cut -d: -f2-)" hint)" != - ]' || fail "H showed no hint"
line=$(last_board | cut -d: -f2-)
hinted=$(field "$line" hint)
snap hint
keep hint.png
board_crop hint
same_picture plain hint && fail "the hinted cards do not glow"
say "H: the cards $hinted glow"
wait_until 5 eval '[ "$(field "$(last_board | cut -d: -f2-)" hint)" = - ]' || fail "the hint did not go out"
close_game_window 15

# ---- The statistics: the frame played is counted; S opens them, Reset behind its question.
stat() {
    "$data_tool" players print "$save" | python3 -c '
import json, sys
p = next(p for p in json.load(sys.stdin)["players"] if p["name"] == "Ann")
print(p["counters"].get(sys.argv[1], 0))' "$1"
}
[ "$(stat stat_frames)" = 1 ] || fail "the players file counts $(stat stat_frames) frames played, not 1"
[ "$(stat stat_coins)" -gt 0 ] || fail "no coins earned are counted"
start_game
wait_until 20 windows_settled || fail "the title did not settle"
xdotool key --window "$wid" s
wait_window 20 statistics shown
park
sleep 0.5
snap statistics
keep statistics.png
# The chart's one bar (the frame played) stands in its first column.
[ "$(pixels 12 18 536 322 'r + g + b < 500 && (r > g + 60 || g > r + 40)')" -gt 80 ] ||
    fail "the chart shows no bar for the frame played"
say "S: the statistics with one frame played"
go 392 620 "Reset did not ask" not_hidden statistics_confirm_reset
go 402 456 "the reset was not confirmed" window_is statistics_confirm_reset hidden
go 632 620 "Close did not close the statistics" window_is statistics hidden
close_game_window 15
[ "$(stat stat_frames)" = 0 ] || fail "the reset statistics still count $(stat stat_frames) frames"
say "Reset: the statistics start again from zero"
echo "PASS ($SECONDS s)"
