#!/usr/bin/env python3
"""Writes the ten levels of Pack01 (assets/Pack01/level_01.xml ... level_10.xml).

Each level is built from a few shapes (pyramids, towers, walls, arcs ...). A card lies on every
card of a lower layer whose picture it overlaps, so the `over` and `under` lists follow what the
player sees, mirror each other and cannot form a cycle. The ten special cards (the pins) are
chosen by how deeply they lie: the levels get harder by burying more pins and by giving a
smaller stockpile.

The script is seeded and reproducible: the same script writes the same bytes. Run it from any
folder:

    python3 tools/level/make_pack01.py            # writes assets/Pack01/
    python3 tools/level/make_pack01.py --out DIR  # writes DIR/level_01.xml ...

then check the result with `pinfall-level check assets/Pack01/*.xml` and tune with
`pinfall-level simulate FILE --deals 2000`.
"""

import argparse
import math
import os
import random
import sys

# The card's body (what covers other cards) and its picture cell (what must stay on screen).
BODY_W, BODY_H = 72.0, 104.0
CELL_W, CELL_H = 80.0, 112.0
SCREEN_W, SCREEN_H = 1024.0, 768.0
# The stockpile area starts below this line (settings_game.xml puts the deck panel's top at 604).
BOARD_BOTTOM = 596.0
# Room at the top for the HUD's score and multiplier.
BOARD_TOP = 40.0
# Overlaps smaller than this (square pixels) are slips of the layout, not a card lying on another.
MIN_COVER = 40.0
# Room kept between a card's body and a panel of the HUD.
HUD_GAP = 4.0
HUD_LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "data",
                        "share", "main", "game_process", "windows", "all_windows.xml")


def hud_panels(list_file=HUD_LIST):
    """The panels of the level screen's HUD as (left, top, right, bottom), read from the HUD's
    own window files as `pinfall-level check` reads them: every PANEL9, its SIZE about its
    POSITION, moved by its window's _position."""
    import xml.etree.ElementTree as ET
    folder = os.path.dirname(list_file)
    panels = []
    for entry in ET.parse(list_file).getroot().iter("window"):
        window = ET.parse(os.path.join(folder, entry.get("file").split(" ")[-1])).getroot()
        dx, dy = (float(v) for v in window.get("_position", "0 0").split())
        for panel in window.iter("PANEL9"):
            w, h = (float(v) for v in panel.findtext("SIZE").split())
            x, y = (float(v) for v in panel.findtext("POSITION").split())
            panels.append((dx + x - w / 2, dy + y - h / 2, dx + x + w / 2, dy + y + h / 2))
    return panels


HUD_PANELS = hud_panels()


class Card:
    def __init__(self, x, y, layer, angle=0.0, group=""):
        self.x, self.y, self.layer, self.angle = float(x), float(y), int(layer), float(angle)
        self.group = group
        self.special = False
        self.value = -1  # a fixed card value (0..51); -1: drawn from the shoe
        self.id = -1
        self.over = []   # ids of cards lying on this one
        self.under = []  # ids of cards this one lies on

    def corners(self, w, h):
        a = math.radians(self.angle)
        c, s = math.cos(a), math.sin(a)
        pts = []
        for dx, dy in ((-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)):
            pts.append((self.x + dx * c - dy * s, self.y + dx * s + dy * c))
        return pts


# -- geometry ----------------------------------------------------------------------------------

def clip(subject, clipper):
    """Sutherland-Hodgman: the part of convex polygon `subject` inside convex `clipper`."""
    def inside(p, a, b):
        return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= 0

    def cut(p, q, a, b):
        x1, y1, x2, y2 = p[0], p[1], q[0], q[1]
        x3, y3, x4, y4 = a[0], a[1], b[0], b[1]
        den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
        if den == 0:
            return q
        t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / den
        return (x1 + t * (x2 - x1), y1 + t * (y2 - y1))

    out = subject
    for i in range(len(clipper)):
        a, b = clipper[i], clipper[(i + 1) % len(clipper)]
        inp, out = out, []
        if not inp:
            break
        for j in range(len(inp)):
            p, q = inp[j], inp[(j + 1) % len(inp)]
            if inside(q, a, b):
                if not inside(p, a, b):
                    out.append(cut(p, q, a, b))
                out.append(q)
            elif inside(p, a, b):
                out.append(cut(p, q, a, b))
    return out


