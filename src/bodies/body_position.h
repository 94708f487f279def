// The body dispatcher: the position of one of the 26 numbered bodies at one
// moment, from the first route that can give it.
//
// Body numbers: 0 Sun, 1 Moon, 2..9 Mercury..Pluto, 10 mean lunar node,
// 11 true lunar node, 12 Chiron, 13 mean lunar apogee, 14..17 Ceres, Pallas,
// Juno, Vesta, 18..25 the transneptunian points Cupido, Hades, Zeus, Kronos,
// Apollon, Admetos, Vulkanus, Poseidon.
//
// The primary route is the built-in theory of the Sun (through the Earth),
// the Moon and Mercury to Mars, with the ephemeris files for Jupiter and the
// bodies after it; when a file is missing the analytic theory of the outer
// planets or the orbital elements answer instead, and the result says so
// (BodySource), for the remarks after the run.
#pragma once

#include <optional>
#include <cstdint>
#include <string>

#include "dat2vlb/body.h"
#include "bodies/ephemeris_files.h"
#include "bodies/inner_planets.h"
#include "bodies/kepler_bodies.h"
#include "bodies/mean_elements.h"
#include "bodies/moon.h"
#include "bodies/outer_planets.h"

namespace dat2vlb::detail {

// Bits of the option word of the body computation.
inline constexpr std::uint16_t kOptHeliocentric = 0x01;
inline constexpr std::uint16_t kOptDailyMotion = 0x10;

// The Earth's heliocentric state at one daysSince1950, kept between calls.
struct EarthState {
  std::optional<double> key;  // daysSince1950; none before the first Earth
  HeliocentricResult earth;
  long computations = 0;
};

// Everything the body computation keeps between calls. One per chart context
// (one per computing thread).
struct BodyState {
  // The ephemeris directory of the program settings; copied into the file
  // reader at every request, so that a changed setting takes effect at once.
  std::string ephemerisDirectorySetting;
  MeanElements elements;
  InnerPlanetState inner;  // with the ephemeris files of bodies 5 and above
  EarthState earth;
  MoonState moon;
  OuterState outer;
  KeplerState kepler;
};

// Where a position came from, for the remarks after a run.
enum class BodySource {
  kComputed,              // the route meant for the body at that moment
  kTheoryForMissingFile,  // a built-in theory, because no ephemeris file answered
  kOutsideKnownEra,       // not computed: nothing knows the body then (Chiron before 675)
  kUnknownBody,           // not computed: no route knows the body number
};

// The place of a body at one moment.
struct BodyCoordinates {
  double longitude = 0.0;  // degrees, [0, 360)
  double latitude = 0.0;   // degrees
  double distance = 0.0;   // AU
  double speed = 0.0;      // degrees per day in longitude
};

// The position of a body, or the reason it has none: like the chart's points,
// a status with the values that exist.
struct BodyResult {
  // kComputed or kTheoryForMissingFile with a position; kOutsideKnownEra or
  // kUnknownBody without one.
  BodySource source = BodySource::kComputed;
  std::optional<BodyCoordinates> position;
};

// Chiron's orbit crosses those of Saturn and Uranus, and its positions before
// JD 1967601.5 (1 January 675, Terrestrial Time) cannot be known: the
// reference ephemeris begins there. Its tabulated steps begin at JD 1967680.5,
// and the interpolation needs two of them before the moment, so the first
// moment a file can answer is JD 1967840.5 (28 August 675). In the months
// between, only the orbital elements would answer, some 90 degrees off: Chiron
// is not computed before that moment either. As a Modified Julian Date.
inline constexpr double kChironFirstKnownMjd = 1967840.5 - 2400000.5;

// The position of `body` at `mjd` (Modified Julian Date, Terrestrial Time),
// geocentric or heliocentric by `positionOptions`. With `withSpeed` the daily
// motion is computed for every body (the Moon's included). No position for a
// body number that no route knows and for Chiron before kChironFirstKnownMjd:
// `source` says which.
BodyResult BodyPosition(BodyState& state, std::uint16_t positionOptions, double mjd, Body body, bool withSpeed);

// The built-in theories and the ephemeris files at daysSince1950 (days since JD
// 2433282.0), the nutation in longitude added: none when the body has no
// primary route or its data are missing.
std::optional<BodyCoordinates> PrimaryRoute(BodyState& state, Body body, double daysSince1950, std::uint16_t options);

// Geocentric longitude (degrees) and distance of a body from its heliocentric
// longitude, radius vector and z, against the Earth's heliocentric longitude
// and radius (the Earth's own z is not used).
struct GeocentricPlace {
  double longitude = 0.0;
  double distance = 0.0;
};
GeocentricPlace ToGeocentric(double earthLongitude, double earthRadius, double bodyLongitude, double bodyRadius,
                             double bodyZ);

}  // namespace dat2vlb::detail
