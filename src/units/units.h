// The units and constants every layer shares: the circle, the day and the
// clock. One home, so that no file keeps a copy of its own. Header only; it
// stands on nothing.
#pragma once

#include <cstdint>

namespace dat2vlb {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;
// One second of arc in radians.
inline constexpr double kArcsecond = kPi / (180.0 * 3600.0);
inline constexpr double kArcsecondsPerRadian = 648000.0 / kPi;

// The day and the clock, as whole numbers: exact in integer clock arithmetic
// (seconds % kSecondsPerDay) and in a double alike. An integer divided by
// one of them is an integer division: convert it first.
inline constexpr std::int64_t kSecondsPerDay = 86400;
inline constexpr std::int64_t kSecondsPerHour = 3600;
inline constexpr std::int64_t kMinutesPerHour = 60;
inline constexpr std::int64_t kHoursPerDay = 24;

// Julian years and centuries of days.
inline constexpr double kDaysPerJulianYear = 365.25;
inline constexpr double kDaysPerCentury = 36525.0;
inline constexpr double kDaysPerMillennium = 365250.0;

}  // namespace dat2vlb
