#!/usr/bin/env bash
# `pinfall-level simulate` plays whole deals through the scene: the same seeds give the same
# figures, the rates add up to 1, the pins stay within the level's ten, and a level that cannot
# be read is an error, not a result.
#   simulate_test.sh PINFALL_LEVEL LEVEL_FILE
set -eu
tool=$1
level=$2
fail() { echo "simulate_test: $*" >&2; exit 1; }

first=$("$tool" simulate "$level" --deals 40 --seed 500)
second=$("$tool" simulate "$level" --deals 40 --seed 500)
random=$("$tool" simulate "$level" --deals 40 --seed 500 --strategy random)
python3 - "$first" "$second" "$random" <<'PY' || fail "figures: $first / $second / $random"
import json, sys
runs = [json.loads(text) for text in sys.argv[1:]]
keys = {"deals", "strike", "spare", "other", "mean_pins", "mean_score", "mean_matches",
        "deals_per_second"}
for run in runs:
    assert set(run) == keys, run
    assert run["deals"] == 40
    assert abs(run["strike"] + run["spare"] + run["other"] - 1) < 1e-3
    assert 0 <= run["mean_pins"] <= 10 and run["mean_matches"] > 0 and run["mean_score"] > 0
same = lambda run: {k: v for k, v in run.items() if k != "deals_per_second"}
assert same(runs[0]) == same(runs[1]), "the same seeds played differently"
PY

# --rolls writes every deal's rolls: one line per seed, their pins adding up to the mean; as a
# tenth frame (--level-index 9) a strike is followed by its replays.
rolls=$(mktemp)
tenth=$(mktemp)
trap 'rm -f "$rolls" "$tenth"' EXIT
plain=$("$tool" simulate "$level" --deals 40 --seed 500 --rolls "$rolls")
"$tool" simulate "$level" --deals 40 --seed 500 --level-index 9 --rolls "$tenth" >/dev/null
python3 - "$plain" "$rolls" "$tenth" <<'PY' || fail "rolls: $plain"
import json, sys
run = json.loads(sys.argv[1])
def read(path):
    return [[int(v) for v in line.split()] for line in open(path)]
plain, tenth = read(sys.argv[2]), read(sys.argv[3])
assert [line[0] for line in plain] == list(range(500, 540)) == [line[0] for line in tenth]
assert all(1 <= len(line) - 1 <= 2 for line in plain), plain
assert abs(sum(sum(line[1:]) for line in plain) / 40 - run["mean_pins"]) < 1e-3
assert any(line[1] == 10 and len(line) > 2 for line in tenth), "no replay after a strike"
PY

if "$tool" simulate "$level.missing" --deals 2 >/dev/null 2>&1; then
    fail "a missing level was simulated"
fi
if "$tool" simulate "$level" --deals 0 >/dev/null 2>&1; then
    fail "--deals 0 was accepted"
fi
echo "simulate: $first"
