#!/usr/bin/env python3
"""Draws the picture of the about and splash window: a deep blue field that
lightens towards the upper right, with faint rings around a bright core there
(white text is written over the left and lower parts).

Writes About.png (480 x 380) into the folder given as argument (the project's
resources/ folder by default). Needs only the standard library.
"""

import math
import os
import sys

from pngfile import png

WIDTH, HEIGHT = 480, 380
CENTRE = (360.0, 110.0)


def colour(x, y):
    distance = math.hypot(x - CENTRE[0], y - CENTRE[1])
    glow = max(0.0, 1.0 - distance / 420.0) ** 2
    ring = 0.5 + 0.5 * math.cos(distance / 9.0)
    ring *= max(0.0, 1.0 - distance / 200.0) * 0.18
    light = glow + ring
    red = 12 + 40 * light
    green = 28 + 90 * light
    blue = 58 + 150 * light
    return bytes(min(255, int(c)) for c in (red, green, blue)) + b"\xff"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources")
    pixels = b"".join(colour(x, y) for y in range(HEIGHT) for x in range(WIDTH))
    with open(os.path.join(folder, "About.png"), "wb") as out:
        out.write(png(WIDTH, HEIGHT, pixels))


if __name__ == "__main__":
    main()
