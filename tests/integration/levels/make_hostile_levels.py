#!/usr/bin/env python3
"""Writes the hostile level files the level tool must answer in bounded time and memory.

    make_hostile_levels.py FOLDER

The large ones are made here rather than committed. Each file is named after what it holds.
"""
import os
import sys


def card(i, x=500, y=380, under=(), over=(), special=False):
    links = "".join(f"<under>{u}</under>" for u in under) + "".join(
        f"<over>{o}</over>" for o in over)
    extra = ' isSpecial="1"' if special else ""
    return f'<card id="{i}" x="{x}" y="{y}"{extra}>{links}</card>\n'


def level(cards, number=0, stockpile=16):
    return (f'<level levelNumber="{number}" numberOfCardsInStockPile="{stockpile}">\n' +
            "".join(cards) + "</level>\n")


def write(folder, name, text):
    with open(os.path.join(folder, name), "w") as f:
        f.write(text)


def main(folder):
    # One card naming 80,000 ids no card has: every one a problem, each on its own line.
    write(folder, "many_missing.xml",
          level([card(1, under=range(1000, 81000)).replace("><", ">\n<")]))
    # One card on another 80,000 times, mirrored as often: a legal pair of very long lists.
    write(folder, "long_mirrors.xml",
          level([card(1, under=[2] * 80000), card(2, y=200, over=[1] * 80000)]))
    # 1,000 cards, each on every earlier one and under every later one, and the largest
    # stockpile, the pins at the bottom: legal, and the greedy bot makes hundreds of moves over
    # lists a thousand long.
    n = 1000
    write(folder, "dense.xml", level(
        (card(i, x=40 + (i % 40) * 24, y=60 + (i // 40) * 26, under=range(1, i),
              over=range(i + 1, n + 1), special=i <= 10) for i in range(1, n + 1)),
        stockpile=1000))
    # 1,000 cards each on every other: nothing but cycles.
    n = 1000
    write(folder, "all_cycles.xml", level(
        card(i, under=[j for j in range(1, n + 1) if j != i],
             over=[j for j in range(1, n + 1) if j != i]) for i in range(1, n + 1)))
    # A level the game plays, numbered outside 0 to 9.
    small = [card(i, x=100 + i * 70, y=300, special=True) for i in range(1, 11)]
    write(folder, "number_low.xml", level(small, -1))
    write(folder, "number_high.xml", level(small, 2147483647))
    write(folder, "bad_xml.xml", '<level><card id="1"></level>\n')
    # Past the size limit without using the disk: a sparse 2 GiB file.
    with open(os.path.join(folder, "huge.xml"), "w") as f:
        f.truncate(2 << 30)
    os.mkfifo(os.path.join(folder, "fifo.xml"))
    os.mkdir(os.path.join(folder, "folder.xml"))


main(sys.argv[1])
