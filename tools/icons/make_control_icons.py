#!/usr/bin/env python3
"""Draws the controls' named images and the symbols the desktop icon theme does
not draw, as template images: black pixels whose alpha is the shape's coverage
(the interface tints template images itself).

Each image is written as NAME.png (20 x 20) and NAME@2x.png (40 x 40) into the
folder given as argument (the project's resources/ folder by default). Needs
only the standard library.
"""

import math
import os
import sys

from pngfile import png

SAMPLES = 4  # supersampling per axis


# Shapes in unit coordinates, y downwards; each answers whether a point is inside.
def segment(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= width / 2

    return inside


def polyline(points, width):
    parts = [segment(*points[i], *points[i + 1], width) for i in range(len(points) - 1)]
    return lambda x, y: any(part(x, y) for part in parts)


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) <= r


def ring(cx, cy, r, width, start=0.0, end=360.0):
    """A circle's outline, or the arc from start to end degrees (clockwise from
    three o'clock, y downwards)."""

    def inside(x, y):
        if abs(math.hypot(x - cx, y - cy) - r) > width / 2:
            return False
        angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return start <= angle <= end

    return inside


def ellipse_ring(cx, cy, rx, ry, width):
    def inside(x, y):
        scaled = math.hypot((x - cx) / rx, (y - cy) / ry)
        return abs(scaled - 1) * min(rx, ry) <= width / 2

    return inside


def polygon(points):
    def inside(x, y):
        crossings = False
        for i in range(len(points)):
            (x0, y0), (x1, y1) = points[i], points[i - 1]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                crossings = not crossings
        return crossings

    return inside


