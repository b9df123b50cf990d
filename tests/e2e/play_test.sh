#!/usr/bin/env bash
# A player's first evening with pinfall, driven through the real window with xdotool and
# checked on screenshots at every step:
#   empty save folder -> the title; Play asks for a name; a name with letters beyond ASCII is
#   accepted; Easy; the first pack; its first level; the board is dealt; the deck is clicked
#   until the stockpile is empty and once more, for each try (on the last try, jokers in hand,
#   the empty deck asks first and a second click ends the frame); the score notice (caught on screen as soon as the game's trace says it is coming in)
#   and the finish panel appear; Next starts level 2; closing the window
#   ends the game with exit status 148 (100500); a second start greets the player by name, and
#   the level list shows level 1's marks and level 2 open; pinfall-data agrees.
# Every wait is for something seen on the screen or in the save folder, never a fixed time.
# With a third argument (a folder) the title, the level list and a level in play are saved
# there as title.png, levels.png and level.png.
set -u
game=$1
wm_close=$2
data_tool=$3
shots=${4:-}
. "$(dirname "$0")/lib.sh"
set_up import setxkbmap python3
keep_keyboard_layout

name="Łukasz"
save="$XDG_DATA_HOME/PinfallGames/PinfallSolitaire/players.save"
step=0

# The game's trace (PINFALL_TRACE=1, game/app/trace.h) tells when a window comes in.
trace="$sandbox/trace.log"
start_game() { start_traced 20 "$game"; }

