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

With --far-eras it writes the charts of the far eras instead, from the
extract that spreads over all the years of the ephemeris files:

    python3 tools/refextract/make_reference_charts.py --far-eras \
        tests/fixtures/reference/geocentric_wide_extract.csv tests/fixtures/reference_charts_far.dat

one line for every 4th moment that lies in the years the input can name
(-999 to 3999) but outside 1600-2114, where Delta-T follows the long-term
formulas (Stephenson and Morrison's parabolas as given by Espenak and Meeus,
"Five Millennium Canon of Solar Eclipses", NASA/TP-2006-214141, the forms the
converter uses): the UT of each line is the reference moment less that
Delta-T, so that the chart's own moment lies within half a minute of it.
Dates before 15 October 1582 are in the Julian calendar, years as four
characters ("0675", "-500").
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


def calendar_date(jd, julian=False):
    """Gregorian (or, with julian, Julian) calendar date and fraction of the
    day of a Julian Date."""
    z = int(jd + 0.5)
    f = jd + 0.5 - z
    if julian:
        a = z
    else:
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


def far_era_delta_t(year):
    """Delta-T in seconds of the long-term formulas, for years before 1620
    and after 2114."""
    if year > 2114.0:
        t = (year - 1820.0) / 100.0
        return 31.0 * t * t - 20.0
    if year >= 948.0:
        b = (year - 2000.0) / 100.0
        return (23.58 * b + 100.3) * b + 101.6
    b = (year - 2000.0) / 100.0 + 3.75
    return 35.0 * b * b + 40.0


def chart_line(n, jd_text, jd_ut, to_date, year_text):
    """The chart line of reference moment jd_text at Universal Time jd_ut,
    rounded to the minute, at the n-th place of the list."""
    minutes = round((jd_ut + 0.5 - int(jd_ut + 0.5)) * 1440.0)
    jd_ut = int(jd_ut + 0.5) - 0.5 + minutes / 1440.0 + 1e-9
    day, month, year, fraction = to_date(jd_ut)
    total = round(fraction * 1440.0)
    hour, minute = divmod(total, 60)
    half = "am" if hour < 12 else "pm"
    clock = hour % 12 or 12
    place, longitude, latitude = PLACES[n % len(PLACES)]
    return '"Reference %s","%d %s %s",1,1,"UT","+00:00","%d:%02d %s","%s","%s","%s"' % (
        jd_text, day, MONTHS[month - 1], year_text(year), clock, minute, half, place, longitude, latitude)


def far_era_line(n, jd_text):
    """The chart line of one far-era reference moment, or None outside the
    years the input can name and inside those of the Delta-T table."""
    jd_tt = float(jd_text)
    if jd_tt < 1356173.5 or jd_tt >= 3182029.5 or 2305447.5 <= jd_tt < 2493724.5:
        return None  # before -999, from 4000 on, or in 1600-2114
    jd_ut = jd_tt
    for _ in range(3):  # Delta-T of the UT date, as the converter takes it
        day_number = int(jd_ut - 2400000.5 + 1e-9) if jd_ut >= 2400000.5 else -int(2400000.5 - jd_ut) - 1
        year = (day_number - 51544.5) / 365.25 + 2000.0
        jd_ut = jd_tt - far_era_delta_t(year) / 86400.0
    julian = jd_ut < 2299160.5  # before 15 October 1582

    def to_date(jd):
        return calendar_date(jd, julian)

    return chart_line(n, jd_text, jd_ut, to_date, lambda year: "%04d" % year if year >= 0 else "-%03d" % -year)


def reference_times(source):
    times = []
    with open(source) as rows:
        next(rows)
        for row in rows:
            jd = row.split(",")[0]
            if not times or times[-1] != jd:
                times.append(jd)
    return times


def write_lines(target, lines):
    with open(target, "wb") as out:
        out.write(("\r\n".join(lines) + "\r\n").encode("cp866"))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--far-eras":
        lines = [far_era_line(n, jd) for n, jd in enumerate(reference_times(sys.argv[2])[::4])]
        write_lines(sys.argv[3], [line for line in lines if line is not None])
        return
    source, target = sys.argv[1], sys.argv[2]
    lines = []
    for n, jd_text in enumerate(reference_times(source)[::8]):
        jd_tt = float(jd_text)
        year_guess = 2000.0 + (jd_tt - 2451545.0) / 365.25
        jd_ut = jd_tt - rough_delta_t(year_guess) / 86400.0
        lines.append(chart_line(n, jd_text, jd_ut, calendar_date, str))
    write_lines(target, lines)


if __name__ == "__main__":
    main()
