#!/usr/bin/env python3
"""The chart wheel as a person sees it.

Converts the sample, draws the wheel of its first chart with vlbdump, renders
the SVG in headless Chromium to a PNG at the drawing's own size and checks the
picture: that it is a drawing and not a blank page, the colour of every sign's
sector where the record puts the sign, the Ascendant's line at 9 o'clock, the
colours of the aspects the SVG names, and the name in the title block.

Then the same drawing in windows of 800x800 and 1000x1000 and printed to PDF on
A4 portrait and landscape (rasterised with pdftoppm): in each, everything that
is drawn at its own size must be there, scaled to fit, not cut: the extent of
the ink is the extent at full size, scaled and centred as a viewBox that fits
its window or page puts it, clear of the edges, and the signs' colours are
where the scaled wheel puts them. The PDF has one page of A4.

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
        screenshot(chromium, work, svg_path, png_path, VIEW_WIDTH, VIEW_HEIGHT)
        width, height, rows = read_png(png_path)
        failures = check(svg, width, height, rows)
        reference = ink_extent(rows)
        print("ink at full size: x %d..%d, y %d..%d" % reference)
        for size in (800, 1000):
            path = os.path.join(work, "wheel-%d.png" % size)
            screenshot(chromium, work, svg_path, path, size, size)
            failures += check_scaled(svg, read_png(path), reference, fitted(0, 0, size, size, size, size),
                                     "%dx%d window" % (size, size))
        for orientation in ("portrait", "landscape"):
            failures += check_print(chromium, work, svg_path, orientation, svg, reference)
        if example:
            shutil.copy(svg_path, os.path.join(example, "sample-wheel.svg"))
            shutil.copy(png_path, os.path.join(example, "sample-wheel.png"))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


# The drawing's viewBox.
VIEW_WIDTH, VIEW_HEIGHT = 1800, 1160
# A4 in millimetres and the margin the print uses.
A4 = (210.0, 297.0)
MARGIN_MM = 10.0
PDF_DPI = 60


def chromium_flags(work):
    flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--hide-scrollbars", "--user-data-dir=" + os.path.join(work, "profile")]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    return flags


def run_chromium(chromium, work, flags, url):
    subprocess.run([chromium] + chromium_flags(work) + flags + [url], cwd=work, check=True, timeout=120,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)


def screenshot(chromium, work, svg_path, png_path, width, height):
    """The SVG file opened on its own in a window of width x height."""
    run_chromium(chromium, work, ["--window-size=%d,%d" % (width, height), "--screenshot=" + png_path],
                 "file://" + svg_path)


def ink_extent(rows):
    """The smallest box (x0, x1, y0, y1) that holds every pixel that is not white."""
    xs, ys = [], []
    for y, row in enumerate(rows):
        inked = [x for x, p in enumerate(row) if min(p) < 235]
        if inked:
            ys.append(y)
            xs.append(inked[0])
            xs.append(inked[-1])
    if not xs:
        return (0, 0, 0, 0)
    return (min(xs), max(xs), min(ys), max(ys))


def fitted(box_x, box_y, box_width, box_height, width, height):
    """Where a viewBox drawing lands in a box that it fits (scaled to meet it, centred):
    the scale, the offsets, and the picture's size."""
    scale = min(box_width / VIEW_WIDTH, box_height / VIEW_HEIGHT)
    return (scale, box_x + (box_width - VIEW_WIDTH * scale) / 2, box_y + (box_height - VIEW_HEIGHT * scale) / 2,
            width, height)


def check_scaled(svg, picture, reference, placement, what):
    """The drawing at another size: all of it there, where fitting puts it."""
    width, height, rows = picture
    scale, left, top, want_width, want_height = placement
    if (width, height) != (want_width, want_height):
        return ["%s: the picture is %dx%d, not %dx%d" % (what, width, height, want_width, want_height)]
    failures = []
    seen = ink_extent(rows)
    expected = (left + reference[0] * scale, left + reference[1] * scale,
                top + reference[2] * scale, top + reference[3] * scale)
    print("%s: scale %.3f, ink x %d..%d, y %d..%d, expected x %.0f..%.0f, y %.0f..%.0f"
          % ((what, scale) + seen + expected))
    tolerance = 3 + 2 * scale
    for name, have, want in zip(("left", "right", "top", "bottom"), seen, expected):
        if abs(have - want) > tolerance:
            failures.append("%s: the drawing's %s edge is at %d, not %.0f: cut or misplaced" % (what, name, have, want))
    if seen[0] < 2 or seen[1] > width - 3 or seen[2] < 2 or seen[3] > height - 3:
        failures.append("%s: the drawing touches the edge of the picture" % what)
    at_nine = float(re.search(r'data-longitude-at-nine-o-clock="([^"]+)"', svg).group(1))
    cx, cy = left + VIEW_WIDTH / 2 * scale, top + VIEW_HEIGHT / 2 * scale
    for sign in range(12):
        angle = math.radians(180.0 + 30 * sign + 5 - at_nine)
        seen_colour = rows[int(round(cy - 455 * scale * math.sin(angle)))][int(round(cx + 455 * scale * math.cos(angle)))]
        if not close(seen_colour, ELEMENT_FILLS[sign % 4], 30):
            failures.append("%s: sign %d: colour %s where its sector should be" % (what, sign, seen_colour))
    return failures


