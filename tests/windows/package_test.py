#!/usr/bin/env python3
"""The Windows package as a user gets it, under Wine.

    python3 tests/windows/package_test.py PACKAGE.zip LINUX_BUILD

Unpacks the zip file into a folder whose path has spaces and Cyrillic
letters, runs the packaged converter from another folder on the sample and
compares its library with the Linux build's (which reads the repository's
ephemeris files): they agree only when the packaged program found its shipped
data folder through its configuration. Without the data folder the bodies
come from the built-in theories and the libraries must differ, so the check
can fail. Wine must be set up in the environment (scripts/wine-env).
"""
import shutil
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import vlb_compare  # noqa: E402
from programs_test import ENVIRONMENT, TIMEOUT, Checks, windows_path  # noqa: E402

REPOSITORY = Path(__file__).resolve().parents[2]


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    package = Path(sys.argv[1]).resolve()
    linux_build = Path(sys.argv[2]).resolve()
    checks = Checks()
    sample = REPOSITORY / "examples" / "sample.dat"
    folder_name = package.stem  # dat2vlb-VERSION-win64

    with zipfile.ZipFile(package) as archive:
        names = set(archive.namelist())
        for name in ("dat2vlb.exe", "vlbdump.exe", "dat2vlb.cfg", "README.txt", "data/PLANET.EPH"):
            checks.expect(folder_name + "/" + name in names, "the package holds " + name)
        shipped = sorted(n for n in names if n.startswith(folder_name + "/data/") and n.endswith(".EPH"))
        checks.expect(len(shipped) == len(list((REPOSITORY / "data").glob("*.EPH"))), "every ephemeris file is shipped")
        checks.expect(archive.read(folder_name + "/dat2vlb.cfg") == b"data\r\n", "the configuration names data")

        with tempfile.TemporaryDirectory(prefix="dat2vlb-package-") as work:
            work = Path(work)
            unpacked = work / "Program Files" / "Астрология и карты"
            archive.extractall(unpacked)
            programs = unpacked / folder_name
            user = work / "Карты пользователя"
            user.mkdir()

            linux_folder = work / "linux"
            linux_folder.mkdir()
            subprocess.run([str(linux_build / "dat2vlb"), str(sample)], cwd=linux_folder, env=ENVIRONMENT,
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT, check=True)
            linux_library = (linux_folder / "sample.vlb").read_bytes()

            def convert():
                library = user / "sample.vlb"
                if library.exists():
                    library.unlink()
                run = subprocess.run(["wine", str(programs / "dat2vlb.exe"), windows_path(sample)], cwd=user,
                                     env=ENVIRONMENT, stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
                checks.expect(run.returncode == 0, "the packaged converter runs: exit %d, %r" %
                              (run.returncode, run.stderr))
                return library.read_bytes() if library.exists() else b""

            with_data = vlb_compare.compare(convert(), linux_library)
            print("packaged converter, run from another folder: ", end="")
            with_data.report()
            checks.expect(with_data.records == 20 and not with_data.faults,
                          "the packaged converter gives the Linux library (bodies from the shipped files)")

            shown = subprocess.run(["wine", str(programs / "vlbdump.exe"), "sample", "1"], cwd=user,
                                   env=ENVIRONMENT, stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
            checks.expect(shown.returncode == 0 and b"Charts" in shown.stdout,
                          "the packaged vlbdump shows the library: exit %d" % shown.returncode)

            shutil.rmtree(programs / "data")
            without_data = vlb_compare.compare(convert(), linux_library)
            checks.expect(len(without_data.faults) > 0,
                          "without the shipped data the library differs (the bodies come from the theories)")

    print("Windows package under Wine: %d checks passed, %d failed" % (checks.passed, len(checks.failures)))
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
