// A Sun for the tests: the low-precision solar formula of the astronomical
// almanacs (mean longitude and mean anomaly with a two-term equation of the
// centre), good to about 0.01 degree over these centuries.
#pragma once

#include <cmath>

#include "houses/sun_source.h"

namespace dat2vlb::testing {

class TestSun : public detail::SunSource {
 public:
  void SunPosition(double mjd, double& longitude, double& latitude) override {
    ++calls;
    longitude = Longitude(mjd);
    latitude = 0.0;
  }
  static double Longitude(double mjd) {
    const double n = mjd - 51544.5;
    const double meanLongitude = 280.460 + 0.9856474 * n;
    const double g = (357.528 + 0.9856003 * n) * 3.14159265358979323846 / 180.0;
    double l = std::fmod(meanLongitude + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g), 360.0);
    return l < 0 ? l + 360.0 : l;
  }
  int calls = 0;
};

}  // namespace dat2vlb::testing