def area(poly):
    return abs(sum(poly[i][0] * poly[(i + 1) % len(poly)][1] -
                   poly[(i + 1) % len(poly)][0] * poly[i][1] for i in range(len(poly)))) / 2


def overlap(a, b):
    return area(clip(a.corners(BODY_W, BODY_H), b.corners(BODY_W, BODY_H))) if a and b else 0.0


# -- shapes ------------------------------------------------------------------------------------

def pyramid(cx, top, rows, layer=0, dx=80, dy=50, group="pyramid"):
    """Row r has r + 1 cards; each row lies on the row above it, half a card lower."""
    cards = []
    for r in range(rows):
        for i in range(r + 1):
            cards.append(Card(cx + (i - r / 2) * dx, top + r * dy, layer + r, group=group))
    return cards


def diamond(cx, top, widths, layer=0, dx=80, dy=54, group="diamond"):
    """Rows of the given widths, centred; the widest row lies on top and every other row lies
    under its neighbour nearer the middle."""
    cards = []
    last = len(widths) - 1
    for r, n in enumerate(widths):
        for i in range(n):
            cards.append(Card(cx + (i - (n - 1) / 2) * dx, top + r * dy,
                              layer + min(r, last - r), group=group))
    return cards


def tower(x, bottom, height, layer=0, step=(0, -16), group="tower"):
    """A pile growing upwards on the screen; the topmost card drawn is the free one."""
    return [Card(x + k * step[0], bottom + k * step[1], layer + k, group=group)
            for k in range(height)]


def row(cx, y, n, layer=0, dx=80, angle=0.0, group="row"):
    return [Card(cx + (i - (n - 1) / 2) * dx, y, layer, angle, group=group) for i in range(n)]


def wall(cx, top, widths, layer=0, dx=80, dy=52, group="wall"):
    """Brick rows: odd rows shifted by half a card; each row lies on the row above it."""
    cards = []
    for r, n in enumerate(widths):
        for i in range(n):
            cards.append(Card(cx + (i - (n - 1) / 2) * dx, top + r * dy, layer + r, group=group))
    return cards


def arc(cx, cy, radius, a0, a1, n, layer=0, group="arc", tilt=True):
    """n cards on a circle round (cx, cy) from angle a0 to a1 (degrees, 0 straight up,
    clockwise), each tilted along the circle."""
    cards = []
    for i in range(n):
        a = a0 + (a1 - a0) * (i / (n - 1) if n > 1 else 0.5)
        r = math.radians(a)
        cards.append(Card(cx + radius * math.sin(r), cy - radius * math.cos(r), layer,
                          a if tilt else 0.0, group=group))
    return cards


def mirror(cards, cx=512.0):
    out = []
    for c in cards:
        m = Card(2 * cx - c.x, c.y, c.layer, -c.angle, group=c.group)
        out.append(m)
    return out


# -- building a level --------------------------------------------------------------------------

