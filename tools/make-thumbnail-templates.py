#!/usr/bin/env python3
"""Writes the state-thumbnail templates of the touch arrangements into resources/:
for each, a 400 x 250 RGB picture of the panes and a JSON file of the rectangles
where the views are drawn (x and y from the top-left corner)."""
import json
import pathlib
import struct
import zlib

WIDTH, HEIGHT, GAP = 400, 250, 4
BACKGROUND, PANE, LESSON = (25, 25, 25), (45, 45, 45), (235, 235, 235)


def split(length, count):
    net = length - (count - 1) * GAP
    parts = [int(net / count)] * count
    parts[-1] += net - parts[0] * count
    return parts


def columns(count):
    parts, x, out = split(WIDTH, count), 0, []
    for p in parts:
        out.append((x, 0, p, HEIGHT))
        x += p + GAP
    return out


def stacked(column):
    x, _, w, _ = column
    parts, y, out = split(HEIGHT, 3), 0, []
    for p in parts:
        out.append((x, y, w, p))
        y += p + GAP
    return dict(zip(("axial", "sagittal", "coronal"), out))


def arrangements():
    three, two = columns(3), columns(2)
    full = (0, 0, WIDTH, HEIGHT)
    yield "all", {**stacked(three[0]), "dissection": three[1]}, [three[2]]
    rest = (three[1][0], 0, WIDTH - three[1][0], HEIGHT)
    yield "mpr_3d", {**stacked(three[0]), "dissection": rest}, []
    yield "mpr_lesson", stacked(three[0]), [rest]
    yield "3d_lesson", {"dissection": two[0]}, [two[1]]
    yield "3d", {"dissection": full}, []
    yield "mpr", dict(zip(("axial", "sagittal", "coronal"), three)), []
    yield "lesson", {}, [full]


def png(pixels):
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "resources"
    for suffix, views, lessons in arrangements():
        pixels = [[BACKGROUND] * WIDTH for _ in range(HEIGHT)]
        for (x, y, w, h), colour in [(r, PANE) for r in views.values()] + [(r, LESSON) for r in lessons]:
            for row in range(y, y + h):
                pixels[row][x:x + w] = [colour] * w
        name = "touchThumbnailTemplate-" + suffix
        (out / (name + ".png")).write_bytes(png(pixels))
        layout = {k: {"x": x, "y": y, "width": w, "height": h} for k, (x, y, w, h) in views.items()}
        (out / (name + ".json")).write_text(json.dumps(layout, indent=2, sort_keys=True) + "\n")


main()
