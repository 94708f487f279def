#include "bodies/body_position.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "bodies/body_angles.h"
#include "time/angles.h"
#include "time/calendar.h"
#include "time/six_byte_rounding.h"

namespace dat2vlb::detail {
namespace {

// The light time per AU of this route (the inner-planet theory and the
// ephemeris files), days: 498.38 s. It is not the IAU (1976) light time for
// unit distance (499.004782 s = 0.0057755 d, which the analytic outer planets
// use, outer_common.h) but the one that follows from Newcomb's constant of
// aberration, 20.47": the light time a/c = kappa * sqrt(1 - e^2) / k, with k
// the Gaussian constant 0.01720209895 rad/d and e = 0.01675 the eccentricity
// of the Earth's orbit, gives 0.0057683 d. Kept because the charts written so
// far were computed with it (against the IAU value a longitude differs by
// 7.2e-6 d per AU times the daily motion: 0.05" for Mars at 2.5 AU).
// The orbital-element bodies keep a third value (kepler_bodies.cpp, 0.0057756 d).
// Reference: S. Newcomb, The Elements of the Four Inner Planets and the
// Fundamental Constants of Astronomy (1895): constant of aberration 20.47",
// used by the almanacs until the IAU (1964) system (20.496") from 1968.
constexpr double kLightTimePerAu = 0.0057683;
// The Moon's speed is the change over this step, in days.
constexpr double kMoonSpeedStep = 0.0001;
// A guessed daily motion for the Moon when no speed is asked for.
constexpr double kMoonDefaultSpeed = 12.0;
// Before this moment (1825 Jan 1, 0h) Pluto without its file comes from
// osculating elements.
constexpr double kOsculatingPlutoLimit = -12373.0;

bool Heliocentric(std::uint16_t options) { return (options & kOptHeliocentric) != 0; }

// Does the route of `body` need the Earth?
bool NeedsEarth(Body body, std::uint16_t options) {
  if (Heliocentric(options)) return body == Body::kSun || body == Body::kMoon;
  return body != Body::kMoon && body != Body::kMeanNode && body != Body::kTrueNode && body != Body::kMeanApogee;
}

// Mercury to Pluto, Chiron and the four asteroids: the heliocentric planet
// entry (theory or ephemeris file).
bool PlanetEntryBody(Body body) {
  return (body >= Body::kMercury && body <= Body::kPluto) || body == Body::kChiron ||
         (body >= Body::kCeres && body <= Body::kVesta);
}

void ApplyLightTime(BodyCoordinates& result) { result.longitude -= kLightTimePerAu * result.distance * result.speed; }

// The same light-time step for the latitude, so that a stored place does not
// mix an apparent longitude with a geometric latitude (Pluto off by up to
// 6", the asteroids by up to 15" in 1800-2200 without it). `latitudeRate` in
// degrees per day.
// A latitude near a pole with a large rate (only odd ephemeris files give
// one) stays at the pole.
void ApplyLightTimeToLatitude(BodyCoordinates& result, double latitudeRate) {
  result.latitude = std::clamp(result.latitude - kLightTimePerAu * result.distance * latitudeRate, -90.0, 90.0);
}

void UpdateEarth(BodyState& state, double daysSince1950) {
  if (state.earth.key == daysSince1950) return;
  HeliocentricPlanet(state.inner, state.elements, kBodyEarth, daysSince1950, state.earth.earth);
  state.earth.key = daysSince1950;
  ++state.earth.computations;
}

void SunFromEarth(const BodyState& state, std::uint16_t options, BodyCoordinates& result) {
  const HeliocentricResult& earth = state.earth.earth;
  result.longitude = earth.longitude;
  result.distance = earth.radius;
  result.speed = earth.longitudeRate;
  double z = earth.z;
  if (!Heliocentric(options)) {
    result.longitude = Norm360(result.longitude + 180.0);
    z = -z;
  }
  result.latitude = z;  // the Earth's orbit of the theory has no inclination: 0
  ApplyLightTime(result);
}

void Moon(BodyState& state, double daysSince1950, std::uint16_t options, BodyCoordinates& result) {
  const LunarCoordinates now = LunarPosition(state.elements);
  RememberMoon(state.moon, daysSince1950, now);
  double longitude = now.longitude, distance = now.distance;
  result.speed = kMoonDefaultSpeed;
  if (Heliocentric(options) || (options & kOptDailyMotion)) {
    const LunarCoordinates later = LunarPositionAt(daysSince1950 + kMoonSpeedStep);
    double laterLongitude = later.longitude;
    if (Heliocentric(options)) {
      // The Earth's heliocentric vector added to the Moon's geocentric one.
      const HeliocentricResult& earth = state.earth.earth;
      const GeocentricPlace place = ToGeocentric(earth.longitude, -earth.radius, now.longitude, now.distance, now.Z);
      const GeocentricPlace placeLater =
          ToGeocentric(earth.longitude + kMoonSpeedStep * earth.longitudeRate,
                       -(earth.radius + kMoonSpeedStep * earth.radiusRate), later.longitude, later.distance, later.Z);
      longitude = place.longitude;
      distance = place.distance;
      laterLongitude = placeLater.longitude;
    }
    result.speed = AngleDiff180(laterLongitude, longitude) / kMoonSpeedStep;
  }
  result.longitude = longitude;
  result.distance = distance;
  result.latitude = RadToDeg(ArcSinRad(now.Z / distance));
}

// The body's latitude (degrees) from its height above the ecliptic and its
// distance from the observer.
double LatitudeOf(double z, double distance) { return RadToDeg(ArcSinRad(z / distance)); }

// The geocentric place and latitude with the Earth and the body carried
// `days` along their rates.
struct AdvancedPlace {
  GeocentricPlace place;
  double latitude;  // degrees
};
AdvancedPlace AdvancedAlongRates(const HeliocentricResult& earth, const HeliocentricResult& body, double days) {
  const double z = body.z + days * body.zRate;
  const GeocentricPlace place =
      ToGeocentric(earth.longitude + days * earth.longitudeRate, earth.radius + days * earth.radiusRate,
                   body.longitude + days * body.longitudeRate, body.radius + days * body.radiusRate, z);
  return {place, LatitudeOf(z, place.distance)};
}

// The heliocentric latitude of the body carried `days` along its rates.
double HeliocentricLatitudeAlongRates(const HeliocentricResult& body, double days) {
  return LatitudeOf(body.z + days * body.zRate, body.radius + days * body.radiusRate);
}

std::optional<BodyCoordinates> Planet(BodyState& state, int body, double daysSince1950, std::uint16_t options) {
  HeliocentricResult planet;
  if (!HeliocentricPlanet(state.inner, state.elements, body, daysSince1950, planet)) return std::nullopt;
  BodyCoordinates result;
  double latitudeRate = 0.0;  // degrees per day
  if (Heliocentric(options)) {
    result.longitude = planet.longitude;
    result.distance = planet.radius;
    result.speed = planet.longitudeRate;
    latitudeRate = HeliocentricLatitudeAlongRates(planet, 0.5) - HeliocentricLatitudeAlongRates(planet, -0.5);
  } else {
    const HeliocentricResult& earth = state.earth.earth;
    const GeocentricPlace now = ToGeocentric(earth.longitude, earth.radius, planet.longitude, planet.radius, planet.z);
    // The daily motion is the change over one day along the rates, centred on
    // the moment: a change from the moment to a day later would be the
    // motion half a day later, wrong by up to 0.12 degree a day for Mercury
    // and of the wrong sign around the stations. The latitude rate comes from
    // the same two places.
    const AdvancedPlace later = AdvancedAlongRates(earth, planet, 0.5);
    const AdvancedPlace earlier = AdvancedAlongRates(earth, planet, -0.5);
    result.longitude = now.longitude;
    result.distance = now.distance;
    result.speed = AngleDiff180(later.place.longitude, earlier.place.longitude);
    latitudeRate = later.latitude - earlier.latitude;
  }
  result.latitude = LatitudeOf(planet.z, result.distance);
  ApplyLightTime(result);
  ApplyLightTimeToLatitude(result, latitudeRate);
  return result;
}

void CopyLunarPoint(const LunarPointPosition& point, BodyCoordinates& result) {
  result.longitude = point.longitude;
  result.distance = point.distance;
  result.latitude = point.latitude;
  result.speed = point.speed;
}

// Jupiter to Neptune from the analytic theory.
void AnalyticPlanet(BodyState& state, int body, double daysSince1900, std::uint16_t options, bool withSpeed,
                    BodyCoordinates& result) {
  const bool heliocentric = Heliocentric(options);
  const OuterPlanetPosition p =
      AnalyticOuterPlanet(state.outer, state.inner.handoff, daysSince1900, body - 2, withSpeed);
  double longitude, later;
  if (heliocentric) {
    // The heliocentric longitude a day later, so that the speed compares like
    // with like.
    longitude = p.helioLongitude;
    later = p.helioLongitudeLater;
    result.latitude = RadToDeg(p.helioLatitude);
    result.distance = p.radius;
  } else {
    longitude = p.geoLongitude;
    later = p.geoLongitudeLater;
    result.latitude = RadToDeg(p.geoLatitude);
    result.distance = p.geoDistance;
  }
  result.longitude = Norm360(RadToDeg(longitude));
  result.speed = AngleDiff180(Norm360(RadToDeg(later)), result.longitude);
  result.longitude = Norm360(result.longitude + state.elements.nutationLongitude);
}

// Pluto before 1825 from osculating elements, seen from the Earth of the
// built-in theory.
void OsculatingPluto(BodyState& state, double daysSince1900, bool withSpeed, BodyCoordinates& result) {
  const HeliocentricResult& earth = state.earth.earth;
  const EarthPlace place{earth.longitude, earth.radius, earth.longitudeRate, earth.radiusRate};
  const PlutoPlace pluto = PlutoOsculatingGeocentric(daysSince1900, withSpeed, place);
  result.longitude = pluto.longitude;
  result.latitude = pluto.latitude;
  result.distance = pluto.distance;
  result.speed = pluto.speed;
}

std::optional<BodyCoordinates> OrbitalElementBody(BodyState& state, int body, double daysSince1900,
                                                  std::uint16_t options) {
  KeplerResult kepler;
  if (!KeplerPosition(state.kepler, body, daysSince1900, Heliocentric(options), kepler)) return std::nullopt;
  return BodyCoordinates{kepler.longitude, kepler.latitude, kepler.distance, kepler.speed};
}

}  // namespace

GeocentricPlace ToGeocentric(double earthLongitude, double earthRadius, double bodyLongitude, double bodyRadius,
                             double bodyZ) {
  // The body's distance projected on the ecliptic. A place carried along its
  // rates (for the daily motion) can come out with a height above the
  // ecliptic beyond its radius vector when the tabulated numbers are odd:
  // that is a body at the pole, not a NaN.
  const double projected = std::sqrt(std::max(0.0, bodyRadius * bodyRadius - bodyZ * bodyZ));
  const double x = projected * CosDeg(bodyLongitude) - earthRadius * CosDeg(earthLongitude);
  const double y = projected * SinDeg(bodyLongitude) - earthRadius * SinDeg(earthLongitude);
  GeocentricPlace place;
  place.distance = std::sqrt(bodyZ * bodyZ + x * x + y * y);
  place.longitude = Norm360(RadToDeg(ArcTan2Rad(y, TinyGuard(x))));
  return place;
}

std::optional<BodyCoordinates> PrimaryRoute(BodyState& state, Body body, double daysSince1950, std::uint16_t options) {
  ComputeMeanElements(state.elements, daysSince1950);
  if (NeedsEarth(body, options)) UpdateEarth(state, daysSince1950);
  std::optional<BodyCoordinates> result{std::in_place};
  if (body == Body::kSun) {
    SunFromEarth(state, options, *result);
  } else if (body == Body::kMoon) {
    Moon(state, daysSince1950, options, *result);
  } else if (PlanetEntryBody(body)) {
    result = Planet(state, BodyNumber(body), daysSince1950, options);
  } else if (body == Body::kMeanNode) {
    CopyLunarPoint(MeanNode(state.elements), *result);
  } else if (body == Body::kTrueNode) {
    CopyLunarPoint(TrueNode(state.elements, state.moon, daysSince1950), *result);
  } else if (body == Body::kMeanApogee) {
    CopyLunarPoint(MeanApogee(state.elements), *result);
  } else {
    return std::nullopt;
  }
  if (result) result->longitude = Norm360(result->longitude + state.elements.nutationLongitude);
  return result;
}

BodyResult BodyPosition(BodyState& state, std::uint16_t positionOptions, double mjd, Body body, bool withSpeed) {
  state.inner.ephemerisFiles.ephemerisDirectory = state.ephemerisDirectorySetting;
  std::uint16_t options = positionOptions;
  if (withSpeed) options |= kOptDailyMotion;
  const double daysSince1900 = RoundToSixByteReal(mjd - kEpoch1900);
  const double daysSince1950 = mjd - kEpoch1950;
  if (body == Body::kChiron && mjd < kChironFirstKnownMjd) return BodyResult{BodySource::kOutsideKnownEra, {}};

  // Ephemeris files are only read here (the reader opens them read-only).
  if (std::optional<BodyCoordinates> primary = PrimaryRoute(state, body, daysSince1950, options)) {
    return BodyResult{BodySource::kComputed, primary};
  }

  // Jupiter to Vesta reach a fallback only when no ephemeris file answered;
  // the transneptunian points have no file and always come from there.
  const BodySource fallback =
      body >= Body::kJupiter && body <= Body::kVesta ? BodySource::kTheoryForMissingFile : BodySource::kComputed;
  if (body >= Body::kJupiter && body <= Body::kNeptune) {
    BodyResult result{fallback, BodyCoordinates{}};
    AnalyticPlanet(state, BodyNumber(body), daysSince1900, options, withSpeed, *result.position);
    return result;
  }
  if (body == Body::kPluto && !Heliocentric(options) && mjd < kOsculatingPlutoLimit) {
    BodyResult result{fallback, BodyCoordinates{}};
    OsculatingPluto(state, daysSince1900, withSpeed, *result.position);
    return result;
  }
  if (std::optional<BodyCoordinates> elements = OrbitalElementBody(state, BodyNumber(body), daysSince1900, options)) {
    return BodyResult{fallback, elements};
  }
  return BodyResult{BodySource::kUnknownBody, {}};
}

}  // namespace dat2vlb::detail
