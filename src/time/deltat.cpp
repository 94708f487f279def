#include "time/deltat.h"

#include <array>
#include <cmath>

#include "time/calendar.h"
#include "time/deltat_table.h"

// The yearly table 1620-2014 is generated from the published values (see
// tools/README.md and the table's header).
// Reference: Astronomical Almanac, section K, yearly Delta-T after F. R.
// Stephenson and L. V. Morrison, with the observed series of the US Naval
// Observatory and the IERS from 1955.
namespace dat2vlb::detail {
namespace {

constexpr int kEntries = static_cast<int>(kDeltaTTable.size());
constexpr double kFirstYear = kDeltaTFirstYear;  // 1620.0
constexpr double kLastYear = kDeltaTLastYear;    // 2014.0
constexpr double kBlendEnd = 2114.0;
constexpr double kEarlyFormulaSplit = 948.0;
constexpr double kCorrectionLimit = 1955.0;

// The table entry k as an integer, 0 outside the table (the differences that
// reach beyond either end count as 0).
int Entry(int k) { return k >= 0 && k < kEntries ? kDeltaTTable[static_cast<std::size_t>(k)] : 0; }

// The long-term parabola after 2014; up to 2114 its offset from the table's
// last value shrinks linearly to 0.
double AfterTable(double year) {
  const double t = (year - 1820.0) * 0.01;
  const double parabola = 31.0 * t * t - 20.0;
  if (year > kBlendEnd) return parabola;
  const double lastYearCenturies = (kLastYear - 1820.0) * 0.01;  // 1.94
  const double offsetAtLastYear =
      31.0 * lastYearCenturies * lastYearCenturies - 20.0 - 0.01 * kDeltaTTable[kEntries - 1];
  return parabola + (year - kBlendEnd) * 0.01 * offsetAtLastYear;
}

// The two quadratic formulas in centuries from 2000 before 1620.
double BeforeTable(double year) {
  if (year >= kEarlyFormulaSplit) {
    const double b = (year - 2000.0) * 0.01;
    return (23.58 * b + 100.3) * b + 101.6;
  }
  const double b = (year - 2000.0) * 0.01 + 3.75;
  return 35.0 * b * b + 40.0;
}

// Bessel's interpolation in the table up to fourth differences, in units of
// the table (0.01 s). Near the ends of the table the higher orders are left
// out.
double InterpolateTable(double year) {
  const double whole = std::trunc(year);
  const int i = static_cast<int>(whole) - kDeltaTFirstYear;
  double a = Entry(i);
  if (i + 1 >= kEntries) return a;
  const double p = year - whole;
  a += p * (Entry(i + 1) - Entry(i));
  if (i - 1 < 0 || i + 2 >= kEntries) return a;

  // First differences around the interval, then second differences.
  std::array<int, 5> d{};
  for (int j = 0; j < 5; ++j) {
    const int k = i - 2 + j;
    d[static_cast<std::size_t>(j)] = (k < 0 || k + 1 >= kEntries) ? 0 : Entry(k + 1) - Entry(k);
  }
  for (std::size_t j = 0; j < 4; ++j) d[j] = d[j + 1] - d[j];
  double b = 0.25 * p * (p - 1.0);
  a += b * (d[1] + d[2]);

  // Third differences.
  for (std::size_t j = 0; j < 3; ++j) d[j] = d[j + 1] - d[j];
  b = 2.0 * b / 3.0;
  a += (p - 0.5) * b * d[1];
  if (i - 2 < 0 || i + 3 > kEntries) return a;

  // Fourth differences.
  for (std::size_t j = 0; j < 2; ++j) d[j] = d[j + 1] - d[j];
  b = 0.125 * b * (p + 1.0) * (p - 2.0);
  a += b * (d[0] + d[1]);
  return a;
}

// The tabulated values before 1955 rest on an older tidal acceleration of the
// Moon; this brings the interpolated value to the one the model uses.
double TidalCorrection(double year) {
  if (year >= kCorrectionLimit) return 0.0;
  const double centuries = (year - kCorrectionLimit) / 100.0;
  return 1.915914 * centuries * centuries;
}

}  // namespace

double DeltaTForYear(double year) {
  if (year > kLastYear) return AfterTable(year);
  if (!(year >= kFirstYear)) return BeforeTable(year);  // also NaN, which stays NaN
  return InterpolateTable(year) * 0.01 - TidalCorrection(year);
}

double DeltaTForDayNumber(double dayNumber) {
  return DeltaTForYear((dayNumber - kJ2000) / kDaysPerJulianYear + 2000.0);
}

}  // namespace dat2vlb::detail
