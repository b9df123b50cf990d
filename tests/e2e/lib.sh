# Shared helpers for the end-to-end scripts (and scripts/language-shots): a display check, a
# temporary save folder, starting, waiting for, clicking, typing into and ending the program,
# reading its window, and what a failure leaves behind. A script sets game (or passes the
# program), wm_close (the close-request sender) and, where it keeps one, trace; the helpers
# keep game_pid, wid, status and shot.

# ---- Setting up.
# skip WHY: the script cannot run here; ctest counts exit code 77 as skipped.
skip() {
    echo "SKIPPED: $*"
    exit 77
}

# need_display: skips unless an X display answers and xdotool is installed.
need_display() {
    [ -n "${DISPLAY:-}" ] || skip "no X display (run under xvfb-run)"
    command -v xdotool >/dev/null || skip "xdotool is not installed"
    xdotool getdisplaygeometry >/dev/null 2>&1 || skip "the X display does not answer"
}

# need_tools COMMAND...: skips unless every command is installed (import: ImageMagick).
need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
}

# set_up [COMMAND...]: what a script that drives a window does first: need_display, need_tools
# COMMAND..., make_sandbox.
set_up() {
    need_display
    need_tools "$@"
    make_sandbox
}

# make_sandbox: a temporary folder ($sandbox) with an empty save folder ($XDG_DATA_HOME), a
# working folder ($sandbox/cwd) and a silent sound device; removed, and the program ended, when
# the script ends.
make_sandbox() {
    sandbox=$(mktemp -d)
    export XDG_DATA_HOME="$sandbox/data"
    mkdir -p "$XDG_DATA_HOME" "$sandbox/cwd"
    # A sound device that plays into nothing: on a machine without one the game would stop at
    # its "no sound device" box and wait for a click.
    printf '[general]\ndrivers=null\n' >"$sandbox/alsoft.conf"
    export ALSOFT_CONF="$sandbox/alsoft.conf"
    trap 'if [ "${game_pid:-0}" -gt 0 ]; then kill "$game_pid" 2>/dev/null; fi; rm -rf "$sandbox"' EXIT
}

# keep_keyboard_layout: remembers the X keyboard layout now in use and puts it back when the
# script ends (tests that type letters beyond ASCII switch the layout; Xvfb keeps it for the
# next test while it has clients). restore_layout puts it back at once.
keep_keyboard_layout() {
    saved_layout=$(setxkbmap -query | awk '$1 == "layout:" { print $2 }')
    saved_variant=$(setxkbmap -query | awk '$1 == "variant:" { print $2 }')
    local previous_exit
    previous_exit=$(trap -p EXIT | sed -e "s/^trap -- '//" -e "s/' EXIT\$//")
    trap "restore_layout; $previous_exit" EXIT
}
restore_layout() {
    setxkbmap -layout "${saved_layout:-us}" -variant "${saved_variant:-}" 2>/dev/null
}

