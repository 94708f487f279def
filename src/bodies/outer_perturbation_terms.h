// The periodic terms of the analytic theory of Jupiter, Saturn, Uranus and
// Neptune, as data: every term is an amplitude polynomial in nu times two
// trigonometric factors of the planet's arguments. The table itself is
// generated (outer_perturbation_terms.cpp, by tools/outergen).
#pragma once

#include <cstdint>
#include <span>

namespace dat2vlb::detail {

enum class OuterPlanet : std::uint8_t { kJupiter, kSaturn, kUranus, kNeptune };

// The quantity a term belongs to, with the unit its series is summed in.
enum class OuterOutput : std::uint8_t {
  kMeanLongitude,  // dL, degrees
  kPerihelion,     // the series B = e * (shift of the perihelion), degrees
  kEccentricity,   // de, units of 1e-7
  kSemiMajorAxis,  // da, units of 1e-6 AU
  kLatitude,       // dbeta, degrees
  kLongitude,      // dlambda (heliocentric longitude), degrees
  kRadius,         // dr, units of 1e-6 AU
};
inline constexpr int kOuterOutputCount = 7;

// Names of the arguments of the series (radians). Which combination zeta, eta
// and theta stand for depends on the planet.
enum class OuterArgument : std::uint8_t { kNone, kV, kW, kZeta, kQ, kPsi, kH, kEta, kTheta, kS, kG };
inline constexpr int kOuterArgumentCount = 11;

enum class TrigFunction : std::uint8_t { kOne, kSin, kCos };

// function(k * a + m * b); m = 0 and b = kNone for a single multiple k * a.
struct OuterFactor {
  TrigFunction function;
  std::uint8_t k;
  OuterArgument a;
  std::uint8_t m;
  OuterArgument b;
};

// (c0 + c1 * nu + c2 * nu^2) * first * second.
struct OuterTerm {
  OuterOutput output;
  std::uint8_t seq;  // position in the printed list of this planet and output
  double c0;
  double c1;
  double c2;
  OuterFactor first;
  OuterFactor second;
};

// All terms of one planet, every output.
std::span<const OuterTerm> OuterPerturbationTerms(OuterPlanet planet);

}  // namespace dat2vlb::detail
