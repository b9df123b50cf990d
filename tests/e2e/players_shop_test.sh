#!/usr/bin/env bash
# The player list and the shop, driven as a player does: three players are made in the list,
# one is deleted through its question, another is chosen and the title greets it; that player
# is given coins in the players file and buys a joker in the shop, which the players file
# then shows, and the trophy room pages to the coin trophy it has earned. PINFALL_E2E_SHOTS,
# when set, receives the shop and the trophy room.
set -u
game=$1
wm_close=$2
data_tool=$3
. "$(dirname "$0")/lib.sh"
set_up import

save="$XDG_DATA_HOME/PinfallGames/PinfallSolitaire/players.save"
# The list's selection strip is amber where a row is picked.
row_picked() { is_amber 340 "$1"; }
# The panels' part of the window is what must rest before a click.
rest_area=700x500+162+134
start_game() {
    start_traced 90 "$game"
    wait_for_title 60
}
players() { "$data_tool" players print "$save"; }
# The trophy room is shown, by the trace of this start.
trophy_room_shown() {
    tail -c +$((${out_mark:-0} + 1)) "$trace" |
        awk '$1 == "window" && $2 == "trophy" { s = $3 } END { exit s != "shown" }'
}
# The medal of the trophy room's middle tile, second row, on the last screenshot: gold pixels
# when that trophy is earned (Pocket Money on the second page), none when locked.
gold_medal() {
    convert "$shot" -crop 46x56+489+404 +repage -depth 8 txt:- |
        awk -F'[(),]' 'NR > 1 && $3 > 170 && $4 > 110 && $5 < 110 && $3 - $5 > 80 { n++ } END { print n + 0 }'
}
new_player() {
    click 412 514
    type_name "$1" "New Player"
    click 412 484
    wait_until 20 at_rest || fail "the list did not come back after $1"
}

cd "$sandbox/cwd"
start_game
greeting_before=$(grab -crop 520x40+252+312 +repage -resize '52x4!' -format '%#' info:)
click 512 592
wait_until 20 is_teal 412 514 || fail "Change Player did not open the player list"
wait_until 20 at_rest || fail "the player list did not come to rest"
for name in Ann Bob Cy; do new_player "$name"; done
# Rows of 40 pixels from the list's top: Ann, Bob, Cy; the last one made is picked.
wait_until 20 row_picked 324 || fail "the newest player is not picked"
click 512 284
wait_until 20 row_picked 284 || fail "Bob's row could not be picked"
click 612 514
wait_until 20 is_cherry 345 446 || fail "Delete did not ask first"
wait_until 20 at_rest || fail "the question did not come to rest"
click 412 446
wait_until 20 at_rest || fail "the list did not come back after the question"
# Ann and Cy are left; Cy is now the second row.
click 512 284
wait_until 20 row_picked 284 || fail "Cy's row could not be picked"
click 512 589
wait_until 20 is_amber 410 418 || fail "Let's Bowl did not lead back to the title"
wait_until 20 at_rest || fail "the title did not come to rest"
greeting_after=$(grab -crop 520x40+252+312 +repage -resize '52x4!' -format '%#' info:)
[ "$greeting_after" != "$greeting_before" ] || fail "the title does not greet the chosen player"
close_game_window 10 148
listed=$(players)
echo "$listed" | grep -qF '"current": "Cy"' || fail "Cy is not the current player: $listed"
echo "$listed" | grep -qF '"name": "Ann"' || fail "Ann is gone: $listed"
echo "$listed" | grep -qF '"name": "Bob"' && fail "Bob was not deleted: $listed"

# Coins as a won level would leave them: enough for the first tier of jokers with change.
"$data_tool" players set "$save" Cy player_money 1200 || fail "could not give Cy coins"
start_game
click 512 530
wait_until 20 is_amber 252 496 || fail "the shop did not open with the joker for sale"
wait_until 20 at_rest || fail "the shop did not come to rest"
keeping_pictures && { park; sleep 0.3; snap_keep shop; }
click 292 496
wait_until 20 is_amber 458 442 || fail "the purchase was not confirmed"
wait_until 20 at_rest || fail "the notice did not come to rest"
click 512 442
wait_until 20 at_rest || fail "the shop did not come back"
click 512 584
wait_until 20 is_amber 410 418 || fail "Done did not close the shop"
wait_until 20 at_rest || fail "the title did not come to rest"
click 702 530
wait_until 20 trophy_room_shown || fail "Trophies did not open the trophy room"
wait_until 20 at_rest || fail "the trophy room did not come to rest"
park
snap
[ "$(gold_medal)" -lt 20 ] || fail "the first page shows an earned trophy where none is"
first_page=$(region 700 500 162 134)
# The second page holds the money trophies: 1200 coins have earned the first.
click 812 580
wait_until 20 at_rest || fail "the trophy room did not turn its page"
park
sleep 0.3
snap
[ "$(region 700 500 162 134)" != "$first_page" ] || fail "the trophy room did not turn its page"
[ "$(gold_medal)" -gt 200 ] || fail "Pocket Money is not shown earned"
keeping_pictures && snap_keep trophies
close_game_window 10 148
listed=$(players)
echo "$listed" | grep -qF '"player_joker_amount": 4' || fail "the joker was not kept: $listed"
echo "$listed" | grep -qF '"player_money": 900' || fail "the price was not taken: $listed"
echo "PASS"