# The stockpile: its cards' red backs somewhere on the deck panel, or the bare green panel.
deck_points="382 622 426 622 382 690 426 690"
deck_has_cards() {
    local x y
    set -- $deck_points
    while [ $# -ge 2 ]; do
        looks "$1" "$2" 'r > g + 30' && return 0
        shift 2
    done
    return 1
}
deck_empty() {
    set -- $deck_points
    while [ $# -ge 2 ]; do
        looks "$1" "$2" 'g > r' || return 1
        shift 2
    done
    return 0
}
board_dealt() {
    deck_has_cards && looks 60 690 'r > 180 && g < 160' && looks 145 695 'g > 150 && r < 120'
}
finish_shown() {
    looks 470 460 'r < 80 && g > 140 && b > 130' && looks 450 300 'r > 240 && g > 235 && b > 210'
}
# The score notice: the left side of its brown frame, wherever it stands on its way.
notice_shown() {
    local brown
    brown=$(convert "$shot" -crop 10x420+260+300 +repage -depth 8 txt:- |
        awk -F'[(),]' 'NR > 1 && $2 > $3 + 25 && $4 < 70 && $2 > 60 { n++ } END { print n + 0 }')
    [ "$brown" -ge 120 ] && ! finish_shown
}

# ---- First start: an empty save folder.
cd "$sandbox/cwd"
start_game
see 30 "the title" title_shown
greeting_nobody=$(region 420 40 302 314)

click 512 416
see 10 "Play asks for a name" name_entry_shown

# The name's letters come from a keyboard layout that has them (Kashubian: Ł on AltGr).
setxkbmap -layout pl -variant csb || skip "the X server has no Kashubian layout"
xdotool windowfocus "$wid"
snap
empty_box=$(region 350 40 336 338)
type_name "$name" Play
typed() { [ "$(region 350 40 336 338)" != "$empty_box" ]; }
see 10 "the name typed into the box" typed
keep name.png
click 412 480
see 10 "the name accepted: the mode selection" mode_select_shown
wait_until 10 test -s "$save" || fail "the new player was not saved"
python3 - "$save" "$data_tool" "$name" <<'EOF' || fail "the saved player is not the one typed"
import json, subprocess, sys
out = subprocess.run([sys.argv[2], "players", "print", sys.argv[1]], capture_output=True, text=True)
players = json.loads(out.stdout)
assert players["current"] == sys.argv[3], players["current"]
EOF

# A new player meets the tutorial's first step on the mode screen: skip it with its question.
click 734 92
see 10 "the tutorial's skip question" skip_question_shown
click 412 446
see 10 "the tutorial skipped" no_hint
click 342 328
see 10 "Easy: the pack list" packs_shown
click 228 270
see 15 "Pack 1: its level list" levels_shown
tile1_before=$(region 120 90 108 195)
tile2_before=$(region 120 90 280 195)
click 168 240
see 60 "Level 1: the board is dealt" board_dealt
keep level.png
frame1=$(region 240 30 50 14)

# ---- The frame: through the stockpile, and once more when it is empty, until the end. After
# each click the lower board must settle (two screenshots alike) before the next one; while a
# score notice stands, nothing is clicked.
settle() {
    local previous="" now
    for _ in $(seq 50); do
        snap
        notice_shown && saw_notice=1
        now=$(region 700 200 160 520)
        [ "$now" = "$previous" ] && return 0
        previous=$now
    done
}
notices_coming() { grep -c '^window gameplay_score opening$' "$trace"; }
more_notices_than() { [ "$(notices_coming)" -gt "$1" ]; }
# A click on the empty deck while the finish panel comes in brings no notice.
notice_or_finish() { more_notices_than "$1" || grep -q '^window gameplay_finish ' "$trace"; }
# On the last try, with the new player's jokers in hand, the empty deck asks before it ends
# the frame (the trace's board line says ask=1).
deck_asks() { grep '^board ' "$trace" | tail -n 1 | grep -q ' ask=1 '; }
notice_finish_or_question() { notice_or_finish "$1" || deck_asks; }
saw_notice=0
asked=0
for _ in $(seq 300); do
    snap
    finish_shown && break
    if notice_shown; then
        saw_notice=1
        continue
    fi
    if deck_empty; then
        # The end of a try: its score notice comes up over the board. Once the trace has
        # said so, screenshots follow it until its frame is seen (it stands about 1.6 s).
        coming=$(notices_coming)
        click 404 665
        wait_until 20 notice_finish_or_question "$coming" ||
            fail "neither a score notice, the finish nor the deck's question came"
        if deck_asks; then
            more_notices_than "$coming" && fail "the deck asked and ended the try all the same"
            asked=1
            say "the last try's empty deck asks before it ends the frame"
            sleep 0.3
            snap
            keep deck_asks.png
            click 404 665
            wait_until 20 notice_or_finish "$coming" || fail "the second click did not end the frame"
        fi
        if more_notices_than "$coming"; then
            for _ in $(seq 20); do
                snap
                if notice_shown; then
                    saw_notice=1
                    break
                fi
            done
        fi
        settle
    elif deck_has_cards; then
        click 404 665
        settle
    fi
done
see 20 "the finish panel" finish_shown
[ "$saw_notice" = 1 ] || fail "the score notice was not seen on the screen"
[ "$asked" = 1 ] || fail "the last try's empty deck ended the frame without asking, jokers in hand"

click 512 458
# The old board goes back to the stockpile first, which looks dealt for a moment: the trace
# says when level 2's board lies still.
level2_board() { grep -q '^board pack=0 level=1 ' "$trace"; }
wait_until 60 level2_board || fail "level 2 was not dealt within 60 s"
see 20 "Next: level 2 is dealt" board_dealt
[ "$(region 240 30 50 14)" != "$frame1" ] || fail "the HUD still names the first frame"

close_game_window 10 148
echo "exit status $status"

# ---- Second start: the player is back.
restore_layout
start_game
see 30 "the title again" title_shown
[ "$(region 420 40 302 314)" != "$greeting_nobody" ] || fail "the title does not greet the player"
keep title.png
click 512 416
see 10 "Play goes straight to the mode selection" mode_select_shown
click 342 328
see 10 "the pack list" packs_shown
click 228 270
see 15 "the level list" levels_shown
[ "$(region 120 90 108 195)" != "$tile1_before" ] || fail "level 1 shows no marks"
[ "$(region 120 90 280 195)" != "$tile2_before" ] || fail "level 2 is not shown open"
looks 340 250 'r > 200 && g > 190' || fail "level 2's tile is not an open one"
keep levels.png
close_game_window 10

python3 - "$save" "$data_tool" "$name" <<'EOF' || fail "pinfall-data does not show what the screens showed"
import json, subprocess, sys
out = subprocess.run([sys.argv[2], "players", "print", sys.argv[1]], capture_output=True, text=True)
players = json.loads(out.stdout)
player = next(p for p in players["players"] if p["name"] == sys.argv[3])
levels = player["packs"]["easy"][0]["levels"]
assert levels[0]["rolls"], "level 1 has no rolls"
assert len(levels) >= 2 and levels[1]["open"], "level 2 is not open"
print("pinfall-data: level 1 rolls", levels[0]["rolls"], "level 2 open")
EOF
echo "PASS"
