#!/usr/bin/env python3
"""Every pack the game ships is whole: the folders Pack01, Pack02, ... follow each other with no
gap, and each holds a description and exactly ten level files, level_01.xml to level_10.xml.
The description names the pack after its folder, lists those ten files in order under the
names the repository gives them, sets a target score, a background of its own and a tile made
like Pack01's whose label is a key of the English string table. (That every level passes
`pinfall-level check` is the shipped_levels test.)

    shipped_packs_test.py ASSETS_FOLDER
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

assets = sys.argv[1]
problems = []
folders = sorted(f for f in os.listdir(assets) if re.fullmatch(r"Pack\d\d", f))
if not folders:
    problems.append("no Pack folders")
for k, folder in enumerate(folders, start=1):
    if folder != f"Pack{k:02d}":
        problems.append(f"{folder}: the packs are read up to the first gap, so it is never read")

strings = ET.parse(os.path.join(assets, "data", "en", "strings.xml")).getroot()
keys = {cell.text for row in strings.iter() if row.tag.endswith("Row")
        for cell in list(row.iter())[2:3]}
backgrounds = set()
model = None
for folder in folders:
    where = os.path.join(assets, folder)
    levels = sorted(f for f in os.listdir(where) if f.startswith("level_"))
    wanted = [f"level_{i:02d}.xml" for i in range(1, 11)]
    if levels != wanted:
        problems.append(f"{folder}: level files {levels}, not level_01.xml ... level_10.xml")
    try:
        pack = ET.parse(os.path.join(where, "Description.xml")).getroot().find("pack")
    except (OSError, ET.ParseError) as error:
        problems.append(f"{folder}: Description.xml: {error}")
        continue
    if pack is None:
        problems.append(f"{folder}: Description.xml has no pack element")
        continue
    if pack.get("name") != folder:
        problems.append(f"{folder}: the pack is named {pack.get('name')!r}")
    if int(pack.get("score_2_win", "0")) <= 0:
        problems.append(f"{folder}: no target score")
    background = pack.get("background", "")
    if not background or background in backgrounds:
        problems.append(f"{folder}: background {background!r} is missing or another pack's")
    backgrounds.add(background)
    # The level pager's settings may hold a model tile ("gEXAMPLE"); every other element is a
    # level.
    files = [level.get("file") for level in pack.find("levels") or []
             if level.tag != "gEXAMPLE"]
    if files != [f"{folder} {name}" for name in wanted]:
        problems.append(f"{folder}: the description lists {files}")
    # Labels the screen fills (the pack's total) have no text of their own.
    # Every pack's tile is Pack01's with its own picture and name (tools/level/make_packs.py
    # makes them so), so the pack list fills and lays out all of them alike.
    tile = [(w.tag, w.get("ID")) for w in pack.find("GUI") or []]
    if folder == "Pack01":
        model = tile
    elif tile != model:
        problems.append(f"{folder}: tile {tile} is not made like Pack01's {model}: run "
                        "tools/level/make_packs.py")
    labels = [w.get("TEXT") for w in pack.find("GUI") or []
              if w.tag == "WLABEL" and w.get("TEXT")]
    if not labels or any(label not in keys for label in labels):
        problems.append(f"{folder}: tile labels {labels} are not all keys of the string table")

if problems:
    print("\n".join(problems), file=sys.stderr)
    sys.exit(1)
print(f"{len(folders)} packs of ten levels")
