#include "time/sidereal.h"

#include <cmath>

#include "time/angles.h"
#include "time/calendar.h"

namespace dat2vlb::detail {
namespace {

// Greenwich mean sidereal time at 0h UT, centuries from J2000.0:
// 6h41m50.54841s + 8640184.812866 s T + 0.093104 s T^2 - 6.2e-6 s T^3.
// Reference: S. Aoki et al., "The new definition of Universal Time", Astron.
// Astrophys. 105, 359-361 (1982).
constexpr double kGmstAtZeroHours = 6.697374558;  // hours
constexpr double kSiderealPerSolar = 1.0027379093;
constexpr double kGmstCentury1 = 8640184.812866;  // seconds of time per century
constexpr double kGmstCentury2 = 0.093104;        // per century squared
constexpr double kGmstCentury3 = 6.2e-06;         // per century cubed

// Sidereal time at January 0.0 of a year, centuries from 1900 January 0.5.
constexpr double kDay1900 = kEpoch1900;
constexpr double kYearStart0 = 6.6460656;  // hours
constexpr double kYearStart1 = 0.051262;   // hours per century, beyond the whole 2400 h
constexpr double kYearStart2 = 2.581e-05;  // hours per century squared
constexpr double kGainPerDay = 0.0657098;  // sidereal hours gained per day
constexpr double kSolarPerSidereal = 0.9972695677;

// Mean obliquity at J2000.0 (degrees, 23°26'21.448") and its century terms
// (arcseconds); see MeanObliquityAt.
constexpr double kObliquity2000 = 23.43929111;
constexpr double kObliquity1 = 46.815;
constexpr double kObliquity2 = 0.00059;
constexpr double kObliquity3 = 0.001813;

}  // namespace

double FracPositive(double x) {
  if (!std::isfinite(x)) return std::nan("");
  double f = x - std::trunc(x);
  if (f < 0.0) f += 1.0;
  // A tiny negative fraction plus 1 can round to 1 itself.
  if (f >= 1.0) f = 0.0;
  return f;
}

double LocalSiderealTime(double moment, double longitude) {
  const double d0 = std::trunc(moment);
  const double ut = (moment - d0) * 24.0;
  const double t0 = (d0 - kJ2000) / kDaysPerCentury;
  const double gmst = kGmstAtZeroHours + kSiderealPerSolar * ut +
                      (kGmstCentury1 + (kGmstCentury2 - kGmstCentury3 * t0) * t0) * t0 / 3600.0;
  return 24.0 * FracPositive((gmst + longitude / 15.0) / 24.0);
}

double SiderealDayStart(double x) {
  const int year = DateFromDayNumber(x).year;
  const double a = DayNumberFromDate(0, 1, year, 0.0) - kDay1900;
  const double b = x - kDay1900;
  const double t = a / kDaysPerCentury;
  const double r = kYearStart0 + (kYearStart1 + kYearStart2 * t) * t;
  // Of the 2400 T hours of the linear term only the excess over 24 hours per
  // year since 1900 is kept; the rest is a whole number of days.
  return kGainPerDay * (b - a) - (24.0 - r - 2400.0 * (t - (year - 1900) / 100.0));
}

double UniversalTimeFromSidereal(SiderealState& state, double x, double gst) {
  if (x != state.dayStartKey) {
    double start = SiderealDayStart(x);
    ReduceToPeriod(start, 24.0);
    state.dayStartKey = x;
    state.dayStart = start;
  }
  double u = gst - state.dayStart;
  ReduceToPeriod(u, 24.0);
  return kSolarPerSidereal * u;
}

double MeanObliquityAt(double moment) {
  const double t = (moment - kJ2000) / kDaysPerCentury;
  return kObliquity2000 - ((kObliquity2 - kObliquity3 * t) * t + kObliquity1) * t / 3600.0;
}

double Obliquity(SiderealState& state, std::int32_t day) {
  if (day == state.obliquityDay) return state.obliquity;
  const double epsilon = MeanObliquityAt(day);
  state.obliquityDay = day;
  state.obliquity = epsilon;
  return epsilon;
}

double RightAscensionOf(SiderealState& state, double longitude, double latitude, std::int32_t day) {
  const double epsilon = Obliquity(state, day);
  const double l = Norm360(longitude);
  return Norm360(ArcTan2Deg(SinDeg(l) * CosDeg(epsilon) - TanDeg(latitude) * SinDeg(epsilon), CosDeg(l)));
}

double DeclinationOf(SiderealState& state, double longitude, double latitude, std::int32_t day) {
  const double epsilon = Obliquity(state, day);
  const double l = Norm360(longitude);
  return ArcSinDeg(SinDeg(latitude) * CosDeg(epsilon) + CosDeg(latitude) * SinDeg(epsilon) * SinDeg(l));
}

}  // namespace dat2vlb::detail
