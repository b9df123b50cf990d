#!/usr/bin/env python3
"""Searches the difficulty settings of one generated level by simulation.

For a level of tools/level/make_packs.py it builds the level with every combination of a pin
depth shift, a number of bonus cards and a stockpile size, simulates each with the greedy bot
and prints what came of it, the setting nearest the wanted strike rate first. The chosen
setting goes into make_packs.py's TUNING table by hand; then tune_levels.py checks the whole
curve with more deals and other seeds.

    python3 tools/level/search_tuning.py --tool build/release/bin/pinfall-level \\
        --pack 3 --level 9 --strike 36 [--bonus 2 3] [--stockpile 14 22] [--deals 400]
"""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_packs  # noqa: E402

# Levels whose bot leaves fewer pins than this on average are passed over: the curve asks for
# at least 6, and the search's few deals need a margin.
MIN_PINS = 7.0


def build(pack, number, setting, folder):
    """Writes the level with the setting; returns its path and the mean depth of its pins."""
    make_packs.TUNING[(f"Pack{pack:02d}", number)] = setting
    lv = make_packs.PACKS[pack][number]()
    depth = lv.depth()
    pins = [depth[c.id] for c in lv.cards if c.special]
    path = os.path.join(folder, "level_%d_%d_%d.xml" % setting)
    with open(path, "w", encoding="utf-8") as f:
        f.write(lv.xml())
    return path, sum(pins) / len(pins)


def simulate(tool, path, deals, seed):
    out = subprocess.run([tool, "simulate", path, "--strategy", "greedy", "--deals", str(deals),
                          "--seed", str(seed)], check=True, capture_output=True, text=True)
    return json.loads(out.stdout)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", required=True)
    parser.add_argument("--pack", type=int, required=True, choices=range(2, 7))
    parser.add_argument("--level", type=int, required=True, choices=range(0, 10),
                        help="the level's number in its pack, from 0")
    parser.add_argument("--strike", type=float, required=True, help="wanted strike rate, %%")
    parser.add_argument("--shift", type=int, nargs=2, default=(-4, 2))
    parser.add_argument("--bonus", type=int, nargs="+", default=(2,))
    parser.add_argument("--stockpile", type=int, nargs=2, default=None,
                        help="smallest and largest stockpile (default: the pack's range)")
    parser.add_argument("--deals", type=int, default=400)
    parser.add_argument("--seed", type=int, default=50000)
    parser.add_argument("--jobs", type=int, default=3)
    args = parser.parse_args()
    low, high = args.stockpile or make_packs.STOCKPILE_RANGE[args.pack]
    settings = [(shift, bonus, stock)
                for shift in range(args.shift[0], args.shift[1] + 1)
                for bonus in args.bonus
                for stock in range(low, high + 1, 2)]
    with tempfile.TemporaryDirectory() as folder:
        built = [build(args.pack, args.level, s, folder) for s in settings]
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            runs = list(pool.map(lambda b: simulate(args.tool, b[0], args.deals, args.seed),
                                 built))
    rows = []
    for setting, (_, depth), run in zip(settings, built, runs):
        miss = abs(100 * run["strike"] - args.strike)
        rows.append((run["mean_pins"] < MIN_PINS, miss, setting, depth, run))
    rows.sort(key=lambda r: (r[0], r[1]))
    print("shift bonus stockpile | pin depth | strike | mean pins")
    for too_few, _, (shift, bonus, stock), depth, run in rows:
        print(f"{shift:5d} {bonus:5d} {stock:9d} | {depth:9.2f} | {100 * run['strike']:5.1f} % | "
              f"{run['mean_pins']:5.2f}{'  (too few pins)' if too_few else ''}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
