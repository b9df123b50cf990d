#!/usr/bin/env bash
# The whole way without the mouse: a fresh start, the name typed and Enter, the tutorial
# skipped with Escape and its question, Easy, the first pack and frame 1 by Enter; in the level
# the arrows walk to a pair of free cards of one rank (read from the trace's board and focus
# lines) and Enter matches them, D deals; Escape pauses and resumes; the pause's Main Menu by
# the arrows; on the title Escape asks "quit?" and Enter (its Yes) ends the game with 148.
# PINFALL_E2E_SHOTS, when set, receives the level with the focus mark on a card.
#   keyboard_test.sh PINFALL WM_CLOSE
set -u
game=$1
wm_close=$2
. "$(dirname "$0")/lib.sh"
need_display
command -v import >/dev/null || skip "ImageMagick's import is not installed"
make_sandbox
trace="$sandbox/trace.log"

# key NAME...: keys sent to the game's window (no pointer moves), a moment apart.
key() {
    local k
    for k in "$@"; do
        xdotool key --window "$wid" "$k"
        sleep 0.25
    done
}
focus_now() { grep '^focus ' "$trace" | tail -n 1 | cut -d' ' -f2-; }
focus_is() { [ "$(focus_now)" = "$1" ]; }
# expect_focus NAME WHAT: waits for the trace to name NAME as focused.
expect_focus() {
    wait_until 15 focus_is "$1" || fail "$2: the focus is on \"$(focus_now)\", not on \"$1\""
    say "$2"
}
board_now() { grep '^board ' "$trace" | tail -n 1; }
board_field() { board_now | tr ' ' '\n' | sed -n "s/^$1=//p"; }
board_takes_input() { [ "$(board_field input)" = 1 ]; }
# where NAME: the point of a focus name ("card ID", "slot K", "deck") on the last board line.
where() {
    case $1 in
    deck) board_field deck ;;
    "card "*) board_field free | tr ';' '\n' | awk -F: -v id="${1#card }" '$1 == id { print $3 }' ;;
    "slot "*) board_field free | tr ';' '\n' | awk -F: -v id="s${1#slot }" '$1 == id { print $3 }' ;;
    esac
}
# walk_to NAME: arrow keys towards NAME until the trace names it focused.
walk_to() {
    local target=$1 from to dx dy arrow previous
    for _ in $(seq 30); do
        focus_is "$target" && return 0
        from=$(where "$(focus_now)")
        to=$(where "$target")
        [ -n "$from" ] && [ -n "$to" ] || fail "no place on the board for \"$(focus_now)\" or \"$target\""
        dx=$((${to%,*} - ${from%,*}))
        dy=$((${to#*,} - ${from#*,}))
        if [ "${dx#-}" -ge "${dy#-}" ]; then
            if [ "$dx" -gt 0 ]; then arrow=Right; else arrow=Left; fi
        else
            if [ "$dy" -gt 0 ]; then arrow=Down; else arrow=Up; fi
        fi
        previous=$(focus_now)
        key "$arrow"
        wait_until 3 sh -c "[ \"\$(grep '^focus ' '$trace' | tail -n 1 | cut -d' ' -f2-)\" != '$previous' ]" ||
            key "$([ "$arrow" = Left ] || [ "$arrow" = Right ] && echo Down || echo Right)"
    done
    focus_is "$target" || fail "the arrows did not reach $target"
}
# free_pair: two free entries of one rank on the last board line, as "NAME1|NAME2".
free_pair() {
    board_field free | tr ';' '\n' | awk -F: '
        $2 != "*" { name = ($1 ~ /^s/) ? "slot " substr($1, 2) : "card " $1
                    if ($2 in seen) { print seen[$2] "|" name; exit } seen[$2] = name }'
}

cd "$sandbox/cwd"
launch_game 20 "$trace" "$sandbox/stderr.log" env PINFALL_TRACE=1 "$game"
[ -n "$wid" ] || fail "no window appeared"
park
expect_focus "title 1" "the title opens with Play focused"
key Return
expect_focus "player_enter_name 3" "a fresh start asks for a name, OK focused"
xdotool type --window "$wid" --delay 100 "Kay"
sleep 0.3
key Return
expect_focus "mode_select 2" "Enter took the name: the mode screen, Easy focused"
grep -q '^window tutorial_skip' "$trace" && fail "the tutorial's question opened by itself"
key Escape
expect_focus "tutorial_skip 4" "Escape over the tutorial's hint asks to skip it, Keep Learning focused"
key Left
expect_focus "tutorial_skip 3" "Left goes to Skip"
key Return
wait_until 10 grep -q '^window tutorial_skip hidden' "$trace" || fail "the skip question did not close"
expect_focus "mode_select 2" "the tutorial is skipped"
key Return
expect_focus "packs item 0" "Easy: the pack list, the first pack focused"
key Return
expect_focus "levels item 0" "the first pack: its frames, frame 1 focused"
key Return
wait_until 20 board_takes_input || fail "frame 1 did not start"
wait_until 10 sh -c "grep '^focus ' '$trace' | tail -n 1 | grep -q '^focus card '" ||
    fail "the level's focus is not on a card"
say "frame 1 is on, the focus on $(focus_now)"

# D deals (the deck's press): the stockpile shrinks.
before=$(board_field stockpile)
key d
wait_until 10 sh -c "[ \"\$(grep '^board ' '$trace' | tail -n 1 | tr ' ' '\n' | sed -n 's/^stockpile=//p')\" -lt $before ]" ||
    fail "D did not deal (the stockpile still holds $before)"
wait_until 10 board_takes_input || fail "the deal did not end"
say "D dealt: the stockpile went from $before to $(board_field stockpile)"

pair=$(free_pair)
[ -n "$pair" ] || fail "no free pair on the board to match: $(board_field free)"
first=${pair%|*}
second=${pair#*|}
score=$(board_field score)
walk_to "$first"
if [ -n "${PINFALL_E2E_SHOTS:-}" ]; then
    # The mark shows from the first arrow on: one away and back for the picture.
    key Right
    walk_to "$first"
    sleep 0.5
    snap
    keep level_keys.png
fi
key Return
sleep 0.5
walk_to "$second"
key Return
wait_until 10 sh -c "grep '^board ' '$trace' | tail -n 1 | grep -qv ' score=$score '" ||
    fail "Enter on $first and then $second matched nothing (score still $score)"
say "the arrows and Enter matched $first with $second: score $(board_field score)"
# The matched cards' effects end before the pause (a pin flies to its place).
sleep 1.5
wait_until 10 board_takes_input || fail "the level takes no input after the match"

key Escape
wait_until 10 grep -q '^window gameplay_pause shown' "$trace" || fail "Escape did not pause the level"
expect_focus "gameplay_pause 1" "Escape paused the level, Resume focused"
key Escape
wait_until 10 grep -q '^window gameplay_pause hidden' "$trace" || fail "Escape did not resume the level"
say "Escape again resumed it"
wait_until 10 board_takes_input || fail "the level takes no input after resuming"
key p
wait_until 10 sh -c "[ \$(grep -c '^window gameplay_pause shown' '$trace') -ge 2 ]" || fail "P did not pause the level"
expect_focus "gameplay_pause 1" "P paused it again"
key Down Down Down Down
expect_focus "gameplay_pause 5" "the arrows went down to Main Menu"
key Return
# The frame left in progress is kept: the title offers Continue first.
expect_focus "title 8" "Main Menu: the title, Continue focused (the frame is in progress)"
key Escape
expect_focus "title_exit 3" "Escape on the title asks \"quit?\", Yes focused"
key Return
for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "Yes did not end the game"
wait "$game_pid"
status=$?
game_pid=0
[ "$status" = 148 ] || fail "the game ended with $status, not 148"
say "Yes ended the game with 148"
echo "PASS"
