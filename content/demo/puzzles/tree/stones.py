#!/usr/bin/env python3
"""Lays out the 84 stones of the stone pairs in "tree" and proves the table can be cleared.

Run it after changing the layout: it rewrites the symbols' frames in manifest.xml, the stone sprites
and the save list in tree.xml and the taps of tests/driver/minigames/tree.hxs (see rewrite_driver),
and fails when no order of picks clears the table.

The table: three heaps (pyramids of 4x4, 4x4 and 3x3 stones, each layer shifted half a stone onto
the one below), a loose stone and four little stacks where a stone lies across a held-down one.
A stone's pair number follows its heap: whatever lies on a stone has a higher pair number, so the
picture and the game agree on which stone is on top. In the stacks it is the other way round: the
stone lying on top is the blocker of the one beneath (the game's blocker table).

Picking is simulated as the game does it: among the stones whose box holds the tap, present and
not blocked, the highest pair wins. Each tap goes where that stone is picked with the widest
margin to every stone edge.
"""
import pathlib
import random
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[4]
MANIFEST = ROOT / "content/demo/puzzles/tree/manifest.xml"
SCENE = ROOT / "content/demo/puzzles/tree/tree.xml"
DRIVER = ROOT / "tests/driver/minigames/tree.hxs"

W, H = 56, 72            # a stone's picture, design points
LAYER_SHIFT = (4, 5)     # each layer up a heap sits this much up and to the left
STACK_STEP = (26, 22)    # a stone lying across the one below it in a little stack
CLOSEUP = (800, 600)     # close-up type 1
# Where the driver's 1280 x 800 screen shows the close-up: its centre, and its scale (the close-up
# shrinks to three quarters when it would cover more of the screen's height).
CLOSEUP_CENTRE = (640, 464)
CLOSEUP_SCALE = 0.8

# Stone -> the stone whose presence holds it down (the game's table).
BLOCKERS = {(42, 2): (40, 1), (34, 1): (28, 2), (31, 2): (10, 2), (21, 1): (12, 2), (30, 1): (42, 2)}
# The little stacks, bottom stone first, and where they lie.
STACKS = [([(30, 1), (42, 2), (40, 1)], (64, 400)),
          ([(34, 1), (28, 2)], (236, 410)),
          ([(31, 2), (10, 2)], (372, 410)),
          ([(21, 1), (12, 2)], (508, 410))]
