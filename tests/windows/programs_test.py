#!/usr/bin/env python3
"""The Windows programs end to end under Wine, compared with the Linux build.

    python3 tests/windows/programs_test.py WINDOWS_BUILD LINUX_BUILD [CHARTS]

WINDOWS_BUILD holds dat2vlb.exe and vlbdump.exe, LINUX_BUILD dat2vlb and
vlbdump; Wine must be set up in the environment (scripts/wine-env does it,
scripts/test-windows runs this). CHARTS (default 3000) is the number of
generated varied charts converted on both systems.

Both systems get the same input and the same locale (C.UTF-8). The texts the
programs print must be the same; the Windows C runtime may end lines with
CR LF on standard output and error, so line ends are compared as LF. The
libraries must agree as tests/windows/vlb_compare.py says (identical bytes
in every head field, point values within the stated bounds).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import vlb_compare  # noqa: E402

REPOSITORY = Path(__file__).resolve().parents[2]
TIMEOUT = 300  # seconds: a program that waits for a key would stop here
ENVIRONMENT = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
# A line far inside the polar circle and one in the tropics: the house system
# and the Vertex give a notice each.
NOTICE_LINES = ('"Polar","17 Jan 1956",5,3,"MSK","-03:00","10:30 am","Norilsk","088E12","69N20"\r\n'
                '"Tropic","17 Jan 1956",5,3,"MSK","-03:00","10:30 am","Lagos","003E24","06N27"\r\n')


def windows_path(path):
    """The name under which Wine shows a file of this machine (drive Z:)."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


class Run:
    def __init__(self, completed, seconds):
        self.code = completed.returncode
        self.out = completed.stdout
        self.err = completed.stderr
        self.seconds = seconds


def run(command, folder, stdin=subprocess.DEVNULL, environment=ENVIRONMENT):
    start = time.monotonic()
    completed = subprocess.run(command, cwd=folder, env=environment, stdin=stdin, capture_output=True,
                               timeout=TIMEOUT)
    return Run(completed, time.monotonic() - start)


def lf(data):
    return data.replace(b"\r\n", b"\n")


class Programs:
    """The programs of both builds, run in work folders of one temporary folder."""

    def __init__(self, windows_build, linux_build, work):
        self.windows_build = Path(windows_build).resolve()
        self.linux_build = Path(linux_build).resolve()
        self.work = Path(work)
        self.count = 0

    def folder(self, name):
        self.count += 1
        path = self.work / ("%02d-%s" % (self.count, name))
        path.mkdir()
        return path

    def windows(self, program, arguments, folder, **options):
        return run(["wine", str(self.windows_build / (program + ".exe"))] + arguments, folder, **options)

    def linux(self, program, arguments, folder, **options):
        return run([str(self.linux_build / program)] + arguments, folder, **options)


class Checks:
    """Collects the outcome of every check."""

    def __init__(self):
        self.failures = []
        self.passed = 0

    def expect(self, condition, what):
        if condition:
            self.passed += 1
        else:
            self.failures.append(what)
            print("  FAILED: " + what)
        return condition

    def same_text(self, windows, linux, what):
        return self.expect(lf(windows) == lf(linux), "%s: Windows %r, Linux %r" % (what, windows[:300], linux[:300]))


def convert_on_both(programs, checks, name, source):
    """Converts `source` with both converters (the input given by its Windows
    or Linux path); returns the two libraries."""
    windows_folder = programs.folder(name + "-windows")
    linux_folder = programs.folder(name + "-linux")
    windows = programs.windows("dat2vlb", [windows_path(source)], windows_folder)
    linux = programs.linux("dat2vlb", [str(source)], linux_folder)
    library = Path(source).stem + ".vlb"
    checks.expect(windows.code == 0 and linux.code == 0,
                  "%s: exit codes %d (Windows) and %d (Linux); %r" % (name, windows.code, linux.code, windows.err))
    checks.same_text(windows.out, linux.out, name + ": standard output")
    checks.same_text(windows.err, linux.err, name + ": standard error")
    windows_library = (windows_folder / library).read_bytes() if (windows_folder / library).exists() else b""
    linux_library = (linux_folder / library).read_bytes() if (linux_folder / library).exists() else b""
    comparison = vlb_compare.compare(windows_library, linux_library)
    print("  %s (%.1f s under Wine): " % (name, windows.seconds), end="")
    comparison.report()
    checks.expect(comparison.records > 0 and not comparison.faults, name + ": the libraries agree")
    return windows_folder / library, comparison


