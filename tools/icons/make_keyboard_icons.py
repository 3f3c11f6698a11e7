#!/usr/bin/env python3
"""Draws the on-screen keyboard's key images (64 x 64) and the text field's
clear-button image (32 x 32): Shift (an upward arrow), Enter (a right arrow),
Return (a bent arrow), Backspace (a left-pointing key with a cross), hide the
keyboard (a keyboard over a down chevron) and the clear button (a disc with a
cross cut out). The overlay controls recolour them with the theme's button
colours, so only their alpha matters.

Writes the PNG files into the folder given as argument (the project's
resources/ folder by default). Needs only the standard library.
"""

import math
import os
import sys

from pngfile import png

GLYPH = (40, 40, 46)
SAMPLES = 4  # per axis, for smooth edges


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def inside_polygon(px, py, points):
    result = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def stroke(points, width, closed=False):
    """A polyline of the given width, in unit coordinates."""
    pairs = list(zip(points, points[1:] + points[:1] if closed else points[1:]))
    return lambda x, y: any(segment_distance(x, y, a[0], a[1], b[0], b[1]) <= width / 2 for a, b in pairs)


def fill(points):
    return lambda x, y: inside_polygon(x, y, points)


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def disc(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) <= radius


def render(shape, size):
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            hits = sum(shape((x + (i + 0.5) / SAMPLES) / size, (y + (j + 0.5) / SAMPLES) / size)
                       for i in range(SAMPLES) for j in range(SAMPLES))
            row += bytes(GLYPH + (round(255 * hits / (SAMPLES * SAMPLES)),))
        rows.append(bytes(row))
    return png(size, size, b"".join(rows))


def icons():
    yield "UIShift", 64, stroke([(0.5, 0.16), (0.84, 0.52), (0.66, 0.52), (0.66, 0.82), (0.34, 0.82),
                                 (0.34, 0.52), (0.16, 0.52)], 0.07, closed=True)
    yield "UIEnter", 64, union(stroke([(0.18, 0.5), (0.76, 0.5)], 0.09),
                               fill([(0.86, 0.5), (0.6, 0.28), (0.6, 0.72)]))
    yield "UIReturn", 64, union(stroke([(0.8, 0.2), (0.8, 0.6), (0.3, 0.6)], 0.09),
                                fill([(0.16, 0.6), (0.38, 0.4), (0.38, 0.8)]))
    key = [(0.1, 0.5), (0.34, 0.24), (0.9, 0.24), (0.9, 0.76), (0.34, 0.76)]
    yield "UIBackspace", 64, union(stroke(key, 0.06, closed=True),
                                   stroke([(0.48, 0.38), (0.72, 0.62)], 0.06),
                                   stroke([(0.48, 0.62), (0.72, 0.38)], 0.06))
    keys = [stroke([(x, y), (x + 0.06, y)], 0.06) for y in (0.3, 0.42) for x in (0.26, 0.38, 0.5, 0.62)]
    yield "UIHideKeyboard", 64, union(stroke([(0.12, 0.16), (0.88, 0.16), (0.88, 0.6), (0.12, 0.6)], 0.05,
                                             closed=True),
                                      stroke([(0.3, 0.5), (0.7, 0.5)], 0.05),
                                      stroke([(0.36, 0.72), (0.5, 0.84), (0.64, 0.72)], 0.06), *keys)
    cross = union(stroke([(0.34, 0.34), (0.66, 0.66)], 0.1), stroke([(0.34, 0.66), (0.66, 0.34)], 0.1))
    yield "UIClearTextIcon", 32, minus(disc(0.5, 0.5, 0.44), cross)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources")
    for name, size, shape in icons():
        with open(os.path.join(folder, name + ".png"), "wb") as out:
            out.write(render(shape, size))


if __name__ == "__main__":
    main()
