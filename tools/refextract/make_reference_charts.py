#!/usr/bin/env python3
"""Writes the DAT file of the end-to-end test: one chart line for every 8th
moment of the reference extract, so that the converted charts can be checked
against the reference positions.

    python3 tools/refextract/make_reference_charts.py \
        tests/fixtures/reference/geocentric_extract.csv tests/fixtures/reference_charts.dat

Each line gives the moment in Universal Time (zone "+00:00"), to the minute:
the moment of the reference in Terrestrial Time less a rough Delta-T. The test
takes the chart's own moment (day, time and Delta-T of the record) and moves
the reference positions to it with their daily motion, so neither the rounding
to the minute nor the rough Delta-T enters the comparison. Places go round a
list of latitudes from the equator to 64 degrees, north and south, east and
west, so that the houses are checked at many latitudes.
"""
import sys

PLACES = [
    ("Moscow", "037E35", "55N45"), ("New York", "073W57", "40N45"), ("Sydney", "151E12", "33S52"),
    ("London", "000W07", "51N30"), ("Reykjavik", "021W56", "64N09"), ("Singapore", "103E51", "01N17"),
    ("Tokyo", "139E41", "35N41"), ("Rio", "043W12", "22S54"), ("Helsinki", "024E56", "60N10"),
    ("Mexico City", "099W08", "19N26"), ("Cape Town", "018E25", "33S55"), ("Anchorage", "149W54", "61N13"),
]
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def rough_delta_t(year):
    """Delta-T in seconds, good to a few seconds for 1700-2300."""
    t = (year - 1820.0) / 100.0
    return -20.0 + 32.0 * t * t


def calendar_date(jd):
    """Gregorian calendar date and fraction of the day of a Julian Date."""
    z = int(jd + 0.5)
    f = jd + 0.5 - z
    alpha = int((z - 1867216.25) / 36524.25)
    a = z + 1 + alpha - alpha // 4
    b = a + 1524
    c = int((b - 122.1) / 365.25)
    d = int(365.25 * c)
    e = int((b - d) / 30.6001)
    day = b - d - int(30.6001 * e)
    month = e - 1 if e < 14 else e - 13
    year = c - 4716 if month > 2 else c - 4715
    return day, month, year, f


def main():
    source, target = sys.argv[1], sys.argv[2]
    times = []
    with open(source) as rows:
        next(rows)
        for row in rows:
            jd = row.split(",")[0]
            if not times or times[-1] != jd:
                times.append(jd)
    lines = []
    for n, jd_text in enumerate(times[::8]):
        jd_tt = float(jd_text)
        year_guess = 2000.0 + (jd_tt - 2451545.0) / 365.25
        jd_ut = jd_tt - rough_delta_t(year_guess) / 86400.0
        minutes = round((jd_ut + 0.5 - int(jd_ut + 0.5)) * 1440.0)
        jd_ut = int(jd_ut + 0.5) - 0.5 + minutes / 1440.0 + 1e-9
        day, month, year, fraction = calendar_date(jd_ut)
        total = round(fraction * 1440.0)
        hour, minute = divmod(total, 60)
        half = "am" if hour < 12 else "pm"
        clock = hour % 12 or 12
        place, longitude, latitude = PLACES[n % len(PLACES)]
        lines.append('"Reference %s","%d %s %d",1,1,"UT","+00:00","%d:%02d %s","%s","%s","%s"' %
                     (jd_text, day, MONTHS[month - 1], year, clock, minute, half, place, longitude, latitude))
    with open(target, "wb") as out:
        out.write(("\r\n".join(lines) + "\r\n").encode("cp866"))


if __name__ == "__main__":
    main()
