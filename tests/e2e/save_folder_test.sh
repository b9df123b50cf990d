#!/usr/bin/env bash
# The save folder in every state a player's disk can leave it, through a real start and close
# of the game: a missing or dangling players file, a damaged file or backup or both, a name
# that is not UTF-8, a read-only folder, a file-size limit and a save folder that is a file.
# Each time the game reaches the title (telling the player when something was wrong), closes
# normally, and no profile that could be read before is lost: every players file left is
# printed with pinfall-data, and files kept aside hold exactly what was there.
set -u
game=$1
wm_close=$2
data_tool=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
need_display
command -v import >/dev/null || skip "imagemagick is not installed"
command -v python3 >/dev/null || skip "python3 is not installed"
make_sandbox
trace="$sandbox/trace.log"
folder="$XDG_DATA_HOME/PinfallGames/PinfallSolitaire"
main="$folder/players.save"

players() { python3 "$here/make_players.py" "$@"; }
# The notice over the title: its cream panel and its amber OK button.
notice_shown() { windows_settled && looks 225 420 'r > 225 && g > 215 && b > 190' && looks 460 482 'r > 200 && g > 120 && g < 210 && b < 120'; }
title_or_notice() { title_shown || notice_shown; }
# names FILE: the players a file holds, one a line, as pinfall-data prints them.
names() {
    "$data_tool" players print "$1" | python3 -c \
        'import json, sys; print("\n".join(p["name"] for p in json.load(sys.stdin)["players"]))'
}

# run_case WHAT NOTICE EXPECTED [WRAPPER...]: starts the game (under the wrapper command, when
# given) on the folder as prepared, checks that the notice shows (NOTICE yes) or not, closes
# it, and checks that players.save then holds the EXPECTED names (space-separated; "-" for a
# case whose saves of the players fail, where every players file must be left as it was).
run_case() {
    local what=$1 notice=$2 expected=$3 before after
    shift 3
    say "$what"
    before=$(players_files)
    : >"$trace"
    launch_game 20 "$trace" "$sandbox/stderr.log" env PINFALL_TRACE=1 "$@" "$game" ||
        fail "$what: no window appeared"
    see 40 "$what: the title" title_or_notice
    if [ "$notice" = yes ]; then
        notice_shown || fail "$what: the player was not told"
        keep "save_folder_${what// /_}.png"
    else
        notice_shown && fail "$what: a notice where nothing was wrong"
    fi
    close_game_window 10
    [ "$status" = 148 ] || fail "$what: exit status $status, not 148"
    if [ "$expected" = - ]; then
        after=$(players_files)
        [ "$after" = "$before" ] || fail "$what: players files changed although none could be saved"
        [ ! -f "$main" ] || "$data_tool" players print "$main" >/dev/null ||
            fail "$what: players.save is not whole"
        return
    fi
    [ "$(names "$main" | sort | tr '\n' ' ')" = "$expected " ] ||
        fail "$what: players.save holds $(names "$main" | tr '\n' ' '), not $expected"
    for file in "$folder"/players.save*; do
        case $file in
        *.damaged*)
            grep -qF "$(md5sum <"$file" | cut -d' ' -f1)" <<<"$before" ||
                fail "$what: $file is not what was there"
            "$data_tool" players print "$file" >/dev/null 2>&1 && fail "$what: $file is whole" ;;
        *) "$data_tool" players print "$file" >/dev/null || fail "$what: $file is not whole" ;;
        esac
    done
}

# players_files: the checksums of every players file in the folder.
players_files() {
    (cd "$folder" 2>/dev/null && find . -name 'players.save*' -type f -exec md5sum {} + | sort)
}

# fresh: an empty save folder.
fresh() {
    rm -rf "$XDG_DATA_HOME"
    mkdir -p "$folder"
}

cd "$sandbox/cwd"

fresh
players "$folder/players.save.bak" Ann Bob
run_case "main missing" yes "Ann Bob"

fresh
players "$folder/players.save.bak" Ann Bob
ln -s "$folder/gone" "$main"
run_case "main a dangling link" yes "Ann Bob"

fresh
players "$main" --cut Ann Bob Cid
players "$folder/players.save.bak" Ann Bob
run_case "main damaged" yes "Ann Bob"
[ -f "$main.damaged" ] || fail "the damaged file was not kept aside"

fresh
players "$main" Ann
printf 'xx' >"$folder/players.save.bak"
run_case "backup damaged" no "Ann"

fresh
players "$main" --cut Ann Bob
players "$folder/players.save.bak" --cut Cid Dee Eve
run_case "both damaged" yes "Ann Cid Dee"
[ -f "$main.damaged" ] && [ -f "$main.bak.damaged" ] || fail "both damaged files were not kept"

fresh
players "$folder/players.save.bak" --cut Ann Bob Cid
run_case "partial backup" yes "Ann Bob"

fresh
players "$main" --bad-name Ann Bob
run_case "a name that is not UTF-8" yes "Ann"

# Twenty players make a file larger than the limit: every save fails, the game goes on.
fresh
players "$main" $(seq -f 'Player %02g' 20)
run_case "file-size limit" yes - prlimit --fsize=4096

fresh
players "$main" Ann
if [ "$(id -u)" = 0 ]; then
    chattr +i "$folder" 2>/dev/null && read_only=chattr
else
    chmod 555 "$folder" && read_only=chmod
fi
if [ -n "${read_only:-}" ]; then
    run_case "read-only folder" yes -
    [ "$read_only" = chattr ] && chattr -i "$folder" || chmod 755 "$folder"
else
    echo "(this machine cannot make a folder read-only: that case is left out)"
fi

rm -rf "$XDG_DATA_HOME"
mkdir -p "$XDG_DATA_HOME"
touch "$XDG_DATA_HOME/PinfallGames"
run_case "the save folder is a file" yes -

echo "PASS"