class Level:
    def __init__(self, number, title, seed):
        self.number, self.title = number, title
        self.rng = random.Random(seed)
        self.cards = []
        self.bonus = 2
        self.stockpile = 20
        self.notes = []

    def add(self, cards):
        self.cards.extend(cards)
        return cards

    def under_hud(self, c, x=None, y=None):
        """Whether the card's body (its bounding box when tilted), at x, y, comes within
        HUD_GAP of a panel of the HUD."""
        x = c.x if x is None else x
        y = c.y if y is None else y
        a = math.radians(c.angle)
        co, si = abs(math.cos(a)), abs(math.sin(a))
        hw = (BODY_W * co + BODY_H * si) / 2 + HUD_GAP
        hh = (BODY_W * si + BODY_H * co) / 2 + HUD_GAP
        return any(x + hw > l and x - hw < r and y + hh > t and y - hh < b
                   for (l, t, r, b) in HUD_PANELS)

    def on_board(self, c, x, y):
        dx, dy = x - c.x, y - c.y
        return all(0 <= px + dx <= SCREEN_W and BOARD_TOP <= py + dy <= BOARD_BOTTOM
                   for (px, py) in c.corners(CELL_W, CELL_H))

    def clear_of_hud(self):
        """Moves the layout off the HUD's panels, a card there being hidden and a click on the
        panel taking it: the smallest shift of the whole layout that clears them, and where no
        shift is enough the layout drawn a little closer together about its middle first (the
        cards keep their size, so the closer layout may cover more)."""
        if not any(self.under_hud(c) for c in self.cards):
            return
        cx = sum(c.x for c in self.cards) / len(self.cards)
        cy = sum(c.y for c in self.cards) / len(self.cards)
        shifts = sorted(((dx, dy) for dx in range(-160, 161, 4) for dy in range(-80, 81, 4)),
                        key=lambda d: (abs(d[0]) + abs(d[1]), d))
        for k in range(0, 31):
            scale = 1.0 - 0.01 * k
            placed = [(c, cx + (c.x - cx) * scale, cy + (c.y - cy) * scale) for c in self.cards]
            for dx, dy in shifts:
                if all(self.on_board(c, x + dx, y + dy) and not self.under_hud(c, x + dx, y + dy)
                       for c, x, y in placed):
                    for c, x, y in placed:
                        c.x, c.y = round(x + dx, 1), round(y + dy, 1)
                    return
        raise SystemExit(f"level {self.number}: no room for the layout clear of the HUD")

    def link(self):
        """Numbers the cards (lowest layer first, then top to bottom, left to right) and works
        out which card lies on which, once the layout lies clear of the HUD."""
        self.clear_of_hud()
        self.cards.sort(key=lambda c: (c.layer, round(c.y), round(c.x)))
        for i, c in enumerate(self.cards, start=1):
            c.id = i
            c.over, c.under = [], []
        for a in self.cards:
            for b in self.cards:
                if a is b:
                    continue
                amount = overlap(a, b)
                if amount <= MIN_COVER:
                    continue
                if a.layer == b.layer:
                    raise SystemExit(f"level {self.number}: cards {a.id} and {b.id} overlap on "
                                     f"layer {a.layer}")
                if a.layer > b.layer:
                    a.under.append(b.id)
                    b.over.append(a.id)

    def depth(self):
        """How many cards at most lie in a chain on each card (0: free at the start)."""
        by_id = {c.id: c for c in self.cards}
        memo = {}

        def d(c):
            if c.id not in memo:
                memo[c.id] = 0 if not c.over else 1 + max(d(by_id[o]) for o in c.over)
            return memo[c.id]
        return {c.id: d(c) for c in self.cards}

    def pins(self, depths, count=10, spread_groups=True):
        """Marks `count` special cards: for each wanted depth in `depths` (cycled), the card of
        that depth (or the nearest one) from a group that has the fewest pins so far."""
        deep = self.depth()
        free = [c for c in self.cards if not c.special]
        per_group = {}
        for k in range(count):
            want = depths[k % len(depths)]
            best = None
            for c in free:
                if c.special:
                    continue
                key = (abs(deep[c.id] - want),
                       per_group.get(c.group, 0) if spread_groups else 0,
                       self.rng.random())
                if best is None or key < best[0]:
                    best = (key, c)
            best[1].special = True
            per_group[best[1].group] = per_group.get(best[1].group, 0) + 1

    def assign(self, values):
        """Fixes the values of the cards with these ids (id: value 0..51)."""
        by_id = {c.id: c for c in self.cards}
        for card_id, value in values.items():
            by_id[card_id].value = value

    def validate(self):
        problems = []
        for c in self.cards:
            for (x, y) in c.corners(CELL_W, CELL_H):
                if x < 0 or x > SCREEN_W or y < BOARD_TOP or y > BOARD_BOTTOM:
                    problems.append(f"card {c.id} at ({c.x:.0f}, {c.y:.0f}) leaves the board")
                    break
            # A face-up card lands on the negated tilt of its layout and then turns to its own,
            # a visible jump; covered cards turn over on their own tilt. So tilt only covered
            # cards.
            if not c.over and abs(c.angle) > 0.01:
                problems.append(f"card {c.id} starts face up but is tilted")
            if self.under_hud(c):
                problems.append(f"card {c.id} at ({c.x:.0f}, {c.y:.0f}) lies under the HUD")
        specials = sum(c.special for c in self.cards)
        ordinary = len(self.cards) - specials
        if specials != 10:
            problems.append(f"{specials} special cards")
        if self.bonus > ordinary:
            problems.append("more bonus cards than ordinary cards")
        if not 16 <= self.stockpile <= 24:
            problems.append(f"stockpile of {self.stockpile}")
        if problems:
            raise SystemExit(f"level {self.number} ({self.title}):\n  " + "\n  ".join(problems))

    def xml(self):
        out = ['<?xml version="1.0" encoding="utf-8"?>',
               f'<!-- Pack01, frame {self.number + 1}: {self.title}.']
        for note in self.notes:
            out.append(f'     {note}')
        out[-1] += ' -->'
        out.append(f'<level levelNumber="{self.number}" numberOfBonusCards="{self.bonus}" '
                   f'numberOfCardsInStockPile="{self.stockpile}">')
        layer = None
        for c in self.cards:
            if c.layer != layer:
                layer = c.layer
                out.append(f'\t<!-- layer {layer} -->')
            attrs = f'id="{c.id}" zLayer="{c.layer}" x="{fmt(c.x)}" y="{fmt(c.y)}"'
            if c.angle:
                attrs += f' angle="{fmt(c.angle)}"'
            if c.value >= 0:
                attrs += f' assignedValue="{c.value}"'
            if c.special:
                attrs += ' isSpecial="1"'
            children = [f'<under>{u}</under>' for u in sorted(c.under)] + \
                       [f'<over>{o}</over>' for o in sorted(c.over)]
            if children:
                out.append(f'\t<card {attrs}>' + ''.join(children) + '</card>')
            else:
                out.append(f'\t<card {attrs}/>')
        out.append('</level>')
        return '\n'.join(out) + '\n'


