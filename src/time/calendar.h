// Day numbers: the Modified Julian Date, days since 17 November 1858, 0h
// (Julian Date 2400000.5). Dates up to 4 October 1582 are Julian-calendar
// dates, later ones Gregorian; years are astronomical (year 0 = 1 BC).
#pragma once

#include <cstdint>

#include "units/units.h"

namespace dat2vlb::detail {

inline constexpr double kJulianDateOfDayZero = 2400000.5;
inline constexpr double kJ2000 = 51544.5;  // 1 January 2000, 12h
// The origins of the day counts of the theories, as day numbers: daysSince1900 counts
// from JD 2415020.0 (1900 January 0.5), daysSince1950 from JD 2433282.0 (1950 January
// 0.5).
inline constexpr double kEpoch1900 = 15019.5;
inline constexpr double kEpoch1950 = 33281.5;

// The day number of a date plus `hours` (any real). The date is not checked:
// 29 February 1900 gives 1 March 1900.
double DayNumberFromDate(int day, int month, int year, double hours);

struct CalendarDate {
  int day = 0;
  int month = 0;
  int year = 0;
  double hours = 0.0;  // time of day
};

CalendarDate DateFromDayNumber(double dayNumber);

// day + seconds/86400; seconds need not lie within one day.
double DayNumberFromDayTime(std::int32_t day, std::int32_t seconds);

struct DayAndSeconds {
  std::int32_t day = 0;
  std::int32_t seconds = 0;
};

// The whole day and the seconds of a day number, not normalised further: a
// fraction that rounds to 86400 seconds keeps its day, and a negative whole
// number x gives (x - 1, 86400).
DayAndSeconds SplitDayNumber(double dayNumber);

}  // namespace dat2vlb::detail
