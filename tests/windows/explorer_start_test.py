#!/usr/bin/env python3
"""The converter started as Explorer starts it, under Wine.

    python3 tests/windows/explorer_start_test.py WINDOWS_BUILD

A double-click or files dropped on dat2vlb.exe start it in a console of its
own, which closes when it ends. tests/helpers/console_runner.exe (built with
the Windows tests) makes such a console, starts the program in it as its
only process, waits until the console shows the closing prompt and answers
it with a key or a mouse click; it writes the console's lines and the exit
code to a file, which this test reads.

Wine makes a console window only on a display: run this under Xvfb
(scripts/test-windows does, with xvfb-run). Wine must be set up in the
environment (scripts/wine-env). The Russian case needs the ru_RU.UTF-8 locale
on this machine (scripts/install-windows-deps makes it), from which Wine takes
the user's interface language.
"""
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from programs_test import TIMEOUT, Checks, windows_path  # noqa: E402

LINE = '"Anna","17 Jan 1956",5,3,"MSK","-03:00","10:30 am","Moscow","037E35","55N45"\r\n'
PROMPT = "Press any key or click to close this window."
PROMPT_RU = "Нажмите любую клавишу или щёлкните мышью, чтобы закрыть окно."
HEADER, RECORD = 58, 2023


class ConsoleRun:
    def __init__(self, result):
        text = result.read_bytes().decode("utf-8", "replace")
        head, _, rest = text.partition("shown:\n")
        self.shown, _, self.screen = rest.partition("screen:\n")
        fields = dict(line.split("=", 1) for line in head.splitlines() if "=" in line)
        self.exit_code = int(fields.get("exit", "-1"))
        self.waiting = fields.get("waiting") == "1"
        # The console's lines joined: a long path wraps at the window's edge.
        self.joined = "".join(line.ljust(self.width) for line in self.screen.splitlines())

    @property
    def width(self):
        return max((len(line) for line in self.screen.splitlines()), default=0)


def start_from_explorer(runner, program, arguments, folder, answer, prompt=PROMPT, language="C.UTF-8"):
    """The program in a console of its own, its current folder `folder`."""
    result = Path(folder) / "console-result.txt"
    if result.exists():
        result.unlink()
    environment = dict(os.environ, LANG=language, LC_ALL=language)
    completed = subprocess.run(["wine", str(runner), windows_path(result), prompt, answer, windows_path(program)] +
                               arguments, cwd=folder, env=environment, stdin=subprocess.DEVNULL,
                               capture_output=True, timeout=2 * TIMEOUT)
    if not result.exists():
        print("  console_runner wrote nothing: %r %r" % (completed.stdout[-500:], completed.stderr[-500:]))
        return None
    return ConsoleRun(result)


def check_double_click(runner, program, work, checks):
    folder = work / "double-click"
    folder.mkdir()
    run = start_from_explorer(runner, program, [], folder, "key")
    if not checks.expect(run is not None, "double-click: the console runner ran"):
        return
    checks.expect(run.waiting, "double-click: the window waits for a key before it closes")
    checks.expect(run.exit_code == 0, "double-click: exit code 0 (%d)" % run.exit_code)
    checks.expect("USAGE: dat2vlb <FileName[.dat]> [x]" in run.screen, "double-click: the usage is shown\n" + run.screen)
    checks.expect("A .dat file dropped on the icon of this program is converted" in run.screen,
                  "double-click: it says that a file can be dropped on it\n" + run.screen)


def check_dropped_files(runner, program, work, checks):
    """Two files dropped on the program: their full paths arrive, the current
    folder is the program's."""
    charts = work / "Мои карты" / "2024 год"
    charts.mkdir(parents=True)
    (charts / "first.dat").write_bytes(LINE.encode())
    (charts / "Клиенты.dat").write_bytes((LINE * 2).encode())
    program_folder = Path(program).parent
    before = set(program_folder.glob("*.vlb"))
    run = start_from_explorer(runner, program, [windows_path(charts / "first.dat"),
                                                windows_path(charts / "Клиенты.dat")], program_folder, "click")
    if not checks.expect(run is not None, "drop: the console runner ran"):
        return
    checks.expect(run.waiting, "drop: the window waits before it closes")
    checks.expect(run.exit_code == 0, "drop: exit code 0 (%d)\n%s" % (run.exit_code, run.screen))
    first, second = charts / "first.vlb", charts / "Клиенты.vlb"
    checks.expect(first.exists() and first.stat().st_size == HEADER + RECORD, "drop: first.vlb beside its input")
    checks.expect(second.exists() and second.stat().st_size == HEADER + 2 * RECORD,
                  "drop: Клиенты.vlb beside its input")
    checks.expect(set(program_folder.glob("*.vlb")) == before, "drop: no library in the program's folder")
    for library in (first, second):
        checks.expect("Library written: " + windows_path(library) in run.joined,
                      "drop: the console names " + library.name + "\n" + run.screen)
    checks.expect(run.joined.count("records converted.") == 2, "drop: both files converted\n" + run.screen)


POLAR_LINE = '"Ivan","12 Dec 1975",1,1,"MSK","-03:00","8:15 pm","Murmansk","033E05","68N58"\r\n'


