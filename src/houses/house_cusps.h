// House cusps of the twenty house systems, and the operations on the local
// sphere that the Vertex and the East Point share with them.
//
// Entry point for the chart computation: HouseCusps(...), once per chart.
// The Vertex, the East Point and the conversions between MC, RAMC and moment
// are in houses/sensitive_points.h.
//
// Angles are degrees, moments Modified Julian Dates with day fraction in
// Universal Time, latitudes north positive and longitudes east positive.
// Inside the module a cusp that cannot be computed is NaN; HouseCusps turns it
// into NotComputed before anything is stored.
#pragma once

#include <cstdint>
#include <span>

#include "houses/sun_source.h"
#include "library/chart_record.h"
#include "time/sidereal.h"

namespace dat2vlb {

// Systems that need the Ascendant are refused beyond this latitude; the Vertex
// applies it to the colatitude.
inline constexpr double kPolarLimit = 66.56;

// Codes 51..69 give the system code - 50 with the RAMC passed in; codes from
// 70 on give equal houses from a first cusp passed in.
inline constexpr int kRamcCodeOffset = 50;
inline constexpr int kFirstGivenAscendantCode = 70;

// The module state of the house code, created by the caller and passed to
// every operation; one instance lives for the whole run.
struct HouseState {
  // Obliquity cache: the mean obliquity for `obliquityMoment`, valid once
  // `obliquityCached` is set. RaToLongitude and SemiArcCusp use `obliquity`.
  bool obliquityCached = false;
  double obliquityMoment = 0.0;
  double obliquity = 0.0;
  // Caches of the sidereal-time module used by the house code.
  SiderealState sidereal;
};

// Mean obliquity of the ecliptic for a moment, degrees; cached with the moment.
double MeanObliquity(HouseState& state, double moment);

// Ecliptic longitude [0, 360) of the ecliptic point with right ascension
// `rightAscension` (any real, unreduced sums allowed), for the cached obliquity.
double RaToLongitude(const HouseState& state, double rightAscension);

// Right ascension [0, 360) of the ecliptic point with the given longitude; the
// obliquity cache is first brought to the moment.
double LongitudeToRa(HouseState& state, double longitude, double moment);

// Right ascension [0, 360) of the ecliptic point whose semi-arc, divided by
// `divisor`, places it at its house position (houses/semi_arc.h), for the
// RAMC `ramc`, the cached obliquity and the latitude. The plain iteration
// starts at `start`. NaN when the equation has no solution.
double SemiArcCusp(const HouseState& state, double ramc, double start, double divisor, bool lowerHalf,
                   double latitude);

// Koch cusp n (2, 3, 11 or 12) before its quadrant test: the Ascendant, up to
// 180 degrees, at the RAMC advanced by a third or two thirds of the MC degree's
// diurnal semi-arc. NaN when that semi-arc does not exist.
double KochCusp(const HouseState& state, double ramc, int cusp, double latitude);

// The cusp at house angle H (degrees from the RAMC) for the pole height P.
double PoleCusp(const HouseState& state, double ramc, double poleHeight, double houseAngle);

// The RAMC (right ascension of the MC, degrees) that HouseCusps uses for the
// same moment, third argument and code: 15 times the local sidereal time at
// the longitude `third` for codes 0..50, `third` itself for 51..69, NaN for
// the given-first-cusp codes from 70 on, which use none.
double HouseRamc(double moment, double third, std::uint8_t code);

// Clears the twelve cusp entries and writes the cusp longitudes of house-system
// code `code`:
//   0..50   system `code`; `third` is the geographic longitude and the RAMC is
//           15 times the local sidereal time of the moment there;
//   51..69  system `code - 50`; `third` is the RAMC itself;
//   70..255 equal houses (system 3) from the first cusp `third`.
// `moment` is the chart moment in UT, `latitude` the geographic latitude.
// Every entry gets Latitude 0, HousePosition 0, Speed NotComputed and
// Distance 0; Longitude is the cusp or NotComputed. A system that needs the
// Ascendant leaves every cusp NotComputed beyond kPolarLimit and says so in
// its result. `sun` is used by systems 17 and 18 only.
enum class HouseCuspsResult {
  kComputed,       // the cusps the system has (some may still be NotComputed)
  kPolarLatitude,  // refused: the system needs an Ascendant beyond kPolarLimit
};
HouseCuspsResult HouseCusps(HouseState& state, SunSource& sun, double moment, double latitude, double third,
                            std::uint8_t code, std::span<ChartPoint, 12> cusps);

// Whether house system `system` (0..19) needs the Ascendant, and with it the
// polar check.
bool SystemNeedsAscendant(int system);

}  // namespace dat2vlb
