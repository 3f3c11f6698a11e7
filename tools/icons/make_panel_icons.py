#!/usr/bin/env python3
"""Draws the anatomy panel's icons: the option bar's buttons (show all, hide
all, hide pins, reset object, collapse, search, the dataset button), the
prosections browser's buttons and the pins table's pin toggle at 24 x 24, and the side panel's tabs (Index,
Regions, Systems, Prosections) at 32 x 32. Each is a dark glyph whose alpha is
its coverage, drawn four times over per axis and averaged.

Writes the PNG files into the folder given as argument (the project's
resources/panels/ folder by default). Needs only the standard library.
"""

import math
import os
import sys

from pngfile import png

SAMPLES = 4
DARK = (70, 70, 78)


# Shapes in unit coordinates, y downwards; each answers whether a point is inside.
def segment(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= width / 2

    return inside


def ring(cx, cy, radius, width, gap=None):
    """A circle's outline; gap (from, to) in degrees, counter-clockwise from
    the right, leaves an opening."""

    def inside(x, y):
        if abs(math.hypot(x - cx, y - cy) - radius) > width / 2:
            return False
        if gap is None:
            return True
        angle = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return not gap[0] <= angle < gap[1]

    return inside


def disc(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) <= radius


def polygon(*points):
    def inside(x, y):
        result = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                result = not result
        return result

    return inside


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def minus(shape, cut):
    return lambda x, y: shape(x, y) and not cut(x, y)


def eye():
    # An almond of two circle arcs with a pupil.
    def almond(x, y):
        upper = math.hypot(x - 0.5, y - 0.95)
        lower = math.hypot(x - 0.5, y - 0.05)
        return abs(upper - 0.62) <= 0.045 and y <= 0.52 or abs(lower - 0.62) <= 0.045 and y >= 0.48

    return union(lambda x, y: almond(x, y) and 0.1 <= x <= 0.9, disc(0.5, 0.5, 0.13))


def slashed(shape):
    line = segment(0.16, 0.14, 0.84, 0.86, 0.09)
    gap = segment(0.16, 0.14, 0.84, 0.86, 0.2)
    return union(minus(shape, gap), line)


def pin():
    return union(disc(0.5, 0.32, 0.17), segment(0.5, 0.45, 0.5, 0.88, 0.08))


def search():
    return union(ring(0.42, 0.42, 0.24, 0.09), segment(0.6, 0.6, 0.84, 0.84, 0.12))


def reset():
    arrow = polygon((0.62, 0.1), (0.86, 0.22), (0.64, 0.36))
    return union(ring(0.5, 0.52, 0.3, 0.09, (35, 80)), arrow)


def collapse():
    line = segment(0.14, 0.5, 0.86, 0.5, 0.07)
    down = union(segment(0.5, 0.1, 0.5, 0.36, 0.08), polygon((0.36, 0.3), (0.64, 0.3), (0.5, 0.42)))
    up = union(segment(0.5, 0.9, 0.5, 0.64, 0.08), polygon((0.36, 0.7), (0.64, 0.7), (0.5, 0.58)))
    return union(line, down, up)


def dataset():
    def cylinder(x, y):
        def ellipse(cy):
            return ((x - 0.5) / 0.32) ** 2 + ((y - cy) / 0.1) ** 2

        edge = lambda cy: abs(math.sqrt(ellipse(cy)) - 1) <= 0.22
        top, middle, bottom = edge(0.22), edge(0.5), edge(0.78)
        sides = 0.22 <= y <= 0.78 and (abs(x - 0.18) <= 0.035 or abs(x - 0.82) <= 0.035)
        lower = lambda cy: edge(cy) and y >= cy
        return top or sides or lower(0.5) or lower(0.78)

    return cylinder


def back():
    return union(segment(0.62, 0.2, 0.36, 0.5, 0.1), segment(0.36, 0.5, 0.62, 0.8, 0.1))


def pin_label():
    tag = minus(polygon((0.3, 0.3), (0.88, 0.3), (0.88, 0.7), (0.3, 0.7)),
                polygon((0.36, 0.36), (0.82, 0.36), (0.82, 0.64), (0.36, 0.64)))
    text = union(segment(0.44, 0.46, 0.74, 0.46, 0.05), segment(0.44, 0.55, 0.66, 0.55, 0.05))
    return union(tag, text, disc(0.16, 0.5, 0.09), segment(0.16, 0.5, 0.3, 0.5, 0.05))


def bookmark():
    return polygon((0.28, 0.12), (0.72, 0.12), (0.72, 0.88), (0.5, 0.68), (0.28, 0.88))


def index():
    rows = []
    for y in (0.27, 0.5, 0.73):
        rows.append(disc(0.2, y, 0.06))
        rows.append(segment(0.34, y, 0.84, y, 0.07))
    return union(*rows)


def regions():
    body = union(ring(0.5, 0.17, 0.1, 0.06),
                 minus(polygon((0.3, 0.32), (0.7, 0.32), (0.64, 0.9), (0.36, 0.9)),
                       polygon((0.35, 0.37), (0.65, 0.37), (0.6, 0.85), (0.4, 0.85))))
    chest = polygon((0.35, 0.37), (0.65, 0.37), (0.635, 0.55), (0.365, 0.55))
    return union(body, chest)


def systems():
    trunk = segment(0.5, 0.88, 0.5, 0.45, 0.07)
    branches = [segment(0.5, 0.6, 0.24, 0.36, 0.06), segment(0.5, 0.6, 0.76, 0.36, 0.06),
                segment(0.5, 0.45, 0.5, 0.14, 0.06), segment(0.24, 0.36, 0.18, 0.16, 0.05),
                segment(0.76, 0.36, 0.82, 0.16, 0.05)]
    ends = [disc(0.18, 0.16, 0.06), disc(0.82, 0.16, 0.06), disc(0.5, 0.14, 0.06)]
    return union(trunk, *branches, *ends)


def prosections():
    # A heart: (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, scaled into the square.
    def heart(x, y):
        u, v = (x - 0.5) / 0.36, (0.56 - y) / 0.36
        return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0

    outline = minus(heart, lambda x, y: heart(0.5 + (x - 0.5) * 1.25, 0.52 + (y - 0.52) * 1.25))
    return union(outline, segment(0.5, 0.3, 0.5, 0.82, 0.05))


ICONS = {
    "ShowAllTemplate": (24, eye()),
    "HideAllTemplate": (24, slashed(eye())),
    "HidePinsIcon": (24, slashed(pin())),
    "ShowPinsIcon": (24, pin()),
    "PinnedIcon": (24, pin()),
    "ResetObjectIcon": (24, reset()),
    "CollapseIcon": (24, collapse()),
    "SearchTemplate": (24, search()),
    "DatasetIcon": (24, dataset()),
    "BackMediumTemplate": (24, back()),
    "HidePinLabelsIcon": (24, slashed(pin_label())),
    "ShowPinLabelsIcon": (24, pin_label()),
    "BookmarksIcon": (24, bookmark()),
    "IndexTemplate": (32, index()),
    "RegionsTemplate": (32, regions()),
    "SystemsTemplate": (32, systems()),
    "ProsectionsTemplate": (32, prosections()),
}


def draw(size, shape):
    pixels = bytearray()
    for py in range(size):
        for px in range(size):
            hits = sum(
                shape((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size)
                for sy in range(SAMPLES) for sx in range(SAMPLES))
            pixels += bytes(DARK + (round(255 * hits / SAMPLES ** 2),))
    return png(size, size, bytes(pixels))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "panels")
    os.makedirs(folder, exist_ok=True)
    for name, (size, shape) in ICONS.items():
        with open(os.path.join(folder, name + ".png"), "wb") as out:
            out.write(draw(size, shape))


if __name__ == "__main__":
    main()