# ---- Waiting, starting and ending the program.
# wait_for_window PID SECONDS: prints the id of the program's visible window.
wait_for_window() {
    local pid=$1 seconds=$2 wid=""
    for _ in $(seq $((seconds * 10))); do
        wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
        [ -n "$wid" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "$wid"
}

# window_titled TITLE: prints the id of a window of exactly that title, or nothing. SDL's message
# boxes write their titles as UTF-8 text, which xdotool's name search does not read.
window_titled() {
    xwininfo -root -tree 2>/dev/null | awk -v title="\"$1\":" 'index($0, " " title " ") { print $1; exit }'
}

# wait_until SECONDS COMMAND...: runs the command every tenth of a second until it succeeds;
# fails when it has not within the time.
wait_until() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

# game_gone: the program ($game_pid) no longer runs.
game_gone() { ! kill -0 "$game_pid" 2>/dev/null; }

# wait_for_exit SECONDS AFTER [STATUS]: waits up to SECONDS for the program ($game_pid) to end
# and puts its exit status in status; fails when it still runs ("... within SECONDS s of
# AFTER") or, with STATUS, when it ended with another status.
wait_for_exit() {
    local seconds=$1 after=$2 expected=${3:-}
    wait_until "$seconds" game_gone || fail "the program did not end within $seconds s of $after"
    wait "$game_pid"
    status=$?
    game_pid=0
    [ -z "$expected" ] || [ "$status" = "$expected" ] || fail "expected exit status $expected, got $status"
}

# close_game_window SECONDS [STATUS]: asks the game's window ($wid) to close through $wm_close,
# as a window manager's close button does, then wait_for_exit SECONDS (status holds the exit
# status). Fails when the request cannot be sent, the game stays or ends otherwise than STATUS.
close_game_window() {
    "$wm_close" "$wid" || fail "could not send the close request"
    wait_for_exit "${1:-10}" "the close request" "${2:-}"
}

# end_game [SECONDS]: asks the window to close and, when the program still runs after SECONDS
# (10), stops it; never fails: for runs that only take pictures and check no ending.
end_game() {
    "$wm_close" "$wid"
    wait_until "${1:-10}" game_gone || kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=0
}

# start_program OUT ERR COMMAND...: starts the program in the background, its output appended
# to OUT and its errors to ERR, and sets game_pid.
start_program() {
    local out=$1 err=$2
    shift 2
    "$@" >>"$out" 2>>"$err" &
    game_pid=$!
}

# launch_game SECONDS OUT ERR COMMAND...: starts the program (its output appended to OUT, its
# errors to ERR) and sets game_pid, and wid once its window shows within SECONDS. A start the
# X server turned away (the program ends at once saying there is no display) is tried once
# more: a loaded virtual display refuses a connection now and then. 1 when no window came.
launch_game() {
    local seconds=$1 out=$2 err=$3 try mark
    shift 3
    for try in 1 2; do
        mark=0
        [ -f "$err" ] && mark=$(wc -c <"$err")
        out_mark=0
        [ -f "$out" ] && out_mark=$(wc -c <"$out")
        start_program "$out" "$err" "$@"
        wid=$(wait_for_window "$game_pid" "$seconds")
        [ -n "$wid" ] && return 0
        kill -0 "$game_pid" 2>/dev/null && return 1
        tail -c +$((mark + 1)) "$err" | grep -q "no display" || return 1
        [ "$try" = 1 ] && echo "(the display turned the program away; starting it once more)"
        sleep 1
    done
    return 1
}

# start_traced SECONDS COMMAND...: launch_game with the game's trace on (PINFALL_TRACE=1), its
# output into $trace (default $sandbox/trace.log) and its errors into $sandbox/stderr.log; fails
# when no window shows within SECONDS.
start_traced() {
    local seconds=$1
    shift
    : "${trace:=$sandbox/trace.log}"
    launch_game "$seconds" "$trace" "$sandbox/stderr.log" env PINFALL_TRACE=1 "$@" ||
        fail "no window appeared within $seconds s"
}

# ---- Input.
# click X Y: the pointer goes there and the left button is pressed and let go as a hand does,
# with a moment between: on a loaded machine a move, a press and a release sent in one breath
# can reach the game before the button under the pointer has seen the pointer arrive. A script
# whose picture is scaled into the window defines to_window X Y (see colour_at).
click() {
    local x=$1 y=$2
    if declare -F to_window >/dev/null; then read -r x y <<<"$(to_window "$x" "$y")"; fi
    xdotool mousemove --window "$wid" "$x" "$y"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
}
# press_at X Y: the older name of click.
press_at() { click "$@"; }

# type_name NAME ASKER: the name entry that ASKER (the button that opened it, for the failure)
# stands and rests, NAME is typed a key every 60 ms, and its OK button turns amber: the name
# is taken once OK is clicked (at 412 484).
type_name() {
    wait_until 20 is_cream 290 330 || fail "$2 did not ask for a name"
    wait_until 20 at_rest || fail "the name entry did not come to rest"
    xdotool type --delay 60 "$1"
    wait_until 20 is_amber 360 484 || fail "the name $1 was not accepted"
}

# wait_for_title [SECONDS]: the title has come in within SECONDS (40): its amber Play button,
# its teal menu buttons, and the window (or $rest_area) at rest.
wait_for_title() {
    wait_until "${1:-40}" is_amber 410 418 || fail "the title did not appear"
    wait_until 20 is_teal 250 530 || fail "the menu did not come in"
    wait_until 20 at_rest || fail "the menu did not come to rest"
}

# ---- When a check fails.
# fail MESSAGE: says what failed and leaves what helps to find out why: the window's picture at
# that moment and the last one a check looked at (under $PINFALL_E2E_FAILURES, else $TMPDIR, as
# <script>_failed.png and <script>_last.png) with the window's size and mean colour, whether the
# program still runs, the windows on the display, the end of the game's trace ($trace, when
# kept), what the script's own fail_details prints (when it defines one) and the program's
# error output ($game_errors, else the sandbox's stderr.log) without the sound library's chatter.
fail() {
    echo "FAIL: $*"
    local folder=${PINFALL_E2E_FAILURES:-${TMPDIR:-/tmp}} name picture errors
    name=$(basename "$0" .sh)
    picture="$folder/${name}_failed.png"
    mkdir -p "$folder" 2>/dev/null
    if [ -n "${wid:-}" ] && grab "$picture" 2>/dev/null; then
        echo "(the window now: $picture, $(identify -format '%wx%h' "$picture"), mean colour" \
            "$(convert "$picture" -resize '1x1!' -depth 8 \
                -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:))"
    elif [ -n "${wid:-}" ]; then
        echo "(no picture of the window $wid could be taken)"
    fi
    if [ -n "${shot:-}" ] && [ -f "$shot" ] && convert "$shot" "$folder/${name}_last.png" 2>/dev/null; then
        echo "(the last picture checked: $folder/${name}_last.png)"
    fi
    if [ "${game_pid:-0}" -gt 0 ]; then
        if kill -0 "$game_pid" 2>/dev/null; then echo "(the program still runs)"; else echo "(the program has ended)"; fi
    fi
    local w
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null | head -n 8); do
        echo "(visible window $w: \"$(xdotool getwindowname "$w" 2>/dev/null)\"," \
            "pid $(xdotool getwindowpid "$w" 2>/dev/null || echo '?'))"
    done
    if [ -n "${trace:-}" ] && [ -s "$trace" ]; then
        echo "--- the trace's last lines:"
        tail -n 15 "$trace"
    fi
    if declare -F fail_details >/dev/null; then fail_details; fi
    errors=${game_errors:-${sandbox:-/nonexistent}/stderr.log}
    if [ -s "$errors" ]; then
        echo "--- the program said:"
        grep -v '^ALSA\|^AL lib' "$errors" | tail -n 40
    fi
    exit 1
}

