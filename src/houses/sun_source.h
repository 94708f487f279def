// Where the sunrise and sunset search gets the Sun from. The chart
// computation passes the body dispatcher's Sun; tests pass a formula of their
// own.
#pragma once

namespace dat2vlb::detail {

class SunSource {
 public:
  virtual ~SunSource() = default;
  // The Sun's geocentric ecliptic longitude and latitude, degrees, at the
  // day number `mjd` taken as it is (a Universal Time moment; no Delta-T is
  // added by the caller).
  virtual void SunPosition(double mjd, double& longitude, double& latitude) = 0;
};

}  // namespace dat2vlb::detail
