#!/usr/bin/env python3
"""Writes the seed corpora of the line, ephemeris and configuration fuzz targets.

    python3 tests/fuzz/make_seed_corpus.py

The line seeds are the lines of examples/sample.dat and
tests/fixtures/birth_data.dat and the edge lines of the parser tests; the
ephemeris seeds are a few real blocks cut from the shipped files in data/
(a JPL DE431-based numerically integrated ephemeris), each behind the 8-byte
header that ephemeris_fuzz.cpp reads (kind and name, step, fraction, how the
file is made, its size in integers, a second step).

Inputs that once broke a target are kept beside the seeds (chiron-height-beyond-radius:
a Chiron file whose heights above the ecliptic equal its radius vectors, which
gave a NaN daily motion); this script leaves them alone.
"""
import pathlib
import struct

ROOT = pathlib.Path(__file__).resolve().parents[2]
CORPUS = ROOT / "tests" / "fuzz" / "corpus"


def quoted_line(fields):
    return ",".join(f if i in (2, 3) else '"' + f + '"' for i, f in enumerate(fields))


ANNA = ["Anna", "17 Jan 1956", "5", "3", "MSK", "-03:00", "10:30 am", "Moscow", "037E35", "55N45"]


def anna_with(**replacements):
    fields = list(ANNA)
    for key, value in replacements.items():
        fields[int(key[1:]) - 1] = value
    return quoted_line(fields)


EDGE_LINES = {
    "lmt": anna_with(f5="LMT"),
    "adelaide": anna_with(f8="Adelaide"),
    "unknown-time": anna_with(f7="Unknown"),
    "midnight": anna_with(f7="12:00 am"),
    "24-hour": anna_with(f7="14:30"),
    "13-30-pm": anna_with(f7="13:30 pm"),
    "smith-anna": anna_with(f1="Smith,Anna"),
    "29-feb-1500": anna_with(f2="29 Feb 1500"),
    "4-oct-1582": anna_with(f2="4 Oct 1582"),
    "15-oct-1582": anna_with(f2="15 Oct 1582"),
    "dashes": anna_with(f2="7-Jan-1956"),
    "year-0000": anna_with(f2="17 Jan 0000"),
    "longitude-not-a-number": anna_with(f9="0x7E35"),
    "zone-with-seconds": anna_with(f6="+10:00:00"),
    "zone-not-a-time": anna_with(f6="+25:00"),
    "polar": anna_with(f10="78N13"),
    "south-polar": anna_with(f10="77S51"),
    "tropical": anna_with(f10="00N10"),
    "year-3999": anna_with(f2="31 Dec 3999"),
    "year-minus-4710": anna_with(f2="1 Jan -4710"),
    "long-line": anna_with(f1="N" * 120, f8="P" * 120),
    "no-commas": '"just a name"',
    "rossi-comma-a": anna_with(f1="Rossi,A."),
    "flat-5-comma-2": anna_with(f8="Flat 5,2 Main St"),
    "doubled-quotes": anna_with(f1='Say ""hi"", Anna'),
    "stray-quotes": anna_with(f1='Smith, "Bob"'),
    "spreadsheet-csv": "Anna Petrova,17.01.1956,5,3,MSK,-03:00,10:30,Moscow,037E35,55N45",
    "time-10h30": anna_with(f7="10h30"),
    "time-10-30-h": anna_with(f7="10:30 h"),
    "time-10-04": anna_with(f7="10-04"),
    "zone-reversed": anna_with(f6="+03:00"),
    "zone-unsigned": anna_with(f6="3:00"),
    "lmt-small-letters": anna_with(f5="lmt"),
    "5-oct-1582": anna_with(f2="5 Oct 1582"),
    "empty": "",
}


def write_line_corpus():
    folder = CORPUS / "line"
    folder.mkdir(parents=True, exist_ok=True)
    for source in ("examples/sample.dat", "tests/fixtures/birth_data.dat"):
        stem = pathlib.Path(source).stem
        lines = (ROOT / source).read_bytes().split(b"\r\n" if b"\r\n" in (ROOT / source).read_bytes() else b"\n")
        for number, line in enumerate(lines, 1):
            if line:
                (folder / f"{stem}-{number:02d}").write_bytes(line)
    for name, line in EDGE_LINES.items():
        (folder / name).write_text(line, encoding="ascii")


# Kind numbers, integers per step and the shipped block-24 file of each kind.
KINDS = {"planet": (0, 15, "PLANET.EPH"), "chiron": (1, 3, "CHIRON.EPH"), "asteroid": (2, 12, "ASTEROID.EPH")}


def ephemeris_seed(kind, variant, step, fraction, steps_kept, sized_integers=None, second_step=1):
    number, integers_per_step, file_name = KINDS[kind]
    contents = (ROOT / "data" / file_name).read_bytes()[: steps_kept * integers_per_step * 4]
    how = 0
    if sized_integers is not None:
        how = 1 | 8  # sized, padded with zeros
    header = bytes([number + 3 * variant]) + struct.pack("<H", step) + bytes([fraction, how])
    header += struct.pack("<H", sized_integers or 0) + bytes([second_step])
    return header + contents


def write_ephemeris_corpus():
    folder = CORPUS / "ephemeris"
    folder.mkdir(parents=True, exist_ok=True)
    seeds = {
        # 14 real steps of the planets, asked for inside them.
        "planet-steps": ephemeris_seed("planet", 1, 5, 77, 14, second_step=3),
        # A full-size planet file whose first steps are real.
        "planet-full-size": ephemeris_seed("planet", 0, 8, 200, 14, sized_integers=18750),
        "chiron-steps": ephemeris_seed("chiron", 2, 6, 10, 20),
        # The asteroid file must be exactly 60000 integers.
        "asteroid-exact-size": ephemeris_seed("asteroid", 0, 9, 128, 20, sized_integers=60000),
        "asteroid-short": ephemeris_seed("asteroid", 3, 9, 128, 20),
    }
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


def write_configuration_corpus():
    folder = CORPUS / "configuration"
    folder.mkdir(parents=True, exist_ok=True)
    seeds = {
        "dos-directory": b"D:\\EPH\r\n",
        "posix-directory": b"/usr/share/dat2vlb\n",
        "empty": b"",
        "first-line-of-300": b"/" + b"d" * 299 + b"\r\nsecond\r\n",
        "ctrl-z": b"/eph\x1a/more\n",
        "no-line-end": b"/eph/without/line/end",
    }
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    write_line_corpus()
    write_ephemeris_corpus()
    write_configuration_corpus()