def svg(lv):
    """A picture of the level for a quick look: free cards white, covered ones grey, pins with
    a red rim; the stockpile line dashed."""
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="768">',
           '<rect width="1024" height="768" fill="#1b5a3a"/>',
           f'<line x1="0" y1="{BOARD_BOTTOM}" x2="1024" y2="{BOARD_BOTTOM}" stroke="#fff" '
           'stroke-dasharray="8 8"/>']
    for c in lv.cards:
        pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in c.corners(BODY_W, BODY_H))
        fill = "#f4efe2" if not c.over else "#8a8f9a"
        rim = "#d01010" if c.special else "#202020"
        out.append(f'<polygon points="{pts}" fill="{fill}" stroke="{rim}" '
                   f'stroke-width="{3 if c.special else 1}"/>')
        out.append(f'<text x="{c.x:.0f}" y="{c.y + 5:.0f}" font-size="14" text-anchor="middle">'
                   f'{c.id}</text>')
    out.append('</svg>')
    return "\n".join(out) + "\n"


def fmt(v):
    r = round(v, 1)
    return str(int(r)) if r == int(r) else f'{r:.1f}'


# -- the ten levels ----------------------------------------------------------------------------

def level_01():
    lv = Level(0, "Twin peaks", 101)
    lv.notes = ["Two small pyramids over an open row: most pins lie free or under one card."]
    lv.add(pyramid(300, 150, 4, group="left"))
    lv.add(pyramid(724, 150, 4, group="right"))
    lv.add(row(512, 470, 8, group="row"))
    lv.link()
    lv.pins([0, 0, 1, 0, 1])
    # The tutorial's pairs (tutorial.xml names these ids): 23 and 4, then 24 and 9, which
    # uncover the pin 17, and the pins 6 and 7. Values of one rank lie 13 apart.
    lv.assign({23: 6, 4: 19, 24: 9, 9: 35, 6: 0, 7: 13})
    lv.bonus, lv.stockpile = 3, 24
    return lv


