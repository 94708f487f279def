/*
 * Turns a chart as the public reader gives it back into the fixed library record, and lists which
 * texts of a record were cut. Texts return to CP866, while packed coordinates, midpoints and the
 * bytes without a name are copied from the stored values that the chart carries along.
 */
#include "app/vlbdump_record.h"

#include <cstddef>

#include "library/stored_point_record.h"
#include "text/cp866.h"

namespace dat2vlb {

using detail::ChartRecord;
using detail::Cp866FromUtf8;
using detail::RecordPointOf;

ChartRecord RecordOfStoredChart(const StoredChart& chart) {
  ChartRecord record;
  // Every CP866 byte has its own character: the texts come back byte for byte.
  record.name = Cp866FromUtf8(chart.name);
  record.place = Cp866FromUtf8(chart.place);
  record.caption = Cp866FromUtf8(chart.caption);
  record.Day = chart.day;
  record.time = chart.seconds;
  // The packed values are copied as they stand, with no conversion that could change them.
  record.longitude = chart.asStored.packedLongitude;
  record.latitude = chart.asStored.packedLatitude;
  record.deltaT = chart.deltaT;
  record.zone = chart.zone;
  record.chartKind = static_cast<std::uint8_t>(chart.chartKind);
  record.houseSystem = static_cast<std::uint8_t>(chart.houseSystem);
  record.heliocentric = chart.asStored.heliocentric;
  record.byte40 = chart.asStored.byte40;
  record.byte83 = chart.asStored.byte83;
  record.byte106 = chart.asStored.byte106;
  record.midpointDay1 = chart.asStored.midpointDay1;
  record.midpointTime1 = chart.asStored.midpointTime1;
  record.midpointDay2 = chart.asStored.midpointDay2;
  record.midpointTime2 = chart.asStored.midpointTime2;
  for (std::size_t i = 0; i < kStoredPointCount; ++i) record.points[i] = RecordPointOf(chart.points[i]);
  return record;
}

std::vector<std::string> OverlongFieldNames(std::span<const VlbDamage> damage) {
  std::vector<std::string> names;
  for (const VlbDamage& found : damage) {
    // Other problems, and an entry without a field, add no name; an entry is not checked against
    // earlier ones, so a repeated field would be named twice.
    if (found.problem == VlbProblem::kOverlongText && found.field) names.emplace_back(Name(*found.field));
  }
  return names;
}

}  // namespace dat2vlb
