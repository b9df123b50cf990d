#!/usr/bin/env python3
"""Writes a players file for the Junior Cup's end-to-end test and prints the last pack's target.

    junior_cup_save.py SAVE_FILE SOURCE_DIR

One player, "Cup", who passed the tutorial: every easy pack but the last bowled perfect, the
last with nine frames one pin short of its target and its tenth open, and every trophy but
the cups already earned. The bytes follow the players file's layout (one flag and the current
player's name, then each profile: name, volumes, flags, items, the counters as a binary
property list, difficulty, the easy and hard pack records).
"""
import os
import plistlib
import re
import struct
import sys
import xml.etree.ElementTree as ET

save, root = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(root, "tools", "level"))
from tune_levels import pack_score  # noqa: E402  (the game's pack score rules, self-tested)

assets = os.path.join(root, "assets")
packs = sorted(d for d in os.listdir(assets) if re.fullmatch(r"Pack\d\d", d))
target = int(ET.parse(os.path.join(assets, packs[-1], "Description.xml"))
             .getroot().find("pack").get("score_2_win"))


def frames_short_of(goal):
    # k spares of 5 and 5 from the first frame, then open frames of v pins (the last of w):
    # the first pack score of goal - 1, so that any pin of the tenth frame reaches the goal.
    for k in range(9):
        for v in range(10):
            for w in range(10):
                frames = [[5, 5]] * k + [[v, 0]] * (8 - k) + [[w, 0]]
                if len(frames) == 9 and pack_score(frames + [[]]) == goal - 1:
                    return frames
    raise SystemExit(f"no nine frames score {goal - 1}")


def string(text):
    data = text.encode("utf-8")
    return struct.pack("<I", len(data)) + data


def pack(name, last, levels):
    out = string(name) + struct.pack("<iI", last, len(levels))
    for rolls in levels:
        out += struct.pack("<BI", 1, len(rolls)) + b"".join(struct.pack("<i", r) for r in rolls)
    return out


trophies = [t.get("name") for t in ET.parse(
    os.path.join(assets, "data/share/main/other/trophies.xml")).getroot()]
counters = {"player_back_id": 0, "player_faces_id": 0, "player_joker_amount": 3,
            "player_joker_counter": 0, "player_money": 0, "player_shuffle_amount": 2,
            "player_shuffle_counter": 0, "player_slots_amount": 2, "player_strike_counter": 0,
            "player_strike_counter_max": 0}
# Every other trophy is already earned: the cup's is the only notice the frame can bring.
for name in trophies:
    if name not in ("tr_junior_cup", "tr_pro_cup"):
        counters["earned_" + name] = 1
perfect = [[10]] * 9 + [[10, 10, 10]]
easy = [pack(p, 9, perfect) for p in packs[:-1]]
easy.append(pack(packs[-1], 8, frames_short_of(target) + [[]]))
hard = [pack(packs[0], -1, [[]])]
plist = plistlib.dumps(counters, fmt=plistlib.FMT_BINARY, sort_keys=True)
player = string("Cup") + struct.pack("<ffBB", 50.0, 50.0, 1, 1) + struct.pack("<I", 0)
player += struct.pack("<I", len(plist)) + plist + struct.pack("<i", 0)
player += struct.pack("<I", len(easy)) + b"".join(easy)
player += struct.pack("<I", len(hard)) + b"".join(hard)
os.makedirs(os.path.dirname(save), exist_ok=True)
with open(save, "wb") as f:
    f.write(struct.pack("<B", 1) + string("Cup") + struct.pack("<I", 1) + player)
print(target)