def check_print(chromium, work, svg_path, orientation, svg, reference):
    """The drawing printed on A4 from a page that shows it at the page's size."""
    pdftoppm, pdfinfo = shutil.which("pdftoppm"), shutil.which("pdfinfo")
    what = "A4 " + orientation
    if not pdftoppm or not pdfinfo:
        return ["%s: no pdftoppm or pdfinfo to look at the PDF (scripts/install-deps installs poppler-utils)" % what]
    page_width, page_height = A4 if orientation == "portrait" else (A4[1], A4[0])
    html_path = os.path.join(work, "print-%s.html" % orientation)
    with open(html_path, "w", encoding="utf-8") as f:
        f.write('<!DOCTYPE html><html><head><meta charset="utf-8"><style>'
                "@page { size: A4 %s; margin: %gmm } html, body { margin: 0; padding: 0 }"
                " img { display: block; width: %gmm; height: %gmm }</style></head>"
                '<body><img src="%s"></body></html>'
                % (orientation, MARGIN_MM, page_width - 2 * MARGIN_MM, page_height - 2 * MARGIN_MM,
                   os.path.basename(svg_path)))
    pdf_path = os.path.join(work, "print-%s.pdf" % orientation)
    run_chromium(chromium, work, ["--no-pdf-header-footer", "--print-to-pdf=" + pdf_path], "file://" + html_path)
    info = subprocess.run([pdfinfo, pdf_path], check=True, capture_output=True, text=True).stdout
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    size = re.search(r"^Page size:\s+([\d.]+) x ([\d.]+) pts", info, re.M)
    points = (float(size.group(1)), float(size.group(2)))
    print("%s: %d page(s) of %.0f x %.0f pt" % ((what, pages) + points))
    failures = []
    if pages != 1:
        failures.append("%s: %d pages, not one: the drawing does not fit the page" % (what, pages))
    want = (page_width / 25.4 * 72, page_height / 25.4 * 72)
    if abs(points[0] - want[0]) > 2 or abs(points[1] - want[1]) > 2:
        failures.append("%s: the page is %.0f x %.0f pt, not A4 %s" % ((what,) + points + (orientation,)))
    stem = os.path.join(work, "print-%s" % orientation)
    subprocess.run([pdftoppm, "-png", "-r", str(PDF_DPI), "-singlefile", pdf_path, stem], check=True)
    picture = read_png(stem + ".png")
    per_mm = PDF_DPI / 25.4
    margin = MARGIN_MM * per_mm
    placement = fitted(margin, margin, (page_width - 2 * MARGIN_MM) * per_mm, (page_height - 2 * MARGIN_MM) * per_mm,
                       picture[0], picture[1])
    return failures + check_scaled(svg, picture, reference, placement, what)


def check(svg, width, height, rows):
    failures = []
    if (width, height) != (VIEW_WIDTH, VIEW_HEIGHT):
        return ["the picture is %dx%d, not %dx%d" % (width, height, VIEW_WIDTH, VIEW_HEIGHT)]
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

    # The Ascendant's label, name and degree, outside the ring at 9 o'clock.
    if 'data-angle="AC"' in svg:
        label = sum(1 for y in range(int(cy - 30), int(cy + 30)) for p in rows[y][int(cx - 590):int(cx - 488)]
                    if sum(p) < 300)
        print("AC label: %d dark pixels" % label)
        if label < 60:
            failures.append("no label of the Ascendant outside the ring at 9 o'clock")
    else:
        failures.append("the SVG has no label of the Ascendant")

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
