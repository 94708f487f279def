#!/usr/bin/env python3
"""Extract of a table of heliocentric positions between the tabular steps,
for the accuracy tests of the shipped ephemeris files.

    python3 tools/ephemgen/make_check_extract.py \
        ../shared/reference/fit/tabulated-check.csv tests/fixtures/tabulated_check_extract.csv 8
    python3 tools/ephemgen/make_check_extract.py \
        ../shared/reference/fit/tabulated-check-wide.csv tests/fixtures/tabulated_check_wide_extract.csv 16

Keeps every EVERY-th moment of the table and every moment within 240 days of
a block boundary (JD N * 100000 + 0.5), whose six-step windows may reach into
the next file. All bodies of a kept moment are kept, rows unchanged.
"""
import sys

BLOCK_DAYS = 100000
NEAR_BOUNDARY_DAYS = 240.0


def near_block_boundary(jd):
    offset = (jd - 0.5) % BLOCK_DAYS
    return min(offset, BLOCK_DAYS - offset) <= NEAR_BOUNDARY_DAYS


def main(source, target, every):
    with open(source, newline="") as f:
        header = f.readline()
        rows = [line for line in f if line.strip()]
    moments = sorted({float(line.split(",", 1)[0]) for line in rows})
    kept = {jd for i, jd in enumerate(moments) if i % every == 0 or near_block_boundary(jd)}
    with open(target, "w", newline="") as f:
        f.write(header)
        for line in rows:
            if float(line.split(",", 1)[0]) in kept:
                f.write(line)
    print(f"{len(kept)} of {len(moments)} moments written to {target}")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: make_check_extract.py TABULATED-CHECK-CSV EXTRACT-CSV EVERY")
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]))
