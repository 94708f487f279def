/*
 * Renders a chart record as one ordered list of keyed values, each tagged as number, text or
 * missing, and later writes single entries in the syntax a caller wants. HeadFields converts the
 * record's CP866 text to UTF-8 while it builds the list. FieldValue then applies the caller's
 * quoting function to text entries alone, so the list itself carries no quotes or escapes.
 */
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
// JSON has no literal for an infinity or a NaN, so such a coordinate is listed as a missing value.
HeadField Single(const char* key, float value) {
  if (!std::isfinite(value)) return {key, ValueKind::kNull, {}};
  return {key, ValueKind::kNumber, ExactNumber(value)};
}
HeadField Text(const char* key, std::string_view cp866) { return {key, ValueKind::kText, Utf8FromCp866(cp866)}; }

}  // namespace

std::string FieldValue(const HeadField& field, std::string (*quote)(std::string_view), std::string_view none) {
  switch (field.Kind) {
    case ValueKind::kNumber:
      return field.Value;
    case ValueKind::kText:
      return quote(field.Value);
    case ValueKind::kNull:
      return std::string(none);
  }
  // Reached only if Kind holds a value outside the enumeration; it is then treated as missing.
  return std::string(none);
}

// The order here is the order of output. Day -1 marks a chart without a valid date: Date is then
// missing, while Day still shows the raw -1.
std::vector<HeadField> HeadFields(const ChartRecord& r, std::size_t number) {
  return {
      Integer("Record", static_cast<std::int64_t>(number)),
      Text("Name", r.Name.view()),
      Text("Place", r.Place.view()),
      Text("Caption", r.Caption.view()),
      r.Day == -1 ? HeadField{"Date", ValueKind::kNull, {}} : HeadField{"Date", ValueKind::kText, IsoDateText(r.Day)},
      Integer("Day", r.Day),
      Integer("Time", r.Time),
      Single("Longitude", r.Longitude),
      Single("Latitude", r.Latitude),
      Number("DeltaT", r.DeltaT),
      Number("Zone", r.Zone),
      Integer("ChartKind", r.ChartKind),
      Integer("HouseSystem", r.HouseSystem),
      Text("HouseSystemName", HouseSystemNames(r.HouseSystem)),
      Integer("Heliocentric", r.Heliocentric),
      Integer("Byte40", r.Byte40),
      Integer("Byte83", r.Byte83),
      Integer("Byte106", r.Byte106),
      Integer("MidpointDay1", r.MidpointDay1),
      Integer("MidpointTime1", r.MidpointTime1),
      Integer("MidpointDay2", r.MidpointDay2),
      Integer("MidpointTime2", r.MidpointTime2),
  };
}

}  // namespace dat2vlb
