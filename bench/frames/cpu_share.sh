#!/usr/bin/env bash
# cpu_share.sh PROGRAM [SECONDS] [WARM-UP]: starts the program (under the current DISPLAY, a
# sound device that plays into nothing, a throw-away save folder), lets it settle, and prints
# its CPU time over wall time for SECONDS (every thread; 1.0 is one core kept busy):
#   cpu_share program=NAME share=S
set -eu
program=$1
seconds=${2:-5}
warm=${3:-3}
sandbox=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$sandbox"' EXIT
printf '[general]\ndrivers=null\n' >"$sandbox/alsoft.conf"
ALSOFT_CONF="$sandbox/alsoft.conf" XDG_DATA_HOME="$sandbox" "$program" >/dev/null 2>&1 &
pid=$!
ticks() {
    # utime and stime, fields 14 and 15 of /proc/PID/stat (after the command name's bracket).
    sed 's/.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}'
}
sleep "$warm"
start_ticks=$(ticks)
start_ns=$(date +%s%N)
sleep "$seconds"
end_ticks=$(ticks)
end_ns=$(date +%s%N)
hz=$(getconf CLK_TCK)
awk -v t=$((end_ticks - start_ticks)) -v hz="$hz" -v ns=$((end_ns - start_ns)) \
    -v name="$(basename "$program")" \
    'BEGIN { printf "cpu_share program=%s share=%.2f\n", name, t / hz / (ns / 1e9) }'
