// Analytic theory of Jupiter, Saturn, Uranus and Neptune: mean elements as
// polynomials of time, periodic perturbations of the elements (and, for
// Uranus and Neptune, of the position), a Kepler ellipse and a geocentric
// reduction against a Sun of its own, with light time through the mean
// anomaly. The same unit holds the osculating-element model of Pluto.
//
// The sources, one job each: outer_elements.cpp (mean elements, arguments),
// outer_series.cpp (perturbations from the term lists), outer_kepler.cpp
// (Kepler's equation), outer_sun.cpp (the theory's own Sun and Earth),
// outer_precession.cpp (precession of elements), pluto_osculating.cpp
// (Pluto), outer_planets.cpp (the planets assembled); outer_common.h holds
// what they share.
//
// Every time here is daysSince1900, days since JD 2415020.0 (the caller rounds it to a
// 6-byte real); T = daysSince1900 / 36525 Julian centuries. The planet index k is the body
// number minus 2: 3 Jupiter, 4 Saturn, 5 Uranus, 6 Neptune. Angles are radians
// unless a name or comment says degrees.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "bodies/outer_perturbation_terms.h"
#include "bodies/solar_handoff.h"

namespace dat2vlb::detail {

inline constexpr int kFirstOuterPlanet = 3;  // Jupiter
inline constexpr int kLastOuterPlanet = 6;   // Neptune

// Mean elements of one planet at one moment.
struct OuterPlanetElements {
  double L = 0.0;            // mean longitude, degrees, [0, 360)
  double n = 0.0;            // mean daily motion, degrees per day
  double perihelion = 0.0;   // longitude of perihelion, degrees
  double e = 0.0;            // eccentricity
  double inclination = 0.0;  // degrees
  double node = 0.0;         // longitude of the ascending node, degrees
  double a = 0.0;            // semi-major axis, AU
};

struct OuterElements {
  std::optional<double> daysSince1900;          // the moment the elements belong to; none before the first
  std::array<OuterPlanetElements, 4> planet{};  // index k - 3
};

// Fills the elements of all four planets for daysSince1900 (unconditionally).
void ComputeOuterElements(OuterElements& elements, double daysSince1900);

// Everything the theory keeps between calls.
struct OuterState {
  OuterElements elements;
  // The Sun of the last one-day-later pass, keyed by its own moment.
  double laterSunTB = -100000.0;
  double laterSunLongitude = 0.0;    // radians
  double laterSunRadius = 0.0;       // AU
  double laterSunMeanAnomaly = 0.0;  // degrees
  // How often the elements and the solar theory were evaluated.
  long elementComputations = 0;
  long sunComputations = 0;
};

// The common arguments of the series; every angle is reduced by whole turns
// counted toward zero.
struct OuterArgumentSet {
  double nu = 0.0;  // T/5 + 0.1, the variable of the amplitude polynomials
  double P = 0.0;
  double Q = 0.0;
  double S = 0.0;
  double V = 0.0;  // 5Q - 2P
  double W = 0.0;  // 2P - 6Q + 3S
};
OuterArgumentSet OuterArguments(double T);

// Perturbations of one planet; quantities a planet does not have stay 0.
struct OuterPerturbations {
  double dL = 0.0;       // mean longitude, radians
  double de = 0.0;       // eccentricity
  double dM = 0.0;       // mean anomaly, radians
  double da = 0.0;       // semi-major axis, AU
  double dBeta = 0.0;    // heliocentric latitude, radians
  double dLambda = 0.0;  // heliocentric longitude, degrees
  double dr = 0.0;       // radius vector, AU
};

// The perturbations of one planet summed over a list of its terms (its own,
// OuterPerturbationTerms(planet), or a variant the accuracy tools and the
// tests try): T in Julian centuries, e the planet's mean (unperturbed)
// eccentricity at T.
OuterPerturbations OuterPerturbationsFromTerms(OuterPlanet planet, double T, double e,
                                               std::span<const OuterTerm> terms);

struct KeplerSolution {
  double trueAnomaly = 0.0;       // radians, (-pi, pi)
  double eccentricAnomaly = 0.0;  // radians
};
// Newton's method on E - e sin E = M until the residual is below 1e-6.
KeplerSolution KeplerSolveRad(double M, double e);

struct OuterSun {
  double longitude = 0.0;    // geocentric longitude of the Sun, radians
  double radius = 0.0;       // AU
  double meanAnomaly = 0.0;  // degrees
};
// The Sun at daysSince1900: handed over by the inner-planet theory when that computed the
// Earth within 1e-6 day of daysSince1900 (its longitude then comes unreduced), otherwise
// from the solar theory below.
OuterSun AnalyticSun(const SolarHandoff& handoff, double daysSince1900);
// The solar theory of this unit alone (longitude reduced into [0, 2 pi)).
OuterSun SolarTheory(double daysSince1900);

struct OuterPlanetPosition {
  // Heliocentric, geometric (pass 1, first light-time iteration).
  double helioLongitude = 0.0;  // radians, [0, 2 pi)
  double helioLatitude = 0.0;   // radians
  double radius = 0.0;          // AU
  double geoDistance = 0.0;     // AU, geometric
  // Geocentric, light time through the mean anomaly, mean equinox of date.
  double geoLongitude = 0.0;       // radians, [0, 2 pi)
  double geoLatitude = 0.0;        // radians
  double geoLongitudeLater = 0.0;  // one day later (pass 2); geoLongitude without speed
  // The geometric heliocentric longitude one day later (pass 2, first
  // iteration), so that a heliocentric speed compares like with like;
  // helioLongitude without speed.
  double helioLongitudeLater = 0.0;
};

// Planet k (3..6) at daysSince1900; withSpeed adds the pass one day later.
OuterPlanetPosition AnalyticOuterPlanet(OuterState& state, const SolarHandoff& handoff, double daysSince1900, int k,
                                        bool withSpeed);
// The same with the planet's own list of terms in place of the built-in one.
OuterPlanetPosition AnalyticOuterPlanet(OuterState& state, const SolarHandoff& handoff, double daysSince1900, int k,
                                        bool withSpeed, std::span<const OuterTerm> terms);

struct OrbitOrientation {
  double inclination = 0.0;  // radians
  double perihelion = 0.0;   // argument of perihelion, radians
  double node = 0.0;         // radians
};
// Orbit orientation referred to the equinox of tB0 carried over to that of daysSince1900.
OrbitOrientation PrecessElements(double tB0, double daysSince1900, double i0, double omega0, double node0);

struct PlutoPlace {
  double longitude = 0.0;  // degrees, [0, 360)
  double latitude = 0.0;   // degrees
  double distance = 0.0;   // AU: radius vector, or geocentric distance
  double speed = 0.0;      // degrees per day in longitude; 0 without speed
};
// Pluto from its osculating elements of J2000, heliocentric, equinox of date.
PlutoPlace PlutoOsculating(double daysSince1900, bool withSpeed);

// The Earth's heliocentric place at one moment, with the daily rates that
// carry it a short step further.
struct EarthPlace {
  double longitude = 0.0;      // degrees
  double radius = 0.0;         // AU
  double longitudeRate = 0.0;  // degrees per day
  double radiusRate = 0.0;     // AU per day
};
// The Earth at daysSince1900 from the Sun of this unit (handoff or solar theory), rates
// from the solar theory 0.0001 day later.
EarthPlace EarthFromAnalyticSun(const SolarHandoff& handoff, double daysSince1900);
// The osculating-element Pluto seen from the Earth at daysSince1900: light time by
// iteration on the heliocentric position, the geocentric distance, and the
// speed from the same reduction 0.0001 day later with the Earth carried along
// its rates. No nutation.
PlutoPlace PlutoOsculatingGeocentric(double daysSince1900, bool withSpeed, const EarthPlace& earth);

}  // namespace dat2vlb::detail
