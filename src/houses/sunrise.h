// Sunrise and sunset within one day, and the day-arc ascendant of house
// systems 17 (Brahmagupta) and 18 (Medical).
//
// The search samples the Sun's altitude every hour and fits a parabola through
// each three consecutive samples. Days are day numbers (Modified Julian Dates),
// angles degrees, latitudes north positive, longitudes east positive.
#pragma once

#include <cstdint>
#include <optional>

#include "houses/sun_source.h"
#include "time/sidereal.h"

namespace dat2vlb::detail {

// Altitude of the Sun's upper limb at rising and setting with standard
// refraction, arcminutes.
inline constexpr double kSunEventAltitude = -50.0;
// Whether the events of the Sun and the Moon are those of the disk centre
// (16 arcminutes higher). The converter counts from the upper limb.
inline constexpr bool kDiskCentreOption = false;

// The parabola through (-1, yMinus), (0, y0) and (+1, yPlus): its extremum
// (xe, ye) and its zeros z1 <= z2; nz counts the zeros in [-1, 1], and when it
// is 1, z1 is that zero. Three collinear samples make a straight line: no
// extremum (xe = 0, ye = y0) and at most one zero, z1 = z2.
struct QuadraticZerosResult {
  double xe = 0.0;
  double ye = 0.0;
  double z1 = 0.0;
  double z2 = 0.0;
  int nz = 0;
};
QuadraticZerosResult QuadraticZeros(double yMinus, double y0, double yPlus);

// Sine of the Sun's altitude at mjd0 + hour/24 for the place at `longitude`
// with the given cosine and sine of its latitude.
double SinAltitude(SunSource& sun, SiderealState& sidereal, double mjd0, double hour, double longitude,
                   double cosLatitude, double sinLatitude);

struct EventHours {
  double riseHour = 0.0;  // hours after day - zone/24
  double setHour = 0.0;
  bool riseFound = false;
  bool setFound = false;
  bool aboveAtStart = false;  // above the event altitude at hour 0
};

// Rising and setting of `body` (0 = the Sun, the only body `sun` supplies) at
// the event altitude h0 (arcminutes) during the 24 hours from day - zone/24.
EventHours FindEvents(SunSource& sun, SiderealState& sidereal, int body, double day, double zone, double longitude,
                      double latitude, double h0, bool diskCentreOption = kDiskCentreOption);

// The first cusp that runs uniformly through 180 degrees from the Sun's
// longitude at sunrise to sunset, and through the other 180 degrees from the
// point opposite the Sun at sunset to the next sunrise. The events are those
// that bound the moment, found among the UT day of the moment and the days
// before and after it. None when the moment lies in no day or night bounded
// by a sunrise and a sunset (polar day or night).
std::optional<double> DayArcAscendant(SunSource& sun, SiderealState& sidereal, double moment, double latitude,
                                      double longitude);

}  // namespace dat2vlb::detail
