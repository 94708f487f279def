#!/usr/bin/env python3
"""The whole-run benchmark: generates DAT files of varied charts, converts them
with the built program on one thread (--jobs 1), on 2, 4 and 8 threads and on
every core the program may use (no --jobs), and reports:

- charts per second per thread count, the best of several runs and their
  spread (a busy machine gives no two runs alike), and the speed-up of every
  core over one thread;
- the same on two cores (the run confined to cores 0 and 1 with taskset);
- system calls per chart of a one-thread run (strace -f -c);
- the start-up: the wall time of a 20-line file on one thread (best of 20);
- the peak memory of the converter on one thread and on every core.

Every library of a count must be the same, byte for byte, whatever the number
of threads.

    python3 bench/whole_run.py [--repeat R] [--counts N,N,...] [PROGRAM]
    python3 bench/whole_run.py --instructions [COUNT] [PROGRAM]

--counts defaults to 10000,100000 (add 1000000 for the long run), --repeat to
3. PROGRAM defaults to build/dat2vlb (build it first with scripts/build); the
peak memory is measured by the test helper built beside it
(build/tests/helpers/peak_memory), so that it is the converter's own. With
--instructions the converter runs once on one thread under valgrind's
callgrind (3,000 charts by default) and the instructions per chart are
reported instead: a figure that does not depend on the load of the machine.
The load average of the machine is printed before and after: other work on
the machine lowers the charts per second of the runs on many threads most.
"""
import filecmp
import os
import platform
import random
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_dat  # noqa: E402

THREADS = [1, 2, 4, 8, None]  # None: every core (no --jobs)
STARTUP_LINES = 20
STARTUP_RUNS = 20


def write_input(path, count):
    rng = random.Random(1)
    with open(path, "wb") as out:
        for _ in range(count):
            out.write((generate_dat.line(rng) + "\r\n").encode("cp866"))


def input_folder(work, folder_name, count, name="charts"):
    """A new folder FOLDER_NAME in WORK holding NAME.dat of COUNT lines."""
    folder = os.path.join(work, folder_name)
    os.mkdir(folder)
    write_input(os.path.join(folder, name + ".dat"), count)
    return folder


def cpu_model():
    try:
        with open("/proc/cpuinfo") as info:
            for line in info:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def load_average():
    try:
        return "%.1f %.1f %.1f" % os.getloadavg()
    except (AttributeError, OSError):
        return "unknown"


def jobs_arguments(threads):
    return [] if threads is None else ["--jobs", str(threads)]


def label(threads):
    return "every core" if threads is None else "%d thread%s" % (threads, "" if threads == 1 else "s")


