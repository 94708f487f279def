// What the head of a chart record means in plain numbers, for the wheel's
// title block and the decimal fields of the JSON and CSV forms: coordinates
// in decimal degrees and the zone's offset from UT with its side, where the
// record lets one tell it.
#pragma once

#include <cstdint>
#include <optional>

#include "library/chart_record.h"
#include "library/zone_field.h"

namespace dat2vlb {

// A packed degrees.minutes coordinate (55.45 = 55°45') in decimal degrees,
// to the second of arc.
double DecimalDegrees(float packed);

// How the side (east or west) of a chart's zone is known.
enum class ZoneSide {
  kStored,       // UT, or local mean time, whose offset the record stores with its sign
  kByLongitude,  // a standard zone of which only one sign lies within 3.5 h of the place's mean time
  kByDate,       // only one sign keeps the local clock time on the chart's date
  kUnknown,      // either sign may be meant, or the field is not a zone
};

struct ZoneOffset {
  detail::ZoneForm form = detail::ZoneForm::kUniversal;
  ZoneSide side = ZoneSide::kUnknown;
  // Local time minus UT, seconds, east positive; for kUnknown the size only.
  std::int64_t seconds = 0;
};

// A standard zone further than this from the mean time of the place's
// longitude is not taken as that side's zone.
inline constexpr std::int64_t kZoneSideMargin = 3 * 3600 + 1800;

ZoneOffset ZoneOffsetOf(const detail::ChartRecord& record);

// The offset in decimal hours, east positive; nothing where the side is not
// known or the field is not a zone.
std::optional<double> ZoneHours(const ZoneOffset& zone);

}  // namespace dat2vlb