def check_conversions(programs, checks, charts):
    convert_on_both(programs, checks, "sample", REPOSITORY / "examples" / "sample.dat")
    convert_on_both(programs, checks, "reference-charts", REPOSITORY / "tests" / "fixtures" / "reference_charts.dat")
    varied = programs.work / "varied.dat"
    subprocess.run([sys.executable, str(REPOSITORY / "bench" / "generate_dat.py"), str(charts), str(varied), "14"],
                   check=True)
    _, comparison = convert_on_both(programs, checks, "varied", varied)
    difference, where = comparison.largest_overall()
    print("  largest difference between Linux and Windows over %d varied charts: %.3g (%s)" %
          (charts, difference, where))


def check_vlbdump(programs, checks):
    """Every form of vlbdump on a library made under Windows: the same text
    and exit code as Linux's vlbdump on the same file."""
    folder = programs.folder("vlbdump")
    made = programs.windows("dat2vlb", [windows_path(REPOSITORY / "examples" / "sample.dat")], folder)
    checks.expect(made.code == 0, "vlbdump: the sample converts")
    sample = (folder / "sample.vlb").read_bytes()
    (folder / "damaged.vlb").write_bytes(sample[:58 + 2023 * 2 + 100])
    forms = [["sample"], ["sample.vlb", "1"], ["sample", "2-7,10-"], ["sample", "-n", "anna"], ["sample", "--json"],
             ["sample", "--csv"], ["sample", "1", "--all-points"], ["sample", "3", "--no-glyphs"],
             ["sample", "1", "--encoding=cp866"], ["sample", "99"], ["damaged"], ["nothing.vlb"], ["--help"], []]
    for arguments in forms:
        windows = programs.windows("vlbdump", arguments, folder)
        linux = programs.linux("vlbdump", arguments, folder)
        what = "vlbdump " + " ".join(arguments)
        checks.expect(windows.code == linux.code, "%s: exit code %d, Linux %d" % (what, windows.code, linux.code))
        checks.same_text(windows.out, linux.out, what + ": standard output")
        checks.same_text(windows.err, linux.err, what + ": standard error")


def check_vlbdump_in_russian(programs, checks):
    """A Russian user (Wine takes the interface language from the locale)
    reads what is wrong with a damaged library in Russian, the same lines as
    on Linux; the JSON document keeps its message in English."""
    folder = programs.folder("vlbdump-russian")
    sample = (REPOSITORY / "tests" / "fixtures" / "golden" / "sample.vlb").read_bytes()
    overlong = bytearray(sample[:58 + 2023 * 2 + 100])
    overlong[58 + 2023 + 42] = 60  # the name of record 2 claims 60 characters
    (folder / "damaged.vlb").write_bytes(bytes(overlong))
    russian = dict(os.environ, LANG="ru_RU.UTF-8", LC_ALL="ru_RU.UTF-8")
    for arguments in (["damaged"], ["damaged", "--json"], ["damaged", "2-5"]):
        windows = programs.windows("vlbdump", arguments, folder, environment=russian)
        linux = programs.linux("vlbdump", arguments, folder, environment=russian)
        what = "vlbdump (Russian) " + " ".join(arguments)
        checks.expect(windows.code == linux.code == 1, "%s: exit code %d, Linux %d" % (what, windows.code, linux.code))
        checks.same_text(windows.err, linux.err, what + ": standard error")
        checks.expect("запись 3 обрывается после 100 из своих 2023 байт".encode() in windows.err and
                      "запись 2: поле \"имя\"".encode() in windows.err, what + ": the damage in Russian\n" +
                      windows.err.decode(errors="replace"))
        if "--json" in arguments:
            checks.expect(b'"Message":"record 2: Name claims more than its 40 characters' in windows.out,
                          what + ": the JSON message in English")


def check_cyrillic_file_name(programs, checks):
    """A Cyrillic file name gives the library of that name, titled in CP866."""
    folder = programs.folder("cyrillic")
    shutil.copy(REPOSITORY / "examples" / "sample.dat", folder / "Клиенты.dat")
    converted = programs.windows("dat2vlb", ["Клиенты.dat"], folder)
    library = folder / "Клиенты.vlb"
    checks.expect(converted.code == 0, "Клиенты.dat converts: exit %d, %r" % (converted.code, converted.err))
    if checks.expect(library.exists(), "Клиенты.dat gives Клиенты.vlb"):
        title = "Клиенты".encode("cp866")
        header = library.read_bytes()[:58]
        checks.expect(header[4] == len(title) and header[5:5 + len(title)] == title,
                      "the title of Клиенты.vlb is Клиенты in CP866: %r" % header[4:5 + len(title)])


