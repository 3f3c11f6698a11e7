#!/usr/bin/env python3
"""Draws the planes dock's icons (32 x 32): for each section plane a filled
square in the plane's colour and squares filled on the left or right half,
and the glyphs of the cross-section numbers, the view axes and the reset of
the model rotation.

Writes the PNG files into the folder given as argument (the project's
resources/views/ folder by default). Needs only the standard library.
"""

import math
import os
import sys

from pngfile import png

SIZE = 32
DARK = (70, 70, 78)
PLANES = {"Sagittal": (214, 62, 50), "Coronal": (46, 160, 72), "Axial": (52, 96, 214)}


def canvas():
    return [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]


def rect(pixels, x0, y0, x1, y1, colour):
    for y in range(y0, y1):
        for x in range(x0, x1):
            pixels[y][x] = colour + (255,)


def frame(pixels, colour, inset=4, width=2):
    rect(pixels, inset, inset, SIZE - inset, inset + width, colour)
    rect(pixels, inset, SIZE - inset - width, SIZE - inset, SIZE - inset, colour)
    rect(pixels, inset, inset, inset + width, SIZE - inset, colour)
    rect(pixels, SIZE - inset - width, inset, SIZE - inset, SIZE - inset, colour)


def ring(pixels, colour, radius, width, gap_degrees):
    centre = (SIZE - 1) / 2.0
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x - centre, y - centre)
            angle = math.degrees(math.atan2(centre - y, x - centre)) % 360
            if abs(d - radius) <= width / 2.0 and not (0 <= angle < gap_degrees):
                pixels[y][x] = colour + (255,)


def encode(pixels):
    return png(SIZE, SIZE, b"".join(bytes(p) for row in pixels for p in row))


def icons():
    for name, colour in PLANES.items():
        filled = canvas()
        rect(filled, 4, 4, SIZE - 4, SIZE - 4, colour)
        yield name + "PlaneFilledOverlay", filled
        for side, (x0, x1) in (("Left", (4, SIZE // 2)), ("Right", (SIZE // 2, SIZE - 4))):
            half = canvas()
            frame(half, colour)
            rect(half, x0, 4, x1, SIZE - 4, colour)
            yield name + "Plane" + side + "Overlay", half
    numbers = canvas()
    for offset in (11, 19):
        rect(numbers, offset, 5, offset + 2, SIZE - 5, DARK)
        rect(numbers, 5, offset, SIZE - 5, offset + 2, DARK)
    yield "CrossSectionNumbersOverlay", numbers
    axes = canvas()
    rect(axes, 15, 3, 17, SIZE - 3, DARK)
    rect(axes, 3, 15, SIZE - 3, 17, DARK)
    yield "AxesVisibleOverlay", axes
    reset = canvas()
    ring(reset, DARK, 11, 3, 50)
    rect(reset, 22, 4, 28, 7, DARK)
    rect(reset, 25, 4, 28, 11, DARK)
    yield "ResetMPROverlay", reset


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "views")
    os.makedirs(folder, exist_ok=True)
    for name, pixels in icons():
        with open(os.path.join(folder, name + ".png"), "wb") as out:
            out.write(encode(pixels))


if __name__ == "__main__":
    main()
