// What the inner-planet theory leaves for the analytic outer-planet theory
// after every Earth computation, so that the latter need not compute a Sun of
// its own for the same moment.
#pragma once

#include <optional>

namespace dat2vlb::detail {

struct SolarHandoff {
  std::optional<double>
      daysSince1900;             // days since JD 2415020.0 (rounded to a 6-byte real); none before the first Earth
  double sunLongitudeRad = 0.0;  // (Earth longitude + 180) in radians, not reduced
  double radius = 0.0;           // the Earth's radius vector, AU
  double meanAnomalyDeg = 0.0;   // the Earth's corrected mean anomaly, degrees
};

}  // namespace dat2vlb::detail
