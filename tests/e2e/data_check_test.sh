#!/usr/bin/env bash
# A damaged installation tells the player so and stops: a missing data file shows the box
# "Error file corrupted" naming the file, and the game ends with exit code -1 (255 as the shell
# sees it); an edition the settings name but the editions file lacks shows its message and the
# game ends without playing. The game is copied with its Resources into a scratch folder, and
# each copy damaged in one way.
set -u
game=$1
. "$(dirname "$0")/lib.sh"
set_up

install_copy() {
    rm -rf "$sandbox/game"
    mkdir -p "$sandbox/game"
    cp "$game" "$sandbox/game/pinfall"
    cp -r "$(dirname "$game")/Resources" "$sandbox/game/Resources"
}

# run_until_end TITLE: starts the copy and waits for it to end, answering its box of that title
# when the desktop can show one (the text is on standard error either way); leaves the exit
# status in $status.
run_until_end() {
    local title=$1 box=""
    : >"$sandbox/stderr.log"
    start_program "$sandbox/stdout.log" "$sandbox/stderr.log" "$sandbox/game/pinfall"
    for _ in $(seq 300); do
        box=$(window_titled "$title")
        if [ -n "$box" ]; then
            xdotool key --window "$box" Return
        fi
        game_gone && break
        sleep 0.1
    done
    wait_for_exit 10 "the box's answer"
}

cd "$sandbox/cwd"

install_copy
rm "$sandbox/game/Resources/data/share/font/fonts.xml"
run_until_end "Error file corrupted"
echo "missing fonts.xml: exit status $status"
[ "$status" = 255 ] || fail "expected exit status 255 (-1), got $status"
grep -qF "Some files are corrupted, please reinstall the game." "$sandbox/stderr.log" ||
    fail "the box's text is not on standard error"
grep -qF -- "    -data/share/font fonts.xml" "$sandbox/stderr.log" || fail "the box does not name the file"
[ -z "$(ls -A "$XDG_DATA_HOME")" ] || fail "a failed start wrote into the save folder"

install_copy
sed -i 's|<string>pinfall</string>|<string>nosuch</string>|' "$sandbox/game/Resources/game.plist"
run_until_end "Error"
echo "unknown edition: exit status $status"
grep -qF 'EDITION with name "nosuch" not found' "$sandbox/stderr.log" || fail "no edition message"
[ "$status" = 148 ] || fail "expected the normal end (148), got $status"
echo "PASS"
