#!/usr/bin/env python3
"""Writes the level packs: assets/PackNN/level_01.xml ... level_10.xml for Pack01 to Pack06.

Pack01 comes from make_pack01.py, unchanged (this script writes the same bytes). Pack02 to
Pack06 are built here from the same machinery and a few more shapes: rings, spirals and spiral
arms, stairs, walls with windows, stars and fans; each gets a Description.xml made from Pack01's
(the same tile and level list; the target score a description already has is kept, as
tune_levels.py sets it). A card lies on every card of a lower layer whose picture it
overlaps, so `over` and `under` follow what the player sees and never form a cycle.

Later packs are harder: more layers, fewer cards free at the start, smaller stockpiles, fewer
bonus cards and the pins buried deeper. Each pack's tenth level is a showpiece. The numbers that
set a level's difficulty (the depths its pins are chosen at, its bonus cards and its stockpile)
sit beside its shapes; tools/level/tune_levels.py simulates every level and writes the tables of
docs/levels.md, from which they were tuned.

The script is seeded and reproducible:

    python3 tools/level/make_packs.py                   # writes assets/Pack01 ... Pack06
    python3 tools/level/make_packs.py --pack 3          # only Pack03
    python3 tools/level/make_packs.py --out DIR         # writes DIR/PackNN/level_NN.xml
    python3 tools/level/make_packs.py --preview DIR     # also DIR/PackNN/level_NN.svg
"""

import argparse
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_pack01 as base  # noqa: E402
from make_pack01 import Card, arc, diamond, pyramid, row, tower, wall  # noqa: E402,F401

# The smallest and largest stockpile a level of each pack may have.
STOCKPILE_RANGE = {1: (16, 24), 2: (16, 24), 3: (14, 22), 4: (12, 22), 5: (12, 20), 6: (10, 18)}


class Level(base.Level):
    def __init__(self, pack, number, title, seed):
        super().__init__(number, title, seed)
        self.pack = pack

    def relayer(self):
        """Shapes are drawn in the order they were added, each on its own layers; where two
        cards of the same layer overlap, the one added later lies on top. Each card then gets
        the lowest layer above every card it lies on, so overlapping cards never share one."""
        order = {id(c): k for k, c in enumerate(self.cards)}
        ranked = sorted(self.cards, key=lambda c: (c.layer, order[id(c)]))
        placed = []
        for c in ranked:
            c.layer = 1 + max((p.layer for p in placed if base.overlap(c, p) > base.MIN_COVER),
                              default=-1)
            placed.append(c)

    def settle(self):
        """Links the cards; a tilted card that ends up free is straightened (a face-up card
        must not be tilted, see validate), and the cards are linked again until none is. The
        layout is moved clear of the HUD first, so the layers follow where the cards lie."""
        self.clear_of_hud()
        for _ in range(8):
            self.relayer()
            self.link()
            straightened = False
            for c in self.cards:
                if not c.over and abs(c.angle) > 0.01:
                    c.angle = 0.0
                    straightened = True
            if not straightened:
                return
        raise SystemExit(f"{self.pack} level {self.number}: tilts do not settle")

    def validate(self):
        low, high = STOCKPILE_RANGE[int(self.pack[4:])]
        saved = self.stockpile
        # The base check knows Pack01's range only; check the pack's own range here.
        self.stockpile = 20
        try:
            super().validate()
        finally:
            self.stockpile = saved
        if not low <= self.stockpile <= high:
            raise SystemExit(f"{self.pack} level {self.number}: stockpile of {self.stockpile}")

    def xml(self):
        return super().xml().replace("<!-- Pack01, ", f"<!-- {self.pack}, ", 1)


# -- more shapes -------------------------------------------------------------------------------

def ring(cx, cy, radius, n, layer=0, group="ring", start=0.0, tilt=True):
    """n cards (n even) round a circle, neighbours on alternate layers so each lies on the
    two beside it or under them."""
    cards = []
    for i in range(n):
        a = start + 360.0 * i / n
        r = math.radians(a)
        cards.append(Card(cx + radius * math.sin(r), cy - radius * math.cos(r), layer + i % 2,
                          a if tilt else 0.0, group=group))
    return cards


def spiral(cx, cy, r0, r1, turns, n, layer=0, group="spiral", tilt=True):
    """n cards on a spiral from radius r0 to r1; each card lies on the one before it, so the
    outer end is free and the centre lies deepest."""
    cards = []
    for i in range(n):
        t = i / (n - 1)
        a = 360.0 * turns * t
        rad = r0 + (r1 - r0) * t
        r = math.radians(a)
        cards.append(Card(cx + rad * math.sin(r), cy - rad * math.cos(r), layer + i,
                          (a % 180 - 90) * 0.3 if tilt else 0.0, group=group))
    return cards


def galaxy(cx, cy, arms, n, r0, r1, turn, layer=0, group="galaxy", start=0.0):
    """Spiral arms winding out of a common heart: along each arm every card lies on the one
    before it, so each arm's outer end is free and the heart lies deepest."""
    cards = []
    for j in range(arms):
        for i in range(n):
            t = i / (n - 1)
            a = start + 360.0 * j / arms + turn * t
            rad = r0 + (r1 - r0) * t
            r = math.radians(a)
            cards.append(Card(cx + rad * math.sin(r), cy - rad * math.cos(r), layer + i,
                              (a + 90) % 180 - 90, group=f"{group}{j}"))
    return cards


def stairs(x, y, n, dx=40, dy=34, layer=0, group="stairs"):
    """A flight of steps: each card lies on the one before it, a step along (dx, dy)."""
    return [Card(x + k * dx, y + k * dy, layer + k, group=group) for k in range(n)]


def window_wall(cx, top, widths, holes=(), layer=0, dx=80, dy=52, group="wall"):
    """A wall like `wall` with windows: the (row, column) places in `holes` are left open."""
    holes = set(holes)
    cards = []
    for r, n in enumerate(widths):
        for i in range(n):
            if (r, i) in holes:
                continue
            cards.append(Card(cx + (i - (n - 1) / 2) * dx, top + r * dy, layer + r, group=group))
    return cards


