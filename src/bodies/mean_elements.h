// Mean orbital elements of the Earth, the Moon, Mercury, Venus and Mars, the
// nutation in longitude and the arguments of the planetary perturbation
// series, all for one moment daysSince1950 (days since JD 2433282.0).
#pragma once

#include <array>
#include <optional>

namespace dat2vlb::detail {

// Index of a body in the element table.
enum ElementBody { kElementEarth = 0, kElementMoon = 1, kElementMercury = 2, kElementVenus = 3, kElementMars = 4 };

struct OrbitalElements {
  double T = 0.0;            // Julian centuries from JD 2415020.0
  double L = 0.0;            // mean longitude, degrees
  double perihelion = 0.0;   // longitude of perihelion (perigee for the Moon), degrees
  double e = 0.0;            // eccentricity
  double node = 0.0;         // longitude of the ascending node, degrees
  double inclination = 0.0;  // degrees
  double M = 0.0;            // mean anomaly, degrees, [0, 360)
};

struct MeanElements {
  // The daysSince1950 the values belong to; none before the first computation.
  std::optional<double> key;
  std::array<OrbitalElements, 5> body{};
  double nutationLongitude = 0.0;                  // degrees
  std::array<double, 16> perturbationArguments{};  // degrees
  // How often the values were computed (the cache tests look at it).
  long computations = 0;
};

// Fills `elements` for daysSince1950; does nothing when daysSince1950 equals the stored key.
void ComputeMeanElements(MeanElements& elements, double daysSince1950);

// Only the Earth's and the Moon's elements for daysSince1950, the same numbers as those
// of ComputeMeanElements: all that the lunar theory reads. The other values
// are left as they are and the key is set to no moment, so that
// ComputeMeanElements fills the whole set when asked.
void ComputeLunarElements(MeanElements& elements, double daysSince1950);

// Constant columns of the element table: semi-major axis (AU) and sidereal
// period (days) of a body index.
double SemiMajorAxis(ElementBody body);
double SiderealPeriod(ElementBody body);

}  // namespace dat2vlb::detail
