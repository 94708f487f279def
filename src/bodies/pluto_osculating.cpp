// Pluto from osculating elements of J2000, precessed to the date, seen from
// the Sun or from the Earth.
#include "bodies/outer_planets.h"

#include <cmath>

#include "bodies/body_angles.h"
#include "bodies/outer_common.h"
#include "time/angles.h"
#include "time/calendar.h"

namespace dat2vlb::detail {

using namespace outer_theory;

namespace {

// Pluto's osculating elements of J2000 (referred to the equinox of daysSince1900 36525.0).
constexpr double kPlutoEpoch = kDaysPerCentury;  // daysSince1900 of J2000.0
constexpr double kPlutoA = 39.543;
constexpr double kPlutoE = 0.249;
constexpr double kPlutoInclination = 17.14;
constexpr double kPlutoPerihelion = 113.768;
constexpr double kPlutoNode = 110.307;
// In days since 1900, like the times passed in; it lies 3499.461 days before J2000, which makes
// the mean anomaly there about 13.89 degrees.
constexpr double kPlutoPerihelionPassage = 33025.539;
constexpr double kPlutoMeanMotion = 0.003968788501026694;  // degrees per day

struct PlutoHelio {
  double longitude;  // degrees
  double latitude;   // degrees
  double radius;     // AU
};

// Shape, size and motion of the ellipse stay fixed; only its orientation is precessed, so the
// longitude refers to the equinox of the moment passed in.
PlutoHelio PlutoAt(double daysSince1900) {
  const OrbitOrientation o = PrecessElements(kPlutoEpoch, daysSince1900, DegToRad(kPlutoInclination),
                                             DegToRad(kPlutoPerihelion), DegToRad(kPlutoNode));
  // Negative before the perihelion passage, and not reduced by whole turns here.
  const double M = DegToRad((daysSince1900 - kPlutoPerihelionPassage) * kPlutoMeanMotion);
  const KeplerSolution kepler = KeplerSolveRad(M, kPlutoE);
  const double u = o.perihelion + kepler.trueAnomaly;
  PlutoHelio p;
  // Runs from 39.543 * 0.751 = 29.70 AU at perihelion to 39.543 * 1.249 = 49.39 AU at aphelion.
  p.radius = kPlutoA * (1.0 - kPlutoE * std::cos(kepler.eccentricAnomaly));
  p.latitude = RadToDeg(ArcSinRad(std::sin(o.inclination) * std::sin(u)));
  p.longitude = Norm360(RadToDeg(ArcTan2Rad(std::cos(o.inclination) * std::sin(u), std::cos(u)) + o.node));
  return p;
}

struct GeocentricPlace {
  double longitude;  // degrees
  double latitude;   // degrees
  double distance;   // AU
};

// Pluto seen from the Earth (heliocentric longitude in degrees, radius) at
// daysSince1900, the light time found by iteration on Pluto's own motion.
GeocentricPlace PlutoFromEarth(double daysSince1900, double earthLongitude, double earthRadius) {
  // The first pass has tau = 0 and gives the geometric place; the next two use the light time of
  // the pass before. The Earth stays at the moment of observation while Pluto alone is moved back.
  constexpr int kIterations = 3;
  const double ex = earthRadius * CosDeg(earthLongitude);
  const double ey = earthRadius * SinDeg(earthLongitude);
  double tau = 0.0;
  GeocentricPlace g{};
  for (int i = 0; i < kIterations; ++i) {
    const PlutoHelio p = PlutoAt(daysSince1900 - tau);
    const double rho = p.radius * CosDeg(p.latitude);
    const double x = rho * CosDeg(p.longitude) - ex;
    const double y = rho * SinDeg(p.longitude) - ey;
    const double z = p.radius * SinDeg(p.latitude);
    const double horizontal = std::sqrt(x * x + y * y);
    g.distance = std::sqrt(horizontal * horizontal + z * z);
    g.longitude = Norm360(RadToDeg(ArcTan2Rad(y, x)));
    g.latitude = RadToDeg(ArcTan2Rad(z, horizontal));
    tau = kLightTimePerAu * g.distance;
  }
  return g;
}

}  // namespace

PlutoPlace PlutoOsculating(double daysSince1900, bool withSpeed) {
  const PlutoHelio p = PlutoAt(daysSince1900);
  PlutoPlace out{p.longitude, p.latitude, p.radius, 0.0};
  // AngleDiff180 keeps a crossing of 0 degrees from looking like a full turn: 359.9999 to 0.0001
  // counts as +0.0002.
  if (withSpeed) out.speed = AngleDiff180(PlutoAt(daysSince1900 + kSpeedStep).longitude, p.longitude) / kSpeedStep;
  return out;
}

PlutoPlace PlutoOsculatingGeocentric(double daysSince1900, bool withSpeed, const EarthPlace& earth) {
  const GeocentricPlace now = PlutoFromEarth(daysSince1900, earth.longitude, earth.radius);
  PlutoPlace out{now.longitude, now.latitude, now.distance, 0.0};
  if (withSpeed) {
    // The given Earth is carried along its rates so that both places share one base. An Earth from
    // another theory, off by just 0.0001 degree, would enter the difference and be divided by the
    // 0.0001 day step. The carried longitude may pass 360, since only its sine and cosine are
    // used.
    const GeocentricPlace later =
        PlutoFromEarth(daysSince1900 + kSpeedStep, earth.longitude + kSpeedStep * earth.longitudeRate,
                       earth.radius + kSpeedStep * earth.radiusRate);
    out.speed = AngleDiff180(later.longitude, now.longitude) / kSpeedStep;
  }
  return out;
}

}  // namespace dat2vlb::detail
