// The packed sexagesimal form of the record head: degrees.minutes (55.45 =
// 55°45') for coordinates, hours.minutes for the local-mean-time zone.
#pragma once

#include <cmath>

namespace dat2vlb::detail {

// The packed value x as a decimal one: Int(x) + Frac(x) / 0.6.
inline double UnpackedDegrees(double packed) {
  const double whole = std::trunc(packed);
  return whole + (packed - whole) / 0.6;
}

// A decimal value packed: Int(x) + Frac(x) × 0.6.
inline double PackedDegrees(double decimal) {
  const double whole = std::trunc(decimal);
  return whole + (decimal - whole) * 0.6;
}

}  // namespace dat2vlb::detail
