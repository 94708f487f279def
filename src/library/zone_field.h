// The Zone field of a chart record. The converter stores one of two forms:
// for local mean time the signed offset from the longitude in packed
// hours.minutes (east of Greenwich negative), otherwise the size of the line's
// offset in decimal hours without its sign.
#pragma once

#include <cstdint>

#include "library/chart_record.h"

namespace dat2vlb::detail {

// The zone of a local-mean-time chart at the packed `longitude`: -longitude/15
// in decimal hours, rounded to a Real6, packed to hours.minutes; never
// negative zero.
double LocalMeanTimeZone(float longitude);

enum class ZoneForm {
  kUniversal,  // 0: local time is Universal Time (either form)
  kLocalMean,  // negative, or exactly the local-mean-time offset of the record's longitude
  kUnsigned,   // a standard zone of which only the size is known
  kNotAZone,   // more than 24 hours either way: the field is damaged
};

struct ZoneFieldReading {
  ZoneForm form = ZoneForm::kUniversal;
  // kLocalMean: local mean time minus UT, seconds (east positive).
  // kUnsigned: the size of the offset, seconds.
  std::int64_t offsetSeconds = 0;
};

// What the Zone field of `record` says.
ZoneFieldReading ReadZoneField(const ChartRecord& record);

}  // namespace dat2vlb::detail
