#include "chart/chart_points.h"

#include <cmath>

#include "time/angles.h"
#include "time/calendar.h"

namespace dat2vlb::detail {

Body BodyOfPoint(PointId point) {
  const int index = PointIndex(point);
  if (point >= PointId::kSun && point <= PointId::kPluto) return BodyOfNumber(index - PointIndex(PointId::kSun));
  switch (point) {
    case PointId::kTrueNode: return Body::kTrueNode;
    case PointId::kMeanNode: return Body::kMeanNode;
    case PointId::kChiron: return Body::kChiron;
    case PointId::kMeanApogee: return Body::kMeanApogee;
    default:  // Ceres to Poseidon
      return BodyOfNumber(BodyNumber(Body::kCeres) + index - PointIndex(PointId::kCeres));
  }
}

PointId PointOfBody(Body body) {
  const int number = BodyNumber(body);
  if (body >= Body::kSun && body <= Body::kPluto) return PointOfIndex(PointIndex(PointId::kSun) + number);
  switch (body) {
    case Body::kMeanNode: return PointId::kMeanNode;
    case Body::kTrueNode: return PointId::kTrueNode;
    case Body::kChiron: return PointId::kChiron;
    case Body::kMeanApogee: return PointId::kMeanApogee;
    default:  // Ceres to Poseidon
      return PointOfIndex(PointIndex(PointId::kCeres) + number - BodyNumber(Body::kCeres));
  }
}
namespace {

constexpr double kFirstDayOf1900 = 15020.0;

// Point 15.
constexpr double kFastRate = 0.140813;  // degrees per day
constexpr double kFastLongitude1900 = 139.17;

// Point 16.
constexpr double kSlowEpochYear = 1900.0;
constexpr double kSlowYearRate = 0.4695;  // degrees per year
constexpr double kSlowLongitude1900 = 171.08;
constexpr double kSlowMonthRate = 0.039;  // degrees per 30-day month
constexpr double kDaysPerMonth = 30.0;

// Point 46: the Moon's mean arguments in arcseconds and arcseconds per
// century, century^2, century^3 from J2000.0.
constexpr double kPerigeeArgument[4] = {1145912.144, 21611340.504, -44.567, -0.053};      // omega
constexpr double kNode[4] = {450160.28, -6962890.539, 7.455, 0.008};                      // Omega
constexpr double kArgumentOnCircle[4] = {524615.1615, 25623954.858, -67.8615, -0.09975};  // u
constexpr double kInclination = 2.5726981944426;
constexpr double kEccentricity = 0.054900489;
constexpr double kMeanDistanceKm = 384402.0;
constexpr double kKmPerAu = 149600000.0;

constexpr double kUnwrapLow = -10.0;
constexpr double kUnwrapHigh = 20.0;

// x - Int(x), keeping the sign of x.
double Frac(double x) { return x - std::trunc(x); }

// A cubic in T of arcseconds, as a fraction of a turn.
double Turns(const double (&c)[4], double T) {
  return (c[0] + c[1] * T + c[2] * T * T + c[3] * T * T * T) / 3600.0 / 360.0;
}

}  // namespace

double FastUniformPointLongitude(double tt) { return Norm360((tt - kFirstDayOf1900) * kFastRate + kFastLongitude1900); }

double SlowUniformPointLongitude(double tt) {
  const CalendarDate date = DateFromDayNumber(tt);
  const double days = (date.day - 1) + date.hours / 24.0;
  const double months = (date.month - 1) + days / kDaysPerMonth;
  return Norm360((date.year - kSlowEpochYear) * kSlowYearRate + kSlowLongitude1900 + months * kSlowMonthRate);
}

InclinedOrbitPoint InclinedOrbitPointPosition(double tt) {
  const double T = (tt - kJ2000) / kDaysPerCentury;
  // omega and Omega keep the sign of their polynomial; they only enter through
  // a cosine and as an added angle. u is brought into [0, 360).
  const double omega = 360.0 * Frac(Turns(kPerigeeArgument, T));
  const double node = 360.0 * Frac(Turns(kNode, T));
  const double u = 360.0 * Frac(Frac(Turns(kArgumentOnCircle, T)) + 1.0);

  InclinedOrbitPoint point;
  const double longitude = node + ArcTan2Deg(SinDeg(u) * CosDeg(kInclination), CosDeg(u));
  point.longitude = 360.0 * Frac(Frac(longitude / 360.0) + 1.0);
  if (point.longitude >= 360.0) point.longitude -= 360.0;  // Frac(x) + 1 may round to exactly 1
  point.latitude = ArcSinDeg(SinDeg(u) * SinDeg(kInclination));
  point.distance = (1.0 - kEccentricity * CosDeg(u - omega)) * kMeanDistanceKm / kKmPerAu;
  return point;
}

double UnwrapDailyMotion(double degrees) {
  if (degrees < kUnwrapLow) return degrees + 360.0;
  if (degrees > kUnwrapHigh) return degrees - 360.0;
  return degrees;
}

std::optional<double> HousePositionOf(const std::array<double, 12>& cusps, double longitude) {
  for (std::size_t i = 0; i < cusps.size(); ++i) {
    const double c = cusps[i];
    double n = cusps[(i + 1) % cusps.size()];
    double x = longitude;
    if (c > n) {  // the house spans 0 degrees
      if (c > x) x += 360.0;
      n += 360.0;
    }
    if (c <= x && x < n) {
      // Within an ulp of the next cusp the fraction rounds to a whole house;
      // past cusp 12 that is the first cusp again (at the equator the East
      // Point falls there, on the Ascendant).
      const double position = static_cast<double>(i + 1) + (x - c) / (n - c);
      return position >= 13.0 ? 1.0 : position;
    }
  }
  return std::nullopt;
}

double NearerMidpoint(double a, double b) {
  double m = Norm360(a + (b - a) / 2.0);
  if (AngularDistance(m, a) + AngularDistance(m, b) > 180.0) m = Norm360(m + 180.0);
  return m;
}

}  // namespace dat2vlb::detail
