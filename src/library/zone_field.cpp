/*
 * Sorts a record's zone by testing zero, then range, then a match with the local mean time
 * recomputed from its longitude.
 */
#include "library/zone_field.h"

#include <cmath>

#include "library/packed_degrees.h"
#include "library/real6.h"

namespace dat2vlb::detail {

double LocalMeanTimeZone(float longitude) {
  const double hours = Real6::Round(-UnpackedDegrees(longitude) / 15.0);
  return PackedDegrees(hours) + 0.0;  // + 0.0: no negative zero
}

ZoneFieldReading ReadZoneField(const ChartRecord& record) {
  const double zone = record.zone;
  if (zone == 0.0) return {ZoneForm::kUniversal, 0};
  // Negated so that a NaN also ends here.
  if (!(std::fabs(zone) <= 24.0)) return {ZoneForm::kNotAZone, 0};
  if (zone < 0.0 || std::fabs(zone - Real6::Round(LocalMeanTimeZone(record.longitude))) < 1e-6) {
    // Packed -0.54 is -0.9 hours, so the result is +3240 seconds.
    return {ZoneForm::kLocalMean, std::llround(-UnpackedDegrees(zone) * 3600.0)};
  }
  return {ZoneForm::kUnsigned, std::llround(zone * 3600.0)};
}

}  // namespace dat2vlb::detail
