// Small numeric guards of the body theories; the angle reducers they use
// (Reduce360, AngleDiff180) are in time/angles.h with the others.
#pragma once

#include <cmath>

#include "time/angles.h"

namespace dat2vlb::detail {

// Keeps a divisor away from zero: |x| < 1e-16 becomes +-1e-16 (by the sign of x).
inline double TinyGuard(double x) {
  if (std::fabs(x) < 1e-16) return x >= 0.0 ? 1e-16 : -1e-16;
  return x;
}

}  // namespace dat2vlb::detail
