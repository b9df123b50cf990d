#!/usr/bin/env bash
# pinfall-level against hostile level files (made by make_hostile_levels.py, not committed):
# every verb answers each in bounded time and memory, a refused file with one line giving the
# reason, and `check` lists a bounded number of problems of each kind and counts the rest.
#   hostile_levels_test.sh PINFALL_LEVEL
set -u
tool=$1
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
python3 "$here/make_hostile_levels.py" "$dir" || fail "the fixtures could not be made"

# A memory limit where the build allows one (a sanitizer's shadow memory does not fit in it).
limit=""
if (ulimit -v 1048576 && "$tool" check "$dir/number_low.xml" >/dev/null 2>&1); then
    limit="ulimit -v 1048576;"
fi
# run VERB FILE [ARGS...]: the tool under the limits, nothing on standard input; leaves the
# exit status in $status, the output in $out and the errors in $err.
run() {
    out=$(bash -c "$limit exec timeout 60 \"\$@\" </dev/null 2>'$dir/err'" run "$tool" "$@")
    status=$?
    err=$(cat "$dir/err")
    [ "$status" -ne 124 ] || fail "$*: did not finish within 60 s"
}
lines() { [ -z "$1" ] && echo 0 || printf '%s\n' "$1" | wc -l; }

for name in bad_xml huge fifo folder; do
    file="$dir/$name.xml"
    run check "$file"
    [ "$status" -eq 1 ] && [ "$(lines "$out")" -eq 1 ] || fail "check $name: exit $status, $out"
    reason=${out#"$file:1: error: "}
    [ "$reason" != "$out" ] || fail "check $name: $out"
    for verb in script simulate; do
        args=()
        [ "$verb" = simulate ] && args=(--deals 1)
        run "$verb" "$file" "${args[@]}"
        [ "$status" -eq 1 ] || fail "$verb $name: exit $status"
        [ "$err" = "pinfall-level $verb: $file:1: error: $reason" ] ||
            fail "$verb $name says: $err (check says: $reason)"
    done
done

run check "$dir/many_missing.xml"
[ "$status" -eq 1 ] && [ "$(lines "$out")" -le 25 ] || fail "many_missing: exit $status, $(lines "$out") lines"
grep -q "79980 more of this kind: a link to an id no card has" <<<"$out" || fail "many_missing: $out"
run check "$dir/all_cycles.xml"
[ "$status" -eq 1 ] && [ "$(lines "$out")" -le 25 ] || fail "all_cycles: exit $status, $(lines "$out") lines"
grep -q "more of this kind: a cycle" <<<"$out" || fail "all_cycles: $out"
for name in long_mirrors dense; do
    run check "$dir/$name.xml"
    [ "$status" -eq 0 ] || fail "$name: exit $status: $out"
done
for name in number_low number_high; do
    run check "$dir/$name.xml"
    [ "$status" -eq 0 ] && grep -q "warning: levelNumber .* is outside 0 to 9" <<<"$out" ||
        fail "$name: exit $status: $out"
done

run simulate "$dir/dense.xml" --deals 2 --seed 3
[ "$status" -eq 0 ] || fail "simulate dense: exit $status: $err"
run script "$dir/dense.xml"
[ "$status" -eq 0 ] || fail "script dense: exit $status: $err"
run simulate "$dir/number_low.xml" --deals 100000000
[ "$status" -eq 2 ] || fail "--deals 100000000 was taken"
echo "ok"