def star(cx, cy, arms, length, step=46, layer=0, group="star", start=0.0):
    """Arms of cards from the centre outwards, tilted along each arm; each card lies on the
    one nearer the centre, so the tips are free and the heart lies deepest."""
    cards = []
    for k in range(arms):
        a = start + 360.0 * k / arms
        r = math.radians(a)
        for j in range(length):
            d = (j + 1) * step
            cards.append(Card(cx + d * math.sin(r), cy - d * math.cos(r), layer + 1 + j,
                              a if j < length - 1 else 0.0, group=f"{group}{k}"))
    return cards


def fan(x, y, n, spread=40.0, layer=0, group="fan"):
    """Cards on one spot opened like a hand of cards; the middle one lies on top."""
    cards = []
    for k in range(n):
        a = -spread / 2 + spread * k / (n - 1) if n > 1 else 0.0
        cards.append(Card(x + a * 1.2, y + abs(a) * 0.5, layer + k, a, group=group))
    cards[-1].angle = 0.0
    return cards


def column(x, top, n, dy=50, layer=0, group="column"):
    """A file going down the screen: each card lies on the one above it."""
    return [Card(x, top + k * dy, layer + k, group=group) for k in range(n)]


# What simulation tuned, per (pack, level number): how much shallower (negative) or deeper the
# pins are chosen than the layout's own depths say, the bonus cards and the stockpile.
TUNING = {
    ("Pack02", 0): (-1, 3, 16), ("Pack02", 1): (-1, 3, 22), ("Pack02", 2): (-4, 3, 22),
    ("Pack02", 3): (0, 3, 20), ("Pack02", 4): (-1, 3, 24), ("Pack02", 5): (-1, 3, 22),
    ("Pack02", 6): (-1, 3, 20), ("Pack02", 7): (0, 3, 16), ("Pack02", 8): (0, 3, 20),
    ("Pack02", 9): (-1, 3, 16), ("Pack03", 0): (-3, 2, 18), ("Pack03", 1): (-1, 3, 18),
    ("Pack03", 2): (-1, 3, 18), ("Pack03", 3): (0, 3, 14), ("Pack03", 4): (-2, 3, 22),
    ("Pack03", 5): (-2, 3, 16), ("Pack03", 6): (-1, 3, 20), ("Pack03", 7): (-2, 2, 22),
    ("Pack03", 8): (-1, 2, 18), ("Pack03", 9): (-2, 2, 22), ("Pack04", 0): (-3, 2, 18),
    ("Pack04", 1): (-2, 2, 20), ("Pack04", 2): (0, 2, 16), ("Pack04", 3): (-2, 2, 18),
    ("Pack04", 4): (-1, 2, 12), ("Pack04", 5): (-2, 2, 16), ("Pack04", 6): (-3, 2, 18),
    ("Pack04", 7): (-2, 2, 20), ("Pack04", 8): (0, 2, 18), ("Pack04", 9): (-1, 2, 18),
    ("Pack05", 0): (0, 1, 12), ("Pack05", 1): (-3, 1, 18), ("Pack05", 2): (-1, 2, 18),
    ("Pack05", 3): (-1, 2, 16), ("Pack05", 4): (-4, 1, 16), ("Pack05", 5): (-1, 1, 20),
    ("Pack05", 6): (0, 2, 12), ("Pack05", 7): (-2, 1, 16), ("Pack05", 8): (-2, 2, 16),
    ("Pack05", 9): (-2, 2, 16), ("Pack06", 0): (-1, 2, 18), ("Pack06", 1): (-3, 1, 14),
    ("Pack06", 2): (-2, 1, 10), ("Pack06", 3): (-4, 1, 18), ("Pack06", 4): (-4, 1, 12),
    ("Pack06", 5): (-3, 2, 16), ("Pack06", 6): (-4, 1, 14), ("Pack06", 7): (-4, 1, 12),
    ("Pack06", 8): (-4, 2, 12), ("Pack06", 9): (-1, 2, 16),
}


def finish(lv, depths, bonus, stockpile, spread=True):
    lv.settle()
    shift, bonus, stockpile = TUNING.get((lv.pack, lv.number), (0, bonus, stockpile))
    lv.pins([max(0, d + shift) for d in depths], spread_groups=spread)
    lv.bonus, lv.stockpile = bonus, stockpile
    return lv


# -- Pack02: the moonlit alley -----------------------------------------------------------------

def moon_gate():
    lv = Level("Pack02", 3, "Moon gate", 201)
    lv.notes = ["A ring stands over a short row; the pins wait in the ring and under it."]
    lv.add(ring(512, 300, 190, 16, layer=1))
    lv.add(row(512, 300, 3, dx=90, layer=0, group="inside"))
    lv.add(row(512, 530, 8, dx=96, layer=0, group="floor"))
    lv.add(row(512, 500, 2, dx=220, layer=2, group="feet"))
    return finish(lv, [1, 0, 1, 1, 2], 3, 22)


def stairway():
    lv = Level("Pack02", 5, "Stairway", 202)
    lv.notes = ["Two flights of steps climb towards each other over a landing."]
    lv.add(stairs(120, 130, 7, dx=48, dy=48, group="left"))
    lv.add(stairs(904, 130, 7, dx=-48, dy=48, group="right"))
    lv.add(row(512, 200, 4, dx=84, layer=0, group="landing"))
    lv.add(row(512, 250, 3, dx=84, layer=1, group="landing2"))
    lv.add(row(512, 520, 6, dx=110, layer=0, group="floor"))
    return finish(lv, [1, 2, 1, 3, 1], 3, 22)


