#!/usr/bin/env python3
"""Simulates every shipped level with the greedy bot and writes the tables of docs/levels.md.

For each level, `pinfall-level simulate --strategy greedy --deals N --seed S` gives the strike,
spare and other rates and the mean pins. Pack scores are made of the same bot's deals, frame by
frame: deal i of a pack is deal i (seed S + i) of each of its ten levels, the tenth level played
as a tenth frame (`--level-index 9`, so a strike or spare is followed by its replays), and the
ten frames' rolls are scored as the game scores a pack record (the rules of packScore in
game/progression/player_solitaire.cpp, written out again below). A second pass plays every level once
more with other seeds (S + 100000 + i) and keeps, per level, the better frame as the game keeps
a level's best rolls; its pack score is what a player has after two passes.

Each pack's target (`score_2_win`) is set from these: the highest multiple of 5 that at least
half of the first passes reach and at least 9 in 10 of the two-pass records reach. With
--write-targets the script writes it into every assets/PackNN/Description.xml.

    python3 tools/level/tune_levels.py --tool build/release/bin/pinfall-level
    python3 tools/level/tune_levels.py --tool ... --deals 500 --pack 3     # a quick look
    python3 tools/level/tune_levels.py --tool ... --write-targets          # also set targets

Without --pack it rewrites the generated part of docs/levels.md (below the marker line) and
leaves the guide above it as it is. It runs three simulations at a time.
"""

import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MARKER = "<!-- Everything below this line is written by tools/level/tune_levels.py. -->"
SECOND_PASS = 100000


def packs_in(assets):
    packs = []
    k = 1
    while os.path.isdir(os.path.join(assets, f"Pack{k:02d}")):
        packs.append(k)
        k += 1
    return packs


def level_files(assets, pack):
    folder = os.path.join(assets, f"Pack{pack:02d}")
    return sorted(os.path.join(folder, f) for f in os.listdir(folder)
                  if re.fullmatch(r"level_\d\d\.xml", f))


def shape(path):
    """What the file itself says of a level's difficulty: its cards, the cards free at the
    start, its layers, the mean depth of its pins (the longest chain of cards lying on each)
    and its bonus cards and stockpile."""
    root = ET.parse(path).getroot()
    level = root if root.tag == "level" else root.find("level")
    cards = {}
    for card in level:
        cards[int(card.get("id"))] = (card, [int(o.text) for o in card.findall("over")])
    memo = {}

    def depth(i):
        if i not in memo:
            memo[i] = 1 + max((depth(o) for o in cards[i][1]), default=-1)
        return memo[i]
    # A boolean attribute is true when its text begins with 1, t, T, y or Y.
    pins = [depth(i) for i, (card, _) in cards.items()
            if card.get("isSpecial", "")[:1] in ("1", "t", "T", "y", "Y")]
    return {"cards": len(cards), "free": sum(1 for _, over in cards.values() if not over),
            "layers": len({card.get("zLayer") for card, _ in cards.values()}),
            "depth": sum(pins) / max(1, len(pins)),
            "bonus": int(level.get("numberOfBonusCards", "0")),
            "stockpile": int(level.get("numberOfCardsInStockPile", "0"))}


def simulate(tool, path, deals, seed, level_index=0):
    with tempfile.NamedTemporaryFile("r", suffix=".txt") as rolls:
        out = subprocess.run([tool, "simulate", path, "--strategy", "greedy", "--deals",
                              str(deals), "--seed", str(seed), "--level-index",
                              str(level_index), "--rolls", rolls.name],
                             check=True, capture_output=True, text=True).stdout
        frames = [[int(v) for v in line.split()[1:]] for line in rolls.read().splitlines()]
    return json.loads(out), frames


# -- the game's pack score, as game/progression/player_solitaire.cpp computes it ----------------------

