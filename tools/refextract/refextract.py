#!/usr/bin/env python3
"""Copies small extracts of the geocentric and nutation reference tables into
the test fixtures (the heliocentric tabulated-check extract is made by
tools/ephemgen/make_check_extract.py).

One command regenerates both committed extracts:

    python3 tools/refextract/refextract.py /work/shared/reference/fit tests/fixtures/reference

It keeps every 15th of the 3000 times of geocentric.csv and nutation.csv (200
times, 1700-2300, all 18 bodies of each time). Rows are copied byte for
byte, header included, so the extracts read like the full tables.
"""
import os
import sys

GEOCENTRIC_STEP = 15


def extract(source, target, step, rows_per_time):
    with open(source, newline="") as f:
        header = f.readline()
        lines = f.readlines()
    if len(lines) % rows_per_time:
        raise SystemExit(f"{source}: {len(lines)} rows are not whole groups of {rows_per_time}")
    kept = []
    for group, start in enumerate(range(0, len(lines), rows_per_time)):
        block = lines[start:start + rows_per_time]
        if len({line.split(",", 1)[0] for line in block}) != 1:
            raise SystemExit(f"{source}: rows of one time do not share the time at row {start + 2}")
        if group % step == 0:
            kept.extend(block)
    with open(target, "w", newline="") as f:
        f.write(header)
        f.writelines(kept)
    return len(kept) // rows_per_time


def main(argv):
    if len(argv) != 3:
        raise SystemExit(__doc__)
    source, target = argv[1], argv[2]
    os.makedirs(target, exist_ok=True)
    times = [
        extract(os.path.join(source, "geocentric.csv"), os.path.join(target, "geocentric_extract.csv"),
                GEOCENTRIC_STEP, 18),
        extract(os.path.join(source, "nutation.csv"), os.path.join(target, "nutation_extract.csv"),
                GEOCENTRIC_STEP, 1),
    ]
    print("times kept (geocentric, nutation):", times)


if __name__ == "__main__":
    main(sys.argv)
