#include "app/chart_reading.h"

#include <cmath>

#include "library/packed_degrees.h"
#include "units/units.h"

namespace dat2vlb {

using detail::ChartRecord;
using detail::ReadZoneField;
using detail::UnpackedDegrees;
using detail::ZoneFieldReading;
using detail::ZoneForm;

namespace {

// Whether a standard zone of `offset` seconds (east positive) is near enough
// the mean time of `longitude` (decimal degrees, east positive).
bool NearMeanTime(std::int64_t offset, double longitude) {
  const double meanTime = longitude / 15.0 * 3600.0;
  return std::fabs(static_cast<double>(offset) - meanTime) <= static_cast<double>(kZoneSideMargin);
}

}  // namespace

// Rounded to the second of arc, as the text form shows the coordinate: a
// float holds 37.35 as 37.3499985, which is 37°35' less 0.005".
double DecimalDegrees(float packed) {
  const double degrees = UnpackedDegrees(packed);
  if (!std::isfinite(degrees) || std::fabs(degrees) > 1e6) return degrees;
  return std::copysign(static_cast<double>(std::llround(std::fabs(degrees) * 3600.0)) / 3600.0, degrees) + 0.0;
}

ZoneOffset ZoneOffsetOf(const ChartRecord& record) {
  const ZoneFieldReading reading = ReadZoneField(record);
  ZoneOffset zone{reading.form, ZoneSide::kStored, reading.offsetSeconds};
  if (reading.form == ZoneForm::kNotAZone) zone.side = ZoneSide::kUnknown;
  if (reading.form != ZoneForm::kUnsigned) return zone;

  const std::int64_t size = reading.offsetSeconds;
  const double longitude = DecimalDegrees(record.longitude);
  const bool east = std::isfinite(longitude) && NearMeanTime(size, longitude);
  const bool west = std::isfinite(longitude) && NearMeanTime(-size, longitude);
  if (east != west) return {reading.form, ZoneSide::kByLongitude, east ? size : -size};

  // The record's day is the date of the clock time (UT is counted from its
  // 0h), so a sign that moves the clock time off that day is not the one
  // meant.
  if (record.Day != -1) {
    const auto onTheDay = [&record](std::int64_t offset) {
      return record.time + offset >= 0 && record.time + offset < kSecondsPerDay;
    };
    if (onTheDay(size) != onTheDay(-size)) return {reading.form, ZoneSide::kByDate, onTheDay(size) ? size : -size};
  }
  return {reading.form, ZoneSide::kUnknown, size};
}

std::optional<double> ZoneHours(const ZoneOffset& zone) {
  if (zone.side == ZoneSide::kUnknown) return std::nullopt;
  return static_cast<double>(zone.seconds) / 3600.0;
}

}  // namespace dat2vlb