def windowed_wall():
    lv = Level("Pack02", 0, "Window wall", 203)
    lv.notes = ["A wall of four courses with two windows; a pin looks out of each."]
    lv.add(window_wall(512, 150, [10, 11, 10, 11], holes=[(1, 3), (1, 7)]))
    lv.add(row(512, 480, 6, dx=120, layer=0, group="floor"))
    lv.add(row(512, 530, 5, dx=120, layer=1, group="kerb"))
    return finish(lv, [1, 2, 1, 3, 2], 3, 21, spread=False)


def two_stars():
    lv = Level("Pack02", 1, "Two stars", 204)
    lv.notes = ["Two five-armed stars, their hearts buried under the arms."]
    for k, x in enumerate((270, 754)):
        lv.add([Card(x, 300, 0, group=f"heart{k}")])
        lv.add(star(x, 300, 5, 3, step=50, group=f"star{k}"))
    lv.add(row(512, 300, 2, dx=80, layer=0, group="middle"))
    return finish(lv, [1, 2, 3, 1, 2], 3, 22)


def arches():
    lv = Level("Pack02", 8, "Arches", 205)
    lv.notes = ["Three small arches side by side over a row of keystones."]
    for k, x in enumerate((212, 512, 812)):
        lv.add(arc(x, 430, 150, -70, 70, 5, layer=1, group=f"arch{k}"))
        lv.add(tower(x, 440, 2, step=(0, -60), layer=0, group=f"key{k}"))
    lv.add(row(512, 150, 8, dx=110, layer=2, group="top"))
    lv.add(row(512, 520, 5, dx=200, layer=0, group="floor"))
    return finish(lv, [1, 1, 2, 1, 2], 3, 21)


def long_diamond():
    lv = Level("Pack02", 4, "Long diamond", 206)
    lv.notes = ["One wide diamond over a band of cards, the band's ends left free."]
    lv.add(diamond(512, 110, [2, 3, 4, 5, 6, 5, 4, 3, 2], layer=1, dx=84, dy=52))
    lv.add(row(512, 320, 10, dx=96, layer=0, group="band"))
    return finish(lv, [1, 2, 2, 1, 3], 3, 22, spread=False)


def fans():
    lv = Level("Pack02", 7, "Fans", 207)
    lv.notes = ["Five hands of cards fanned out, each over a pin, along a tilted rail."]
    for k, x in enumerate((150, 331, 512, 693, 874)):
        lv.add([Card(x, 250, 0, group=f"fan{k}")])
        lv.add(fan(x, 260, 4, spread=36, layer=1, group=f"fan{k}"))
    lv.add(row(512, 460, 8, dx=110, layer=0, group="rail"))
    lv.add(row(512, 500, 4, dx=220, layer=1, group="posts"))
    return finish(lv, [1, 2, 3, 1, 4], 3, 21)


def twin_towers():
    lv = Level("Pack02", 6, "Twin towers", 208)
    lv.notes = ["Two tall towers and a bridge between them, a pin under each span."]
    for k, x in enumerate((200, 824)):
        lv.add(tower(x, 520, 7, step=(0, -60), group=f"tower{k}"))
    lv.add(row(512, 200, 5, dx=84, layer=3, group="bridge"))
    lv.add(row(512, 250, 4, dx=84, layer=2, group="span"))
    lv.add(row(512, 300, 3, dx=84, layer=1, group="hang"))
    lv.add(row(512, 500, 4, dx=120, layer=0, group="floor"))
    return finish(lv, [1, 2, 2, 3, 1], 2, 21)


def crescent():
    lv = Level("Pack02", 2, "Crescent", 209)
    lv.notes = ["A crescent moon of two bands, a file of stars beside it."]
    lv.add(arc(420, 318, 200, 200, 340, 9, layer=0, group="outer"))
    lv.add(arc(420, 318, 130, 210, 330, 6, layer=1, group="inner"))
    for k, (x, y) in enumerate(((640, 150), (800, 250), (680, 380), (860, 470))):
        lv.add(tower(x, y, 3, step=(12, -14), group=f"star{k}"))
    return finish(lv, [1, 2, 1, 2, 1], 3, 20)


def bowling_ball():
    lv = Level("Pack02", 9, "Bowling ball", 210)
    lv.notes = ["The showpiece: a ball of two rings round a heart, three finger holes bored",
                "into it, and the pins hidden in the holes and the heart."]
    lv.add(ring(512, 318, 212, 20, layer=2, group="shell"))
    lv.add(ring(512, 320, 130, 10, layer=1, group="core", start=18))
    for k, (x, y) in enumerate(((462, 260), (562, 260), (512, 360))):
        lv.add(tower(x, y, 2, step=(0, -12), layer=0, group=f"hole{k}"))
    lv.add([Card(512, 320, 4, group="heart")])
    lv.add(row(512, 540, 4, dx=260, layer=0, group="gutter"))
    return finish(lv, [2, 1, 2, 3, 1], 3, 22)


# -- Pack03: the neon rose -------------------------------------------------------------------

def rose():
    lv = Level("Pack03", 8, "Rose", 301)
    lv.notes = ["A rose of three rings, one inside the other, on a stem."]
    lv.add(ring(512, 260, 160, 14, layer=0, group="petals"))
    lv.add(ring(512, 260, 80, 6, layer=2, group="bud", start=30))
    lv.add([Card(512, 260, 4, group="heart")])
    lv.add(column(512, 440, 3, dy=48, layer=1, group="stem"))
    lv.add(row(512, 500, 2, dx=160, layer=2, group="leaves"))
    lv.add(row(512, 540, 2, dx=700, layer=0, group="pots"))
    lv.add(row(512, 120, 2, dx=700, layer=0, group="petals_fallen"))
    return finish(lv, [2, 1, 2, 3, 1], 3, 20)


def zigzag():
    lv = Level("Pack03", 4, "Zigzag", 302)
    lv.notes = ["A zigzag of steps running down and up again across the alley."]
    for k in range(4):
        x = 110 + k * 220
        if k % 2 == 0:
            lv.add(stairs(x, 120, 6, dx=40, dy=70, group=f"down{k}"))
        else:
            lv.add(stairs(x, 470, 6, dx=40, dy=-70, group=f"up{k}"))
    lv.add(row(512, 300, 4, dx=220, layer=0, group="under"))
    return finish(lv, [2, 3, 2, 1, 3], 2, 20)


