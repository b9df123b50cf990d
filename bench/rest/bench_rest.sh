#!/usr/bin/env bash
# bench_rest GAME [SECONDS] [ROUNDS]: what the real game costs while it waits for the player.
# Run it under a virtual display of 1920 x 1080 (xvfb-run -a -s "-screen 0 1920x1080x24").
# Each round starts the game three times, each with a fresh save folder and a sound device
# that plays into nothing (ALSOFT_DRIVERS=null):
#   - in a 1024 x 768 window: launch to the title shown (by the game's trace), the title at
#     rest, the way to the first level, its deal-in, the level waiting for a move, the pointer
#     going round in circles over the board;
#   - full screen (the saved setting): the title at rest;
#   - with llvmpipe held to one thread (LP_NUM_THREADS=1): the title's rest and the deal-in.
# It prints one JSON line per case: the CPU share of all threads, of the main thread, of
# llvmpipe's drawing threads and of the sound (decoding on the sound thread, OpenAL's mixer),
# presented frames per second (counted by the preload library beside this script), the frames
# per second while something moves (presents that came within 100 ms of the one before, over
# the time between them) and the process's peak resident memory so far (VmHWM) in MiB.
set -u
game=$(realpath "$1")
seconds=${2:-10}
rounds=${3:-1}
here=$(dirname "$(realpath "$0")")
shim="$here/libpresent_count.so"
[ -f "$shim" ] || { echo "bench_rest: $shim is missing (build the target bench_rest)" >&2; exit 2; }
lib="${BENCH_E2E_LIB:-$here/e2e_lib.sh}"
. "$lib"
need_display
command -v import >/dev/null || skip "imagemagick is not installed"

hz=$(getconf CLK_TCK)
now_ns() { date +%s%N; }

