#!/usr/bin/env bash
# A newly opened pack's tile as a player meets it after the first pack reaches its target:
# pinfall-screens shows the pack list for a sample player who bowled the first pack through
# (PINFALL_SCREENS_SAMPLE=pack_done), and the second tile must carry its name and its score in
# words over its alley picture, as the first tile does, not the bare picture.
set -u
screens=$1
wm_close=$2
. "$(dirname "$0")/lib.sh"
need_display
command -v import >/dev/null || skip "imagemagick is not installed"
make_sandbox

# pixels W H X Y CONDITION: how many pixels of that box of the last screenshot meet the awk
# condition on r g b.
pixels() {
    convert "$shot" -crop "$1x$2+$3+$4" +repage -depth 8 txt:- |
        awk -F'[(),]' "NR > 1 { r = \$3; g = \$4; b = \$5; if ($5) n++ } END { print n + 0 }"
}

launch_game 60 "$sandbox/out.log" "$sandbox/stderr.log" env PINFALL_SCREENS=packs \
    PINFALL_SCREENS_SAMPLE=pack_done "$screens"
[ -n "$wid" ] || fail "no window appeared within 60 s"
park
see 30 "the pack list" packs_shown
wait_until 30 at_rest || fail "the pack list did not come to rest"
snap
keep packs_opened.png
# Cream letters over the tile's lower half, where the name and the score stand: the first
# tile's and the second's (a blue alley picture with no words has none).
letters() { pixels 170 66 "$1" 272 'r > 225 && g > 215 && b > 180'; }
first=$(letters 143)
second=$(letters 427)
say "cream pixels of the words: first tile $first, second tile $second"
[ "$first" -gt 150 ] || fail "the first pack's tile shows no name ($first pixels)"
[ "$second" -gt 150 ] || fail "the newly opened pack's tile shows no name or score ($second pixels)"
"$wm_close" "$wid"
echo "PASS"
