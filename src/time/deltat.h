// Delta-T: Terrestrial Time minus Universal Time, in seconds.
#pragma once

namespace dat2vlb::detail {

// TT - UT in seconds at the decimal year `year` (2000.0 = the beginning of
// 2000). From 1620 to 2014 Bessel's interpolation in the yearly table, with a
// small correction of the tidal term before 1955; before 1620 two quadratic
// formulas in time (split at 948); after 2014 a parabola in time, blended into
// the table's last value over the century 2014-2114. The model jumps by about
// 41 s at 1620.
double DeltaTForYear(double year);

// TT - UT in seconds for a day number (Modified Julian Date, UT), taken at
// its decimal year (Julian years of 365.25 days from 2000.0).
double DeltaTForDayNumber(double dayNumber);

}  // namespace dat2vlb::detail