# say WHAT: one numbered step of the script, with the seconds since it started.
say() {
    step=$((${step:-0} + 1))
    echo "step $step ($SECONDS s): $*"
}

# ---- The window's picture.
# grab ARGS...: import's picture of the window ($wid); fails when there is no window (import
# without one would wait for a click that picks one).
grab() {
    [ -n "${wid:-}" ] || return 1
    import -window "$wid" "$@"
}
# snap [NAME]: a screenshot of the window ($wid) into $shot, $sandbox/NAME.ppm (PPM: writing a
# PNG takes seconds on a busy machine).
snap() {
    shot="$sandbox/${1:-shot}.ppm"
    grab "$shot" 2>/dev/null
}
# keeping_pictures: the run was given a pictures folder ($shots, else $PINFALL_E2E_SHOTS).
keeping_pictures() { [ -n "${shots:-${PINFALL_E2E_SHOTS:-}}" ]; }
# keep FILE: the last screenshot into the pictures folder when the run was given one.
keep() {
    local folder=${shots:-${PINFALL_E2E_SHOTS:-}}
    [ -z "$folder" ] || convert "$shot" "$folder/$1"
}
# snap_keep NAME: snap NAME, and keep it as NAME.png when the run keeps pictures.
snap_keep() {
    snap "$1"
    keep "$1.png"
}
# pixel X Y: "R G B" of the last screenshot.
pixel() {
    convert "$shot" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:
}
# looks X Y CONDITION: the last screenshot's pixel there meets the awk condition on r g b.
looks() {
    pixel "$1" "$2" | awk "{ r = \$1; g = \$2; b = \$3; exit !($3) }"
}
# region W H X Y [SIZE]: a small fingerprint of part of the last screenshot (SIZE 16x8).
region() {
    convert "$shot" -crop "$1x$2+$3+$4" +repage -resize "${5:-16x8}!" -depth 4 -format '%#' info:
}
# colour_at X Y: "r g b" of one pixel of the window now. A script whose picture is scaled into
# the window defines to_window X Y to map the picture's points to the window's.
colour_at() {
    local x=$1 y=$2
    if declare -F to_window >/dev/null; then read -r x y <<<"$(to_window "$x" "$y")"; fi
    grab -crop "1x1+$x+$y" +repage -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | head -n 1
}
# The menus' colours at a point of the window now: the amber buttons (Play, OK), the cream
# panels (the name entry), the teal buttons (Easy), the cherry ones (Delete, Skip).
is_amber() { read -r r g b <<<"$(colour_at "$1" "$2")"; [ "${r:-0}" -gt 200 ] && [ "${g:-0}" -gt 120 ] && [ "${g:-0}" -lt 210 ] && [ "${b:-255}" -lt 120 ]; }
is_cream() { read -r r g b <<<"$(colour_at "$1" "$2")"; [ "${r:-0}" -gt 225 ] && [ "${g:-0}" -gt 215 ] && [ "${b:-0}" -gt 190 ]; }
is_teal() { read -r r g b <<<"$(colour_at "$1" "$2")"; [ "${r:-255}" -lt 130 ] && [ "${g:-0}" -gt 130 ] && [ "${b:-0}" -gt 120 ]; }
is_cherry() { read -r r g b <<<"$(colour_at "$1" "$2")"; [ "${r:-0}" -gt 170 ] && [ "${g:-255}" -lt 110 ] && [ "${b:-255}" -lt 110 ]; }
# brightness X Y W H: the mean brightness (0..255) of a box of the window now.
brightness() {
    grab png:- 2>/dev/null |
        convert - -crop "$3x$4+$1+$2" +repage -colorspace Gray -format '%[fx:int(255*mean)]' info: 2>/dev/null
}
# windows_settled: no menu window is opening or closing, by the game's trace ($trace, written by
# PINFALL_TRACE=1 since the last launch_game). A window in its effect takes no click, not even
# for the windows below it, and an effect's last moments move the picture by less than a
# pixel: the picture alone cannot tell. True when the script keeps no trace.
windows_settled() {
    [ -n "${trace:-}" ] || return 0
    tail -c +$((${out_mark:-0} + 1)) "$trace" 2>/dev/null | awk '
        $1 == "window" { state[$2] = $3; seen = 1 }
        END { if (!seen) exit 1; for (w in state) if (state[w] == "opening" || state[w] == "closing") exit 1 }'
}
# at_rest: the window (or its part $rest_area, a WxH+X+Y geometry) looks the same twice a fifth
# of a second apart and, where the script keeps the game's trace, no window is in its opening
# or closing effect: what moves has stopped (a click during an opening effect is not taken).
at_rest() {
    windows_settled || return 1
    local a b crop=()
    [ -n "${rest_area:-}" ] && crop=(-crop "$rest_area" +repage)
    a=$(grab "${crop[@]}" -format '%#' info: 2>/dev/null)
    sleep 0.2
    b=$(grab "${crop[@]}" -format '%#' info: 2>/dev/null)
    [ -n "$a" ] && [ "$a" = "$b" ]
}
# see SECONDS WHAT TEST...: screenshots until the test holds for two screenshots in a row (the
# picture has settled; with see_still set they must also be alike), then says the step; fails
# after the time or when the program ends.
see() {
    local seconds=$1 what=$2 held=0 previous="" now="" end=$((SECONDS + $1))
    shift 2
    while [ "$SECONDS" -lt "$end" ]; do
        kill -0 "$game_pid" 2>/dev/null || fail "the program ended while waiting for $what"
        snap
        [ -n "${see_still:-}" ] && now=$(region 1024 768 0 0)
        if "$@" && [ "$now" = "$previous" ]; then
            held=$((held + 1))
            [ "$held" -ge 2 ] && { say "$what"; return 0; }
        else
            held=0
        fi
        previous=$now
        sleep 0.1
    done
    fail "$what did not appear within $seconds s"
}
# park: the pointer off the window, out of the pictures' way (the game draws its own).
park() {
    read -r dw dh <<<"$(xdotool getdisplaygeometry)"
    xdotool mousemove "$((dw - 1))" "$((dh - 1))"
}