def rectangle(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rounded_outline(x0, y0, x1, y1, radius, width):
    def distance(x, y):
        qx = max(x0 + radius - x, 0, x - (x1 - radius))
        qy = max(y0 + radius - y, 0, y - (y1 - radius))
        outside = math.hypot(qx, qy) - radius
        if qx == 0 and qy == 0:
            outside = -min(x - x0, x1 - x, y - y0, y1 - y)
        return outside

    return lambda x, y: abs(distance(x, y)) <= width / 2


def arrowhead(tipx, tipy, dx, dy, size):
    """A filled triangle pointing along (dx, dy) with its tip at the point."""
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    bx, by = tipx - ux * size, tipy - uy * size
    nx, ny = -uy * size * 0.6, ux * size * 0.6
    return polygon([(tipx, tipy), (bx + nx, by + ny), (bx - nx, by - ny)])


def pin():
    head = disc(0.5, 0.37, 0.24)
    point = polygon([(0.3, 0.48), (0.7, 0.48), (0.5, 0.9)])
    hole = disc(0.5, 0.37, 0.09)
    return [("+", head), ("+", point), ("-", hole)]


def eye():
    return [("+", ellipse_ring(0.5, 0.5, 0.42, 0.25, 0.08)), ("+", disc(0.5, 0.5, 0.13))]


def label():
    return [("+", rounded_outline(0.1, 0.28, 0.9, 0.72, 0.1, 0.08)),
            ("+", segment(0.25, 0.43, 0.75, 0.43, 0.07)), ("+", segment(0.25, 0.57, 0.6, 0.57, 0.07))]


def slashed(shapes):
    """The shapes crossed out: a gap along the slash keeps it readable."""
    return shapes + [("-", segment(0.2, 0.86, 0.86, 0.2, 0.2)), ("+", segment(0.16, 0.84, 0.84, 0.16, 0.08))]


def magnifier():
    return [("+", ring(0.42, 0.42, 0.25, 0.1)), ("+", segment(0.6, 0.6, 0.85, 0.85, 0.13))]


def sliders():
    shapes = []
    for row, knob in ((0.25, 0.68), (0.5, 0.32), (0.75, 0.58)):
        shapes += [("+", segment(0.12, row, 0.88, row, 0.07)), ("+", disc(knob, row, 0.1))]
    return shapes


def move_arrows():
    shapes = [("+", segment(0.5, 0.2, 0.5, 0.8, 0.07)), ("+", segment(0.2, 0.5, 0.8, 0.5, 0.07))]
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        shapes.append(("+", arrowhead(0.5 + dx * 0.42, 0.5 + dy * 0.42, dx, dy, 0.2)))
    return shapes


def arrows_to_line():
    return [("+", segment(0.12, 0.5, 0.88, 0.5, 0.07)),
            ("+", segment(0.5, 0.08, 0.5, 0.3, 0.08)), ("+", arrowhead(0.5, 0.42, 0, 1, 0.18)),
            ("+", segment(0.5, 0.92, 0.5, 0.7, 0.08)), ("+", arrowhead(0.5, 0.58, 0, -1, 0.18))]


def capsule_turn():
    return [("+", rounded_outline(0.14, 0.24, 0.86, 0.7, 0.23, 0.08)), ("-", rectangle(0.4, 0.6, 0.62, 0.8)),
            ("+", arrowhead(0.34, 0.7, -1, 0, 0.2))]


def centre_third():
    return [("+", rounded_outline(0.1, 0.2, 0.9, 0.8, 0.06, 0.07)), ("+", rectangle(0.37, 0.28, 0.63, 0.72))]




def share_box():
    """A tray open at the top with an arrow rising out of it."""
    return [("+", polyline([(0.36, 0.42), (0.2, 0.42), (0.2, 0.88), (0.8, 0.88), (0.8, 0.42), (0.64, 0.42)], 0.08)),
            ("+", segment(0.5, 0.66, 0.5, 0.22, 0.08)), ("+", arrowhead(0.5, 0.08, 0, -1, 0.22))]


def reset_turn():
    return [("+", ring(0.5, 0.52, 0.3, 0.09, 60, 360)), ("+", arrowhead(0.5, 0.22, 1, 0, 0.22))]


ICONS = {
    "SearchTemplate": magnifier,
    "UISearchIcon": magnifier,
    "UIDragHandleTemplate": lambda: [("+", segment(0.2, y, 0.8, y, 0.07)) for y in (0.35, 0.5, 0.65)],
    "BookmarksIcon": lambda: [("+", polygon([(0.28, 0.12), (0.72, 0.12), (0.72, 0.88), (0.5, 0.7),
                                              (0.28, 0.88)]))],
    "CollapseIcon": lambda: [("+", polyline([(0.25, 0.62), (0.5, 0.37), (0.75, 0.62)], 0.1))],
    "ShowAllTemplate": eye,
    "VisibleIcon": eye,
    "ExportFavoriteTemplate": share_box,
    "HideAllTemplate": lambda: slashed(eye()),
    "ShowPinsIcon": pin,
    "HidePinsIcon": lambda: slashed(pin()),
    "mappin.slash": lambda: slashed(pin()),
    "ShowPinLabelsIcon": label,
    "HidePinLabelsIcon": lambda: slashed(label()),
    "ResetObjectIcon": reset_turn,
    "slider.horizontal.3": sliders,
    "arrow.up.and.down.and.arrow.left.and.right": move_arrows,
    "custom.arrow.down.and.line.horizontal.and.arrow.up": arrows_to_line,
    "custom.arrow.trianglehead.bottom.capsulepath.counterclockwise": capsule_turn,
    "custom.inset.filled.centerthird.rectangle": centre_third,
}


def covered(shapes, x, y):
    inside = False
    for kind, shape in shapes:
        if kind == "+" and shape(x, y):
            inside = True
        elif kind == "-" and shape(x, y):
            inside = False
    return inside


def draw(shapes, size):
    pixels = bytearray()
    for py in range(size):
        for px in range(size):
            hits = sum(covered(shapes, (px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size)
                       for sy in range(SAMPLES) for sx in range(SAMPLES))
            pixels += bytes((0, 0, 0, round(255 * hits / (SAMPLES * SAMPLES))))
    return png(size, size, bytes(pixels))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources")
    for name, make in ICONS.items():
        shapes = make()
        for suffix, size in (("", 20), ("@2x", 40)):
            with open(os.path.join(folder, name + suffix + ".png"), "wb") as out:
                out.write(draw(shapes, size))


if __name__ == "__main__":
    main()