def check_missing_input(programs, checks):
    folder = programs.folder("missing")
    missing = programs.windows("dat2vlb", ["nothere"], folder)
    checks.expect(missing.code == 2, "a missing input exits with 2, not %d" % missing.code)
    lines = lf(missing.err).decode("utf-8", "replace").splitlines()
    checks.expect(len(lines) == 1 and "nothere.dat" in lines[0], "one line names the missing file: %r" % lines)
    checks.expect(not any(folder.glob("*.vlb")), "a missing input creates no library")


def check_no_console(programs, checks):
    """Standard input from the NUL device or a pipe is no console: each notice
    is one line on standard error and nothing waits for a key; with both
    streams in one file each notice starts on a line of its own."""
    linux_folder = programs.folder("notices-linux")
    (linux_folder / "notices.dat").write_bytes(NOTICE_LINES.encode("ascii"))
    linux = programs.linux("dat2vlb", ["notices"], linux_folder)
    checks.expect(len(lf(linux.err).splitlines()) == 2, "Linux gives two notice lines: %r" % linux.err)

    # NUL as the Windows shell opens it for "< NUL".
    folder = programs.folder("notices-nul")
    (folder / "notices.dat").write_bytes(NOTICE_LINES.encode("ascii"))
    for name in ("dat2vlb.exe", "dat2vlb.cfg"):  # the configuration names the ephemeris files, as for Linux
        shutil.copy(programs.windows_build / name, folder / name)
    shell = run(["wine", "cmd", "/c", "dat2vlb.exe notices <NUL >out.txt 2>err.txt"], folder)
    checks.expect(shell.code == 0, "standard input from NUL: exit code %d" % shell.code)
    checks.same_text((folder / "out.txt").read_bytes(), linux.out, "standard input from NUL: standard output")
    checks.same_text((folder / "err.txt").read_bytes(), linux.err, "standard input from NUL: one line per notice")

    # Both streams into one file (2>&1): a notice starts on a line of its own.
    shell = run(["wine", "cmd", "/c", "dat2vlb.exe notices <NUL >both.txt 2>&1"], folder)
    linux_both = run(["sh", "-c", '"$0" notices > both.txt 2>&1', str(programs.linux_build / "dat2vlb")],
                     linux_folder)
    checks.expect(shell.code == 0 and linux_both.code == 0, "both streams into one file: exit codes %d and %d" %
                  (shell.code, linux_both.code))
    checks.same_text((folder / "both.txt").read_bytes(), (linux_folder / "both.txt").read_bytes(),
                     "both streams into one file (2>&1)")

    # Pipes for all three streams; standard input stays open, so a program
    # that waited for a key would wait until the timeout.
    folder = programs.folder("notices-pipe")
    (folder / "notices.dat").write_bytes(NOTICE_LINES.encode("ascii"))
    start = time.monotonic()
    process = subprocess.Popen(["wine", str(programs.windows_build / "dat2vlb.exe"), "notices"], cwd=folder,
                               env=ENVIRONMENT, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        out, err = process.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        process.kill()
        out, err = process.communicate()
        checks.expect(False, "standard input from a pipe: the program waited (killed after 60 s)")
    checks.expect(process.returncode == 0, "standard input from a pipe: exit code %d" % process.returncode)
    checks.same_text(out, linux.out, "standard input from a pipe: standard output")
    checks.same_text(err, linux.err, "standard input from a pipe: one line per notice")
    print("  notices through a pipe: %.1f s" % (time.monotonic() - start))


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    charts = int(sys.argv[3]) if len(sys.argv) == 4 else 3000
    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="dat2vlb-windows-") as work:
        programs = Programs(sys.argv[1], sys.argv[2], work)
        for check in (check_conversions, check_vlbdump, check_vlbdump_in_russian, check_cyrillic_file_name,
                      check_missing_input, check_no_console):
            print(check.__name__.replace("check_", "").replace("_", " ") + ":")
            if check is check_conversions:
                check(programs, checks, charts)
            else:
                check(programs, checks)
    print("Windows programs under Wine: %d checks passed, %d failed" % (checks.passed, len(checks.failures)))
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
