// vlbdump's DAT form: a record written back as a line of the converter's
// input, so that converting the line gives the record again.
//
// What the record does not keep is written so that the converter reads it
// the same way: the two unused numbers as 0; the zone's name as "LMT" for
// local mean time and "STD" otherwise; of the two signs a stored zone may
// have, the one that keeps the clock time on the record's date (east when
// both do and the longitude is east); seconds of Universal Time in the zone
// offset, since the clock time has none; where no offset of the zone's size
// brings a clock time of the chart's date to its UT and "LMT" gives the same
// stored zone (local mean time, or zone 0 at longitude 0), "LMT" with the
// offset that does. A chart without a valid date gets
// an empty date, and one without houses whose place is known an "Unknown"
// clock time.
#pragma once

#include <string>

#include "library/chart_record.h"

namespace dat2vlb {

// One line (CP866, ending in CR LF).
std::string DatLine(const ChartRecord& record);

// What of `record` its DAT line cannot carry, so that converting the line
// gives another record (UTF-8, one sentence without its end); "" when the
// line gives the record again: charts of another kind or house system,
// heliocentric ones, years without a four-character form.
std::string DatLineLoss(const ChartRecord& record);

}  // namespace dat2vlb
