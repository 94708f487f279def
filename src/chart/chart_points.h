// The chart's own points and the small operations on longitudes that the
// chart computation needs: two uniformly moving fictitious points, a point on
// a circle inclined to the ecliptic, house positions, angular separation and
// the nearer midpoint. Moments are day numbers in Terrestrial Time.
#pragma once

#include <array>
#include <optional>

#include "dat2vlb/body.h"
#include "dat2vlb/points.h"

namespace dat2vlb::detail {

// The body that point 1..14 or 34..45 holds, and the point that holds a body.
Body BodyOfPoint(PointId point);
PointId PointOfBody(Body body);

// Point 15: once around the zodiac in 7.0 years.
double FastUniformPointLongitude(double tt);

// Point 16: about 0.47 degree a year, counted from the calendar date with
// 30-day months (so it makes small jumps at the turn of a month or a year).
double SlowUniformPointLongitude(double tt);

struct InclinedOrbitPoint {
  double longitude = 0.0;  // degrees, [0, 360)
  double latitude = 0.0;   // degrees
  double distance = 0.0;   // astronomical units
};

// Point 46: runs on a circle inclined 2.57 degrees to the ecliptic whose node
// and perigee follow the Moon's mean arguments.
InclinedOrbitPoint InclinedOrbitPointPosition(double tt);

// A one-day change of longitude brought into [-10, 20] degrees.
double UnwrapDailyMotion(double degrees);

// House number plus the fraction of the house passed, [1, 13), from the
// longitudes of the twelve cusps; none when no house holds the longitude
// (degenerate cusps).
std::optional<double> HousePositionOf(const std::array<double, 12>& cusps, double longitude);

// The midpoint of two longitudes on the shorter arc between them.
double NearerMidpoint(double a, double b);

}  // namespace dat2vlb::detail
