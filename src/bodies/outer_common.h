// What the files of the analytic outer-planet theory share: the light time,
// the speed step and the small reductions of its angles (radians).
#pragma once

#include <cmath>

#include "bodies/outer_planets.h"
#include "time/angles.h"
#include "units/units.h"

namespace dat2vlb::detail::outer_theory {

// The light time per AU of the analytic outer planets and of Pluto's
// osculating orbit, days: 499.004782 s, one of three deliberate variants (see
// kLightTimePerAu in body_position.cpp).
// Reference: IAU (1976) System of Astronomical Constants, light time for unit
// distance.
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

// Whether the Sun handed over by the inner-planet theory is the one of daysSince1900.
inline bool HandoffApplies(const SolarHandoff& handoff, double daysSince1900) {
  return handoff.daysSince1900.has_value() && std::fabs(daysSince1900 - *handoff.daysSince1900) <= 1e-6;
}

}  // namespace dat2vlb::detail::outer_theory
