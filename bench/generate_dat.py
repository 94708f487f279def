#!/usr/bin/env python3
"""Writes a DAT file of varied charts for the whole-run benchmark.

    python3 bench/generate_dat.py COUNT OUTPUT.dat [SEED]

Dates from 1700 to 2200, times through the whole day with am/pm, zones from
-12 to +12 hours (some local mean time), places all over the world (latitudes
within the polar circles, so every chart gets its houses), some unknown times
and places. CP866, CR LF, as the converter reads it.
"""
import random
import sys

MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
DAYS_IN_MONTH = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
NAMES = ["Anna Petrova", "John Smith", "Мария Иванова", "Kenji Watanabe", "Lucia Fernandez", "Олег Сидоров",
         "Priya Sharma", "Thabo Nkosi", "Hannah Schmidt", "Carlos Silva"]
PLACES = ["Moscow", "New York", "Sydney", "Tokyo", "Paris", "Berlin", "Lagos", "Lima", "Москва", "Oslo"]


def line(rng):
    year = rng.randint(1700, 2199)
    month = rng.randint(1, 12)
    day = rng.randint(1, DAYS_IN_MONTH[month - 1])
    hour = rng.randint(1, 12)
    minute = rng.randint(0, 59)
    half = rng.choice(["am", "pm"])
    longitude = rng.uniform(-179.9, 179.9)
    latitude = rng.uniform(-66.0, 66.0)
    lon_deg, lon_min = int(abs(longitude)), int((abs(longitude) % 1) * 60)
    lat_deg, lat_min = int(abs(latitude)), int((abs(latitude) % 1) * 60)
    lon_text = "%03d%s%02d" % (lon_deg, "E" if longitude >= 0 else "W", lon_min)
    lat_text = "%02d%s%02d" % (lat_deg, "N" if latitude >= 0 else "S", lat_min)
    zone_hours = max(-12, min(12, round(-longitude / 15)))
    kind = "LMT" if rng.random() < 0.1 else "STD"
    zone_text = "%s%02d:00" % ("+" if zone_hours >= 0 else "-", abs(zone_hours))
    time_text = "%d:%02d %s" % (hour, minute, half)
    place = rng.choice(PLACES)
    chance = rng.random()
    if chance < 0.03:
        time_text = "Unknown"
    elif chance < 0.05:
        place = "Adelaide"
    fields = ['"%s"' % rng.choice(NAMES), '"%d %s %d"' % (day, MONTHS[month - 1], year), "1", "1",
              '"%s"' % kind, '"%s"' % zone_text, '"%s"' % time_text, '"%s"' % place, '"%s"' % lon_text,
              '"%s"' % lat_text]
    return ",".join(fields)


def main():
    count = int(sys.argv[1])
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    rng = random.Random(seed)
    with open(sys.argv[2], "wb") as out:
        for _ in range(count):
            out.write((line(rng) + "\r\n").encode("cp866"))


if __name__ == "__main__":
    main()