def pack_score(levels):
    """levels: the rolls of each level record in order (all open)."""
    n = len(levels)
    score = 0
    for i, rolls in enumerate(levels):
        pins = sum(rolls)
        if pins == 0:
            continue
        score += pins
        if len(rolls) >= 3 or pins != 10 or i >= n - 1:
            continue
        nxt = levels[i + 1]
        if len(rolls) == 2:
            score += nxt[0] if nxt else 0
        elif len(nxt) < 2:
            score += sum(nxt)
            if i + 2 < n:
                score += levels[i + 2][0] if levels[i + 2] else 0
        else:
            score += nxt[0] + nxt[1]
    return score


def better(stored, attempt):
    """The rolls a level record keeps after another attempt (betterRolls in
    game/gameplay/bowling.cpp)."""
    if sum(attempt) > sum(stored) or (sum(attempt) == sum(stored) and len(attempt) < len(stored)):
        return attempt
    return stored


def self_test():
    assert pack_score([[10]] * 9 + [[10, 10, 10]]) == 300
    assert pack_score([[6, 4], [3, 2]]) == 18
    assert pack_score([[10], [3, 4]]) == 24
    assert better([6, 4], [10]) == [10] and better([10], [6, 4]) == [10]


def target_for(first, both):
    """The highest multiple of 5 that half the first passes and 9 in 10 two-pass records reach."""
    def reached(scores, t):
        return sum(s >= t for s in scores) / len(scores)
    t = 0
    while reached(first, t + 5) >= 0.5 and reached(both, t + 5) >= 0.9:
        t += 5
    return t, reached(first, t), reached(both, t)


def percent(x):
    return f"{100 * x:.1f} %"


def run(args):
    assets = os.path.join(ROOT, "assets")
    packs = args.pack or packs_in(assets)
    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for pack in packs:
            for k, path in enumerate(level_files(assets, pack)):
                last = k == 9
                jobs[(pack, k, "level")] = pool.submit(simulate, args.tool, path, args.deals,
                                                       args.seed)
                if last:
                    jobs[(pack, k, "tenth")] = pool.submit(simulate, args.tool, path, args.deals,
                                                           args.seed, 9)
                jobs[(pack, k, "again")] = pool.submit(simulate, args.tool, path, args.deals,
                                                       args.seed + SECOND_PASS, 9 if last else 0)
        results = {key: job.result() for key, job in jobs.items()}

    levels, packs_table = [], []
    for pack in packs:
        files = level_files(assets, pack)
        first_frames, again_frames = [], []
        for k, path in enumerate(files):
            stats, frames = results[(pack, k, "level")]
            stats.update(shape(path))
            levels.append((pack, k, os.path.relpath(path, ROOT), stats))
            first_frames.append(results[(pack, k, "tenth")][1] if k == 9 else frames)
            again_frames.append(results[(pack, k, "again")][1])
        first = [pack_score([f[i] for f in first_frames]) for i in range(args.deals)]
        both = [pack_score([better(f[i], a[i]) for f, a in zip(first_frames, again_frames)])
                for i in range(args.deals)]
        target, p1, p2 = target_for(first, both)
        mine = [stats for _, _, _, stats in levels[-len(files):]]
        row = {"pack": pack, "mean": sum(first) / len(first), "mean2": sum(both) / len(both),
               "target": target, "first": p1, "both": p2}
        for key in ("strike", "cards", "free", "layers", "depth", "bonus", "stockpile"):
            row[key] = sum(stats[key] for stats in mine) / len(mine)
        packs_table.append(row)
    return levels, packs_table


def curve_problems(levels, packs_table):
    """Where the simulated figures leave the curve the packs are tuned to."""
    problems = []
    first, last = packs_table[0]["pack"], packs_table[-1]["pack"]
    for pack, k, path, s in levels:
        strike = 100 * s["strike"]
        if strike < 5:
            problems.append(f"{path} strikes {strike:.1f} %, under 5 %")
        if s["mean_pins"] < 6:
            problems.append(f"{path} leaves the bot {s['mean_pins']:.2f} pins, under 6")
        if pack == 1 == first and not 50 <= strike <= 80:
            problems.append(f"{path} strikes {strike:.1f} %, outside Pack01's 50-80 %")
        if pack == 6 == last and not 10 <= strike <= 30:
            problems.append(f"{path} strikes {strike:.1f} %, outside Pack06's 10-30 %")
    for before, after in zip(packs_table, packs_table[1:]):
        if after["mean"] >= before["mean"]:
            problems.append(f"Pack{after['pack']:02d}'s mean pack score is not below "
                            f"Pack{before['pack']:02d}'s")
    return problems


