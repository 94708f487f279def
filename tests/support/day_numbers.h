// The day number the converter stores for a date the tests give (the days
// since 17 November 1858 at 0h, Julian calendar up to 4 October 1582), to
// compare a record's Day with.
#pragma once

#include <cstdint>

#include "time/calendar.h"

namespace dat2vlb::testing {

inline std::int32_t ModifiedJulianDay(int day, int month, int year) {
  return static_cast<std::int32_t>(detail::DayNumberFromDate(day, month, year, 0.0));
}

}  // namespace dat2vlb::testing
