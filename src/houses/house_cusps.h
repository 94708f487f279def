// House cusps of the twenty house systems, and the operations on the local
// sphere that the Vertex and the East Point share with them.
//
// Entry point for the chart computation: HouseCusps(...), once per chart.
// The Vertex, the East Point and the conversions between MC, RAMC and moment
// are in houses/sensitive_points.h.
//
// Angles are degrees, moments Modified Julian Dates with day fraction in
// Universal Time, latitudes north positive and longitudes east positive.
// Inside the module a cusp that cannot be computed is NaN; HouseCusps returns
// it as an empty std::optional.
#pragma once

#include <array>
#include <optional>
#include <variant>

#include "dat2vlb/house_system.h"
#include "houses/sun_source.h"
#include "time/sidereal.h"

namespace dat2vlb::detail {

// Systems that need the Ascendant are refused beyond this latitude; the Vertex
// applies it to the colatitude.
inline constexpr double kPolarLimit = 66.56;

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
double SemiArcCusp(const HouseState& state, double ramc, double start, double divisor, bool lowerHalf, double latitude);

// Koch cusp n (2, 3, 11 or 12) before its quadrant test: the Ascendant, up to
// 180 degrees, at the RAMC advanced by a third or two thirds of the MC degree's
// diurnal semi-arc. NaN when that semi-arc does not exist.
double KochCusp(const HouseState& state, double ramc, int cusp, double latitude);

// The cusp at house angle H (degrees from the RAMC) for the pole height P.
double PoleCusp(const HouseState& state, double ramc, double poleHeight, double houseAngle);

// How the cusps of a chart are asked for: a house system at a place, whose
// RAMC is 15 times the local sidereal time of the moment there; a house
// system at a given RAMC (a chart that has an MC but no time of day); or
// equal houses (system 3) from a given first cusp.
struct SystemAtLongitude {
  HouseSystem system = HouseSystem::kNone;
  double longitude = 0.0;  // geographic, east positive
};
struct SystemAtGivenRamc {
  HouseSystem system = HouseSystem::kNone;
  double ramc = 0.0;  // degrees
};
struct EqualFromFirstCusp {
  double firstCusp = 0.0;  // ecliptic longitude, degrees
};
using CuspMethod = std::variant<SystemAtLongitude, SystemAtGivenRamc, EqualFromFirstCusp>;

struct HouseCuspRequest {
  double moment = 0.0;    // the chart moment, UT
  double latitude = 0.0;  // geographic, north positive
  CuspMethod method;
};

// The house system a request computes with: EqualFromFirstCusp counts as
// kEqualFromAscendant.
HouseSystem SystemOf(const CuspMethod& method);

// The RAMC (right ascension of the MC, degrees) that HouseCusps uses for the
// request; none for EqualFromFirstCusp, which uses none.
std::optional<double> HouseRamc(const HouseCuspRequest& request);

// The geographic longitude at which the local sidereal time of `moment` is
// ramc / 15 hours, (-180, 180]: the place of a chart given by its RAMC.
double LongitudeOfRamc(double ramc, double moment);

enum class HouseCuspsStatus {
  kComputed,       // the cusps the system has (some may still be absent)
  kPolarLatitude,  // refused: the system needs an Ascendant beyond kPolarLimit
};

struct HouseCuspResult {
  HouseCuspsStatus status = HouseCuspsStatus::kComputed;
  // Cusp 1..12 at index 0..11, [0, 360); empty where the system gives none
  // (a system without a method, a day-arc system in a polar day or night).
  std::array<std::optional<double>, 12> cusps{};
  std::optional<double> ramc;  // the RAMC used, degrees

  const std::optional<double>& Cusp(int n) const { return cusps[static_cast<std::size_t>(n - 1)]; }
};

// The twelve cusps of the request. A system that needs the Ascendant gives no
// cusp beyond kPolarLimit and says so in its status (equal houses from a given
// first cusp work at any latitude). `sun` is used by systems 17 and 18 only.
HouseCuspResult HouseCusps(HouseState& state, SunSource& sun, const HouseCuspRequest& request);

// Whether house system `system` (0..19) needs the Ascendant, and with it the
// polar check.
bool SystemNeedsAscendant(int system);

}  // namespace dat2vlb::detail
