#!/usr/bin/env python3
"""Lays out the eleven lianas of "den" and their knots.

Run it after changing the layout: it rewrites the lianas' frames in manifest.xml, the close-up's liana
and knot sprites and the save list in den.xml, and the knot taps of tests/driver/minigames/den.hxs
(between their marker lines), and fails when two knots lie so close that a finger could not tell
them apart.

Each liana is one cubic curve from the beam at the top of the doorway down to the sill, leaning
across its neighbours, so that knots of different lianas lie side by side where they cross. A liana's
frame is the box around its curve and leaves; its knots sit on the curve, evenly spread along it.
"""
import math
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[4]
MANIFEST = ROOT / "content/demo/puzzles/den/manifest.xml"
SCENE = ROOT / "content/demo/puzzles/den/den.xml"
DRIVER = ROOT / "tests/driver/minigames/den.hxs"

KNOT = 52                 # a knot's picture, design points
MIN_APART = 42            # the least distance between two knots' centres
MARGIN = 18               # room around a curve for the stem's outline and the leaves
TOP, BOTTOM = 44, 574     # where the lianas hang from and where they touch the sill
COLOURS = ["#c0392b", "#e67e22", "#f1c40f", "#7dbb3a", "#2e8b57", "#17a2a2",
           "#3498db", "#5b5bd6", "#9b59b6", "#d35d9b", "#8b5a2b"]
KNOTS = [3, 4, 3, 5, 2, 7, 3, 4, 2, 5, 3]
# Where each liana leaves the beam and where it reaches the sill (x), and how far its middle bows.
TOPS = [80 + 58 * n for n in range(11)]
BOTTOMS = [70, 136, 202, 268, 598, 334, 466, 730, 400, 532, 664]
BOWS = [70, 8, 50, 30, -23, 7, 80, -71, 42, -49, 55]
# Knots spread over this part of each curve, shifted per liana (found by a small random search) so
# that no two knots crowd each other where lianas cross.
SPREAD = (0.1, 0.93)
PHASE = [0.29, 0.08, 0.15, 0.42, 0.82, 0.44, 0.72, 0.9, 0.68, 0.85, 0.39]


def curve(n):
    x0, x1, bow = TOPS[n], BOTTOMS[n], BOWS[n]
    height = BOTTOM - TOP
    return [(x0, TOP), (x0 + bow, TOP + height / 3), (x1 - bow, TOP + 2 * height / 3), (x1, BOTTOM)]


def point(c, t):
    u = 1 - t
    return tuple(u ** 3 * c[0][i] + 3 * u * u * t * c[1][i] + 3 * u * t * t * c[2][i] + t ** 3 * c[3][i]
                 for i in range(2))


def knot_spots(n):
    c = curve(n)
    count = KNOTS[n]
    step = (SPREAD[1] - SPREAD[0]) / count
    return [point(c, SPREAD[0] + step * (j + 0.2 + 0.6 * PHASE[n])) for j in range(count)]


def leaves(n):
    """Small leaves on alternate sides of the stem, as one path."""
    c = curve(n)
    shapes = []
    for k in range(6):
        t = 0.05 + k * 0.17
        (x, y), (x2, y2) = point(c, t), point(c, t + 0.01)
        angle = math.atan2(y2 - y, x2 - x) + (math.pi / 2 if k % 2 else -math.pi / 2)
        tip = (x + 22 * math.cos(angle), y + 22 * math.sin(angle))
        side = (math.cos(angle + 0.9) * 10, math.sin(angle + 0.9) * 10)
        shapes.append(f"M{x:.0f} {y:.0f} Q{x + side[0] * 2:.0f} {y + side[1] * 2:.0f} {tip[0]:.0f} {tip[1]:.0f} "
                      f"Q{x - side[1]:.0f} {y + side[0]:.0f} {x:.0f} {y:.0f} Z")
    return " ".join(shapes)


def frame_box(n):
    c = curve(n)
    xs, ys = zip(*(point(c, i / 100) for i in range(101)))
    x, y = math.floor(min(xs)) - MARGIN - 10, math.floor(min(ys)) - MARGIN
    return x, y, math.ceil(max(xs)) + MARGIN + 10 - x, math.ceil(max(ys)) + MARGIN - y