def pyramid_on_pyramid():
    lv = Level("Pack03", 0, "Pyramid on pyramid", 303)
    lv.notes = ["A big pyramid with a small one standing on its middle."]
    lv.add(pyramid(512, 160, 6, dx=84, dy=60))
    lv.add(pyramid(512, 260, 3, layer=8, dx=84, dy=60, group="top"))
    lv.add(row(512, 540, 2, dx=700, layer=0, group="corners"))
    lv.add(row(512, 130, 2, dx=700, layer=0, group="high_corners"))
    return finish(lv, [2, 3, 2, 1, 4], 2, 20, spread=False)


def cross():
    lv = Level("Pack03", 1, "Cross", 304)
    lv.notes = ["A cross of two files over a deep heart; the pins lie near the heart."]
    lv.add(tower(512, 300, 3, step=(0, -8), layer=0, group="heart"))
    lv.add(column(512, 110, 4, dy=50, layer=3, group="north"))
    lv.add(column(512, 540, 4, dy=-50, layer=3, group="south"))
    lv.add(stairs(200, 300, 4, dx=70, dy=0, layer=3, group="west"))
    lv.add(stairs(824, 300, 4, dx=-70, dy=0, layer=3, group="east"))
    for k, (x, y) in enumerate(((250, 150), (774, 150), (250, 470), (774, 470))):
        lv.add(tower(x, y, 3, step=(0, -14), group=f"corner{k}"))
    return finish(lv, [2, 3, 4, 1, 2], 2, 19)


def wall_of_windows():
    lv = Level("Pack03", 2, "Wall of windows", 305)
    lv.notes = ["A high wall with a row of windows, a second wall behind it."]
    lv.add(window_wall(512, 120, [10, 11, 10, 11, 10],
                       holes=[(2, 2), (2, 5), (2, 8)], layer=1))
    lv.add(row(512, 226, 3, dx=240, layer=0, group="behind"))
    return finish(lv, [2, 3, 2, 3, 1], 2, 20, spread=False)


def wheel():
    lv = Level("Pack03", 7, "Wheel", 306)
    lv.notes = ["A wheel: a rim, six spokes and a hub that lies deepest."]
    lv.add([Card(512, 320, 0, group="hub")])
    lv.add(star(512, 320, 6, 3, step=52, group="spoke"))
    lv.add(ring(512, 318, 208, 18, layer=4, group="rim"))
    return finish(lv, [2, 3, 4, 2, 3], 2, 19)


def lanterns():
    lv = Level("Pack03", 3, "Lanterns", 307)
    lv.notes = ["Four lanterns hang from a line: small rings round a buried light."]
    for k, x in enumerate((170, 398, 626, 854)):
        y = 330 if k % 2 else 290
        lv.add([Card(x, y, 0, group=f"light{k}")])
        lv.add(ring(x, y, 80, 6, layer=1, group=f"lantern{k}"))
    lv.add(row(512, 130, 9, dx=100, layer=3, group="line"))
    lv.add(row(512, 520, 6, dx=150, layer=0, group="floor"))
    return finish(lv, [2, 1, 2, 3, 2], 2, 19)


def bridge_of_steps():
    lv = Level("Pack03", 6, "Bridge of steps", 308)
    lv.notes = ["Steps lead up to a bridge from both sides; under it hang two piles."]
    lv.add(stairs(100, 520, 5, dx=50, dy=-60, group="left"))
    lv.add(stairs(924, 520, 5, dx=-50, dy=-60, group="right"))
    lv.add(row(512, 200, 6, dx=84, layer=5, group="deck"))
    for k, x in enumerate((430, 594)):
        lv.add(column(x, 260, 4, dy=60, layer=1, group=f"pile{k}"))
    lv.add(row(512, 520, 3, dx=100, layer=0, group="water"))
    return finish(lv, [2, 3, 2, 4, 1], 2, 19)


def hearts():
    lv = Level("Pack03", 5, "Hearts", 309)
    lv.notes = ["Two hearts made of arcs and a point, deeper in the middle."]
    for k, x in enumerate((280, 744)):
        lv.add(arc(x - 60, 250, 70, -90, 90, 3, layer=0, group=f"lobeL{k}"))
        lv.add(arc(x + 60, 250, 70, -90, 90, 3, layer=1, group=f"lobeR{k}"))
        lv.add(pyramid(x, 250, 4, layer=2, dx=80, dy=60, group=f"body{k}"))
        lv.add([Card(x, 480, 6, group=f"point{k}")])
    lv.add(column(512, 200, 3, dy=110, layer=0, group="arrow"))
    lv.add(row(512, 540, 2, dx=840, layer=0, group="corners"))
    return finish(lv, [2, 3, 2, 3, 4], 2, 19)


def spiral_lane():
    lv = Level("Pack03", 9, "Spiral lane", 310)
    lv.notes = ["The showpiece: three spiral arms winding into a deep heart, each card on the",
                "one before, and four corner piles."]
    lv.add([Card(512, 320, 0, group="heart")])
    lv.add(galaxy(512, 320, 3, 8, 75, 225, 230, layer=1, group="arm"))
    for k, (x, y) in enumerate(((110, 130), (914, 130), (110, 520), (914, 520))):
        lv.add(tower(x, y, 3, step=(0, -16), group=f"corner{k}"))
    return finish(lv, [3, 2, 4, 1, 5], 2, 20)


# -- Pack04: the noon alley ---------------------------------------------------------------

def sun():
    lv = Level("Pack04", 0, "Sun", 401)
    lv.notes = ["A sun: a deep disc of two rings and rays all round it."]
    lv.add([Card(512, 310, 0, group="core")])
    lv.add(ring(512, 310, 80, 6, layer=1, group="disc"))
    lv.add(star(512, 310, 6, 3, step=72, layer=2, group="ray", start=30))
    lv.add(row(512, 530, 2, dx=760, layer=0, group="horizon"))
    return finish(lv, [3, 2, 4, 3, 2], 2, 18)