# ---- The game's screens as the checks know them, on the last screenshot: points clear of
# every language's words; with the game's trace kept, only once no window is in its effect.
title_shown() { windows_settled && looks 430 405 'r > 230 && g > 180 && g < 225 && b < 170'; }
name_entry_shown() { windows_settled && looks 300 260 'r > 240 && g > 235 && b > 215'; }
mode_select_shown() { windows_settled && looks 260 340 'r < 80 && g > 130 && b > 120'; }
# The tutorial's skip question: its cream panel and the cherry Skip button's left end.
skip_question_shown() { windows_settled && looks 320 330 'r > 230 && g > 220 && b > 190' && looks 340 446 'r > 180 && g < 110'; }
packs_shown() { windows_settled && looks 560 712 'r > 160 && g < 100' && looks 200 270 'g > r && r < 120'; }
levels_shown() { windows_settled && looks 200 270 'r > 240 && g > 230' && looks 130 340 'r < 90 && g < 70'; }
help_shown() { windows_settled && looks 512 520 'r > 230 && g > 220 && b > 200' && looks 810 580 'r > 200 && g > 120 && b < 100'; }
# The tutorial's hint panel, now: its cream face left of its text. It lies at the top of the
# mode screen and below the level's Frame and Points panels (both over the first box), and in
# the bottom right corner on the pack and level lists and in the shop (over the second, below
# its Skip).
hint() { [ "$(brightness 235 104 40 16)" -gt 160 ] || [ "$(brightness 905 728 40 10)" -gt 160 ]; }
no_hint() { ! hint; }
