#include "app/vlbdump_fields.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "app/vlbdump_values.h"
#include "houses/house_system_names.h"
#include "text/cp866.h"

namespace dat2vlb {
namespace {

HeadField Number(const char* key, double value) { return {key, ValueKind::kNumber, ExactNumber(value)}; }
HeadField Integer(const char* key, std::int64_t value) { return {key, ValueKind::kNumber, std::to_string(value)}; }
HeadField Single(const char* key, float value) {
  if (!std::isfinite(value)) return {key, ValueKind::kNull, {}};
  return {key, ValueKind::kNumber, ExactNumber(value)};
}
HeadField Text(const char* key, std::string_view cp866) { return {key, ValueKind::kText, Utf8FromCp866(cp866)}; }

}  // namespace

std::string FieldValue(const HeadField& field, std::string (*quote)(std::string_view), std::string_view none) {
  switch (field.kind) {
    case ValueKind::kNumber:
      return field.value;
    case ValueKind::kText:
      return quote(field.value);
    case ValueKind::kNull:
      return std::string(none);
  }
  return std::string(none);
}

std::vector<HeadField> HeadFields(const ChartRecord& r, std::size_t number) {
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

}  // namespace dat2vlb