def castle_walls():
    lv = Level("Pack04", 2, "Castle walls", 402)
    lv.notes = ["A castle wall with arrow slits and two corner towers."]
    lv.add(window_wall(512, 180, [8, 9, 8, 9], holes=[(1, 2), (1, 6)], layer=1))
    for k, x in enumerate((130, 894)):
        lv.add(tower(x, 520, 6, step=(0, -70), group=f"tower{k}"))
    lv.add(row(512, 490, 4, dx=120, layer=0, group="moat"))
    lv.add(row(512, 535, 3, dx=120, layer=1, group="bank"))
    return finish(lv, [2, 3, 4, 3, 2], 2, 18)


def hourglass():
    lv = Level("Pack04", 3, "Hourglass", 403)
    lv.notes = ["An hourglass: two pyramids point to point, the sand buried at the neck."]
    lv.add(diamond(512, 110, [6, 5, 4, 3, 2], layer=0, dx=84, dy=50, group="top"))
    lv.add(pyramid(512, 360, 4, layer=3, dx=84, dy=50, group="bottom"))
    lv.add(row(512, 300, 2, dx=300, layer=0, group="frame"))
    return finish(lv, [3, 2, 4, 3, 1], 2, 17, spread=False)


def deep_towers():
    lv = Level("Pack04", 4, "Deep towers", 404)
    lv.notes = ["Six deep towers; the pins lie low in them."]
    for k, x in enumerate((120, 277, 434, 590, 747, 904)):
        lv.add(tower(x, 470 if k % 2 else 420, 6, step=(0, -40), group=f"tower{k}"))
    lv.add(row(512, 160, 5, dx=190, layer=0, group="flags"))
    return finish(lv, [3, 4, 2, 4, 3], 2, 18)


def double_rainbow():
    lv = Level("Pack04", 1, "Double rainbow", 405)
    lv.notes = ["Two bands of an arc over each other, a cloud at each foot, a pot of cards below."]
    lv.add(arc(512, 660, 500, -54, 54, 12, layer=0, group="outer"))
    lv.add(arc(512, 660, 390, -50, 50, 9, layer=1, group="inner"))
    lv.add(row(512, 480, 4, dx=110, layer=0, group="pot"))
    for k, x in enumerate((130, 894)):
        lv.add(tower(x, 520, 3, step=(0, -22), layer=3, group=f"cloud{k}"))
    return finish(lv, [2, 3, 3, 2, 4], 2, 17)


def chessboard():
    lv = Level("Pack04", 8, "Chessboard", 406)
    lv.notes = ["A board of squares: every second square covers the four beside it."]
    for r in range(4):
        for i in range(7):
            lv.add([Card(512 + (i - 3) * 66, 130 + r * 90, (r + i) % 2, group=f"sq{r}{i % 3}")])
    lv.add(row(512, 530, 6, dx=120, layer=0, group="pieces"))
    for k, (x, y) in enumerate(((150, 310), (874, 310))):
        lv.add(tower(x, y, 4, step=(0, -20), group=f"side{k}"))
    return finish(lv, [1, 2, 1, 3, 1], 2, 18)


def ladders():
    lv = Level("Pack04", 7, "Ladders", 407)
    lv.notes = ["Three ladders of long files with rungs across them."]
    for k, x in enumerate((212, 512, 812)):
        lv.add(column(x, 110, 8, dy=60, layer=0, group=f"ladder{k}"))
    lv.add(row(512, 230, 4, dx=300, layer=8, group="rungs"))
    lv.add(row(512, 420, 4, dx=300, layer=8, group="rungs2"))
    return finish(lv, [3, 4, 5, 2, 3], 2, 17)


def nest():
    lv = Level("Pack04", 5, "Nest", 408)
    lv.notes = ["A nest of woven rings holding three eggs."]
    lv.add(row(512, 320, 3, dx=86, layer=0, group="eggs"))
    lv.add(ring(512, 320, 130, 12, layer=1, group="weave"))
    lv.add(ring(512, 320, 220, 16, layer=3, group="twigs", start=11))
    lv.add(row(512, 320, 2, dx=860, layer=0, group="branch"))
    return finish(lv, [3, 2, 3, 4, 2], 2, 17)


def pinwheel():
    lv = Level("Pack04", 6, "Pinwheel", 409)
    lv.notes = ["A pinwheel of four stairs turning round a deep middle."]
    lv.add(tower(512, 320, 2, step=(0, -10), layer=0, group="pin"))
    for k, (dx, dy) in enumerate(((60, -20), (20, 60), (-60, 20), (-20, -60))):
        lv.add(stairs(512 + dx * 3.5, 320 + dy * 3.5, 5, dx=-dx * 0.8, dy=-dy * 0.8, layer=2,
                      group=f"blade{k}"))
    for k, (x, y) in enumerate(((150, 150), (874, 150), (150, 500), (874, 500))):
        lv.add(tower(x, y, 3, step=(0, -14), group=f"corner{k}"))
    return finish(lv, [3, 4, 2, 5, 3], 2, 17)


def castle():
    lv = Level("Pack04", 9, "Castle", 410)
    lv.notes = ["The showpiece: a castle of walls with windows, a gate, four towers and a",
                "keep in the middle, the pins held deep in its rooms."]
    lv.add(window_wall(512, 330, [9, 10, 9, 10], holes=[(1, 4), (1, 5), (2, 4)], layer=2,
                       group="walls"))
    lv.add(tower(512, 400, 2, step=(0, -30), layer=0, group="gate"))
    lv.add(window_wall(512, 150, [4, 5, 4], holes=[(1, 2)], layer=0, group="keep"))
    lv.add([Card(512, 202, 0, group="keep_room")])
    for k, x in enumerate((110, 250, 774, 914)):
        lv.add(tower(x, 300, 4, step=(0, -50), layer=0, group=f"tower{k}"))
    return finish(lv, [3, 4, 2, 3, 5], 2, 18)


