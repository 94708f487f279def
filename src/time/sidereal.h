// Sidereal time and the conversions that rest on it: local sidereal time of a
// moment, the Universal Time at which a Greenwich sidereal time occurs on a
// date, the mean obliquity of the ecliptic and the equatorial coordinates of
// an ecliptic position.
//
// Moments are day numbers (Modified Julian Dates) in Universal Time, sidereal
// times are in hours, angles in degrees.
#pragma once

#include <cstdint>
#include <limits>

namespace dat2vlb::detail {

// The two caches of this module, created empty by the caller and replaced
// whenever a different key is asked for. One instance lives for the whole run.
struct SiderealState {
  // Obliquity cache, keyed by an integer day number. The initial key lies
  // outside the 32-bit range, so no day number matches it.
  std::int64_t obliquityDay = std::numeric_limits<std::int64_t>::min();
  double obliquity = 0.0;

  // Cache of UniversalTimeFromSidereal: the real day number of the last call
  // and SiderealDayStart for it, reduced into [0, 24) hours.
  double dayStartKey = -10000.0;
  double dayStart = 0.0;
};

// x - Int(x), plus 1 when that is negative: a value in [0, 1) (Int cuts toward
// zero). A non-finite x gives NaN.
double FracPositive(double x);

// Local sidereal time in hours, [0, 24), of a moment (UT day number) at a
// geographic longitude (degrees, east positive). NaN for a non-finite moment.
double LocalSiderealTime(double moment, double longitude);

// Greenwich sidereal time at 0h UT of day x, minus a whole number of days of
// 24 hours; a day fraction in x adds 0.0657098 hours per day. Not reduced.
double SiderealDayStart(double x);

// The Universal Time in hours, [0, 24), at which the Greenwich sidereal time
// `gst` (hours) occurs on the date named by the day number x.
double UniversalTimeFromSidereal(SiderealState& state, double x, double gst);

// Mean obliquity of the ecliptic of date, degrees, for a moment (day number,
// the same polynomial for UT and TT at this precision).
// Reference: J. H. Lieske et al., "Expressions for the precession quantities
// based upon the IAU (1976) system of astronomical constants", Astron.
// Astrophys. 58, 1-16 (1977): 23°26'21.448" - 46.8150"T - 0.00059"T^2 +
// 0.001813"T^3, T in Julian centuries from J2000.0.
double MeanObliquityAt(double moment);

// The mean obliquity for an integer day number, cached by the day.
double Obliquity(SiderealState& state, std::int32_t day);

// Right ascension, degrees in [0, 360), of the ecliptic position (longitude,
// latitude in degrees) with the obliquity of `day`.
double RightAscensionOf(SiderealState& state, double longitude, double latitude, std::int32_t day);

// Declination, degrees in [-90, 90], of the ecliptic position with the
// obliquity of `day`.
double DeclinationOf(SiderealState& state, double longitude, double latitude, std::int32_t day);

}  // namespace dat2vlb::detail
