#!/usr/bin/env python3
"""Writes a players file from its byte layout, for the save-folder tests.

    make_players.py OUT [--cut] [--bad-name] NAME...

Each NAME becomes a profile that has reached the first pack in both difficulties; the first is
current. --cut leaves off the last three bytes, so every profile but the last reads whole;
--bad-name makes the last profile's name bytes that are not UTF-8.
"""
import plistlib
import struct
import sys


def string(data):
    return struct.pack("<I", len(data)) + data


def profile(name):
    out = string(name) + struct.pack("<ffBB", 50.0, 50.0, 1, 1) + struct.pack("<I", 0)
    counters = {"player_money": 100, "player_slots_amount": 2, "player_joker_amount": 3,
                "player_shuffle_amount": 2, "player_back_id": 0, "player_faces_id": 0}
    plist = plistlib.dumps(counters, fmt=plistlib.FMT_BINARY, sort_keys=True)
    out += struct.pack("<I", len(plist)) + plist + struct.pack("<i", 0)
    for _ in range(2):  # easy, hard: Pack01 with its first level open
        out += struct.pack("<I", 1) + string(b"Pack01") + struct.pack("<iI", -1, 1)
        out += struct.pack("<BI", 1, 0)
    return out


def main(args):
    out, cut, bad = args[0], "--cut" in args, "--bad-name" in args
    names = [a.encode("utf-8") for a in args[1:] if not a.startswith("--")]
    if bad:
        names[-1] = b"\x80" + names[-1] + b"\xc3"
    data = struct.pack("<B", 1) + string(names[0]) + struct.pack("<I", len(names))
    data += b"".join(profile(n) for n in names)
    with open(out, "wb") as f:
        f.write(data[:-3] if cut else data)


main(sys.argv[1:])
