#!/usr/bin/env bash
# The shipped language setting "auto" as a player meets it: the title of a new save folder is
# pictured under different locales, and the words on it (the greeting and the buttons) must
# follow the first of LC_ALL, LC_MESSAGES and LANG that is set; a locale without a table of
# its own, or "C", shows English.
set -u
game=$1
wm_close=$2
. "$(dirname "$0")/lib.sh"
need_display
command -v import >/dev/null || skip "imagemagick is not installed"
make_sandbox

fail() {
    echo "FAIL: $*"
    [ -f "$sandbox/stderr.log" ] && { echo "--- the game said:"; cat "$sandbox/stderr.log"; }
    exit 1
}
snap() { import -window "$wid" "$sandbox/shot.png" 2>/dev/null; }
looks() {
    convert "$sandbox/shot.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info: |
        awk "{ r = \$1; g = \$2; b = \$3; exit !($3) }"
}
# The words of the title: the greeting and the six buttons below Play.
words() {
    convert "$sandbox/shot.png" \( -clone 0 -crop 560x44+232+310 \) \( -clone 0 -crop 560x120+232+500 \) \
        -delete 0 -append +repage -depth 8 -format '%#' info:
}
title_at_rest() {
    local a
    snap
    looks 430 405 'r > 230 && g > 180 && g < 225 && b < 170' || return 1
    a=$(words)
    sleep 0.3
    snap
    [ "$a" = "$(words)" ]
}

# title_words LC_ALL LC_MESSAGES LANG: the words of the title under that locale.
title_words() {
    rm -rf "$XDG_DATA_HOME" && mkdir -p "$XDG_DATA_HOME"
    launch_game 90 /dev/null "$sandbox/stderr.log" env LC_ALL="$1" LC_MESSAGES="$2" LANG="$3" "$game"
    [ -n "$wid" ] || fail "no window appeared within 90 s"
    xdotool mousemove --window "$wid" 1018 500
    wait_until 60 title_at_rest || fail "the title did not come to rest (LC_ALL=$1 LC_MESSAGES=$2 LANG=$3)"
    words
    "$wm_close" "$wid"
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=0
}

english=$(title_words "" "" en_GB.UTF-8)
russian=$(title_words "" "" ru_RU.UTF-8)
german=$(title_words "" de_DE.UTF-8 ru_RU.UTF-8)
plain=$(title_words C de_DE.UTF-8 ru_RU.UTF-8)
elsewhere=$(title_words "" "" it_IT.UTF-8)

[ "$russian" != "$english" ] || fail "LANG=ru_RU.UTF-8 still shows the English title"
[ "$german" != "$english" ] && [ "$german" != "$russian" ] ||
    fail "LC_MESSAGES=de_DE.UTF-8 did not win over LANG"
[ "$plain" = "$english" ] || fail "LC_ALL=C did not show English"
[ "$elsewhere" = "$english" ] || fail "a locale without texts of its own did not show English"
grep -q "pinfall: the language" "$sandbox/stderr.log" && fail "a locale was taken for a setting"
echo "PASS: the title follows LC_ALL, LC_MESSAGES and LANG, English otherwise"
