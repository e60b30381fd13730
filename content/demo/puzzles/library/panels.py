#!/usr/bin/env python3
"""Lays out the electrical panels of "library" and "library_new".

Run it after changing a layout: it rewrites, in each room's manifest.xml and scene, the blocks between
"panels.py: ..." and "panels.py: end" comments: the panel's background (its cold wires, empty sockets,
end switch and fuse holder are drawn into it), one lit frame per wire, the bulb and wire sprites and
the save list. It fails when a pair of bulbs that the game lets follow each other has no wire, or
when two wires cross or run through a bulb.

Positions are centres in the close-up's design space (800 x 600, y downwards). A wire is a frame of
its own, just big enough for the line from one centre to the other.
"""
import itertools
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
PUZZLES = HERE.parent

MARGIN = 9  # half the lit wire's glow, and a little more


def grid(columns, rows, cells):
    """Bulb (or "end", "fuse", ...) -> centre, from grid cells."""
    return {name: (columns[c], rows[r]) for name, (c, r) in cells.items()}


LIBRARY = {
    "room": "library",
    "art": "art",
    "prefix": "power_",
    "bulb": 84,
    "name": lambda i: f"l{i}_l",
    # 1 4 9 / 5 6 8 / 2 7 3, the end switch between 4, 6 and 8.
    "centres": {**grid([200, 400, 600], [150, 310, 470],
                       {1: (0, 0), 4: (1, 0), 9: (2, 0), 5: (0, 1), 6: (1, 1), 8: (2, 1), 2: (0, 2), 7: (1, 2),
                        3: (2, 2)}),
                0: (500, 230)},
    "wires": [(0, 4, "04"), (0, 6, "06"), (0, 8, "08"), (1, 4, "14"), (1, 5, "15"), (2, 5, "25"), (2, 7, "27"),
              (3, 7, "37"), (3, 8, "38"), (4, 5, "45"), (4, 9, "49"), (5, 6, "56"), (6, 7, "67"), (7, 8, "78"),
              (8, 9, "89")],
    "next": {1: [5, 4], 2: [5, 7], 3: [7, 8], 4: [5, 9], 5: [2, 4, 6], 6: [5, 7], 7: [6, 8, 3, 2], 8: [3, 7, 9],
             9: [8, 4]},
    "fuse": None,
    "save_before": "panel_view lamp_lit end_l",
    "save_after": "",
}

NEW_COLUMNS = [100, 220, 340, 460, 580, 700]
NEW_ROWS = [80, 188, 296, 404, 512]
LIBRARY_NEW = {
    "room": "library_new",
    "art": "../library/art",
    "prefix": "power_new_",
    "bulb": 60,
    "name": lambda i: f"{i}l_l",
    "centres": grid(NEW_COLUMNS, NEW_ROWS,
                    {3: (1, 0), 4: (3, 0),
                     2: (0, 1), 8: (1, 1), 7: (2, 1), 6: (3, 1), 5: (4, 1),
                     9: (1, 2), 11: (2, 2), 10: (3, 2), 18: (4, 2), 16: (5, 2),
                     1: (0, 3), 13: (1, 3), 12: (2, 3), 0: (3, 3), 15: (4, 3),
                     14: (1, 4), 17: (3, 4)}),
    "wires": [(10, 11, "10_11"), (9, 11, "9_11"), (7, 9, "7_9"), (6, 7, "6_7"), (11, 12, "11_12"),
              (12, 13, "12_13"), (8, 9, "8_9"), (2, 8, "2_8"), (13, 14, "14_13"), (0, 12, "12_0"), (0, 18, "18_0"),
              (0, 17, "17_0"), (15, 17, "15_17"), (14, 17, "14_17"), (1, 14, "1_14"), (1, 2, "1_2"), (2, 3, "2_3"),
              (3, 7, "3_7"), (3, 4, "3_4"), (15, 16, "15_16"), (4, 5, "4_5"), (5, 16, "5_16"), (16, 18, "16_18"),
              (10, 18, "10_18"), (6, 10, "6_10"), (5, 6, "5_6")],
    "next": {1: [2, 14], 2: [1, 3, 8], 3: [2, 4, 7], 4: [3, 5], 5: [4, 6, 16], 6: [5, 7, 10], 7: [3, 6, 9],
             8: [2, 9], 9: [8, 7, 11], 10: [6, 11, 18], 11: [9, 10, 12], 12: [11, 13], 13: [12, 14],
             14: [1, 13, 17], 15: [16, 17], 16: [5, 15, 18], 17: [14, 15], 18: [10, 16]},
    "fuse": (NEW_COLUMNS[0], NEW_ROWS[4]),
    "save_before": "panel_view lamp_lit fuse end_l 11l",
    "save_after": "",
}


