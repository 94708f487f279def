#!/usr/bin/env python3
"""Writes the varied input of the golden comparison.

    python3 tests/golden/make_golden_input.py OUTPUT.dat [COUNT] [SEED]

A fixed seed gives the same file every time. The lines reach every branch of
the conversion that a DAT line can reach: dates from 1600 to 2400 in both
date forms, 12- and 24-hour clock times, unknown times and places, local mean
time and zones with seconds, places from pole to pole (polar latitudes give
the polar notice, tropical ones the Vertex notice), and a share of damaged
lines (unreadable dates, times and coordinates, missing and extra fields,
blank lines, stray bytes). No date leaves its year out, so the result does not
depend on the year of the run. CP866, CR LF.
"""
import random
import sys

MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
DAYS_IN_MONTH = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
NAMES = ["Anna Petrova", "Smith, John", "Мария Иванова", "Kenji Watanabe", "Lucia Fernandez", "Олег Сидоров",
         "Priya Sharma", "Thabo Nkosi", "Maximilian Alexander von Hohenzollern-Sigmaringen", ""]
PLACES = ["Moscow", "New York", "Sydney", "Tokyo", "Москва", "Ludwigshafen am Rhein an der Pfalz", ""]


def coordinate(value, width, positive, negative):
    degrees, minutes = int(abs(value)), int((abs(value) % 1) * 60)
    return "%0*d%s%02d" % (width, degrees, positive if value >= 0 else negative, minutes)


def latitude(rng):
    band = rng.random()
    if band < 0.1:
        return rng.choice([-1, 1]) * rng.uniform(66.4, 89.9)  # polar, both sides of the limit
    if band < 0.3:
        return rng.uniform(-23.5, 23.5)  # tropical: no Vertex
    return rng.uniform(-66.0, 66.0)


def date_text(rng):
    year = rng.randint(1600, 2399)
    month = rng.randint(1, 12)
    day = rng.randint(1, DAYS_IN_MONTH[month - 1])
    if rng.random() < 0.2:
        return "%d-%s-%d" % (day, MONTHS[month - 1], year)
    return "%d %s %d" % (day, MONTHS[month - 1], year)


def time_text(rng):
    chance = rng.random()
    if chance < 0.04:
        return "Unknown"
    if chance < 0.06:
        return ""
    if chance < 0.25:
        return "%d:%02d" % (rng.randint(0, 23), rng.randint(0, 59))
    return "%d:%02d %s" % (rng.randint(1, 12), rng.randint(0, 59), rng.choice(["am", "pm"]))


def zone(rng, longitude):
    if rng.random() < 0.1:
        seconds = round(-longitude * 240)
        sign = "+" if seconds >= 0 else "-"
        seconds = abs(seconds)
        return "LMT", "%s%02d:%02d:%02d" % (sign, seconds // 3600, seconds // 60 % 60, seconds % 60)
    hours = max(-12, min(12, round(-longitude / 15)))
    minutes = rng.choice([0, 0, 0, 30])
    return "STD", "%s%02d:%02d" % ("+" if hours >= 0 else "-", abs(hours), minutes)


def good_fields(rng):
    longitude = rng.uniform(-179.9, 179.9)
    kind, offset = zone(rng, longitude)
    place = rng.choice(PLACES) if rng.random() > 0.03 else "Adelaide"
    return ['"%s"' % rng.choice(NAMES), '"%s"' % date_text(rng), str(rng.randint(0, 5)), str(rng.randint(0, 5)),
            '"%s"' % kind, '"%s"' % offset, '"%s"' % time_text(rng), '"%s"' % place,
            '"%s"' % coordinate(longitude, 3, "E", "W"), '"%s"' % coordinate(latitude(rng), 2, "N", "S")]


def damaged(rng, fields):
    kind = rng.randrange(9)
    if kind == 0:
        fields[1] = rng.choice(['"31 Apr 1990"', '"yesterday"', '""', '"30 Feb 2001"', '"12 Foo 1950"'])
    elif kind == 1:
        fields[6] = rng.choice(['"25:00"', '"13:45 pm"', '"noon"', '"9:75 am"'])
    elif kind == 2:
        fields[8] = rng.choice(['"east"', '"200E00"', '""', '"037X35"'])
    elif kind == 3:
        fields[9] = rng.choice(['"95N00"', '"north"', '""'])
    elif kind == 4:
        fields = fields[:rng.randint(1, 9)]
    elif kind == 5:
        fields = fields + ['"extra"']
    elif kind == 6:
        return ""
    elif kind == 7:
        fields[5] = rng.choice(['"+25:00"', '"zone"', '""'])
    else:
        return ",".join(fields).replace('"', "", rng.randint(1, 4))
    return ",".join(fields)


def line(rng):
    fields = good_fields(rng)
    if rng.random() < 0.08:
        return damaged(rng, fields)
    return ",".join(fields)


def main():
    output = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 3000
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 18
    rng = random.Random(seed)
    with open(output, "wb") as out:
        for _ in range(count):
            out.write((line(rng) + "\r\n").encode("cp866"))


if __name__ == "__main__":
    main()
