#!/usr/bin/env python3
"""Compares two chart libraries written from the same input on two systems.

    python3 tests/windows/vlb_compare.py FIRST.vlb SECOND.vlb

The header and the head of every record (person, event, zone, house system,
Delta-T: the first 343 bytes) must be the same bytes. The 56 points of five
values each may differ by the last bits of the two systems' math libraries:
every value must agree within the bound of its kind (BOUNDS, in the value's
own unit: degrees, houses, degrees per day, astronomical units), and a point that one
side did not compute must not be computed on the other either. Prints the
largest difference of each kind of value and where it is; exit code 1 when a
bound or a byte is broken.

The bounds lie well above what the two systems' math libraries were seen to
give over 3,000 varied charts (one Real6 step, 6e-11, in a longitude; 4e-9 in
a speed taken from differences of positions) and far below what a wrong term
of a theory or a misread ephemeris step gives (1e-6 degrees and more).
"""
import sys

HEADER_SIZE = 58
RECORD_SIZE = 2023
HEAD_SIZE = 343
POINT_COUNT = 56
VALUES = ("longitude", "latitude", "house position", "speed", "distance")
# Largest allowed difference of each value, in its own unit.
BOUNDS = {"longitude": 1e-8, "latitude": 1e-8, "house position": 1e-8, "speed": 1e-7, "distance": 1e-8}
NOT_COMPUTED = 371.0


def real6(data, at):
    """The value of the 6-byte real at `at`: exponent byte (bias 129), then a
    39-bit fraction and the sign in the top bit, least significant byte first."""
    exponent = data[at]
    if exponent == 0:
        return 0.0
    mantissa = int.from_bytes(data[at + 1:at + 6], "little")
    negative = mantissa >> 39
    fraction = mantissa & ((1 << 39) - 1)
    value = (1.0 + fraction / float(1 << 39)) * 2.0 ** (exponent - 129)
    return -value if negative else value


def points(record):
    """The point table of a record: 56 lists of five values."""
    table = []
    for point in range(POINT_COUNT):
        at = HEAD_SIZE + point * 30
        table.append([real6(record, at + 6 * value) for value in range(5)])
    return table


def circular_difference(a, b, period):
    """The difference of two values on a circle (longitudes: 360 degrees;
    house positions: twelve houses, 12.999... beside 1.0)."""
    difference = abs(a - b) % period
    return min(difference, period - difference)


PERIODS = {"longitude": 360.0, "house position": 12.0}


class Comparison:
    """The outcome: the faults found and the largest difference of each value."""

    def __init__(self):
        self.faults = []
        self.largest = {name: (0.0, None) for name in VALUES}
        self.records = 0
        self.identical_values = 0
        self.values = 0

    def note(self, name, difference, where):
        if difference > self.largest[name][0]:
            self.largest[name] = (difference, where)

    def largest_overall(self):
        return max(self.largest.values(), key=lambda entry: entry[0])

    def report(self, out=sys.stdout):
        print("%d records compared; %d of %d point values identical" %
              (self.records, self.identical_values, self.values), file=out)
        for name in VALUES:
            difference, where = self.largest[name]
            print("  largest %-14s difference: %.3g%s" %
                  (name, difference, "" if where is None else " (%s)" % where), file=out)
        for fault in self.faults[:20]:
            print("  FAULT: " + fault, file=out)
        if len(self.faults) > 20:
            print("  ... and %d more faults" % (len(self.faults) - 20), file=out)


def compare(first, second, bounds=BOUNDS):
    """Compares two library images (bytes)."""
    result = Comparison()
    if len(first) != len(second):
        result.faults.append("sizes differ: %d and %d bytes" % (len(first), len(second)))
    if first[:HEADER_SIZE] != second[:HEADER_SIZE]:
        result.faults.append("the headers differ")
    count = (min(len(first), len(second)) - HEADER_SIZE) // RECORD_SIZE
    for index in range(max(count, 0)):
        at = HEADER_SIZE + index * RECORD_SIZE
        a = first[at:at + RECORD_SIZE]
        b = second[at:at + RECORD_SIZE]
        result.records += 1
        if a[:HEAD_SIZE] != b[:HEAD_SIZE]:
            offset = next(i for i in range(HEAD_SIZE) if a[i] != b[i])
            result.faults.append("record %d: head differs from byte %d" % (index + 1, offset))
        for point, (values_a, values_b) in enumerate(zip(points(a), points(b))):
            computed_a = values_a[0] != NOT_COMPUTED
            computed_b = values_b[0] != NOT_COMPUTED
            if computed_a != computed_b:
                result.faults.append("record %d point %d: computed on one side only" % (index + 1, point))
                continue
            for value, name in enumerate(VALUES):
                x, y = values_a[value], values_b[value]
                result.values += 1
                if x == y:
                    result.identical_values += 1
                    continue
                difference = circular_difference(x, y, PERIODS[name]) if name in PERIODS else abs(x - y)
                where = "record %d, point %d: %r and %r" % (index + 1, point, x, y)
                result.note(name, difference, where)
                if difference > bounds[name]:
                    result.faults.append("%s differs by %.3g in %s" % (name, difference, where))
    return result


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as f:
        first = f.read()
    with open(sys.argv[2], "rb") as f:
        second = f.read()
    result = compare(first, second)
    result.report()
    return 1 if result.faults else 0


if __name__ == "__main__":
    sys.exit(main())