def convert(command, work, name):
    """Runs COMMAND (ending in the input's name) in WORK; returns the wall
    seconds and the exit code."""
    start = time.perf_counter()
    run = subprocess.run(command, cwd=work, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start, run.returncode


def peak_memory(program, helper, work, name, threads):
    report = os.path.join(work, "peak.txt")
    subprocess.run([helper, report, program] + jobs_arguments(threads) + [name], cwd=work,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    with open(report) as figures:
        code, peak_kb = (int(x) for x in figures.read().split())
    return peak_kb / 1024.0, code


def timed_runs(command, work, name, repeat):
    seconds = []
    for _ in range(repeat):
        elapsed, code = convert(command, work, name)
        if code != 0:
            sys.exit("the converter failed (exit code %d): %s" % (code, " ".join(command)))
        seconds.append(elapsed)
    return seconds


def describe(count, seconds):
    best = min(seconds)
    return "%8.0f charts/s (best of %d: %.3f s; spread %.3f-%.3f s)" % (count / best, len(seconds), best,
                                                                        best, max(seconds))


def scaling(program, count, repeat, work):
    """Times every thread count on COUNT lines; returns the best seconds per
    thread count and whether every library was the same."""
    name = "charts"
    best = {}
    libraries = []
    for threads in THREADS:
        folder = input_folder(work, "%d-%s" % (count, threads or "all"), count, name)
        seconds = timed_runs([program] + jobs_arguments(threads) + [name], folder, name, repeat)
        best[threads] = min(seconds)
        libraries.append(os.path.join(folder, name + ".vlb"))
        print("  %-12s %s" % (label(threads) + ":", describe(count, seconds)))
    same = all(filecmp.cmp(libraries[0], other, shallow=False) for other in libraries[1:])
    print("  every core over one thread: %.2fx; the libraries are %s" %
          (best[1] / best[None], "the same" if same else "DIFFERENT"))
    return same


def two_cores(program, count, repeat, work):
    if not shutil.which("taskset"):
        print("two cores: taskset is not installed")
        return
    folder = input_folder(work, "two-cores", count)
    confined = ["taskset", "-c", "0,1", program]
    one = timed_runs(confined + ["--jobs", "1", "charts"], folder, "charts", repeat)
    both = timed_runs(confined + ["charts"], folder, "charts", repeat)
    print("two cores (taskset -c 0,1), %d lines:" % count)
    print("  %-12s %s" % ("1 thread:", describe(count, one)))
    print("  %-12s %s" % ("every core:", describe(count, both)))
    print("  every core over one thread: %.2fx" % (min(one) / min(both)))


def system_calls(program, count, work):
    if not shutil.which("strace"):
        print("system calls: strace is not installed")
        return
    folder = input_folder(work, "strace", count)
    summary = os.path.join(folder, "summary.txt")
    subprocess.run(["strace", "-f", "-c", "-o", summary, program, "--jobs", "1", "charts"], cwd=folder,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    calls = {}
    with open(summary) as table:
        for line in table:
            fields = line.split()
            # "% time seconds usecs/call calls [errors] syscall"
            if len(fields) >= 5 and fields[0][0].isdigit() and fields[-1] != "total":
                calls[fields[-1]] = int(fields[3])
    total = sum(calls.values())
    busiest = ", ".join("%s %.3f" % (call, number / count)
                        for call, number in sorted(calls.items(), key=lambda item: -item[1])[:5])
    print("system calls, one thread, %d lines: %d in all, %.3f per chart (%s)" %
          (count, total, total / count, busiest))


def startup(program, work):
    folder = input_folder(work, "startup", STARTUP_LINES)
    for threads in (1, None):
        seconds = timed_runs([program] + jobs_arguments(threads) + ["charts"], folder, "charts", STARTUP_RUNS)
        seconds.sort()
        print("start-up, %d lines, %-11s best %.1f ms, median %.1f ms, worst %.1f ms (%d runs)" %
              (STARTUP_LINES, label(threads) + ":", seconds[0] * 1000, seconds[len(seconds) // 2] * 1000,
               seconds[-1] * 1000, len(seconds)))


def memory(program, helper, count, work):
    folder = input_folder(work, "memory", count)
    for threads in (1, None):
        peak, code = peak_memory(program, helper, folder, "charts", threads)
        print("peak memory, %d lines, %-11s %.1f MB (exit code %d)" % (count, label(threads) + ":", peak, code))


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
    repeat = 3
    counts = [10000, 100000]
    count_instructions = False
    positional = []
    while arguments:
        argument = arguments.pop(0)
        if argument == "--instructions":
            count_instructions = True
        elif argument == "--repeat":
            repeat = int(arguments.pop(0))
        elif argument == "--counts":
            counts = [int(n) for n in arguments.pop(0).split(",")]
        else:
            positional.append(argument)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if count_instructions:
        count = int(positional.pop(0)) if positional and positional[0].isdigit() else 3000
        program = os.path.abspath(positional[0]) if positional else os.path.join(root, "build", "dat2vlb")
        instructions(program, count)
        return
    program = os.path.abspath(positional[0]) if positional else os.path.join(root, "build", "dat2vlb")
    helper = os.path.join(os.path.dirname(program), "tests", "helpers", "peak_memory")
    if not os.path.exists(helper):
        sys.exit("the peak-memory helper %s is missing: build the tests (scripts/build)" % helper)
    cores = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count()
    print("machine:           %s, %d cores the program may use" % (cpu_model(), cores))
    print("load average:      %s (before)" % load_average())
    same = True
    with tempfile.TemporaryDirectory() as work:
        for count in counts:
            print("%d lines:" % count)
            same = scaling(program, count, repeat, work) and same
        two_cores(program, counts[-1], repeat, work)
        system_calls(program, min(counts), work)
        startup(program, work)
        memory(program, helper, counts[-1], work)
    print("load average:      %s (after)" % load_average())
    if not same:
        sys.exit(1)


if __name__ == "__main__":
    main()