# -- Pack05: the party alley ---------------------------------------------------------------

def disco_ball():
    lv = Level("Pack05", 1, "Disco ball", 501)
    lv.notes = ["A disco ball of three rings round a buried mirror, with two beams."]
    lv.add([Card(512, 320, 0, group="mirror")])
    lv.add(ring(512, 320, 75, 6, layer=1, group="inner"))
    lv.add(ring(512, 320, 145, 12, layer=3, group="middle", start=15))
    lv.add(ring(512, 320, 215, 18, layer=5, group="outer"))
    return finish(lv, [4, 3, 5, 2, 4], 2, 16)


def dance_floor():
    lv = Level("Pack05", 0, "Dance floor", 502)
    lv.notes = ["A dance floor of squares in two layers over a hidden grid."]
    for r in range(4):
        for i in range(6):
            lv.add([Card(512 + (i - 2.5) * 120, 140 + r * 120, 0, group=f"tile{r}")])
    for r in range(5):
        for i in range(7):
            lv.add([Card(512 + (i - 3) * 120, 80 + r * 120 + 0, 1, group=f"cap{i}")
                    ] if 80 + r * 120 >= 96 and 80 + r * 120 <= 540 else [])
    for r in range(3):
        for i in range(5):
            lv.add([Card(512 + (i - 2) * 120, 200 + r * 120, 2, group=f"top{i}")])
    for r in range(2):
        for i in range(4):
            lv.add([Card(512 + (i - 1.5) * 120, 260 + r * 120, 3, group=f"spot{i}")])
    return finish(lv, [2, 3, 4, 3, 3], 2, 16)


def spiral_pair():
    lv = Level("Pack05", 2, "Spiral pair", 503)
    lv.notes = ["Two three-armed spirals turning away from each other."]
    lv.add(galaxy(280, 320, 3, 5, 40, 200, 160, layer=0, group="left"))
    lv.add(mirror_cards(galaxy(280, 320, 3, 5, 40, 200, 160, layer=0, group="right")))
    lv.add(column(512, 140, 3, dy=180, layer=0, group="between"))
    return finish(lv, [3, 4, 2, 5, 3], 2, 16)


def mirror_cards(cards, cx=512.0):
    return base.mirror(cards, cx)


def stage():
    lv = Level("Pack05", 3, "Stage", 504)
    lv.notes = ["A stage: curtains of long files on both sides, footlights and a show under."]
    for k, x in enumerate((110, 190, 834, 914)):
        lv.add(column(x, 110, 8, dy=60, layer=0, group=f"curtain{k}"))
    lv.add(pyramid(512, 150, 5, layer=0, dx=84, dy=60, group="show"))
    lv.add(row(512, 470, 6, dx=90, layer=5, group="footlights"))
    lv.add(row(512, 520, 5, dx=90, layer=6, group="edge"))
    return finish(lv, [4, 5, 3, 4, 6], 2, 16)


def balloons():
    lv = Level("Pack05", 5, "Balloons", 505)
    lv.notes = ["Five balloons of small rings on long strings."]
    for k, (x, y) in enumerate(((150, 200), (331, 160), (512, 220), (693, 160), (874, 200))):
        lv.add([Card(x, y, 0, group=f"air{k}")])
        lv.add(ring(x, y, 60, 4, layer=1, group=f"balloon{k}", start=45))
        lv.add(column(x, y + 120, 3, dy=70, layer=3, group=f"string{k}"))
    return finish(lv, [3, 4, 3, 5, 2], 2, 16)


def terraces():
    lv = Level("Pack05", 8, "Terraces", 506)
    lv.notes = ["Terraces: four brick courses, each laid twice."]
    lv.add(wall(512, 140, [9, 10, 9, 10, 9], dy=60, group="wall"))
    lv.add(wall(512, 170, [8, 9, 8, 9], layer=5, dy=60, group="top"))
    return finish(lv, [3, 5, 4, 6, 2], 2, 16, spread=False)


def tunnels():
    lv = Level("Pack05", 4, "Tunnels", 507)
    lv.notes = ["Two long tunnels of arches, one behind the other."]
    lv.add(arc(512, 600, 420, -60, 60, 12, layer=0, group="back"))
    lv.add(arc(512, 600, 340, -56, 56, 10, layer=1, group="front"))
    lv.add(arc(512, 600, 260, -50, 50, 7, layer=2, group="mouth"))
    lv.add(row(512, 130, 4, dx=240, layer=4, group="sky"))
    lv.add(row(512, 540, 2, dx=220, layer=0, group="rails"))
    return finish(lv, [4, 3, 5, 4, 3], 2, 15)


def fireworks():
    lv = Level("Pack05", 6, "Fireworks", 508)
    lv.notes = ["Three bursts of fireworks, stars of many short arms."]
    for k, (x, y) in enumerate(((220, 230), (512, 330), (804, 230))):
        lv.add([Card(x, y, 0, group=f"spark{k}")])
        lv.add(star(x, y, 6, 2, step=60, group=f"burst{k}", start=30 * k))
    lv.add(row(512, 530, 4, dx=250, layer=0, group="ground"))
    return finish(lv, [2, 3, 2, 3, 1], 2, 15)


def maze():
    lv = Level("Pack05", 7, "Maze", 509)
    lv.notes = ["A maze: walls of files crossing over each other."]
    for k, x in enumerate((180, 400, 624, 844)):
        lv.add(column(x, 110, 7, dy=70, layer=0 if k % 2 else 2, group=f"wall{k}"))
    for k, y in enumerate((190, 400)):
        lv.add(stairs(120, y, 12, dx=72, dy=0, layer=4 + 0 * k, group=f"path{k}")[::2])
    return finish(lv, [4, 5, 3, 6, 4], 2, 15)


