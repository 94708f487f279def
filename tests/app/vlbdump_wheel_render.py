#!/usr/bin/env python3
"""The chart wheel as a person sees it.

Converts the sample, draws the wheel of its first chart with vlbdump, renders
the SVG in headless Chromium to a PNG and checks the picture: its size, that
it is a drawing and not a blank page, the colour of every sign's sector where
the record puts the sign, the Ascendant's line at 9 o'clock, the colours of
the aspects the SVG names, and the name in the title block.

usage: vlbdump_wheel_render.py DAT2VLB VLBDUMP SAMPLE.DAT [--example DIR]

With --example the SVG and the PNG are also copied to DIR as
sample-wheel.svg and sample-wheel.png. Exits 77 (skipped) when no Chromium is
installed.
"""
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

SKIPPED = 77

# The fills of the signs' sectors by element (fire, earth, air, water) and
# the aspects' colours, as the wheel draws them.
ELEMENT_FILLS = [(0xFB, 0xE1, 0xD5), (0xE3, 0xEF, 0xD6), (0xFD, 0xF3, 0xC9), (0xD9, 0xEA, 0xF7)]
ASPECT_COLOURS = {
    "conjunction": (0xB8, 0x86, 0x0B),
    "sextile": (0x1F, 0x77, 0xB4),
    "square": (0xD6, 0x27, 0x28),
    "trine": (0x2C, 0xA0, 0x2C),
    "opposition": (0x8E, 0x24, 0xAA),
}


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


def read_png(path):
    """Width, height and rows of (r, g, b) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width, height, colour_type = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour_type not in (2, 6):
                raise ValueError("unexpected PNG kind")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 3 if colour_type == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            upper_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - upper_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upper_left)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else upper_left)
                line[i] = (line[i] + predictor) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def close(a, b, tolerance=14):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def main():
    if len(sys.argv) < 4:
        print(__doc__)
        return 2
    dat2vlb, vlbdump, sample = (os.path.abspath(a) for a in sys.argv[1:4])
    example = sys.argv[5] if len(sys.argv) > 5 and sys.argv[4] == "--example" else None
    chromium = find_chromium()
    if chromium is None:
        print("skipped: no Chromium installed (scripts/install-deps installs it)")
        return SKIPPED

    work = tempfile.mkdtemp(prefix="dat2vlb-wheel-")
    try:
        env = dict(os.environ, LANG="C.UTF-8")
        subprocess.run([dat2vlb, sample], cwd=work, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, env=env)
        svg_path = os.path.join(work, "wheel.svg")
        subprocess.run([vlbdump, "sample.vlb", "1", "--svg", svg_path], cwd=work, check=True,
                       stdout=subprocess.DEVNULL, env=env)
        svg = open(svg_path, encoding="utf-8").read()
        png_path = os.path.join(work, "wheel.png")
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--hide-scrollbars", "--user-data-dir=" + os.path.join(work, "profile"),
                 "--window-size=1600,1040", "--screenshot=" + png_path]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        subprocess.run([chromium] + flags + ["file://" + svg_path], cwd=work, check=True, timeout=120,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        width, height, rows = read_png(png_path)
        failures = check(svg, width, height, rows)
        if example:
            shutil.copy(svg_path, os.path.join(example, "sample-wheel.svg"))
            shutil.copy(png_path, os.path.join(example, "sample-wheel.png"))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


def check(svg, width, height, rows):
    failures = []
    if (width, height) != (1600, 1040):
        return ["the picture is %dx%d, not 1600x1040" % (width, height)]
    cx, cy = width / 2, height / 2
    at_nine = float(re.search(r'data-longitude-at-nine-o-clock="([^"]+)"', svg).group(1))

    def pixel(radius, longitude):
        angle = math.radians(180.0 + longitude - at_nine)
        return rows[int(round(cy - radius * math.sin(angle)))][int(round(cx + radius * math.cos(angle)))]

    inked = sum(1 for row in rows for p in row if min(p) < 235)
    share = inked / (width * height)
    print("drawn: %.1f%% of the pixels" % (100 * share))
    if not 0.05 < share < 0.6:
        failures.append("%.1f%% of the picture is drawn: not a chart wheel" % (100 * share))

    # Each sign's sector, 5° into the sign, between its glyph and the edge.
    for sign in range(12):
        seen = pixel(462, 30 * sign + 5)
        if not close(seen, ELEMENT_FILLS[sign % 4]):
            failures.append("sign %d: colour %s where its sector should be" % (sign, seen))

    # The Ascendant's line crosses the zodiac ring at 9 o'clock.
    dark = [rows[int(cy)][x] for x in range(int(cx - 468), int(cx - 412))]
    if not all(sum(p) < 300 for p in dark):
        failures.append("no dark line across the zodiac ring at 9 o'clock")

    # The aspects the SVG names are there in their colours.
    named = set(re.findall(r'data-aspect="([a-z]+)"', svg))
    if not named:
        failures.append("the SVG names no aspect")
    inner = [p for y in range(int(cy - 210), int(cy + 210)) for p in rows[y][int(cx - 210):int(cx + 210)]]
    for kind in named:
        count = sum(1 for p in inner if close(p, ASPECT_COLOURS[kind], 24))
        print("%s: %d pixels" % (kind, count))
        if count < 5:  # a conjunction's line is as short as the planets are close
            failures.append("the %s lines are not to be seen" % kind)

    # The name in the title block.
    title = sum(1 for y in range(25, 70) for p in rows[y][20:290] if sum(p) < 200)
    if title < 200:
        failures.append("no name in the title block")
    return failures


if __name__ == "__main__":
    sys.exit(main())