def tables(args, levels, packs_table):
    out = [MARKER, "", "## The curve", "",
           "Written by `tools/level/tune_levels.py` from `pinfall-level simulate --strategy "
           f"greedy --deals {args.deals} --seed {args.seed}` on every level (pack scores: see "
           "\"How the pack scores are made\" above).", "",
           "### Packs", "",
           "| pack | mean strike | mean pack score, first pass | mean pack score, best of two "
           "passes | `score_2_win` | first passes reaching it | two passes reaching it |",
           "|---|---|---|---|---|---|---|"]
    for p in packs_table:
        out.append(f"| Pack{p['pack']:02d} | {percent(p['strike'])} | {p['mean']:.1f} | "
                   f"{p['mean2']:.1f} | {p['target']} | {percent(p['first'])} | "
                   f"{percent(p['both'])} |")
    out += ["", "What the files say (means per level): cards on the board, cards free at the "
            "start, layers, the depth of the pins (the longest chain of cards lying on a pin), "
            "bonus cards, stockpile.", "",
            "| pack | cards | free | layers | pin depth | bonus cards | stockpile |",
            "|---|---|---|---|---|---|---|"]
    for p in packs_table:
        out.append(f"| Pack{p['pack']:02d} | {p['cards']:.1f} | {p['free']:.1f} | "
                   f"{p['layers']:.1f} | {p['depth']:.2f} | {p['bonus']:.1f} | "
                   f"{p['stockpile']:.1f} |")
    out += ["", "### Levels", "",
            "| level | strike | spare | other | mean pins | mean matches | cards | free | "
            "layers | pin depth | bonus | stockpile |",
            "|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for pack, k, path, s in levels:
        out.append(f"| {path} | {percent(s['strike'])} | {percent(s['spare'])} | "
                   f"{percent(s['other'])} | {s['mean_pins']:.2f} | {s['mean_matches']:.1f} | "
                   f"{s['cards']} | {s['free']} | {s['layers']} | {s['depth']:.1f} | "
                   f"{s['bonus']} | {s['stockpile']} |")
    problems = curve_problems(levels, packs_table)
    out += ["", "### Against the curve", ""]
    out += [f"- {p}" for p in problems] or ["Every level and every pack keeps to the curve."]
    return "\n".join(out) + "\n"


def write_targets(packs_table):
    for p in packs_table:
        path = os.path.join(ROOT, "assets", f"Pack{p['pack']:02d}", "Description.xml")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        text = re.sub(r'score_2_win="\d+"', f'score_2_win="{p["target"]}"', text, count=1)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", required=True, help="the pinfall-level program")
    parser.add_argument("--deals", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--pack", type=int, action="append")
    parser.add_argument("--write-targets", action="store_true")
    args = parser.parse_args()
    self_test()
    levels, packs_table = run(args)
    text = tables(args, levels, packs_table)
    if args.pack:
        sys.stdout.write(text)
    else:
        doc = os.path.join(ROOT, "docs", "levels.md")
        guide = ""
        if os.path.exists(doc):
            with open(doc, encoding="utf-8") as f:
                guide = f.read().split(MARKER)[0]
        with open(doc, "w", encoding="utf-8", newline="\n") as f:
            f.write(guide + text)
        sys.stdout.write(text)
    if args.write_targets:
        write_targets(packs_table)
    for problem in curve_problems(levels, packs_table):
        print(f"tune_levels: {problem}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
