// What the files of the analytic outer-planet theory share: the light time,
// the speed step and the small reductions of its angles (radians).
#pragma once

#include <cmath>

#include "bodies/outer_planets.h"
#include "time/angles.h"

namespace dat2vlb::outer_theory {

inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr double kArcsecond = kPi / (180.0 * 3600.0);
// The light time per AU of the analytic outer planets and of Pluto's
// osculating orbit, days: one of three deliberate variants (see
// kLightTimePerAu in body_position.cpp).
// Reference: IAU (1976) system of astronomical constants.
inline constexpr double kLightTimePerAu = 0.005775518;
// The step of the daily motions taken as differences, days.
inline constexpr double kSpeedStep = 0.0001;

// x minus whole turns counted toward zero (a negative x stays negative).
inline double TruncateTurns(double x) { return x - kTwoPi * std::trunc(x / kTwoPi); }

inline double Frac(double x) { return x - std::trunc(x); }

// x brought into [0, 2 pi).
inline double ReduceRad(double x) {
  ReduceToPeriod(x, kTwoPi);
  return x;
}

inline OuterPlanet PlanetOfIndex(int k) { return static_cast<OuterPlanet>(k - kFirstOuterPlanet); }

// Whether the Sun handed over by the inner-planet theory is the one of tB.
inline bool HandoffApplies(const SolarHandoff& handoff, double tB) {
  return handoff.tB.has_value() && std::fabs(tB - *handoff.tB) <= 1e-6;
}

}  // namespace dat2vlb::outer_theory
