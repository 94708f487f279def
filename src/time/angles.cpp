#include "time/angles.h"

#include <cmath>

namespace dat2vlb::detail {
namespace {

constexpr double kSmallArgument = 1e-7;
// How far beyond +-1 an arcsine argument may stray by rounding alone.
constexpr double kArcSinSlack = 1e-12;
// Beyond this many periods the step-by-step reduction is replaced by fmod,
// which gives the exact remainder in constant time.
constexpr double kStepwiseLimit = 8.0;

// The arcsine by the arctangent, with the special cases of the contract;
// `quarter` is the value for x = 1, and radians are divided by `unit` to give
// the result's unit.
double ArcSinBy(double x, double quarter, double unit) {
  if (std::isnan(x)) return x;
  if (std::fabs(x) > 1.0) {
    if (std::fabs(x) > 1.0 + kArcSinSlack) return std::nan("");
    x = x > 0 ? 1.0 : -1.0;
  }
  if (std::fabs(x) == 1.0) return quarter * x;
  if (std::fabs(x) > kSmallArgument) return std::atan(x / std::sqrt((1.0 + x) * (1.0 - x))) / unit;
  return x / unit;
}

// Angle of (x, y) with quadrant constants `right` (90 deg or pi/2) and
// `straight` (180 deg or pi); radians are divided by `unit`.
double ArcTan2By(double y, double x, double right, double straight, double unit) {
  if (x == 0.0 && y == 0.0) return 0.0;
  double r = std::fabs(x) > std::fabs(y) ? std::atan(std::fabs(y) / std::fabs(x)) / unit
                                         : right - std::atan(std::fabs(x) / std::fabs(y)) / unit;
  if (x < 0) r = straight - r;
  if (y < 0) r = -r;
  return r;
}

}  // namespace

double SinDeg(double x) { return std::sin(x * kDegree); }
double CosDeg(double x) { return std::cos(x * kDegree); }
double TanDeg(double x) { return std::sin(x * kDegree) / std::cos(x * kDegree); }

double ArcSinDeg(double x) { return ArcSinBy(x, 90.0, kDegree); }
double ArcCosDeg(double x) { return 90.0 - ArcSinDeg(x); }
double ArcTanDeg(double x) { return std::atan(x) / kDegree; }
double ArcTan2Deg(double y, double x) { return ArcTan2By(y, x, 90.0, 180.0, kDegree); }

double Norm360(double x) {
  if (!std::isfinite(x)) return std::nan("");
  if (std::fabs(x) >= kStepwiseLimit * 360.0) x = std::fmod(x, 360.0);
  while (x >= 360.0) x -= 360.0;
  while (x < 0.0) x += 360.0;
  // Adding 360 to a tiny negative value can round to 360 itself, and fmod
  // keeps the sign of a zero remainder: both give plain zero.
  if (x >= 360.0 || x == 0.0) x = 0.0;
  return x;
}

double ArcSinRad(double x) { return ArcSinBy(x, kPi / 2.0, 1.0); }
double ArcTan2Rad(double y, double x) { return ArcTan2By(y, x, kPi / 2.0, kPi, 1.0); }
double Power(double base, double exponent) { return std::exp(exponent * std::log(base)); }

double DegToRad(double x) { return kPi * x / 180.0; }
double RadToDeg(double x) { return x * 180.0 / kPi; }
double DegToHours(double x) { return x / 15.0; }

void ReduceToPeriod(double& x, double period) {
  if (!std::isfinite(x) || !std::isfinite(period) || period <= 0.0) {
    x = std::nan("");
    return;
  }
  if (std::fabs(x) >= kStepwiseLimit * period) x = std::fmod(x, period);
  while (x < 0.0) x += period;
  while (x >= period) x -= period;
  if (x == 0.0) x = 0.0;  // no negative zero
}

double AngularDistance(double a, double b) {
  const double d = Norm360(a - b);
  return d > 180.0 ? 360.0 - d : d;
}

}  // namespace dat2vlb::detail