def trophy():
    lv = Level("Pack05", 9, "Trophy", 510)
    lv.notes = ["The showpiece: a trophy cup with two handles on a stepped foot, the pins",
                "laid deep in its bowl."]
    lv.add(diamond(512, 120, [6, 5, 4], layer=2, dx=84, dy=56, group="bowl"))
    lv.add(row(512, 190, 4, dx=84, layer=0, group="inside"))
    lv.add(row(512, 240, 3, dx=84, layer=1, group="inside2"))
    for k, (x, a0, a1) in enumerate(((240, 200, 340), (784, 20, 160))):
        lv.add(arc(x, 200, 70, a0, a1, 3, layer=3, group=f"handle{k}"))
    lv.add(column(512, 360, 3, dy=45, layer=3, group="stem"))
    lv.add(pyramid(512, 440, 3, layer=6, dx=84, dy=50, group="foot"))
    return finish(lv, [4, 5, 3, 6, 4], 2, 16)


# -- Pack06: the dawn alley ---------------------------------------------------------------

def daybreak():
    lv = Level("Pack06", 0, "Daybreak", 601)
    lv.notes = ["The sun comes up behind hills of stacked arcs, clouds above."]
    # Drawn about the middle of the board beside the HUD's left panels, the hills two cards
    # fewer each so that they keep their spacing there.
    lv.add([Card(580, 330, 0, group="sun")])
    lv.add(ring(580, 330, 80, 6, layer=1, group="sun_rim"))
    lv.add(arc(580, 700, 520, -47, 47, 10, layer=3, group="far"))
    lv.add(arc(580, 700, 420, -43, 43, 8, layer=4, group="near"))
    lv.add(row(580, 150, 4, dx=220, layer=0, group="clouds"))
    return finish(lv, [4, 5, 3, 6, 4], 1, 14)


def deep_wells():
    lv = Level("Pack06", 5, "Deep wells", 502)
    lv.notes = ["Five deep wells: towers of eight, the pins at their feet."]
    for k, x in enumerate((130, 321, 512, 703, 894)):
        lv.add(tower(x, 520, 8, step=(0, -50), group=f"well{k}"))
    lv.add(row(512, 120, 4, dx=190, layer=0, group="rims"))
    return finish(lv, [5, 6, 4, 7, 5], 1, 14)


def fortress():
    lv = Level("Pack06", 1, "Fortress", 603)
    lv.notes = ["A fortress: a thick wall laid three times, windows in the middle one."]
    lv.add(wall(512, 150, [10, 11, 10], dy=54, group="back"))
    lv.add(window_wall(512, 300, [10, 11, 10], holes=[(1, 2), (1, 8)], layer=3, dy=54,
                       group="middle"))
    lv.add(wall(512, 230, [9, 10, 9, 10], layer=6, dy=54, group="front"))
    return finish(lv, [4, 6, 5, 7, 3], 1, 14, spread=False)


def whirlpool():
    lv = Level("Pack06", 3, "Whirlpool", 604)
    lv.notes = ["A whirlpool: four arms swirling into a deep eye, a ring round them."]
    lv.add(galaxy(512, 322, 4, 5, 30, 150, 150, layer=0, group="swirl"))
    lv.add(ring(512, 322, 205, 14, layer=6, group="rim"))
    lv.add(row(512, 540, 2, dx=800, layer=0, group="banks"))
    return finish(lv, [4, 5, 3, 6, 4], 1, 14)


def mountains():
    lv = Level("Pack06", 4, "Mountains", 605)
    lv.notes = ["A range of mountains: three big pyramids leaning on each other."]
    lv.add(pyramid(250, 200, 4, layer=0, dx=84, dy=66, group="west"))
    lv.add(pyramid(774, 200, 4, layer=0, dx=84, dy=66, group="east"))
    lv.add(pyramid(512, 130, 5, layer=4, dx=84, dy=66, group="peak"))
    lv.add(row(512, 540, 4, dx=260, layer=0, group="valley"))
    return finish(lv, [5, 6, 4, 7, 6], 1, 14, spread=False)


def organ_pipes():
    lv = Level("Pack06", 2, "Organ pipes", 606)
    lv.notes = ["Organ pipes: seven files of falling length under a keyboard of cards."]
    for k, n in enumerate((4, 5, 6, 7, 6, 5, 4)):
        x = 512 + (k - 3) * 130
        lv.add(column(x, 140, n, dy=62, layer=0, group=f"pipe{k}"))
    lv.add(row(512, 150, 6, dx=130, layer=8, group="keys"))
    return finish(lv, [4, 5, 3, 6, 4], 1, 14)


def waterfall():
    lv = Level("Pack06", 6, "Waterfall", 607)
    lv.notes = ["A waterfall: long files falling over a cliff of bricks."]
    lv.add(wall(512, 140, [8, 9], dy=60, group="cliff"))
    for k, x in enumerate((192, 352, 512, 672, 832)):
        lv.add(column(x, 230, 4, dy=80, layer=2, group=f"fall{k}"))
    return finish(lv, [5, 7, 4, 8, 6], 1, 14)


def kaleidoscope():
    lv = Level("Pack06", 8, "Kaleidoscope", 608)
    lv.notes = ["A kaleidoscope: a star inside a ring inside a star."]
    lv.add([Card(512, 320, 0, group="eye")])
    lv.add(star(512, 320, 6, 2, step=60, group="inner"))
    lv.add(ring(512, 320, 170, 12, layer=3, group="ring"))
    lv.add(star(512, 320, 8, 1, step=212, layer=5, group="outer", start=22.5))
    lv.add(row(512, 320, 2, dx=900, layer=0, group="ends"))
    return finish(lv, [5, 4, 6, 3, 5], 1, 13)