def level_02():
    lv = Level(1, "Five towers", 102)
    lv.notes = ["Five piles of four, a pin waiting on top of some and at the foot of others."]
    for k, x in enumerate((152, 332, 512, 692, 872)):
        lv.add(tower(x, 300, 4, group=f"tower{k}"))
    lv.add(row(512, 480, 7, dx=110, group="row"))
    lv.link()
    lv.pins([0, 1, 0, 2, 1])
    lv.bonus, lv.stockpile = 3, 24
    return lv


def level_03():
    lv = Level(2, "Bridge", 103)
    lv.notes = ["Two pillars carry the deck of a bridge; an arch hangs beneath it."]
    for side, x in (("left", 152), ("right", 872)):
        lv.add(tower(x, 530, 4, step=(0, -72), group=side))
    lv.add(row(512, 250, 10, layer=4, group="deck"))
    lv.add(row(512, 196, 9, layer=3, group="rail"))
    lv.add(arc(512, 690, 340, -40, 40, 6, layer=0, group="arch"))
    lv.add(arc(512, 690, 275, -36, 36, 5, layer=1, group="keys", tilt=False))
    lv.link()
    lv.pins([1, 1, 2, 1, 2])
    lv.bonus, lv.stockpile = 2, 20
    return lv


def level_04():
    lv = Level(3, "Diamonds", 104)
    lv.notes = ["Two diamonds, their widest rows on top; pins at both tips and in the hearts."]
    lv.add(diamond(292, 110, [1, 2, 3, 4, 3, 2, 1], group="left"))
    lv.add(diamond(732, 110, [1, 2, 3, 4, 3, 2, 1], group="right"))
    lv.add(row(512, 326, 2, dx=80, layer=4, group="middle"))
    lv.link()
    lv.pins([0, 1, 1, 1, 1])
    lv.bonus, lv.stockpile = 3, 24
    return lv


def level_05():
    lv = Level(4, "Rainbow", 105)
    lv.notes = ["Two bands of an arc, tilted along it, held down by a straight row."]
    lv.add(arc(512, 640, 470, -58, 58, 12, layer=0, group="outer"))
    lv.add(arc(512, 640, 380, -52, 52, 9, layer=1, group="inner"))
    lv.add(row(512, 330, 6, layer=2, dx=96, group="keys"))
    lv.add(row(512, 462, 6, layer=2, dx=160, group="floor"))
    lv.link()
    lv.pins([1, 2, 1, 0, 2])
    lv.bonus, lv.stockpile = 3, 21
    return lv


def level_06():
    lv = Level(5, "Brick wall", 106)
    lv.notes = ["A wall of five courses, each lying on the one above."]
    lv.add(wall(512, 190, [10, 9, 10, 9, 8], group="wall"))
    lv.link()
    # Spread the pins over the courses rather than the single group.
    lv.pins([0, 1, 1, 0, 1], spread_groups=False)
    lv.bonus, lv.stockpile = 4, 22
    return lv


