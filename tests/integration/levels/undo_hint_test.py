#!/usr/bin/env python3
"""Undo and hint on every shipped Pack01 level, through `pinfall-level script`.

Each level is played by following the hint. After every move the move is taken back: the answer
after `undo` must equal the answer before the move (signals, notices and the hint aside); the
move is then made again and must lead to the same state as the first time. Every hint must be a
legal move: two face-up free board cards or slot tops of one rank (or a joker), the deck while
the stockpile has cards, the end of the try once it is empty.

In hard mode there is no undo and a hint costs 50 coins, refused while the player has fewer.

usage: undo_hint_test.py PINFALL_LEVEL PLAYER.xml LEVEL.xml...
"""
import json
import os
import re
import subprocess
import sys
import tempfile

MOVES_PER_LEVEL = 60
IGNORED = ("signals", "notices", "hint")


class Script:
    def __init__(self, tool, level, seed, player=None):
        self.process = subprocess.Popen(
            [tool, "script", level, "--seed", str(seed)] + (["--player", player] if player else []),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        answer = json.loads(self.process.stdout.readline())
        return answer

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=30)


def bare(state):
    return {k: v for k, v in state.items() if k not in IGNORED}


def same_rank(a, b):
    return a == 70 or b == 70 or abs(a - b) % 13 == 0


def check_hint(state, where):
    hint = state["hint"]
    cards = {c["id"]: c for c in state["cards"]}
    if hint["kind"] == "cards":
        values = []
        for card_id in hint["board"]:
            card = cards[card_id]
            assert card["face_up"] and not card["removed"] and not card["over"], \
                f"{where}: hint names card {card_id}, which is not free: {card}"
            values.append(card["value"])
        for k in hint["slots"]:
            assert state["slots"][k], f"{where}: hint names empty slot {k}"
            values.append(state["slots"][k][-1])
        assert len(values) == 2 and same_rank(*values), f"{where}: hint {hint} is no pair"
    elif hint["kind"] == "deck":
        assert state["stockpile"], f"{where}: hint shows the deck, which is empty"
    else:
        assert hint["kind"] == "end_try" and not state["stockpile"], f"{where}: hint {hint}"


def move_commands(hint):
    if hint["kind"] == "cards":
        return [f"press {i}" for i in hint["board"]] + [f"slot {k}" for k in hint["slots"]]
    return ["deck"]


def play(tool, level, seed, kinds):
    script = Script(tool, level, seed)
    undone = 0
    try:
        before = script.send("wait")
        for move in range(MOVES_PER_LEVEL):
            where = f"{level} seed {seed} move {move}"
            if before["frame"]["ended"]:
                break
            hinted = script.send("hint")
            check_hint(hinted, where)
            commands = move_commands(hinted["hint"])
            for command in commands:
                script.send(command)
            after = script.send("wait")
            if hinted["hint"]["kind"] == "end_try" or after["try"] != before["try"] \
                    or after["frame"]["ended"]:
                before = after
                continue
            back = script.send("undo")
            if "error" in back:
                # A bonus card ends the history: what it gave stays.
                cards = {c["id"]: c for c in before["cards"]}
                assert any(cards[i]["bonus"] for i in hinted["hint"]["board"]), \
                    f"{where}: {back} after {commands}"
                before = after
                continue
            assert bare(back) == bare(before), f"{where}: undo left\n{bare(back)}\nnot\n{bare(before)}"
            undone += 1
            kinds.add(hinted["hint"]["kind"])
            for command in commands:
                script.send(command)
            again = script.send("wait")
            assert bare(again) == bare(after), f"{where}: the move made again differs"
            before = again
    finally:
        script.close()
    return undone


def hard_mode(tool, player_xml, level):
    """A hard player with 70 coins: one hint is paid, the next refused; nothing is undone."""
    text = open(player_xml, encoding="utf-8").read()
    text = text.replace('difficulty="0"', 'difficulty="1"').replace('passed_tutorial="false"', 'passed_tutorial="true"')
    text = re.sub(r"(<key>player_money</key><integer>)0(</integer>)", r"\g<1>70\2", text)
    with tempfile.TemporaryDirectory() as folder:
        player = os.path.join(folder, "hard.xml")
        with open(player, "w", encoding="utf-8") as out:
            out.write(text)
        script = Script(tool, level, 7, player)
        try:
            state = script.send("wait")
            assert state["counters"]["player_money"] == 70, state["counters"]
            paid = script.send("hint")
            assert "error" not in paid and paid["counters"]["player_money"] == 20, paid
            check_hint(paid, "hard mode")
            refused = script.send("hint")
            assert refused == {"error": "hint: refused"}, refused
            for command in move_commands(paid["hint"]):
                script.send(command)
            script.send("wait")
            assert "error" in script.send("undo"), "a move was taken back in hard mode"
        finally:
            script.close()


def main():
    tool, player_xml, levels = sys.argv[1], sys.argv[2], sys.argv[3:]
    hard_mode(tool, player_xml, levels[0])
    total = 0
    kinds = set()
    for level in levels:
        for seed in (7, 1234):
            total += play(tool, level, seed, kinds)
    assert kinds == {"cards", "deck"}, f"only these moves were taken back: {kinds}"
    print(f"{total} moves taken back and made again on {len(levels)} levels")


if __name__ == "__main__":
    main()
