// Everett's interpolation formula on six tabulated values around a window,
// with the coefficients of the last fraction kept, as the ephemeris reader
// needs it.
#pragma once

#include <array>

namespace dat2vlb::detail {

// The Everett coefficients for the fraction p (and q = 1 - p) last used.
struct EverettCoefficients {
  double p = 9999.0;
  double E2p = 0.0, E2q = 0.0, F2p = 0.0, F2q = 0.0;
  double E4p = 0.0, E4q = 0.0, F4p = 0.0, F4q = 0.0;
  long computations = 0;  // how often they were computed
};

struct EverettResult {
  double value;  // between y[2] (p = 0) and y[3] (p = 1)
  double rate;   // per step
};
// Everett interpolation between y[2] and y[3] with second differences
// (order 3) or also fourth differences (order 5). Steps of more than 180 are
// taken as crossing 0/360 degrees.
EverettResult EverettInterpolate(EverettCoefficients& coefficients, const std::array<double, 6>& y, double p,
                                 int order);

}  // namespace dat2vlb::detail
