/*
 * Interpolates between the two middle values of six from their differences, unwrapping jumps
 * across 0/360 first, and differentiates the same formula for the rate; the coefficients stay in
 * the caller's struct for the next call.
 */
#include "bodies/ephemeris_files_interpolation.h"

namespace dat2vlb::detail {
namespace {

double E2(double x) { return x * (x + 1.0) * (x - 1.0) / 6.0; }
// The derivative of E2, as F4 is of E4; change each pair together or the rate no longer matches
// the value.
double F2(double x) { return (3.0 * x * x - 1.0) / 6.0; }
double E4(double x) { return E2(x) * (x + 2.0) * (x - 2.0) / 20.0; }
double F4(double x) { return (5.0 * x * x * x * x - 15.0 * x * x + 4.0) / 120.0; }

void ComputeCoefficients(EverettCoefficients& c, double p) {
  const double q = 1.0 - p;
  c.p = p;
  c.E2p = E2(p);
  c.E2q = E2(q);
  c.F2p = F2(p);
  c.F2q = F2(q);
  c.E4p = E4(p);
  c.E4q = E4(q);
  c.F4p = F4(p);
  c.F4q = F4(q);
  ++c.computations;
}

// A difference of more than half a turn crosses 0/360 degrees.
double Wrap(double d) {
  if (d > 180.0) return d - 360.0;
  if (d < -180.0) return d + 360.0;
  return d;
}

}  // namespace

EverettResult EverettInterpolate(EverettCoefficients& c, const std::array<double, 6>& y, double p, int order) {
  // The coefficients depend on p alone, so consecutive calls with the same p reuse them whatever y
  // holds.
  if (p != c.p) ComputeCoefficients(c, p);
  const double q = 1.0 - p;

  const double d12 = Wrap(y[2] - y[1]);
  double d23 = y[3] - y[2];
  double adjust = 0.0;  // brings y[2] to the side of 0/360 where y[3] lies
  if (d23 > 180.0) {
    d23 -= 360.0;
    adjust = 360.0;
  } else if (d23 < -180.0) {
    d23 += 360.0;
    // For y[2] = 359 and y[3] = 1, d23 becomes 2 and y[2] counts as -1, so p = 0.25 gives about
    // -0.5: the result is not reduced to the circle.
    adjust = -360.0;
  }
  const double d34 = Wrap(y[4] - y[3]);
  const double s2 = d23 - d12;
  const double s3 = d34 - d23;

  EverettResult result;
  result.value = (y[2] + adjust) * q + c.E2q * s2 + p * y[3] + c.E2p * s3;
  // The q terms are subtracted because q falls as p grows.
  result.rate = d23 + c.F2p * s3 - c.F2q * s2;
  if (order > 3) {
    const double d01 = Wrap(y[1] - y[0]);
    const double d45 = Wrap(y[5] - y[4]);
    const double s1 = d12 - d01;
    const double s4 = d45 - d34;
    const double third12 = s2 - s1;
    const double third23 = s3 - s2;
    const double third34 = s4 - s3;
    // Centred on y[2], this needs y[0]; fourth3 needs y[5].
    const double fourth2 = third23 - third12;
    const double fourth3 = third34 - third23;
    result.value += c.E4p * fourth3 + c.E4q * fourth2;
    result.rate += c.F4p * fourth3 - c.F4q * fourth2;
  }
  return result;
}

}  // namespace dat2vlb::detail
