/*
 * Turns a chart record into lists of fields, each with a key, a kind and ready text, leaving an
 * output form only the quoting of text and the writing of a missing value. Small builders format
 * single values; three functions assemble them into the head as stored, the head in decimal units
 * and the five values of a point. FieldValue then renders one field by its kind, which alone tells
 * null from empty text, since both carry an empty string.
 */
#include "app/vlbdump_fields.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/chart_reading.h"
#include "app/vlbdump_values.h"
#include "houses/house_system_names.h"
#include "text/cp866.h"

namespace dat2vlb {

using detail::ChartPoint;
using detail::ChartRecord;
using detail::HouseSystemNames;
using detail::kNotComputed;
using detail::Utf8FromCp866;

namespace {

HeadField Number(const char* key, double value) { return {key, ValueKind::kNumber, ExactNumber(value)}; }
HeadField Integer(const char* key, std::int64_t value) { return {key, ValueKind::kNumber, std::to_string(value)}; }
HeadField Single(const char* key, float value) {
  if (!std::isfinite(value)) return {key, ValueKind::kNull, {}};
  return {key, ValueKind::kNumber, ExactNumber(value)};
}
HeadField Null(const char* key) { return {key, ValueKind::kNull, {}}; }
// A decimal value rounded to a millionth: coordinates packed to the minute
// and zones to the second need no more.
HeadField Rounded(const char* key, double value) {
  if (!std::isfinite(value)) return Null(key);
  // Adding 0.0 turns negative zero into plain zero: -0.0000001 scales to -0.1 and rounds to -0,
  // which could print with a minus sign. An input of 55.7500002 comes out as 55.75.
  return Number(key, std::round(value * 1e6) / 1e6 + 0.0);
}
HeadField Text(const char* key, std::string_view cp866) { return {key, ValueKind::kText, Utf8FromCp866(cp866)}; }

}  // namespace

std::string FieldValue(const HeadField& field, std::string (*quote)(std::string_view), std::string_view none) {
  switch (field.kind) {
    case ValueKind::kNumber: return field.value;
    case ValueKind::kText: return quote(field.value);
    case ValueKind::kNull: return std::string(none);
  }
  return std::string(none);
}

std::vector<HeadField> HeadFields(const ChartRecord& r, std::size_t number) {
  // Day -1 means no date: Date becomes null while Day still shows the stored -1.
  return {
      Integer("Record", static_cast<std::int64_t>(number)),
      Text("Name", r.name.View()),
      Text("Place", r.place.View()),
      Text("Caption", r.caption.View()),
      r.Day == -1 ? HeadField{"Date", ValueKind::kNull, {}} : HeadField{"Date", ValueKind::kText, IsoDateText(r.Day)},
      Integer("Day", r.Day),
      Integer("Time", r.time),
      Single("Longitude", r.longitude),
      Single("Latitude", r.latitude),
      Number("DeltaT", r.deltaT),
      Number("Zone", r.zone),
      Integer("ChartKind", r.chartKind),
      Integer("HouseSystem", r.houseSystem),
      Text("HouseSystemName", HouseSystemNames(r.houseSystem)),
      Integer("Heliocentric", r.heliocentric),
      Integer("Byte40", r.byte40),
      Integer("Byte83", r.byte83),
      Integer("Byte106", r.byte106),
      Integer("MidpointDay1", r.midpointDay1),
      Integer("MidpointTime1", r.midpointTime1),
      Integer("MidpointDay2", r.midpointDay2),
      Integer("MidpointTime2", r.midpointTime2),
  };
}

std::vector<HeadField> DecimalHeadFields(const ChartRecord& r) {
  const ZoneOffset zone = ZoneOffsetOf(r);
  const std::optional<double> hours = ZoneHours(zone);
  // Stays in place for kUnknown, whose case below changes nothing.
  const char* side = "unknown";
  switch (zone.side) {
    case ZoneSide::kStored: side = "stored"; break;
    case ZoneSide::kByLongitude: side = "longitude"; break;
    case ZoneSide::kByDate: side = "date"; break;
    case ZoneSide::kUnknown: break;
  }
  return {
      Rounded("LongitudeDegrees", DecimalDegrees(r.longitude)),
      Rounded("LatitudeDegrees", DecimalDegrees(r.latitude)),
      hours ? Rounded("ZoneHours", *hours) : Null("ZoneHours"),
      {"ZoneSide", ValueKind::kText, side},
  };
}

std::array<HeadField, 5> ComputedPointFields(const ChartPoint& p) {
  const std::array<double, 5> values = PointValues(p);
  std::array<HeadField, 5> fields{};
  for (std::size_t f = 0; f < values.size(); ++f) {
    // A longitude equal to the marker makes all five values null, whatever the others hold. With a
    // real longitude, a marked or non-finite value is dropped by itself: longitude 120 with
    // distance 371 loses only the distance.
    const bool computed = p.longitude != kNotComputed && values[f] != kNotComputed && std::isfinite(values[f]);
    fields[f] = computed ? Number(kComputedPointFieldKeys[f], values[f]) : Null(kComputedPointFieldKeys[f]);
  }
  return fields;
}

}  // namespace dat2vlb
