#!/usr/bin/env python3
"""The Windows installer under Wine, in a Wine prefix of its own.

    python3 tests/windows/installer_test.py SETUP.exe WINDOWS_BUILD

For the current user and for all users in turn: a silent install (/S), the
files, the Start-menu entries and the registry entries in place, a
right-click conversion (the command line of Explorer's verb "Convert to
VELMAR library", run in a console of its own by
tests/helpers/console_runner.exe, which answers the closing prompt) giving
the library beside the file, then a silent uninstall after which nothing of
it is left.

Run it under Xvfb (scripts/test-windows does): the converter's console is a
window. The prefix is build-windows/wine-installer, made afresh.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from programs_test import TIMEOUT, Checks, windows_path  # noqa: E402

REPOSITORY = Path(__file__).resolve().parents[2]
LINE = '"Anna","17 Jan 1956",5,3,"MSK","-03:00","10:30 am","Moscow","037E35","55N45"\r\n'
PROMPT = "Press any key or click to close this window."
CONVERT_VERB = r"Software\Classes\SystemFileAssociations\.dat\shell\dat2vlb.convert"
SHOW_VERB = r"Software\Classes\SystemFileAssociations\.vlb\shell\dat2vlb.show"
UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\dat2vlb"
UNINSTALL_SECONDS = 300  # the uninstaller runs on from a copy of itself: its end is awaited


class Wine:
    """Wine with a prefix of its own."""

    def __init__(self, prefix):
        self.prefix = Path(prefix)
        self.environment = dict(os.environ, WINEPREFIX=str(self.prefix), WINEDEBUG="-all",
                                WINEDLLOVERRIDES="mscoree,mshtml=", LANG="C.UTF-8", LC_ALL="C.UTF-8")

    def run(self, arguments, folder=None):
        return subprocess.run(["wine"] + arguments, env=self.environment, cwd=folder, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=TIMEOUT)

    def registry_value(self, root, key, name=None):
        """A value of the registry, or None."""
        query = ["reg", "query", root + "\\" + key] + (["/v", name] if name else ["/ve"])
        completed = self.run(query)
        if completed.returncode != 0:
            return None
        for line in completed.stdout.decode("utf-8", "replace").splitlines():
            match = re.match(r"\s+(\S.*?)\s+REG_(?:SZ|EXPAND_SZ|DWORD)\s+(.*)$", line)
            if match:
                return match.group(2).strip()
        return None

    def key_exists(self, root, key):
        return self.run(["reg", "query", root + "\\" + key]).returncode == 0

    def drive_c(self, windows):
        """The file of this machine behind a path on drive C:."""
        return self.prefix / "drive_c" / windows[3:].replace("\\", "/")


def wait_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.5)
    return condition()


def check_mode(wine, setup, runner, mode, work, checks, with_web_page):
    all_users = mode == "all users"
    root = "HKLM" if all_users else "HKCU"
    switches = ["/S", "/AllUsers"] if all_users else ["/S"]
    installed = wine.run([str(setup)] + switches)
    checks.expect(installed.returncode == 0, "%s: the silent install ends with 0 (%d)" % (mode, installed.returncode))

    location = wine.registry_value(root, UNINSTALL_KEY, "InstallLocation")
    if not checks.expect(location is not None, "%s: the uninstall entry names the folder" % mode):
        return
    expected = r"C:\Program Files\dat2vlb" if all_users else r"AppData\Local\Programs\dat2vlb"
    checks.expect(location.endswith(expected), "%s: installed in %s (%s)" % (mode, expected, location))
    folder = wine.drive_c(location)
    names = ["dat2vlb.exe", "vlbdump.exe", "dat2vlb.cfg", "README.txt", "uninstall.exe", "data/PLANET.EPH"]
    if with_web_page:
        names.append("dat2vlb.html")
    for name in names:
        checks.expect((folder / name).is_file(), "%s: %s installed" % (mode, name))
    checks.expect(len(list((folder / "data").glob("*.EPH"))) == len(list((REPOSITORY / "data").glob("*.EPH"))),
                  "%s: every ephemeris file installed" % mode)
    checks.expect((folder / "dat2vlb.cfg").read_bytes() == b"data\r\n", "%s: the configuration names data" % mode)
    users = wine.prefix / "drive_c" / "users"
    menus = list(users.glob("*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/dat2vlb")) + \
        list((wine.prefix / "drive_c" / "ProgramData").glob("Microsoft/Windows/Start Menu/Programs/dat2vlb"))
    checks.expect(len(menus) == 1 and (menus[0] / "dat2vlb README.lnk").is_file() and
                  (menus[0] / "Uninstall dat2vlb.lnk").is_file(), "%s: the Start-menu entries" % mode)
    checks.expect(wine.registry_value(root, UNINSTALL_KEY, "DisplayVersion") is not None,
                  "%s: the version in Apps and features" % mode)
    checks.expect(wine.registry_value(root, CONVERT_VERB) == "Convert to VELMAR library",
                  "%s: the verb of .dat files" % mode)
    checks.expect(wine.registry_value(root, SHOW_VERB) == "Show with vlbdump", "%s: the verb of .vlb files" % mode)
    show = wine.registry_value(root, SHOW_VERB + r"\command")
    checks.expect(show == '"%s\\vlbdump.exe" "%%1"' % location, "%s: vlbdump shows the file (%s)" % (mode, show))

    # The right-click conversion: Explorer runs the verb's command with the
    # file's full path for %1, in a console of its own.
    command = wine.registry_value(root, CONVERT_VERB + r"\command")
    match = re.fullmatch(r'"([^"]+)" "%1"', command or "")
    if checks.expect(match is not None, "%s: the convert verb's command line (%s)" % (mode, command)):
        charts = work / mode.replace(" ", "-") / "Мои карты"
        charts.mkdir(parents=True)
        (charts / "Клиенты.dat").write_bytes((LINE * 2).encode())
        result = charts.parent / "console-result.txt"
        run = wine.run([str(runner), windows_path(result), PROMPT, "key", match.group(1),
                        windows_path(charts / "Клиенты.dat")], folder=str(charts.parent))
        report = result.read_text(encoding="utf-8", errors="replace") if result.exists() else ""
        checks.expect(run.returncode == 0 and "exit=0" in report, "%s: the menu's conversion ran\n%s" % (mode, report))
        library = charts / "Клиенты.vlb"
        checks.expect(library.exists() and library.stat().st_size == 58 + 2 * 2023,
                      "%s: the library beside the file" % mode)

    uninstall = wine.registry_value(root, UNINSTALL_KEY, "QuietUninstallString")
    match = re.fullmatch(r'"([^"]+)"((?: /\w+)*)', uninstall or "")
    if not checks.expect(match is not None, "%s: a quiet uninstall command (%s)" % (mode, uninstall)):
        return
    wine.run([match.group(1)] + match.group(2).split())
    gone = wait_until(lambda: not folder.exists(), UNINSTALL_SECONDS)
    checks.expect(gone, "%s: the uninstaller removes the folder" % mode)
    wait_until(lambda: not wine.key_exists(root, UNINSTALL_KEY), 30)
    for key in (UNINSTALL_KEY, CONVERT_VERB, SHOW_VERB, r"Software\Classes\SystemFileAssociations\.vlb"):
        checks.expect(not wine.key_exists(root, key), "%s: no %s left" % (mode, key))
    menus = list(users.glob("*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/dat2vlb")) + \
        list((wine.prefix / "drive_c" / "ProgramData").glob("Microsoft/Windows/Start Menu/Programs/dat2vlb"))
    checks.expect(menus == [], "%s: no Start-menu entry left" % mode)


def check_resources(build, checks):
    """The icon, the version information and the manifest that windres put
    into both programs, found in their bytes."""
    version = re.search(r"project\(dat2vlb VERSION ([0-9.]+)", (REPOSITORY / "CMakeLists.txt").read_text()).group(1)
    for program in ("dat2vlb.exe", "vlbdump.exe"):
        data = (build / program).read_bytes()
        for key, value in (("ProductName", "dat2vlb"), ("ProductVersion", version), ("FileVersion", version),
                           ("OriginalFilename", program)):
            text = (key + "\0" + value).encode("utf-16-le")
            # The strings of a VERSIONINFO are padded to four bytes after the key.
            found = text in data or (key + "\0\0" + value).encode("utf-16-le") in data
            checks.expect(found, "%s: %s %s in the version information" % (program, key, value))
        checks.expect(b"<longPathAware" in data and b">true</longPathAware>" in data,
                      "%s: the manifest declares long paths" % program)
        for windows in (b"8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a", b"35138b9a-5d96-4fbd-8e2d-a2440225f93a"):
            checks.expect(windows in data, "%s: the manifest names Windows %s" % (program, windows.decode()))
        icon_header = struct.pack("<IiiHH", 40, 48, 96, 1, 32)
        checks.expect(icon_header in data, "%s: the 48-pixel icon is a resource" % program)


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    setup = Path(sys.argv[1]).resolve()
    build = Path(sys.argv[2]).resolve()
    runner = build / "tests" / "helpers" / "console_runner.exe"
    if not os.environ.get("DISPLAY"):
        print("installer: no display (run under xvfb-run); FAILED")
        return 1
    checks = Checks()
    wine = Wine(build / "wine-installer")
    shutil.rmtree(wine.prefix, ignore_errors=True)
    wine.prefix.mkdir(parents=True)
    subprocess.run(["wineboot", "--init"], env=wine.environment, stdin=subprocess.DEVNULL, capture_output=True,
                   timeout=TIMEOUT)
    with_web_page = (REPOSITORY / "dist" / "web" / "dat2vlb.html").exists()
    print("installer %s (%d bytes)%s:" % (setup.name, setup.stat().st_size, ", with the web page" if with_web_page
                                          else ""))
    print("resources:")
    check_resources(build, checks)
    try:
        with tempfile.TemporaryDirectory(prefix="dat2vlb-installer-") as work:
            for mode in ("current user", "all users"):
                print(mode + ":")
                check_mode(wine, setup, runner, mode, Path(work), checks, with_web_page)
    finally:
        subprocess.run(["wineserver", "-k"], env=wine.environment, capture_output=True)
        subprocess.run(["wineserver", "-w"], env=wine.environment, capture_output=True)
        shutil.rmtree(wine.prefix, ignore_errors=True)
    print("Windows installer under Wine: %d checks passed, %d failed" % (checks.passed, len(checks.failures)))
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
