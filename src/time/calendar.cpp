#include "time/calendar.h"

#include <cmath>

namespace dat2vlb::detail {
namespace {

// The last Julian-calendar date as the key yyyymmdd.
constexpr double kLastJulianKey = 15821004.1;
// Julian Date of 15 October 1582, the first Gregorian day.
constexpr double kFirstGregorianJulianDay = 2299161.0;

double Trunc(double x) { return std::trunc(x); }

// A whole number as a 32-bit integer; values out of range (from absurd day
// numbers) saturate, and NaN gives 0, instead of being undefined.
std::int32_t ToInt32(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return 2147483647;
  if (x <= -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(x);
}

}  // namespace

double DayNumberFromDate(int day, int month, int year, double hours) {
  // The calendar is chosen by the date as given, before January and February
  // are counted as months 13 and 14 of the year before.
  const double key = 10000.0 * year + 100.0 * month + day;
  double m = month;
  double y = year;
  if (m <= 2) {
    m += 12;
    y -= 1;
  }
  double b;
  if (key > kLastJulianKey) {
    b = Trunc(y / 4) - Trunc(y / 100) + Trunc(y / 400);
  } else {
    b = Trunc((y + 4716) / 4) - 1181;
  }
  return 365.0 * y - 679004.0 + b + Trunc(30.6001 * (m + 1)) + day + hours / 24.0;
}

CalendarDate DateFromDayNumber(double dayNumber) {
  const double julianDate = dayNumber + kJulianDateOfDayZero;
  const double a = Trunc(julianDate + 0.5);
  double c;
  if (a < kFirstGregorianJulianDay) {
    c = a + 1524;
  } else {
    const double g = Trunc((a - 1867216.25) / 36524.25);
    c = a + g - Trunc(g / 4) + 1525;
  }
  const double dd = Trunc((c - 122.1) / 365.25);
  const double e = 365.0 * dd + Trunc(dd / 4);
  const double f = Trunc((c - e) / 30.6001);
  CalendarDate date;
  date.day = ToInt32(Trunc(c - e + 0.5) - Trunc(30.6001 * f));
  date.month = ToInt32(f - 1 - 12 * Trunc(f / 14));
  date.year = ToInt32(dd - 4715 - Trunc((7.0 + date.month) / 10));
  date.hours = (julianDate + 0.5 - a) * 24.0;
  return date;
}

double DayNumberFromDayTime(std::int32_t day, std::int32_t seconds) {
  const double fraction = seconds / 86400.0;
  return day + fraction;
}

DayAndSeconds SplitDayNumber(double dayNumber) {
  const double whole = Trunc(dayNumber);
  DayAndSeconds result;
  result.day = ToInt32(whole);
  result.seconds = ToInt32(std::round((dayNumber - whole) * 86400.0));
  if (dayNumber < 0) {
    result.day -= 1;
    result.seconds += 86400;
  }
  return result;
}

}  // namespace dat2vlb::detail
