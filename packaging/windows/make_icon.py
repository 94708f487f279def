#!/usr/bin/env python3
"""Draws the programs' icon and writes it as a Windows .ico file.

    python3 packaging/windows/make_icon.py OUTPUT.ico

A chart wheel: a deep blue disc, a light ring with the twelve house spokes,
and a golden dot in the middle, at 16, 32, 48 and 256 pixels (32-bit images
with an alpha channel, each drawn at its own size with smooth edges).
"""
import math
import struct
import sys

SIZES = (16, 32, 48, 256)
BLUE = (28, 48, 110)
RING = (225, 232, 245)
GOLD = (240, 190, 40)


def coverage(distance, edge):
    """How much of a pixel lies inside a shape whose edge is `edge` away."""
    return max(0.0, min(1.0, edge - distance + 0.5))


def pixel(x, y, size):
    """The colour and opacity of the pixel whose centre is (x, y)."""
    centre = size / 2
    dx, dy = x - centre, y - centre
    r = math.hypot(dx, dy)
    scale = size / 32
    disc = coverage(r, centre - 0.5 * scale)
    if disc == 0:
        return (0, 0, 0), 0.0
    colour = BLUE
    ring_outer, ring_inner = centre - 2.0 * scale, centre - 4.0 * scale
    ring = min(coverage(r, ring_outer), 1.0 - coverage(r, ring_inner))
    spoke = 0.0
    if r < ring_inner and r > 3.0 * scale:
        angle = math.atan2(dy, dx)
        nearest = round(angle / (math.pi / 6)) * (math.pi / 6)
        across = abs(r * math.sin(angle - nearest))
        spoke = coverage(across, 0.55 * scale)
    hub = coverage(r, 2.6 * scale)
    light = max(ring, spoke)
    colour = tuple(round(b + (w - b) * light) for b, w in zip(colour, RING))
    colour = tuple(round(c + (g - c) * hub) for c, g in zip(colour, GOLD))
    return colour, disc


def image(size):
    """A BITMAPINFOHEADER, the BGRA rows bottom up and the AND mask."""
    rows = []
    for y in reversed(range(size)):
        row = bytearray()
        for x in range(size):
            (red, green, blue), alpha = pixel(x + 0.5, y + 0.5, size)
            row += bytes((blue, green, red, round(alpha * 255)))
        rows.append(bytes(row))
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    mask_row = ((size + 31) // 32) * 4
    return header + b"".join(rows) + bytes(mask_row * size)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    images = [image(size) for size in SIZES]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for size, data in zip(SIZES, images):
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(sys.argv[1], "wb") as out:
        out.write(directory + entries + b"".join(images))


if __name__ == "__main__":
    main()