def catacombs():
    lv = Level("Pack06", 7, "Catacombs", 609)
    lv.notes = ["Catacombs: four layers of brick with rooms, the pins in the lowest rooms."]
    lv.add(window_wall(512, 130, [10, 11, 10, 11, 10], holes=[(1, 2), (1, 8), (3, 5)],
                       layer=0, dy=56, group="low"))
    lv.add(window_wall(512, 186, [9, 10, 9, 10], holes=[(1, 4), (2, 1)], layer=5, dy=56,
                       group="high"))
    return finish(lv, [5, 7, 6, 8, 4], 1, 13, spread=False)


def perfect_game():
    lv = Level("Pack06", 9, "Perfect game", 610)
    lv.notes = ["The showpiece: the perfect game's 300 written in deep stacks of cards,",
                "the ten pins buried in the figures."]
    # The 3: three bars and two sides.
    lv.add(stairs(180, 150, 3, dx=70, dy=0, layer=0, group="three_top"))
    lv.add(stairs(180, 320, 3, dx=70, dy=0, layer=2, group="three_mid"))
    lv.add(stairs(180, 490, 3, dx=70, dy=0, layer=4, group="three_low"))
    lv.add(column(300, 230, 2, dy=0, layer=6, group="three_side1")[:1])
    lv.add(column(300, 410, 2, dy=0, layer=6, group="three_side2")[:1])
    # The two 0s: rings of ten, a deep core in each.
    for k, x in enumerate((530, 810)):
        lv.add(column(x, 250, 3, dy=70, layer=0, group=f"core{k}"))
        lv.add(ring(x, 320, 170, 12, layer=3, group=f"zero{k}", tilt=False))
    return finish(lv, [5, 6, 4, 7, 5], 1, 14)


# The levels of each pack in play order: the nine frames from the most strikes to the fewest, as
# simulated, then the showpiece. A level's number (its Level(...) argument) is its place here.
PACKS = {
    1: None,  # make_pack01.LEVELS
    2: [
        windowed_wall, two_stars, crescent, moon_gate, long_diamond, stairway, twin_towers, fans,
        arches, bowling_ball],
    3: [
        pyramid_on_pyramid, cross, wall_of_windows, lanterns, zigzag, hearts, bridge_of_steps,
        wheel, rose, spiral_lane],
    4: [
        sun, double_rainbow, castle_walls, hourglass, deep_towers, nest, pinwheel, ladders,
        chessboard, castle],
    5: [
        dance_floor, disco_ball, spiral_pair, stage, tunnels, balloons, fireworks, maze, terraces,
        trophy],
    6: [
        daybreak, fortress, organ_pipes, whirlpool, mountains, deep_wells, waterfall, catacombs,
        kaleidoscope, perfect_game],
}


# Each pack's line in its description's comment: the alley its background shows.
ALLEYS = {2: "the moonlit alley", 3: "the alley under the rose neon", 4: "the noon alley",
          5: "the party alley", 6: "the dawn alley"}
ORDINALS = {2: "second", 3: "third", 4: "fourth", 5: "fifth", 6: "sixth"}


def description(template, pack, target):
    """PackNN's description made from Pack01's: the same tile and level list, with the pack's
    own name, background, tile picture, label and target."""
    folder = f"Pack{pack:02d}"
    last = pack == max(PACKS)
    text = re.sub(r"<!--.*?-->", "", template, count=1, flags=re.S)
    comment = (f"<!-- The {ORDINALS[pack]} pack: ten frames in {ALLEYS[pack]}. " +
               ("It is the last:\n     its score, with every other pack's, wins the cup. -->"
                if last
                else "Its score opens the next pack. -->"))
    text = text.replace('<?xml version="1.0" encoding="utf-8"?>\n',
                        '<?xml version="1.0" encoding="utf-8"?>\n' + comment, 1)
    text = text.replace('name="Pack01"', f'name="{folder}"')
    text = text.replace("alley_01", f"alley_{pack:02d}")
    text = text.replace("pack_01_name", f"pack_{pack:02d}_name")
    text = text.replace('"Pack01 level_', f'"{folder} level_')
    return re.sub(r'score_2_win="\d+"', f'score_2_win="{target}"', text, count=1)


def write_description(assets, pack):
    # Pack01's description is written by hand: it is the model of the others.
    model = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Pack01")
    with open(os.path.join(model, "Description.xml"), encoding="utf-8") as f:
        template = f.read()
    path = os.path.join(assets, f"Pack{pack:02d}", "Description.xml")
    target = 100
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            found = re.search(r'score_2_win="(\d+)"', f.read())
            target = int(found.group(1)) if found else target
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(description(template, pack, target))


def levels_of(pack):
    return base.LEVELS if pack == 1 else PACKS[pack]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "assets"),
                        help="the folder that holds the PackNN folders")
    parser.add_argument("--pack", type=int, action="append", choices=sorted(PACKS),
                        help="only this pack (may be given more than once)")
    parser.add_argument("--preview", help="also write an SVG picture of each level here")
    args = parser.parse_args()
    for pack in args.pack or sorted(PACKS):
        folder = f"Pack{pack:02d}"
        out = os.path.join(args.out, folder)
        os.makedirs(out, exist_ok=True)
        for k, make in enumerate(levels_of(pack), start=1):
            lv = make()
            lv.validate()
            path = os.path.join(out, f"level_{k:02d}.xml")
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(lv.xml())
            if args.preview:
                os.makedirs(os.path.join(args.preview, folder), exist_ok=True)
                with open(os.path.join(args.preview, folder, f"level_{k:02d}.svg"), "w") as f:
                    f.write(base.svg(lv))
            deep = lv.depth()
            pins = sorted(deep[c.id] for c in lv.cards if c.special)
            free = sum(1 for c in lv.cards if not c.over)
            print(f"{folder}/{os.path.basename(path)}: {len(lv.cards)} cards, {free} free, "
                  f"{1 + max(c.layer for c in lv.cards)} layers, pins at depths {pins}, "
                  f"{lv.bonus} bonus, stockpile {lv.stockpile}")
        if pack > 1:
            write_description(args.out, pack)
    return 0


if __name__ == "__main__":
    sys.exit(main())