def level_07():
    lv = Level(6, "Three peaks", 107)
    lv.notes = ["Three pyramids standing on one shared course."]
    for k, x in enumerate((212, 512, 812)):
        lv.add(pyramid(x, 110, 3, group=f"peak{k}"))
    lv.add(row(512, 260, 10, layer=3, group="base"))
    lv.add(row(512, 420, 9, layer=0, group="floor"))
    lv.link()
    lv.pins([1, 1, 2, 1, 1])
    lv.bonus, lv.stockpile = 4, 20
    return lv


def level_08():
    lv = Level(7, "Crown", 108)
    lv.notes = ["A crown: a band of cards with five points, the jewels buried in the points."]
    for k, x in enumerate((192, 352, 512, 672, 832)):
        lv.add(tower(x, 250, 3, step=(0, -50), group=f"point{k}"))
    lv.add(row(512, 330, 10, layer=3, dx=80, group="band"))
    lv.add(row(512, 470, 6, layer=0, dx=120, group="floor"))
    lv.link()
    lv.pins([2, 3, 2, 1, 3])
    lv.bonus, lv.stockpile = 3, 20
    return lv


def level_09():
    lv = Level(8, "Lanes", 109)
    lv.notes = ["Four lanes of long overlapping files; the pins wait at the far ends."]
    for k, x in enumerate((212, 412, 612, 812)):
        lv.add(tower(x, 420, 6, step=(0, -56), group=f"lane{k}"))
    for k, x in enumerate((112, 312, 512, 712, 912)):
        lv.add(tower(x, 250, 2, step=(0, 60), group=f"gutter{k}"))
    lv.link()
    lv.pins([1, 2, 1, 2, 2])
    lv.bonus, lv.stockpile = 3, 22
    return lv


def level_10():
    lv = Level(9, "Ten pins", 110)
    lv.notes = ["The showpiece: the ten pins stand in their triangle, each under a little",
                "pile, and a ball of turning cards waits on each side."]
    # The triangle, seen from the bowler: 4 at the back, then 3, 2 and the head pin.
    spots = []
    for r, n in enumerate((4, 3, 2, 1)):
        for i in range(n):
            spots.append((512 + (i - (n - 1) / 2) * 150, 110 + r * 118))
    for k, (x, y) in enumerate(spots):
        pin = Card(x, y, 0, group=f"pin{k}")
        pin.special = True
        lv.add([pin])
        lv.add([Card(x - 30, y + 30, 1, group=f"pin{k}"), Card(x + 30, y + 30, 2, group=f"pin{k}")])
    # Two balls rolling in from the sides: four tilted cards turning round a cap.
    for side, (bx, by) in (("ball_left", (140, 470)), ("ball_right", (884, 470))):
        for k, a in enumerate((45, 135, 225, 315)):
            r = math.radians(a)
            lv.add([Card(bx + 34 * math.sin(r), by - 34 * math.cos(r), k, angle=a - 90,
                         group=side)])
        lv.add([Card(bx, by, 4, group=side)])
    lv.link()
    lv.bonus, lv.stockpile = 4, 20
    return lv


LEVELS = [level_01, level_02, level_03, level_04, level_05, level_06, level_07, level_08,
          level_09, level_10]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "Pack01"))
    parser.add_argument("--preview", help="also write an SVG picture of each level here")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for k, make in enumerate(LEVELS, start=1):
        lv = make()
        lv.validate()
        path = os.path.join(args.out, f"level_{k:02d}.xml")
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(lv.xml())
        if args.preview:
            os.makedirs(args.preview, exist_ok=True)
            with open(os.path.join(args.preview, f"level_{k:02d}.svg"), "w") as f:
                f.write(svg(lv))
        deep = lv.depth()
        pins = sorted(deep[c.id] for c in lv.cards if c.special)
        print(f"{os.path.basename(path)}: {len(lv.cards)} cards, pins at depths {pins}, "
              f"{lv.bonus} bonus, stockpile {lv.stockpile}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