def check(panel):
    centres = panel["centres"]
    joined = {(a, b) for a, b, _ in panel["wires"]}
    for bulb, following in panel["next"].items():
        for other in following:
            if (min(bulb, other), max(bulb, other)) not in joined:
                sys.exit(f"panels.py: {panel['room']}: no wire joins {bulb} and {other}")

    def side(p, q, r):
        v = (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
        return (v > 0) - (v < 0)

    for (a, b, first), (c, d, second) in itertools.combinations(panel["wires"], 2):
        if len({a, b, c, d}) < 4:
            continue
        p, q, r, s = centres[a], centres[b], centres[c], centres[d]
        if side(p, q, r) * side(p, q, s) < 0 and side(r, s, p) * side(r, s, q) < 0:
            sys.exit(f"panels.py: {panel['room']}: wires {first} and {second} cross")
    for a, b, name in panel["wires"]:
        p, q = centres[a], centres[b]
        for other, r in centres.items():
            if other in (a, b) or side(p, q, r) != 0:
                continue
            if min(p[0], q[0]) <= r[0] <= max(p[0], q[0]) and min(p[1], q[1]) <= r[1] <= max(p[1], q[1]):
                sys.exit(f"panels.py: {panel['room']}: wire {name} runs through {other}")


def wire_box(panel, a, b):
    (x1, y1), (x2, y2) = panel["centres"][a], panel["centres"][b]
    left, top = min(x1, x2) - MARGIN, min(y1, y2) - MARGIN
    return left, top, abs(x1 - x2) + 2 * MARGIN, abs(y1 - y2) + 2 * MARGIN, (x1 - left, y1 - top, x2 - left, y2 - top)


def circle(x, y, r):
    return f"M{x - r} {y} a{r} {r} 0 1 0 {2 * r} 0 a{r} {r} 0 1 0 {-2 * r} 0 Z"


def filament(x, y, scale):
    def at(dx, dy):
        return f"{x + round(dx * scale)} {y + round(dy * scale)}"

    return f"M{at(-10, 4)} Q{at(-5, -8)} {at(0, 4)} Q{at(5, -8)} {at(10, 4)}"


def manifest_lines(panel):
    prefix, art, centres = panel["prefix"], panel["art"], panel["centres"]
    bulbs = [b for b in centres if isinstance(b, int) and b > 0]
    radius = round(panel["bulb"] * 22 / 72)
    wires = " ".join(f"M{centres[a][0]} {centres[a][1]} L{centres[b][0]} {centres[b][1]}" for a, b, _ in panel["wires"])
    sockets = " ".join(circle(*centres[b], radius) for b in sorted(bulbs))
    filaments = " ".join(filament(*centres[b], panel["bulb"] / 72) for b in sorted(bulbs))
    fuse, (fusex, fusey) = (1, panel["fuse"]) if panel["fuse"] else (0, (0, 0))
    end = centres[0]
    size = panel["bulb"]
    lines = [
        f'    <frame name="{prefix}panel.png" svg="{art}/panel.svg" vars="w=800;h=600;wires={wires};'
        f'sockets={sockets};filaments={filaments};endx={end[0]};endy={end[1]};fuse={fuse};fusex={fusex};'
        f'fusey={fusey}"/>',
        f'    <frame name="{prefix}bulb_start.png" svg="{art}/bulb.svg" vars="size={size};glow=#3fbf5a;'
        f'light=#b8f5c0;bolt=1"/>',
        f'    <frame name="{prefix}bulb_lit.png" svg="{art}/bulb.svg" vars="size={size};glow=#ffb020;'
        f'light=#fff0a0;bolt=0"/>',
    ]
    for a, b, name in panel["wires"]:
        _, _, w, h, (x1, y1, x2, y2) = wire_box(panel, a, b)
        lines.append(f'    <frame name="{prefix}wire_{name}.png" svg="{art}/wire.svg" '
                     f'vars="w={w};h={h};x1={x1};y1={y1};x2={x2};y2={y2}"/>')
    return lines


def scene_lines(panel):
    prefix, centres, half = panel["prefix"], panel["centres"], panel["bulb"] // 2
    lines = []
    for a, b, name in panel["wires"]:
        left, top, _, _, _ = wire_box(panel, a, b)
        lines.append(f'\t<sprite frame="{prefix}wire_{name}" name="{name}" x="{left}" y="{top}" z="1" shown="false"/>')
    for bulb in range(1, len(panel["next"]) + 1):
        x, y = centres[bulb]
        frame, shown = ("bulb_start", "") if bulb == 1 else ("bulb_lit", ' shown="false"')
        lines.append(f'\t<sprite frame="{prefix}{frame}" name="{panel["name"](bulb)}" x="{x - half}" y="{y - half}" '
                     f'z="2"{shown}/>')
    return lines


def save_line(panel):
    names = [panel["name"](b) for b in range(2, len(panel["next"]) + 1)] + [name for _, _, name in panel["wires"]]
    return f"<save>{' '.join(filter(None, [panel['save_before'], ' '.join(names), panel['save_after']]))}</save>"


def replace_between(path, begin, end, lines):
    text = path.read_text()
    pattern = re.compile(re.escape(begin) + r"\n.*?" + re.escape(end), re.S)
    if not pattern.search(text):
        sys.exit(f"panels.py: {path} has no '{begin}' ... '{end}' block")
    path.write_text(pattern.sub(lambda _: "\n".join([begin, *lines, end]), text, count=1))


def main():
    for panel in (LIBRARY, LIBRARY_NEW):
        check(panel)
        folder = PUZZLES / panel["room"]
        replace_between(folder / "manifest.xml", "    <!-- panels.py: the panel -->", "    <!-- panels.py: end -->",
                        manifest_lines(panel))
        scene = folder / f"{panel['room']}.xml"
        replace_between(scene, "\t<!-- panels.py: the panel -->", "\t<!-- panels.py: end -->", scene_lines(panel))
        replace_between(scene, "<!-- panels.py: the save list -->", "<!-- panels.py: end -->", [save_line(panel)])


if __name__ == "__main__":
    main()