def check_box_centred(runner, program, work, checks):
    """A notice's box in the 120x30 console Windows opens: the 80x25 screen
    of the boxes in its middle, 20 columns and 2 rows in."""
    charts = work / "polar"
    charts.mkdir()
    (charts / "polar.dat").write_bytes(POLAR_LINE.encode())
    run = start_from_explorer(runner, program, [windows_path(charts / "polar.dat")], charts, "key",
                              "Продолжить|key|" + PROMPT)
    if not checks.expect(run is not None, "box: the console runner ran"):
        return
    checks.expect(run.exit_code == 0, "box: exit code 0 (%d)" % run.exit_code)
    lines = run.shown.splitlines()
    checks.expect(any("Продолжить" in line for line in lines), "box: the box was shown\n" + run.shown)
    # The screen's first row is the empty line before the banner.
    banner = [row for row, line in enumerate(lines) if "DAT to VELMAR VLB Convertor." in line]
    checks.expect(banner == [3] and lines[3].index("DAT") == 20,
                  "box: the screen's rows 2 and columns 20 in\n" + run.shown)
    checks.expect(all(line[:20].strip() == "" for line in lines) and any(line[20:21].strip() for line in lines),
                  "box: the screen starts 20 columns in\n" + run.shown)
    checks.expect(max(len(line) for line in lines) <= 100, "box: nothing right of the screen\n" + run.shown)
    checks.expect((charts / "polar.vlb").stat().st_size == HEADER + RECORD, "box: the chart was written")


def check_russian(runner, program, work, checks):
    charts = work / "russian"
    charts.mkdir()
    (charts / "карты.dat").write_bytes(LINE.encode())
    run = start_from_explorer(runner, program, [windows_path(charts / "карты.dat")], charts, "key", PROMPT_RU,
                              "ru_RU.UTF-8")
    if not checks.expect(run is not None, "Russian: the console runner ran"):
        return
    checks.expect(run.exit_code == 0, "Russian: exit code 0 (%d)" % run.exit_code)
    checks.expect("Библиотека записана: " + windows_path(charts / "карты.vlb") in run.joined,
                  "Russian: the library is named in Russian\n" + run.screen)


def check_configuration_in_ansi(build, work, checks):
    """A Russian Windows (ANSI code page 1251): dat2vlb.cfg written by
    Notepad in CP1251 names a Cyrillic folder, which is found; one naming a
    folder that is not there is said so, in Russian."""
    repository = Path(__file__).resolve().parents[2]
    for case, folder_name, exists in (("found", "Эфемериды", True), ("missing", "Нет такой папки", False)):
        programs = work / ("ansi-" + case)
        programs.mkdir()
        shutil.copy(build / "dat2vlb.exe", programs / "dat2vlb.exe")
        (programs / "dat2vlb.cfg").write_bytes(folder_name.encode("cp1251") + b"\r\n")
        if exists:
            shutil.copytree(repository / "data", programs / folder_name)
        (programs / "charts.dat").write_bytes(LINE.encode())
        completed = subprocess.run(["wine", str(programs / "dat2vlb.exe"), "charts.dat"], cwd=programs,
                                   env=dict(os.environ, LANG="ru_RU.UTF-8", LC_ALL="ru_RU.UTF-8"),
                                   stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
        err = completed.stderr.decode("utf-8", "replace")
        checks.expect(completed.returncode == 0, "configuration %s: exit code 0\n%s" % (case, err))
        if exists:
            checks.expect("по встроенной теории" not in err and "нет:" not in err,
                          "configuration in CP1251: the Cyrillic folder is found\n" + err)
        else:
            checks.expect("папки эфемерид" in err and folder_name in err,
                          "configuration in CP1251: the missing folder is named\n" + err)


def check_from_a_console(program, work, checks):
    """From cmd (two processes in the console) the run ends without a prompt
    and the library goes to the current folder."""
    folder = work / "console"
    folder.mkdir()
    charts = work / "console-charts"
    charts.mkdir()
    (charts / "first.dat").write_bytes(LINE.encode())
    completed = subprocess.run(["wine", "cmd", "/c", windows_path(program), windows_path(charts / "first.dat")],
                               cwd=folder, env=dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8"),
                               stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
    checks.expect(completed.returncode == 0, "console: exit code 0")
    checks.expect((folder / "first.vlb").exists() and not (charts / "first.vlb").exists(),
                  "console: the library is made in the current folder")
    checks.expect(b"Library written" not in completed.stdout and b"Press any key" not in completed.stdout,
                  "console: no location line, no prompt")


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build = Path(sys.argv[1]).resolve()
    runner = build / "tests" / "helpers" / "console_runner.exe"
    if not os.environ.get("DISPLAY"):
        print("explorer start: no display (run under xvfb-run); FAILED")
        return 1
    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="dat2vlb-explorer-") as work:
        work = Path(work)
        # A copy of the program with its data: the runs write beside it.
        installed = work / "Program Files" / "dat2vlb"
        installed.mkdir(parents=True)
        for name in ("dat2vlb.exe", "dat2vlb.cfg"):
            if (build / name).exists():
                shutil.copy(build / name, installed / name)
        program = installed / "dat2vlb.exe"
        for check in (check_double_click, check_dropped_files, check_box_centred, check_russian):
            print(check.__name__.replace("check_", "").replace("_", " ") + ":")
            check(runner, program, work, checks)
        print("from a console:")
        check_from_a_console(program, work, checks)
        print("configuration in the ANSI code page:")
        check_configuration_in_ansi(build, work, checks)
    print("Explorer start under Wine: %d checks passed, %d failed" % (checks.passed, len(checks.failures)))
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
