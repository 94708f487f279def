// The semi-arc equation of the Ascendant, the Placidus cusps and the Vertex,
// solved to full precision.
//
// The point sought is the ecliptic point whose right ascension alpha satisfies
//   upper half:  alpha = RAMC + DSA(alpha) / divisor
//   lower half:  alpha = RAMC + 180 - NSA(alpha) / divisor
// where DSA = arccos(-tan(delta) tan(phi)) is the diurnal and NSA =
// arccos(tan(delta) tan(phi)) the nocturnal semi-arc of the point, and
// tan(delta) = sin(alpha) tan(epsilon) for a point of the ecliptic. The
// Ascendant is the lower-half solution with divisor 1; the Placidus cusps 11
// and 12 are upper-half solutions with divisors 3 and 1.5, the cusps 2 and 3
// lower-half ones with divisors 1.5 and 3.
#pragma once

namespace dat2vlb::detail {

// How a solution was found.
enum class SemiArcMethod {
  kFixedPoint,  // the plain iteration alpha := g(alpha) converged
  kBracketed,   // the plain iteration did not converge; a safeguarded root finder solved it
  kNoSolution,  // the equation has no solution (only beyond the polar circle)
};

struct SemiArcSolution {
  double rightAscension = 0.0;  // degrees, [0, 360); NaN when there is no solution
  SemiArcMethod method = SemiArcMethod::kNoSolution;
  int passes = 0;       // passes of the plain iteration
  int evaluations = 0;  // evaluations of the equation by the root finder
};

// The plain iteration stops when a pass changes alpha by less than this
// (degrees) and the estimated remaining error is below it too.
inline constexpr double kSemiArcTolerance = 1e-9;
// Passes of the plain iteration before the root finder takes over, starting
// from the last iterate. Beyond it the iteration is converging too slowly (its
// rate is tan(e) tan(phi) at worst, approaching 1 at the polar limit) or not at
// all (at and beyond the limit it can fall into a cycle).
inline constexpr int kSemiArcPassCap = 60;

// Solves the semi-arc equation for the given RAMC, obliquity epsilon and
// geographic latitude phi (degrees), starting the plain iteration at `start`.
// A solution is returned only when the arccosine arguments lie in [-1, 1].
SemiArcSolution SolveSemiArc(double ramc, double epsilon, double start, double divisor, bool lowerHalf,
                             double latitude);

}  // namespace dat2vlb::detail
