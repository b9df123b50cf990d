#!/usr/bin/env bash
# The shipped language setting "auto" as a player meets it: the title of a new save folder is
# pictured under different locales, and the words on it (the greeting and the buttons) must
# follow the first of LC_ALL, LC_MESSAGES and LANG that is set; a locale without a table of
# its own, or "C", shows English.
set -u
game=$1
wm_close=$2
. "$(dirname "$0")/lib.sh"
set_up import

# The words of the title: the greeting and the six buttons below Play.
words() {
    convert "$shot" \( -clone 0 -crop 560x44+232+310 \) \( -clone 0 -crop 560x120+232+500 \) \
        -delete 0 -append +repage -depth 8 -format '%#' info:
}
title_at_rest() {
    local a
    windows_settled || return 1
    snap
    looks 430 405 'r > 230 && g > 180 && g < 225 && b < 170' || return 1
    a=$(words)
    sleep 0.3
    snap
    [ "$a" = "$(words)" ]
}

# title_words NAME LC_ALL LC_MESSAGES LANG: the words of the title under that locale, into the
# variable NAME.
title_words() {
    local into=$1
    shift
    rm -rf "$XDG_DATA_HOME" && mkdir -p "$XDG_DATA_HOME"
    start_traced 90 LC_ALL="$1" LC_MESSAGES="$2" LANG="$3" "$game"
    park
    wait_until 60 title_at_rest || fail "the title did not come to rest (LC_ALL=$1 LC_MESSAGES=$2 LANG=$3)"
    printf -v "$into" '%s' "$(words)"
    # The window's own name, as the desktop's task bar shows it, is the same in every language.
    local name
    name=$(xprop -id "$wid" _NET_WM_NAME 2>/dev/null | sed -n 's/^[^"]*"\(.*\)"$/\1/p')
    [ "$name" = "Pinfall Solitaire" ] || fail "the window is titled '$name' (LANG=$3)"
    end_game 10
}

title_words english "" "" en_GB.UTF-8
title_words russian "" "" ru_RU.UTF-8
title_words german "" de_DE.UTF-8 ru_RU.UTF-8
title_words plain C de_DE.UTF-8 ru_RU.UTF-8
title_words elsewhere "" "" it_IT.UTF-8

[ "$russian" != "$english" ] || fail "LANG=ru_RU.UTF-8 still shows the English title"
[ "$german" != "$english" ] && [ "$german" != "$russian" ] ||
    fail "LC_MESSAGES=de_DE.UTF-8 did not win over LANG"
[ "$plain" = "$english" ] || fail "LC_ALL=C did not show English"
[ "$elsewhere" = "$english" ] || fail "a locale without texts of its own did not show English"
grep -q "pinfall: the language" "$sandbox/stderr.log" && fail "a locale was taken for a setting"
echo "PASS: the title follows LC_ALL, LC_MESSAGES and LANG, English otherwise; the window is titled Pinfall Solitaire"
