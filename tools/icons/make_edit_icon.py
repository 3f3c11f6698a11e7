#!/usr/bin/env python3
"""Draws the pins' edit icon, a pencil, as a template image: black pixels whose
alpha is the shape's coverage (the interface tints template images itself).

Writes EditFavoriteIconTemplate.png (20 x 20) and its double-resolution sibling
EditFavoriteIconTemplate@2x.png (40 x 40) into the folder given as argument
(the project's resources/ folder by default). Needs only the standard library.
"""

import math
import os
import sys

from pngfile import png

SAMPLES = 4  # supersampling per axis


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def inside_triangle(px, py, a, b, c):
    def side(p, q, r):
        return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])

    d1, d2, d3 = side((px, py), a, b), side((px, py), b, c), side((px, py), c, a)
    has_negative = d1 < 0 or d2 < 0 or d3 < 0
    has_positive = d1 > 0 or d2 > 0 or d3 > 0
    return not (has_negative and has_positive)


def covered(x, y):
    """The pencil in unit coordinates, y downwards: a body from the top right
    towards the bottom left, an eraser band cut off it, and a pointed tip."""
    # Direction of the pencil and its normal.
    ux, uy = -1 / math.sqrt(2), 1 / math.sqrt(2)
    nx, ny = uy, -ux
    half = 0.11
    top = (0.82, 0.18)
    body_end = (0.36, 0.64)
    tip = (0.16, 0.84)
    # Body, minus a thin gap that sets the eraser apart.
    along = (x - top[0]) * ux + (y - top[1]) * uy
    across = (x - top[0]) * nx + (y - top[1]) * ny
    body_length = (body_end[0] - top[0]) * ux + (body_end[1] - top[1]) * uy
    if 0 <= along <= body_length and abs(across) <= half:
        return not (0.14 <= along <= 0.19)
    # Tip: a triangle from the body's end to the point.
    left = (body_end[0] + nx * half, body_end[1] + ny * half)
    right = (body_end[0] - nx * half, body_end[1] - ny * half)
    return inside_triangle(x, y, left, right, tip)


def draw(size):
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / size
                    y = (py + (sy + 0.5) / SAMPLES) / size
                    hits += covered(x, y)
            alpha = round(255 * hits / (SAMPLES * SAMPLES))
            row += bytes([0, 0, 0, alpha])
        rows.append(bytes(row))
    return b"".join(rows)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources")
    for size, suffix in ((20, ""), (40, "@2x")):
        path = os.path.join(folder, "EditFavoriteIconTemplate%s.png" % suffix)
        with open(path, "wb") as out:
            out.write(png(size, size, draw(size)))


if __name__ == "__main__":
    main()
