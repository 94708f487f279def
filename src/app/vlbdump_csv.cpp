/*
 * Builds CSV lines as strings and leaves the writing to the caller. The header and the record
 * lines come from separate walks over the same four groups: head fields, stored point values,
 * decimal head fields, computed point fields. A change to one walk needs the same change in the
 * other, or values land under the wrong column names.
 */
#include "app/vlbdump_csv.h"

#include "app/escaping.h"
#include "app/vlbdump_fields.h"
#include "app/vlbdump_names.h"
#include "app/vlbdump_values.h"

namespace dat2vlb {

using detail::ChartPoint;
using detail::ChartRecord;
using detail::kPointCount;

namespace {

std::string CsvValue(const HeadField& field) { return FieldValue(field, CsvField, ""); }

}  // namespace

std::string CsvHeader() {
  std::string out;
  // Only the keys are used, so a blank record and number 0 will do.
  for (const HeadField& field : HeadFields(ChartRecord{}, 0)) out += std::string(out.empty() ? "" : ",") + field.Key;
  for (std::size_t i = 0; i < kPointCount; ++i) {
    for (const char* key : kPointFieldKeys) {
      out += "," + std::string(PointKey(static_cast<int>(i))) + "." + key;
    }
  }
  // The decimal fields come after every field that was there before, so
  // that the columns scripts already count keep their places.
  for (const HeadField& field : DecimalHeadFields(ChartRecord{})) out += "," + std::string(field.Key);
  for (std::size_t i = 0; i < kPointCount; ++i) {
    for (const char* key : kComputedPointFieldKeys) {
      out += "," + std::string(PointKey(static_cast<int>(i))) + "." + key;
    }
  }
  return out + "\n";
}

std::string RecordCsv(const ChartRecord& record, std::size_t number) {
  std::string out;
  // A flag, not out.empty() as in the header: an empty first value would otherwise lose its comma.
  bool first = true;
  for (const HeadField& field : HeadFields(record, number)) {
    if (!first) out += ",";
    out += CsvValue(field);
    first = false;
  }
  for (const ChartPoint& p : record.points) {
    // The order of PointValues must match kPointFieldKeys, which names these columns.
    for (double value : PointValues(p)) out += "," + ExactNumber(value);
  }
  for (const HeadField& field : DecimalHeadFields(record)) out += "," + CsvValue(field);
  for (const ChartPoint& p : record.points) {
    for (const HeadField& field : ComputedPointFields(p)) out += "," + CsvValue(field);
  }
  return out + "\n";
}

}  // namespace dat2vlb
