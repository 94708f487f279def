#!/usr/bin/env python3
"""The whole-run benchmark: generates a DAT file of varied charts (100,000 by
default), converts it with the built program and reports charts per second
and the peak memory of the converter.

    python3 bench/whole_run.py [COUNT] [PROGRAM]

PROGRAM defaults to build/dat2vlb (build it first with scripts/build).
"""
import os
import random
import resource
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_dat  # noqa: E402


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    program = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else os.path.join(root, "build", "dat2vlb")
    with tempfile.TemporaryDirectory() as work:
        rng = random.Random(1)
        with open(os.path.join(work, "charts.dat"), "wb") as out:
            for _ in range(count):
                out.write((generate_dat.line(rng) + "\r\n").encode("cp866"))
        start = time.perf_counter()
        run = subprocess.run([program, "charts.dat"], cwd=work, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
        seconds = time.perf_counter() - start
        peak_kb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        size = os.path.getsize(os.path.join(work, "charts.vlb"))
    print("charts:            %d" % count)
    print("seconds:           %.3f" % seconds)
    print("charts per second: %.0f" % (count / seconds))
    print("peak memory:       %.1f MB" % (peak_kb / 1024.0))
    print("library size:      %d bytes (expected %d)" % (size, 58 + 2023 * count))
    print("exit code:         %d; %s" % (run.returncode, run.stdout.decode().strip().splitlines()[-1]))


if __name__ == "__main__":
    main()
