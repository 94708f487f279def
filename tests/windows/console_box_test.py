#!/usr/bin/env python3
"""The Windows converter on a console, as a person sees it: run under Wine in
a tmux pane of 80x25 cells, the message box appears in its own console
buffer, waits for a key, and the run goes on; Escape stops the polar boxes for
the rest of the run; Ctrl-C ends the run; a Cyrillic file name reaches the
console as text.

    python3 tests/windows/console_box_test.py WINDOWS_BUILD

Wine must be set up in the environment (scripts/wine-env does it). Without
tmux the test says so and passes nothing.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

POLAR_LINE = '"{}","12 Dec 1975",1,1,"MSK","-03:00","8:15 pm","Murmansk","033E05","68N58"\r\n'
WAIT_SECONDS = 60


class Pane:
    """A tmux session running one shell command; the pane stays after it ends."""

    def __init__(self, name, command, folder):
        self.name = name
        inner = "cd '%s' && %s; echo $? > exit-code; sleep 120" % (folder, command)
        subprocess.run(["tmux", "new-session", "-d", "-s", name, "-x", "80", "-y", "25", inner], check=True)
        self.exit_code = Path(folder) / "exit-code"

    def screen(self):
        return subprocess.run(["tmux", "capture-pane", "-p", "-t", self.name], capture_output=True,
                              text=True).stdout

    def wait_for(self, condition):
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            if condition():
                return True
            time.sleep(0.2)
        return False

    def wait_for_text(self, text):
        return self.wait_for(lambda: text in self.screen())

    def finished(self):
        return self.exit_code.exists() and self.exit_code.read_text().strip() != ""

    def send(self, key):
        subprocess.run(["tmux", "send-keys", "-t", self.name, key], check=True)

    def close(self):
        subprocess.run(["tmux", "kill-session", "-t", self.name], capture_output=True)


class Checks:
    def __init__(self):
        self.passed = 0
        self.failures = []

    def expect(self, condition, what, screen=""):
        if condition:
            self.passed += 1
        else:
            self.failures.append(what)
            print("  FAILED: " + what + ("\n" + screen if screen else ""))


def converter_command(program, argument):
    """The converter typed in cmd: started straight from the shell, Wine would
    give it a console of its own, as Explorer does (and it would wait for a
    key at the end)."""
    windows_program = "Z:" + str(Path(program).resolve()).replace("/", "\\")
    return "LANG=C.UTF-8 wine cmd /c '%s' %s" % (windows_program, argument)


def check_box_waits_for_a_key(program, work, checks):
    folder = Path(work) / "key"
    folder.mkdir()
    (folder / "polar.dat").write_bytes(POLAR_LINE.format("Ivan").encode())
    pane = Pane("dat2vlb-windows-box-%d" % os.getpid(), converter_command(program, "polar"), folder)
    try:
        shown = pane.wait_for_text("Продолжить")
        screen = pane.screen()
        checks.expect(shown, "the box is shown", screen)
        checks.expect("Система домов (ПЛАЦИДУС)" in screen and "╔" in screen,
                      "the box holds the notice in its frame", screen)
        time.sleep(1.0)
        checks.expect(not pane.finished(), "nobody pressed a key: the converter waits")
        pane.send("Enter")
        checks.expect(pane.wait_for(pane.finished), "a key lets the run go on")
        checks.expect(pane.exit_code.read_text().strip() == "0", "exit code 0")
        checks.expect(pane.wait_for_text("--> 1 records converted."), "the count follows on the user's screen",
                      pane.screen())
        library = folder / "polar.vlb"
        checks.expect(library.exists() and library.stat().st_size == 58 + 2023, "one record in the library")
    finally:
        pane.close()


def check_escape_stops_the_polar_boxes(program, work, checks):
    folder = Path(work) / "escape"
    folder.mkdir()
    lines = "".join(POLAR_LINE.format(name) for name in ("Ivan", "Olga", "Pyotr"))
    (folder / "polar.dat").write_bytes(lines.encode())
    pane = Pane("dat2vlb-windows-escape-%d" % os.getpid(), converter_command(program, "polar 2> remarks"), folder)
    try:
        checks.expect(pane.wait_for_text("Строка 1 (Ivan)"), "the first chart's box", pane.screen())
        pane.send("Escape")
        checks.expect(pane.wait_for(pane.finished), "Escape: no more polar boxes, the run ends", pane.screen())
        remarks = (folder / "remarks").read_bytes().decode("utf-8", "replace")
        checks.expect("2 lines with a polar-latitude notice that was not shown" in remarks,
                      "the remarks name the charts whose box was not shown", remarks)
        checks.expect((folder / "polar.vlb").stat().st_size == 58 + 3 * 2023, "three records in the library")
    finally:
        pane.close()


def check_ctrl_c_ends_the_run(program, work, checks):
    folder = Path(work) / "interrupted"
    folder.mkdir()
    (folder / "polar.dat").write_bytes(POLAR_LINE.format("Ivan").encode())
    pane = Pane("dat2vlb-windows-ctrl-c-%d" % os.getpid(), converter_command(program, "polar"), folder)
    try:
        checks.expect(pane.wait_for_text("Продолжить"), "the box is shown", pane.screen())
        pane.send("C-c")
        # Whether the user's buffer is painted again is not checked: Wine's
        # console on a terminal does not always repaint it.
        checks.expect(pane.wait_for(pane.finished), "Ctrl-C ends the run")
        checks.expect((folder / "polar.vlb").stat().st_size == 58, "the chart of the box was not written")
    finally:
        pane.close()


def check_cyrillic_text_on_the_console(program, work, checks):
    folder = Path(work) / "cyrillic"
    folder.mkdir()
    pane = Pane("dat2vlb-windows-text-%d" % os.getpid(), converter_command(program, "Нет_такого"), folder)
    try:
        checks.expect(pane.wait_for(pane.finished), "a missing input ends the run")
        checks.expect(pane.wait_for_text("cannot open input file Нет_такого.dat: No such file or directory"),
                      "the name is shown in Cyrillic letters on the console", pane.screen())
        checks.expect(pane.exit_code.read_text().strip() == "2", "exit code 2")
    finally:
        pane.close()


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    if shutil.which("tmux") is None:
        print("console box: skipped, tmux is not installed")
        return 0
    program = str((Path(sys.argv[1]) / "dat2vlb.exe").resolve())
    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="dat2vlb-windows-console-") as work:
        for check in (check_box_waits_for_a_key, check_escape_stops_the_polar_boxes,
                      check_ctrl_c_ends_the_run, check_cyrillic_text_on_the_console):
            print(check.__name__.replace("check_", "").replace("_", " ") + ":")
            check(program, work, checks)
    print("Windows console under Wine: %d checks passed, %d failed" % (checks.passed, len(checks.failures)))
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
