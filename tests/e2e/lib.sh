# Shared helpers for the end-to-end scripts: a display check, a temporary save folder, waiting
# for a program's window.
skip() {
    echo "SKIPPED: $*"
    exit 77
}

need_display() {
    [ -n "${DISPLAY:-}" ] || skip "no X display (run under xvfb-run)"
    command -v xdotool >/dev/null || skip "xdotool is not installed"
    xdotool getdisplaygeometry >/dev/null 2>&1 || skip "the X display does not answer"
}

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

# close_game_window SECONDS: asks the game's window ($wid) to close through $wm_close and waits
# up to SECONDS for the game ($game_pid) to end; status holds its exit status afterwards. Fails
# through the script's own fail when the request cannot be sent or the game stays.
close_game_window() {
    local seconds=${1:-10}
    "$wm_close" "$wid" || fail "could not send the close request"
    for _ in $(seq $((seconds * 10))); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game_pid" 2>/dev/null && fail "the game did not end within $seconds s of the close request"
    wait "$game_pid"
    status=$?
    game_pid=0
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
        "$@" >>"$out" 2>>"$err" &
        game_pid=$!
        wid=$(wait_for_window "$game_pid" "$seconds")
        [ -n "$wid" ] && return 0
        kill -0 "$game_pid" 2>/dev/null && return 1
        tail -c +$((mark + 1)) "$err" | grep -q "no display" || return 1
        [ "$try" = 1 ] && echo "(the display turned the program away; starting it once more)"
        sleep 1
    done
    return 1
}

# press_at X Y: the pointer goes there and the left button is pressed and let go as a hand
# does, with a moment between: on a loaded machine a move, a press and a release sent in one
# breath can reach the game before the button under the pointer has seen the pointer arrive.
press_at() {
    xdotool mousemove --window "$wid" "$1" "$2"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
}
