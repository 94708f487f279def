#!/usr/bin/env python3
"""The whole-run benchmark: generates a DAT file of varied charts (100,000 by
default), converts it with the built program on one thread (--jobs 1) and on
every core the program may use (no --jobs), and reports for each run the
charts per second and the peak memory of the converter; the two libraries
must be the same, byte for byte.

    python3 bench/whole_run.py [COUNT] [PROGRAM]
    python3 bench/whole_run.py --instructions [COUNT] [PROGRAM]

PROGRAM defaults to build/dat2vlb (build it first with scripts/build); the
peak memory is measured by the test helper built beside it
(build/tests/helpers/peak_memory), so that it is the converter's own. With
--instructions the converter runs once on one thread under valgrind's
callgrind (3,000 charts by default) and the instructions per chart are
reported instead: a figure that does not depend on the load of the machine.
Other work on the machine lowers the charts per second of the run on every
core most; say so with the figures.
"""
import filecmp
import os
import platform
import random
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_dat  # noqa: E402


def write_input(path, count):
    rng = random.Random(1)
    with open(path, "wb") as out:
        for _ in range(count):
            out.write((generate_dat.line(rng) + "\r\n").encode("cp866"))


def cpu_model():
    try:
        with open("/proc/cpuinfo") as info:
            for line in info:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def convert(program, helper, work, name, extra):
    """Runs the converter on NAME.dat in WORK through the peak-memory helper;
    returns seconds, peak KB, exit code and the last line of the output."""
    report = os.path.join(work, "peak.txt")
    start = time.perf_counter()
    run = subprocess.run([helper, report, program] + extra + [name], cwd=work, stdin=subprocess.DEVNULL,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
    seconds = time.perf_counter() - start
    with open(report) as figures:
        code, peak_kb = (int(x) for x in figures.read().split())
    lines = run.stdout.decode(errors="replace").strip().splitlines()
    return seconds, peak_kb, code, lines[-1] if lines else ""


def instructions(program, count):
    with tempfile.TemporaryDirectory() as work:
        write_input(os.path.join(work, "charts.dat"), count)
        out = os.path.join(work, "callgrind.out")
        run = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, program, "--jobs", "1",
                              "charts"], cwd=work, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, check=False)
        total = None
        for line in run.stderr.decode(errors="replace").splitlines():
            if "Collected :" in line:
                total = int(line.split(":")[1].strip())
        if total is None:
            sys.exit("valgrind did not report a count (is valgrind installed?)")
    print("charts:                 %d (one thread, under callgrind)" % count)
    print("instructions:           %d" % total)
    print("instructions per chart: %.0f" % (total / count))


def main():
    arguments = sys.argv[1:]
    count_instructions = "--instructions" in arguments
    arguments = [a for a in arguments if a != "--instructions"]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    count = int(arguments[0]) if arguments else (3000 if count_instructions else 100000)
    program = os.path.abspath(arguments[1]) if len(arguments) > 1 else os.path.join(root, "build", "dat2vlb")
    if count_instructions:
        instructions(program, count)
        return
    helper = os.path.join(os.path.dirname(program), "tests", "helpers", "peak_memory")
    if not os.path.exists(helper):
        sys.exit("the peak-memory helper %s is missing: build the tests (scripts/build)" % helper)
    cores = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count()
    print("machine:           %s, %d cores the program may use" % (cpu_model(), cores))
    print("charts:            %d" % count)
    with tempfile.TemporaryDirectory() as work:
        # The same file name in two folders: the library's title comes from it.
        runs = [("serial", ["--jobs", "1"], "--jobs 1"), ("parallel", [], "all cores")]
        for folder, extra, label in runs:
            os.mkdir(os.path.join(work, folder))
            write_input(os.path.join(work, folder, "charts.dat"), count)
        for folder, extra, label in runs:
            seconds, peak_kb, code, last = convert(program, helper, os.path.join(work, folder), "charts", extra)
            print("%-18s %.3f s, %.0f charts per second, peak memory %.1f MB; exit code %d: %s" %
                  (label + ":", seconds, count / seconds, peak_kb / 1024.0, code, last))
        serial = os.path.join(work, "serial", "charts.vlb")
        parallel = os.path.join(work, "parallel", "charts.vlb")
        size = os.path.getsize(serial)
        same = filecmp.cmp(serial, parallel, shallow=False)
    print("library:           %d bytes (expected %d); the two runs wrote %s" %
          (size, 58 + 2023 * count, "the same bytes" if same else "DIFFERENT BYTES"))
    if not same:
        sys.exit(1)


if __name__ == "__main__":
    main()
