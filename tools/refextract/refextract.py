#!/usr/bin/env python3
"""Copies small extracts of the geocentric and nutation reference tables into
the test fixtures (the heliocentric tabulated-check extracts are made by
tools/ephemgen/make_check_extract.py).

One command regenerates the committed extracts, from the folder of the
reference tables (here the one next to the repository):

    python3 tools/refextract/refextract.py ../shared/reference/fit tests/fixtures/reference

It keeps every 15th of the 3000 times of geocentric.csv and nutation.csv (200
times, 1700-2300, all 18 bodies of each time) and every 8th of the 3000 times
of geocentric-wide.csv and nutation-wide.csv (375 times, -1150 to 4048; the
17 or 18 bodies of each: Chiron only from 675 on). Rows are copied byte for
byte, header included, so the extracts read like the full tables.
"""
import os
import sys

EXTRACTS = (
    # source, target, keep every n-th time
    ("geocentric.csv", "geocentric_extract.csv", 15),
    ("nutation.csv", "nutation_extract.csv", 15),
    ("geocentric-wide.csv", "geocentric_wide_extract.csv", 8),
    ("nutation-wide.csv", "nutation_wide_extract.csv", 8),
)


def extract(source, target, step):
    """Keeps every step-th time with all its rows; returns the times kept."""
    with open(source, newline="") as f:
        header = f.readline()
        lines = f.readlines()
    groups = []  # rows of one time, in order
    for line in lines:
        time = line.split(",", 1)[0]
        if groups and groups[-1][0] == time:
            groups[-1][1].append(line)
        elif any(g[0] == time for g in groups[-2:]):
            raise SystemExit(f"{source}: rows of time {time} are not together")
        else:
            groups.append((time, [line]))
    with open(target, "w", newline="") as f:
        f.write(header)
        for index, (_, rows) in enumerate(groups):
            if index % step == 0:
                f.writelines(rows)
    return (len(groups) + step - 1) // step


def main(argv):
    if len(argv) != 3:
        raise SystemExit(__doc__)
    source, target = argv[1], argv[2]
    os.makedirs(target, exist_ok=True)
    for source_name, target_name, step in EXTRACTS:
        times = extract(os.path.join(source, source_name), os.path.join(target, target_name), step)
        print(f"{target_name}: {times} times")


if __name__ == "__main__":
    main(sys.argv)