# thread_ticks: one line per thread of $game_pid: "GROUP TICKS" (main, draw, sound, other).
thread_ticks() {
    local t comm ticks
    for t in /proc/"$game_pid"/task/*; do
        comm=$(cat "$t/comm" 2>/dev/null) || continue
        ticks=$(sed 's/.*) //' "$t/stat" 2>/dev/null | awk '{print $12 + $13}') || continue
        [ -n "$ticks" ] || continue
        case "$(basename "$t"):$comm" in
        "$game_pid":*) echo "main $ticks" ;;
        *:llvmpipe*) echo "draw $ticks" ;;
        *:alsoft* | *:"$(basename "$game")") echo "sound $ticks" ;;
        *) echo "other $ticks" ;;
        esac
    done | awk '{ s[$1] += $2; all += $2 } END { printf "%d %d %d %d\n", all, s["main"], s["draw"], s["sound"] }'
}
presents() { od -An -t u8 -N 8 "$present_file" | tr -d ' '; }
# moving: "FRAMES NANOSECONDS" of the presents that followed another within 100 ms.
moving() { od -An -t u8 -j 8 -N 16 "$present_file" | awk '{ print $1, $2 }'; }
hwm_mib() { awk '/^VmHWM/ { printf "%.0f", $2 / 1024 }' "/proc/$game_pid/status"; }

# measure CASE SECONDS: prints the case's JSON line over the next SECONDS.
measure() {
    local name=$1 span=$2 a b p0 p1 t0 t1
    read -r -a a <<<"$(thread_ticks)"
    p0=$(presents)
    m0=$(moving)
    t0=$(now_ns)
    sleep "$span"
    read -r -a b <<<"$(thread_ticks)"
    p1=$(presents)
    m1=$(moving)
    t1=$(now_ns)
    report "$name" "$t0" "$t1" "$p0" "$p1" "${a[*]}" "${b[*]}" "$m0" "$m1"
}
# report CASE T0 T1 P0 P1 "TICKS0" "TICKS1" "MOVING0" "MOVING1"
report() {
    awk -v name="$1" -v t0="$2" -v t1="$3" -v p0="$4" -v p1="$5" -v a="$6" -v b="$7" \
        -v m0="$8" -v m1="$9" \
        -v hz="$hz" -v hwm="$(hwm_mib)" -v round="$round" -v build="${BENCH_LABEL:-}" 'BEGIN {
        split(a, x, " "); split(b, y, " "); split(m0, u, " "); split(m1, v, " ")
        s = (t1 - t0) / 1e9
        mf = v[1] - u[1]; mt = (v[2] - u[2]) / 1e9
        printf "{\"case\": \"%s\", \"build\": \"%s\", \"round\": %d, \"seconds\": %.1f, \"cpu_cores\": %.4f, \"main_thread_cores\": %.4f, \"draw_threads_cores\": %.4f, \"sound_cores\": %.4f, \"presented_fps\": %.1f, \"moving_fps\": %.1f, \"vm_hwm_mib\": %d}\n",
            name, build, round, s, (y[1] - x[1]) / hz / s, (y[2] - x[2]) / hz / s,
            (y[3] - x[3]) / hz / s, (y[4] - x[4]) / hz / s, (p1 - p0) / s,
            (mt > 0 ? mf / mt : 0), hwm }'
}

trace_has() { grep -q "$1" "$trace"; }

# start CASE-PREFIX [ENV...]: a fresh save folder, the game started with its trace; prints
# the launch-to-title line.
start() {
    local prefix=$1 t0 t1
    shift
    rm -rf "$XDG_DATA_HOME" && mkdir -p "$XDG_DATA_HOME"
    [ -n "${saved_settings:-}" ] && mkdir -p "$XDG_DATA_HOME/PinfallGames/PinfallSolitaire" &&
        printf '%s\n' "$saved_settings" >"$XDG_DATA_HOME/PinfallGames/PinfallSolitaire/game.plist"
    : >"$trace"
    : >"$sandbox/stderr.log"
    rm -f "$present_file"
    head -c 24 /dev/zero >"$present_file"
    t0=$(now_ns)
    launch_game 30 "$trace" "$sandbox/stderr.log" env "$@" PINFALL_TRACE=1 \
        BENCH_PRESENT_FILE="$present_file" LD_PRELOAD="$shim" ALSOFT_DRIVERS=null "$game" ||
        fail "no window within 30 s"
    wait_until 30 trace_has '^window title shown' || fail "no title within 30 s"
    t1=$(now_ns)
    park
    awk -v name="$prefix" -v ms="$(((t1 - t0) / 1000000))" -v round="$round" -v build="${BENCH_LABEL:-}" \
        'BEGIN { printf "{\"case\": \"%s launch to title\", \"build\": \"%s\", \"round\": %d, \"launch_to_title_s\": %.2f}\n", name, build, round, ms / 1000 }'
}
stop() {
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=0
}

# to_level: from the title of a new player to the first level of the easy lanes; prints the
# deal-in's line (from the click on the level until the board lies still).
to_level() {
    local prefix=$1 a b p0 p1 t0 t1
    see 20 "the title" title_shown
    press_at 512 416
    see 10 "Play asks for a name" name_entry_shown
    xdotool type --delay 50 "Bench"
    sleep 0.3
    press_at 412 480
    see 10 "the mode selection" mode_select_shown
    press_at 734 92
    see 10 "the tutorial's skip question" skip_question_shown
    press_at 412 446
    see 10 "the tutorial skipped" no_hint
    press_at 342 328
    see 10 "the pack list" packs_shown
    press_at 228 270
    see 15 "the level list" levels_shown
    xdotool mousemove --window "$wid" 168 240
    sleep 0.5
    read -r -a a <<<"$(thread_ticks)"
    p0=$(presents)
    m0=$(moving)
    t0=$(now_ns)
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
    wait_until 60 trace_has '^board ' || fail "the level was not dealt within 60 s"
    read -r -a b <<<"$(thread_ticks)"
    p1=$(presents)
    m1=$(moving)
    t1=$(now_ns)
    report "$prefix deal-in" "$t0" "$t1" "$p0" "$p1" "${a[*]}" "${b[*]}" "$m0" "$m1"
}

circles() {
    local i x y
    for i in $(seq 100000); do
        x=$(awk -v i="$i" 'BEGIN { printf "%d", 512 + 180 * cos(i / 10) }')
        y=$(awk -v i="$i" 'BEGIN { printf "%d", 300 + 140 * sin(i / 10) }')
        xdotool mousemove --window "$wid" "$x" "$y"
        sleep 0.016
    done
}

say() { :; }
make_sandbox
trace="$sandbox/trace.log"
present_file="$sandbox/presents"
: >"$present_file"
cd "$sandbox/cwd"

for round in $(seq "$rounds"); do
    saved_settings=""
    start "window"
    sleep 3
    measure "title at rest" "$seconds"
    to_level "window"
    park
    sleep 3
    measure "level waiting for a move" "$seconds"
    circles &
    circler=$!
    sleep 1
    measure "level, pointer in circles" "$seconds"
    kill "$circler" 2>/dev/null
    wait "$circler" 2>/dev/null
    stop

    saved_settings='<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>fullscreen</key><true/></dict></plist>'
    start "full screen"
    sleep 3
    measure "full screen title at rest" "$seconds"
    stop

    saved_settings=""
    start "one drawing thread" LP_NUM_THREADS=1
    sleep 3
    measure "one drawing thread: title at rest" "$seconds"
    to_level "one drawing thread"
    stop
done
