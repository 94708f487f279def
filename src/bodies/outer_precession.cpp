// Precession of orbital elements from one equinox to another.
#include "bodies/outer_planets.h"

#include <cmath>

#include "bodies/body_angles.h"
#include "bodies/outer_common.h"
#include "time/angles.h"
#include "time/calendar.h"

namespace dat2vlb::detail {

using namespace outer_theory;

// Solves the spherical triangle between the orbit and the two ecliptics: eta is the angle between
// the ecliptics, Pi the longitude of their common line from the old equinox, psi the same from the
// new one.
OrbitOrientation PrecessElements(double tB0, double daysSince1900, double i0, double omega0, double node0) {
  // Within 0.00001 day the angles come back exactly as given, without the ReduceRad applied below.
  if (std::fabs(daysSince1900 - tB0) < 0.00001) return {i0, omega0, node0};
  const double T = tB0 / kDaysPerMillennium;
  const double t = daysSince1900 / kDaysPerMillennium - T;
  const double eta =
      ((471.07 - 6.75 * T + 0.57 * T * T) * t + (0.57 * T - 3.37) * t * t + 0.05 * t * t * t) * kArcsecond;
  const double Pi =
      DegToRad(173.950833) + (32869.0 * T + 56.0 * T * T - (8694.0 + 55.0 * T) * t + 3.0 * t * t) * kArcsecond;
  const double psi =
      Pi + ((50256.41 + 222.29 * T + 0.26 * T * T) * t + (111.15 + 0.26 * T) * t * t + 0.1 * t * t * t) * kArcsecond;

  const double sinI0 = std::sin(i0);
  const double cosI0 = std::cos(i0);
  const double sinEta = std::sin(eta);
  const double cosEta = std::cos(eta);
  const double sinNode = std::sin(node0 - Pi);
  const double cosNode = std::cos(node0 - Pi);

  OrbitOrientation o;
  const double a = sinI0 * sinNode;
  const double b = cosEta * sinI0 * cosNode - sinEta * cosI0;
  double x = std::atan(a / TinyGuard(b));
  // The arctangent covers only half a turn, so a negative b needs pi more: a = 1, b = -1 gives -45
  // + 180 = 135 degrees.
  if (b < 0.0) x += kPi;
  o.node = ReduceRad(x + psi);

  const double b2 = sinI0 * cosEta - cosI0 * sinEta * cosNode;
  const double a2 = -sinEta * sinNode;
  double delta = std::atan(a2 / TinyGuard(b2));
  if (b2 < 0.0) delta += kPi;
  o.perihelion = ReduceRad(omega0 + delta);

  // Pi/2 minus the arcsine is the arccosine; eta = 0 gives back i0.
  o.inclination = kPi / 2.0 - ArcSinRad(cosI0 * cosEta + sinI0 * sinEta * cosNode);
  return o;
}

}  // namespace dat2vlb::detail
