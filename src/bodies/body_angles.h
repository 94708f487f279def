// Small angle operations of the body theories.
#pragma once

#include <cmath>

namespace dat2vlb {

// a - b brought into [-180, 180).
inline double AngleDiff180(double a, double b) {
  const double d = a - b;
  if (d >= 180.0) return d - 360.0;
  if (d >= -180.0) return d;
  return d + 360.0;
}

// Keeps a divisor away from zero: |x| < 1e-16 becomes +-1e-16 (by the sign of x).
inline double TinyGuard(double x) {
  if (std::fabs(x) < 1e-16) return x >= 0.0 ? 1e-16 : -1e-16;
  return x;
}

// x when it lies in [0, 360), otherwise x minus whole turns counted toward
// zero, so that negative angles stay negative, in (-360, 0].
inline double Reduce360(double x) {
  if (x >= 0.0 && x < 360.0) return x;
  return x - 360.0 * std::trunc(x / 360.0);
}

}  // namespace dat2vlb
