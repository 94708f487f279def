// Angle and numeric helpers shared by all the astronomy code: trigonometry in
// degrees, trigonometry in radians, and unit conversions. The special cases
// (the 1e-7 rule of the arcsines, the value 0 of the two-argument arctangent
// at the origin) are part of the contracts.
#pragma once

#include <cmath>

#include "units/units.h"

namespace dat2vlb::detail {

// pi/180 as the degree functions use it (the nearest 6-byte real to pi/180).
inline constexpr double kDegree = 0.017453292519945762;

double SinDeg(double x);
double CosDeg(double x);
double TanDeg(double x);
// Arcsine in degrees, [-90, 90]. |x| = 1 gives exactly +-90; |x| <= 1e-7 gives
// x/k without trigonometry. Arguments beyond [-1, 1] by no more than rounding
// error (1e-12) count as +-1; further out the result is NaN.
double ArcSinDeg(double x);
// 90 minus ArcSinDeg(x), [0, 180].
double ArcCosDeg(double x);
double ArcTanDeg(double x);
// Angle of the point (x, y) in degrees, (-180, 180]; 0 for (0, 0).
double ArcTan2Deg(double y, double x);
// x reduced to [0, 360). Large arguments are reduced in constant time; a
// non-finite argument gives NaN.
double Norm360(double x);

// Arcsine in radians, [-pi/2, pi/2], with the same special cases as ArcSinDeg.
double ArcSinRad(double x);
// Angle of the point (x, y) in radians, (-pi, pi]; 0 for (0, 0).
double ArcTan2Rad(double y, double x);
// b raised to e, for b > 0 (exp(e ln b)).
double Power(double base, double exponent);

double DegToRad(double x);
double RadToDeg(double x);
double DegToHours(double x);
// x brought into [0, p): first adding p while negative, then subtracting p.
// Large arguments are reduced in constant time; a non-finite one gives NaN.
void ReduceToPeriod(double& x, double period);

// The reducers of angles, all here: Norm360 and ReduceToPeriod above, and
// these. They differ on purpose; each says what it keeps.

// x when it lies in [0, 360), otherwise x minus whole turns counted toward
// zero, so that negative angles stay negative, in (-360, 0] (the body
// theories' reduction of their mean arguments).
inline double Reduce360(double x) {
  if (x >= 0.0 && x < 360.0) return x;
  return x - 360.0 * std::trunc(x / 360.0);
}

// a - b brought into [-180, 180), for a and b within one turn of each other.
inline double AngleDiff180(double a, double b) {
  const double d = a - b;
  if (d >= 180.0) return d - 360.0;
  if (d >= -180.0) return d;
  return d + 360.0;
}

// Distance of two angles on the circle, [0, 180], for any reals.
double AngularDistance(double a, double b);

}  // namespace dat2vlb::detail
