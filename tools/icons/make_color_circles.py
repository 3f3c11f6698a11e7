#!/usr/bin/env python3
"""Draws the colour menu's circles: a grey disc in a white rim, which the menu
recolours in each entry's colour (the white rim is kept), and the default
entry's circle with a white dot in the middle.

Writes ColorCircleMenu.png and ColorCircleDefaultMenu.png (16 x 16) and their
double-resolution siblings (32 x 32) into the folder given as argument (the
project's resources/tools/ folder by default). Needs only the standard library.
"""

import math
import os
import sys

from pngfile import png

GREY = (128, 128, 128)
WHITE = (255, 255, 255)


def circle(size, dot):
    centre = (size - 1) / 2.0
    radius = size / 2.0 - 0.5
    rim = size / 12.0
    pixels = bytearray()
    for y in range(size):
        for x in range(size):
            distance = math.hypot(x - centre, y - centre)
            coverage = max(0.0, min(1.0, radius - distance + 0.5))
            if coverage <= 0.0:
                pixels += bytes(4)
                continue
            white = distance > radius - rim or (dot and distance < size / 6.0)
            pixels += bytes(WHITE if white else GREY) + bytes([int(round(coverage * 255))])
    return bytes(pixels)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "tools")
    for name, dot in (("ColorCircleMenu", False), ("ColorCircleDefaultMenu", True)):
        for suffix, size in (("", 16), ("@2x", 32)):
            with open(os.path.join(folder, name + suffix + ".png"), "wb") as out:
                out.write(png(size, size, circle(size, dot)))


if __name__ == "__main__":
    main()
