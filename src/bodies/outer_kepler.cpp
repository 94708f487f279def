// Kepler's equation of the analytic outer planets, the Sun and Pluto.
#include "bodies/outer_planets.h"

#include <cmath>

#include "bodies/outer_common.h"

namespace dat2vlb::detail {

using namespace outer_theory;

KeplerSolution KeplerSolveRad(double M, double e) {
  // Newton's method converges in a handful of steps for these eccentricities;
  // the cap only keeps a non-finite input from looping for ever. One of three
  // Kepler solvers on purpose (see kKeplerIterations in kepler_bodies.cpp).
  constexpr int kMaxIterations = 50;
  const double m = TruncateTurns(M);
  double E = m;
  for (int i = 0; i < kMaxIterations; ++i) {
    const double g = E - e * std::sin(E) - m;
    if (std::fabs(g) < 1e-6) break;
    E -= g / (1.0 - e * std::cos(E));
  }
  KeplerSolution s;
  s.eccentricAnomaly = E;
  s.trueAnomaly = 2.0 * std::atan(std::sqrt((1.0 + e) / (1.0 - e)) * std::tan(E / 2.0));
  return s;
}

}  // namespace dat2vlb::detail