def check_apart():
    spots = [(n, j, s) for n in range(11) for j, s in enumerate(knot_spots(n))]
    for i, (n, j, a) in enumerate(spots):
        for m, k, b in spots[i + 1:]:
            if math.dist(a, b) < MIN_APART:
                raise SystemExit(f"knots l{n + 1}c{j + 1} and l{m + 1}c{k + 1} are {math.dist(a, b):.0f} apart")
        if not (0 <= a[0] - KNOT / 2 and a[0] + KNOT / 2 <= 800):
            raise SystemExit(f"knot l{n + 1}c{j + 1} leaves the close-up")


def manifest_lines():
    lines = []
    for n in range(11):
        x, y, w, h = frame_box(n)
        d = "M{} {} C{} {} {} {} {} {}".format(*(f"{v:.0f}" for p in curve(n) for v in p))
        lines.append(f'    <frame name="den_liana_{n + 1}.png" svg="art/liana.svg" '
                     f'vars="x={x};y={y};w={w};h={h};colour={COLOURS[n]};d={d};leaves={leaves(n)}"/>')
    for n in range(11):
        lines.append(f'    <frame name="den_knot_{n + 1}.png" svg="art/knot.svg" vars="colour={COLOURS[n]}"/>')
        lines.append(f'    <frame name="den_knot_broken_{n + 1}.png" svg="art/knot_broken.svg" '
                     f'vars="colour={COLOURS[n]}"/>')
    return lines


def scene_lines():
    lines = []
    for n in range(11):
        x, y, _, _ = frame_box(n)
        lines.append(f'\t<sprite frame="den_liana_{n + 1}" name="l{n + 1}" x="{x}" y="{y}" z="{1 + n % 2}"/>')
    for n in range(11):
        for j, (x, y) in enumerate(knot_spots(n)):
            name = f"l{n + 1}c{j + 1}"
            lines.append(f'\t<sprite frame="den_knot_{n + 1}" name="{name}" x="{x - KNOT / 2:.0f}" '
                         f'y="{y - KNOT / 2:.0f}" z="3"/>')
            lines.append(f'\t<sprite frame="den_knot_broken_{n + 1}" name="l{n + 1}b{j + 1}" target="{name}" '
                         f'z="3" shown="false"/>')
    return lines


def save_line():
    names = ["lians_view", "passage_open"]
    for n in range(11):
        names.append(f"l{n + 1}")
        for j in range(KNOTS[n]):
            names += [f"l{n + 1}c{j + 1}", f"l{n + 1}b{j + 1}"]
    return "<save>" + " ".join(names) + "</save>"


def driver_lines():
    """Lianas 2 to 11 (the script breaks the first itself), each in one go, its knots from the top; a pause
    while it falls."""
    lines = []
    for n in range(1, 11):
        for j in range(KNOTS[n]):
            lines += [f"tap-node l{n + 1}c{j + 1}", "wait 0.35"]
        lines.append("wait 1")
    return lines


def replace_between(path, begin, end, lines):
    text = path.read_text()
    pattern = re.compile(re.escape(begin) + r".*?" + re.escape(end), re.S)
    if not pattern.search(text):
        raise SystemExit(f"{path}: no lines between {begin!r} and {end!r}")
    path.write_text(pattern.sub(lambda _: "\n".join([begin, *lines, end]), text))


def main():
    check_apart()
    replace_between(MANIFEST, "    <!-- lianas: written by lians.py -->", "    <!-- end of lianas -->",
                    manifest_lines())
    replace_between(SCENE, "\t<!-- lianas: written by lians.py -->", "\t<!-- end of lianas -->", scene_lines())
    text = SCENE.read_text()
    SCENE.write_text(re.sub(r"<save>.*?</save>", save_line(), text, flags=re.S))
    replace_between(DRIVER, "# knots: written by lians.py", "# end of knots", driver_lines())


if __name__ == "__main__":
    main()
