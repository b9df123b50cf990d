#!/usr/bin/env python3
"""An independent reader and writer of "players.save", from its byte layout alone.

    independent_writer.py TOOL FOLDER

Writes FOLDER/theirs.save with struct and plistlib and checks what `TOOL players print` and
`TOOL players check` say of it and of a truncated copy; then reads FOLDER/ours.save (written
by the game beforehand) with its own reader and checks what it holds. Exit 0 when all agree.
"""
import json
import plistlib
import struct
import subprocess
import sys


def string(text):
    data = text.encode("utf-8")
    return struct.pack("<I", len(data)) + data


def profile(name, sound, music, tutorial, cursor, items, counters, difficulty, easy, hard):
    out = string(name) + struct.pack("<ffBB", sound, music, tutorial, cursor)
    out += struct.pack("<I", len(items))
    for key in sorted(items):
        out += string(key) + struct.pack("<i", items[key])
    plist = plistlib.dumps(counters, fmt=plistlib.FMT_BINARY, sort_keys=True)
    out += struct.pack("<I", len(plist)) + plist
    out += struct.pack("<i", difficulty)
    for packs in (easy, hard):
        out += struct.pack("<I", len(packs))
        for pack_name, last, levels in packs:
            out += string(pack_name) + struct.pack("<iI", last, len(levels))
            for is_open, rolls in levels:
                out += struct.pack("<BI", is_open, len(rolls))
                out += b"".join(struct.pack("<i", r) for r in rolls)
    return out


def players_file(current, profiles):
    out = struct.pack("<B", 1 if current is not None else 0)
    if current is not None:
        out += string(current)
    return out + struct.pack("<I", len(profiles)) + b"".join(profiles)


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, fmt):
        values = struct.unpack_from(fmt, self.data, self.at)
        self.at += struct.calcsize(fmt)
        return values if len(values) > 1 else values[0]

    def string(self):
        size = self.take("<I")
        text = self.data[self.at:self.at + size].decode("utf-8")
        self.at += size
        return text


def read_players(data):
    r = Reader(data)
    current = r.string() if r.take("<B") else None
    players = []
    for _ in range(r.take("<I")):
        p = {"name": r.string()}
        p["sound_volume"], p["music_volume"], p["passed_tutorial"], p["game_cursor"] = r.take("<ffBB")
        p["items"] = {}
        for _ in range(r.take("<I")):
            key = r.string()
            p["items"][key] = r.take("<i")
        size = r.take("<I")
        p["counters"] = plistlib.loads(data[r.at:r.at + size], fmt=plistlib.FMT_BINARY)
        r.at += size
        p["difficulty"] = r.take("<i")
        for which in ("easy", "hard"):
            packs = []
            for _ in range(r.take("<I")):
                name = r.string()
                last, count = r.take("<iI")
                levels = []
                for _ in range(count):
                    is_open, n = r.take("<BI")
                    levels.append({"open": bool(is_open), "rolls": [r.take("<i") for _ in range(n)]})
                packs.append({"name": name, "last_level": last, "levels": levels})
            p[which] = packs
        players.append(p)
    return current, players


def run(tool, *args):
    return subprocess.run([tool, "players", *args], capture_output=True, text=True)


def fail(message):
    print("FAILED:", message)
    sys.exit(1)


def main():
    tool, folder = sys.argv[1], sys.argv[2]
    counters = {"player_money": 4321, "player_slots_amount": 3, "player_joker_amount": 2,
                "big": 70000, "minus": -5, "ratio": 0.5, "flag": True, "prämie 日": 9}
    first = profile("Ann", 50.0, 25.0, 1, 0, {"b": 2, "a": -1}, counters, 1,
                    [("Pack01", 1, [(1, [10]), (1, [6, 4]), (1, [])])],
                    [("Pack01", 0, [(1, [3, 4]), (0, [5])])])
    second = profile("Zoë Łódź 日本", 0.0, 100.0, 0, 1, {}, {}, 0, [], [])
    data = players_file("Zoë Łódź 日本", [first, second]) + b"ignored tail"
    theirs = folder + "/theirs.save"
    with open(theirs, "wb") as f:
        f.write(data)

    result = run(tool, "print", theirs)
    if result.returncode != 0:
        fail("print: " + result.stderr)
    got = json.loads(result.stdout)
    expected = {
        "current": "Zoë Łódź 日本",
        "players": [
            {"name": "Ann", "sound_volume": 50, "music_volume": 25, "passed_tutorial": True,
             "game_cursor": False, "items": {"a": -1, "b": 2}, "counters": counters,
             "difficulty": 1,
             "packs": {"easy": [{"name": "Pack01", "last_level": 1,
                                 "levels": [{"open": True, "rolls": [10]},
                                            {"open": True, "rolls": [6, 4]},
                                            {"open": True, "rolls": []}],
                                 "score": 30}],
                       "hard": [{"name": "Pack01", "last_level": 0,
                                 "levels": [{"open": True, "rolls": [3, 4]},
                                            {"open": False, "rolls": [5]}],
                                 "score": 7}]}},
            {"name": "Zoë Łódź 日本", "sound_volume": 0, "music_volume": 100,
             "passed_tutorial": False, "game_cursor": True, "items": {}, "counters": {},
             "difficulty": 0, "packs": {"easy": [], "hard": []}},
        ],
    }
    if got != expected:
        fail("print gave\n%s\nexpected\n%s" % (json.dumps(got, ensure_ascii=False),
                                                 json.dumps(expected, ensure_ascii=False)))
    if run(tool, "check", theirs).returncode != 0:
        fail("check refused a whole file")

    cut = folder + "/cut.save"
    with open(cut, "wb") as f:
        f.write(data[:len(first) // 2])
    result = run(tool, "check", cut)
    lines = result.stderr.strip().splitlines()
    if result.returncode != 1 or len(lines) != 1 or "byte " not in lines[0]:
        fail("check of a damaged file: %d %r" % (result.returncode, result.stderr))

    current, players = read_players(open(folder + "/ours.save", "rb").read())
    if current != "Zoë Łódź 日本" or [p["name"] for p in players] != ["Ann", current]:
        fail("ours.save names: %r %r" % (current, [p["name"] for p in players]))
    zoe = players[1]
    if (zoe["counters"].get("player_money") != 1234 or zoe["counters"].get("prämie 日") != 3
            or zoe["sound_volume"] != 12.5):
        fail("ours.save counters: %r" % zoe)
    if zoe["hard"] != [{"name": "Pack01", "last_level": 0,
                        "levels": [{"open": True, "rolls": [5, 5]},
                                   {"open": False, "rolls": [2]}]}]:
        fail("ours.save hard packs: %r" % zoe["hard"])
    if players[0]["items"] != {"lucky_ball": 2}:
        fail("ours.save items: %r" % players[0]["items"])
    print("independent writer and reader agree")


if __name__ == "__main__":
    main()