LOOSE = (664, 430)
HEAPS = [(4, (50, 40)), (4, (CLOSEUP[0] - 50 - 4 * W, 40)), (3, ((CLOSEUP[0] - 3 * W) // 2, 70))]


class Spot:
    def __init__(self, x, y, level):
        self.x, self.y, self.level = x, y, level
        self.stone = None

    def box(self):
        return (self.x, self.y, self.x + W, self.y + H)


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def heap_spots():
    spots = []
    for size, (ox, oy) in HEAPS:
        for level in range(size):
            for row in range(size - level):
                for column in range(size - level):
                    x = ox + level * (W // 2 - LAYER_SHIFT[0]) + column * W
                    y = oy + level * (H // 2 - LAYER_SHIFT[1]) + row * H
                    spots.append(Spot(x, y, level + 1))
    spots.append(Spot(*LOOSE, 1))
    return spots


def stack_spots():
    spots = []
    for stones, (x, y) in STACKS:
        for level, stone in enumerate(stones):
            spot = Spot(x + level * STACK_STEP[0], y + level * STACK_STEP[1], level + 1)
            spot.stone = stone
            spots.append(spot)
    return spots


def number_heaps(spots, rng):
    """Gives the heap spots pair numbers from the top down: a spot is numbered once every spot lying
    on it is, so whatever lies on a stone has a higher number."""
    fixed = {stone for stone in BLOCKERS} | set(BLOCKERS.values())
    partners = {(pair, 3 - side) for pair, side in fixed}
    stones = []
    for pair in range(42, 0, -1):
        for side in (1, 2):
            if (pair, side) not in fixed:
                stones.append((pair, side))
    assert len(stones) == len(spots) and not partners - set(stones)
    covers = {id(s): [t for t in spots if t.level > s.level and overlap(s.box(), t.box())] for s in spots}
    left = list(spots)
    for stone in stones:
        ready = [s for s in left if all(t.stone is not None for t in covers[id(s)])]
        pair_mate = [s for s in spots if s.stone == (stone[0], 3 - stone[1])]
        ready = [s for s in ready if not any(overlap(s.box(), m.box()) for m in pair_mate)] or ready
        top = max(s.level for s in ready)
        choice = rng.choice([s for s in ready if s.level >= top - 1])
        choice.stone = stone
        left.remove(choice)


def pick(spots, present, point):
    best = None
    for spot in sorted(spots, key=lambda s: s.stone):
        x, y = point
        b = spot.box()
        if not (b[0] <= x <= b[2] and b[1] <= y <= b[3]) or spot.stone not in present:
            continue
        if best is not None and spot.stone[0] <= best[0]:
            continue
        if spot.stone in BLOCKERS and BLOCKERS[spot.stone] in present:
            continue
        best = spot.stone
    return best


def margin(spots, present, point):
    x, y = point
    nearest = float("inf")
    for spot in spots:
        if spot.stone not in present:
            continue
        b = spot.box()
        if b[0] <= x <= b[2] and b[1] <= y <= b[3]:
            nearest = min(nearest, x - b[0], b[2] - x, y - b[1], b[3] - y)
        else:
            dx = max(b[0] - x, 0, x - b[2])
            dy = max(b[1] - y, 0, y - b[3])
            nearest = min(nearest, (dx * dx + dy * dy) ** 0.5)
    return nearest


def tap_point(spots, present, spot):
    """Where a tap picks the spot's stone with the widest margin, or None."""
    best, best_margin = None, -1
    b = spot.box()
    for x in range(b[0] + 1, b[2], 2):
        for y in range(b[1] + 1, b[3], 2):
            if pick(spots, present, (x, y)) == spot.stone:
                m = margin(spots, present, (x, y))
                if m > best_margin:
                    best, best_margin = (x, y), m
    return best if best_margin >= 4 else None


def removable_pair(spots, present):
    """The highest pair whose two stones can both be picked now, with the taps that pick them."""
    by_stone = {s.stone: s for s in spots}
    for pair in range(42, 0, -1):
        if (pair, 1) not in present:
            continue
        points = [tap_point(spots, present, by_stone[(pair, side)]) for side in (1, 2)]
        if None not in points:
            return pair, points
    return None


def solve(spots, present):
    """Takes away, again and again, the highest pair that can be taken: the matches, or None."""
    present = set(present)
    matches = []
    while present:
        match = removable_pair(spots, present)
        if match is None:
            return None
        matches.append(match)
        present -= {(match[0], 1), (match[0], 2)}
    return matches


def lay_out():
    for seed in range(1, 500):
        heaps = heap_spots()
        number_heaps(heaps, random.Random(seed))
        spots = heaps + stack_spots()
        if solve(spots, {s.stone for s in spots}) is not None:
            return spots, seed
    sys.exit("stones.py: no layout found that can be cleared")


# A pair's symbol: one of seven shapes in one of six colours (fill, outline); 42 pairs, 42 symbols.
SHAPES = [
    "M26 16 A18 18 0 1 1 25.99 16 Z",                                    # disc
    "M11 19 H41 V49 H11 Z",                                              # square
    "M26 14 L46 50 H6 Z",                                                # triangle
    "M26 12 L45 34 L26 56 L7 34 Z",                                      # diamond
    "M26 13 L31 28 L47 28 L34 37 L39 53 L26 43 L13 53 L18 37 L5 28 L21 28 Z",  # star
    "M20 15 H32 V28 H45 V40 H32 V53 H20 V40 H7 V28 H20 Z",              # cross
    "M26 53 C2 36 9 13 26 25 C43 13 50 36 26 53 Z",                      # heart
]
COLOURS = [("#d0393b", "#6e1416"), ("#ee8a1f", "#7a3f05"), ("#f1c40f", "#7d6608"),
           ("#2fa35a", "#0f4d26"), ("#2e7bd6", "#123a6b"), ("#9b4fc2", "#4a1a63")]


def symbol_frame(pair):
    return f"tree_stone_{pair}"


def manifest_lines():
    lines = []
    for pair in range(1, 43):
        fill, outline = COLOURS[(pair - 1) % len(COLOURS)]
        shape = SHAPES[(pair - 1) % len(SHAPES)]
        lines.append(f'    <frame name="{symbol_frame(pair)}.png" svg="art/stone.svg" '
                     f'vars="shape={shape};fill={fill};outline={outline}"/>')
    return lines


def scene_lines(spots):
    lines = []
    for spot in sorted(spots, key=lambda s: s.stone):
        name = "buk_%d_%d" % spot.stone
        z = 2 * spot.level
        lines.append(f'\t<sprite frame="{symbol_frame(spot.stone[0])}" name="{name}" x="{spot.x}" y="{spot.y}" '
                     f'z="{z}"/>')
        lines.append(f'\t<sprite frame="tree_stone_glow" name="{name}_s" target="{name}" z="{z + 1}"/>')
    return lines


def save_line(spots):
    return "<save>" + " ".join("buk_%d_%d" % s.stone for s in sorted(spots, key=lambda s: s.stone)) + \
        " nasos tree_water tree_table tree_table_clear</save>"


def screen_point(point):
    """A close-up point (y down) on the driver's screen (y up)."""
    x = CLOSEUP_CENTRE[0] + CLOSEUP_SCALE * (point[0] - CLOSEUP[0] / 2)
    y = CLOSEUP_CENTRE[1] + CLOSEUP_SCALE * (CLOSEUP[1] / 2 - point[1])
    return round(x), round(y)


def miss_point(spots, present, spot):
    """Where a tap on the spot's stone picks nothing, with the widest margin, or None."""
    best, best_margin = None, -1
    b = spot.box()
    for x in range(b[0] + 1, b[2], 2):
        for y in range(b[1] + 1, b[3], 2):
            if pick(spots, present, (x, y)) is None:
                m = margin(spots, present, (x, y))
                if m > best_margin:
                    best, best_margin = (x, y), m
    return best if best_margin >= 4 else None


class Player:
    """Plays the driver script's picks on the simulated table, as the game answers them."""

    def __init__(self, spots):
        self.spots = spots
        self.by_stone = {s.stone: s for s in spots}
        self.present = {s.stone for s in spots}
        self.selected = None
        self.matches = None

    def tap(self, point):
        x, y = screen_point(point)
        return f"tap {x} {y}"

    def pick(self, stone):
        point = tap_point(self.spots, self.present, self.by_stone[stone])
        if point is None:
            sys.exit(f"stones.py: stone {stone} cannot be picked there")
        if self.selected is None or self.selected[0] != stone[0]:
            self.selected = stone
        elif self.selected == stone:
            self.selected = None
        else:
            self.present -= {(stone[0], 1), (stone[0], 2)}
            self.selected = None
        return self.tap(point)

    def miss(self, stone):
        point = miss_point(self.spots, self.present, self.by_stone[stone])
        if point is None:
            sys.exit(f"stones.py: a tap on stone {stone} always picks a stone")
        return self.tap(point)

    def match_lines(self, first, last):
        if self.matches is None:
            self.matches = solve(self.spots, self.present)
        lines = []
        for pair, _ in self.matches[first - 1:last]:
            lines += [f"# pair {pair}", self.pick((pair, 1)), "wait 0.35", self.pick((pair, 2)), "wait 1.05"]
        return lines


PICK = re.compile(r"# (pick|miss) \((\d+), ([12])\)")
MATCHES = re.compile(r"# stones.py: matches (\d+) to (\d+)")


def rewrite_driver(spots):
    """Fills in the taps of the driver script: the line after "# pick (p, s)" picks that stone, the
    line after "# miss (p, s)" taps that stone where nothing is picked, "# leave" forgets the
    selection, and the matches between "# stones.py: matches A to B" and "# stones.py: end" are
    written anew from the order that clears the table."""
    player = Player(spots)
    old = DRIVER.read_text().split("\n")
    new = []
    i = 0
    while i < len(old):
        line = old[i]
        new.append(line)
        i += 1
        if (found := PICK.fullmatch(line)) is not None:
            stone = (int(found.group(2)), int(found.group(3)))
            new.append(player.pick(stone) if found.group(1) == "pick" else player.miss(stone))
            i += 1
        elif line == "# leave":
            player.selected = None
        elif (found := MATCHES.fullmatch(line)) is not None:
            new += player.match_lines(int(found.group(1)), int(found.group(2)))
            while old[i] != "# stones.py: end":
                i += 1
    if player.present:
        sys.exit(f"stones.py: the driver script leaves {len(player.present)} stones on the table")
    DRIVER.write_text("\n".join(new))


def replace_between(path, begin, end, lines):
    text = path.read_text()
    pattern = re.compile(re.escape(begin) + r"\n.*?" + re.escape(end), re.S)
    if not pattern.search(text):
        sys.exit(f"stones.py: {path} has no '{begin}' ... '{end}' block")
    path.write_text(pattern.sub(lambda _: "\n".join([begin, *lines, end]), text))


def main():
    spots, seed = lay_out()
    replace_between(MANIFEST, "    <!-- stones.py: the symbols -->", "    <!-- stones.py: end -->", manifest_lines())
    replace_between(SCENE, "\t<!-- stones.py: the stones -->", "\t<!-- stones.py: end -->", scene_lines(spots))
    replace_between(SCENE, "<!-- stones.py: the save list -->", "<!-- stones.py: end -->", [save_line(spots)])
    rewrite_driver(spots)
    print(f"layout {seed}: the driver script clears the table")


if __name__ == "__main__":
    main()
