// Spherical astronomy of the tests, written from the geometry of the local
// sphere with vectors and independent of the code under test: the equator,
// the ecliptic, the horizon, the meridian and the prime vertical as planes
// through the centre, and points as unit vectors in equatorial coordinates
// (x toward the equinox, z toward the north celestial pole).
#pragma once

#include <cmath>

namespace dat2vlb::testing {

inline constexpr double kTestPi = 3.14159265358979323846;

inline double Rad(double degrees) { return degrees * kTestPi / 180.0; }
inline double Deg(double radians) { return radians * 180.0 / kTestPi; }

// a - b on the circle, (-180, 180].
inline double SignedArc(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}
inline double Arc(double a, double b) { return std::fabs(SignedArc(a, b)); }

struct Vec {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec operator*(double s, Vec a) { return {s * a.x, s * a.y, s * a.z}; }
inline double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline Vec Unit(Vec a) { return (1.0 / std::sqrt(Dot(a, a))) * a; }

// Mean obliquity of the ecliptic (IAU 1976), degrees, for a UT day number.
inline double TestObliquity(double moment) {
  const double t = (moment - 51544.5) / 36525.0;
  return (84381.448 - 46.815 * t - 0.00059 * t * t + 0.001813 * t * t * t) / 3600.0;
}

// The point of the ecliptic at longitude lambda.
inline Vec EclipticPoint(double lambda, double epsilon) {
  const double l = Rad(lambda);
  const double e = Rad(epsilon);
  return {std::cos(l), std::sin(l) * std::cos(e), std::sin(l) * std::sin(e)};
}
// The point at ecliptic longitude lambda and latitude beta.
inline Vec EclipticPosition(double lambda, double beta, double epsilon) {
  const double l = Rad(lambda);
  const double b = Rad(beta);
  const double e = Rad(epsilon);
  const double x = std::cos(b) * std::cos(l);
  const double y = std::cos(b) * std::sin(l);
  const double z = std::sin(b);
  return {x, y * std::cos(e) - z * std::sin(e), y * std::sin(e) + z * std::cos(e)};
}
inline Vec EclipticPole(double epsilon) { return {0.0, -std::sin(Rad(epsilon)), std::cos(Rad(epsilon))}; }

// Ecliptic longitude [0, 360) of any point, projected along its circle of latitude.
inline double EclipticLongitudeOf(Vec v, double epsilon) {
  const double e = Rad(epsilon);
  const double y = v.y * std::cos(e) + v.z * std::sin(e);
  double l = Deg(std::atan2(y, v.x));
  return l < 0 ? l + 360.0 : l;
}
inline double RightAscensionOfVec(Vec v) {
  double a = Deg(std::atan2(v.y, v.x));
  return a < 0 ? a + 360.0 : a;
}
inline double DeclinationOfVec(Vec v) { return Deg(std::asin(v.z)); }

inline Vec EquatorPoint(double rightAscension) {
  return {std::cos(Rad(rightAscension)), std::sin(Rad(rightAscension)), 0.0};
}

// The local sphere of a place at latitude phi when the meridian stands at
// right ascension theta (the RAMC).
struct LocalSphere {
  LocalSphere(double theta, double phi) {
    const double t = Rad(theta);
    const double p = Rad(phi);
    zenith = {std::cos(p) * std::cos(t), std::cos(p) * std::sin(t), std::sin(p)};
    east = {-std::sin(t), std::cos(t), 0.0};
    north = {-std::sin(p) * std::cos(t), -std::sin(p) * std::sin(t), std::cos(p)};
  }
  Vec zenith;  // normal of the horizon
  Vec east;    // east point of the horizon, normal of the meridian
  Vec north;   // north point of the horizon, normal of the prime vertical
  // The point of the prime vertical at angle h from the zenith toward the east.
  Vec PrimeVertical(double h) const { return std::cos(Rad(h)) * zenith + std::sin(Rad(h)) * east; }
};

// Angle of a point from a plane through the centre with normal n, degrees.
inline double AngleFromPlane(Vec v, Vec n) { return Deg(std::asin(Dot(Unit(v), Unit(n)))); }

// Longitude of the intersection of the ecliptic with the plane of normal n
// that lies on the side of `side`.
inline double EclipticMeets(Vec n, Vec side, double epsilon) {
  Vec line = Unit(Cross(EclipticPole(epsilon), n));
  if (Dot(line, side) < 0) line = -1.0 * line;
  return EclipticLongitudeOf(line, epsilon);
}

// The Ascendant by geometry: the ecliptic point on the eastern half of the horizon.
inline double AscendantOf(double theta, double phi, double epsilon) {
  const LocalSphere s(theta, phi);
  return EclipticMeets(s.zenith, s.east, epsilon);
}
// The MC: the ecliptic point on the upper meridian, toward right ascension theta.
inline double MidheavenOf(double theta, double epsilon) {
  const LocalSphere s(theta, 0.0);
  return EclipticMeets(s.east, EquatorPoint(theta), epsilon);
}

// Diurnal semi-arc, degrees of hour angle, of a declination at latitude phi.
inline double DiurnalSemiArc(double declination, double phi) {
  return Deg(std::acos(-std::tan(Rad(declination)) * std::tan(Rad(phi))));
}

}  // namespace dat2vlb::testing
