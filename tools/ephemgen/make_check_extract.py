#!/usr/bin/env python3
"""Extract of the table of heliocentric positions between the tabular steps,
for the accuracy test of the shipped ephemeris files.

    python3 tools/ephemgen/make_check_extract.py \
        /work/shared/reference/fit/tabulated-check.csv tests/fixtures/tabulated_check_extract.csv

Keeps every 8th moment of the table and every moment within 240 days of a
block boundary (JD 2400000.5, 2500000.5), whose six-step windows may reach
into the next file. All ten bodies of a kept moment are kept, rows unchanged.
"""
import sys

BLOCK_BOUNDARIES = (2400000.5, 2500000.5)
NEAR_BOUNDARY_DAYS = 240.0
EVERY = 8


def main(source, target):
    with open(source, newline="") as f:
        header = f.readline()
        rows = [line for line in f if line.strip()]
    moments = sorted({float(line.split(",", 1)[0]) for line in rows})
    kept = set()
    for i, jd in enumerate(moments):
        near = any(abs(jd - b) <= NEAR_BOUNDARY_DAYS for b in BLOCK_BOUNDARIES)
        if i % EVERY == 0 or near:
            kept.add(jd)
    with open(target, "w", newline="") as f:
        f.write(header)
        for line in rows:
            if float(line.split(",", 1)[0]) in kept:
                f.write(line)
    print(f"{len(kept)} of {len(moments)} moments written to {target}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: make_check_extract.py TABULATED-CHECK-CSV EXTRACT-CSV")
    main(sys.argv[1], sys.argv[2])
