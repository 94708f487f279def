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
#include <vector>

#include "library/chart_record.h"

namespace dat2vlb {

// One line (CP866, ending in CR LF), as the record gives it.
std::string DatLine(const detail::ChartRecord& record);

// The line of a record and what would differ if it were converted back.
// The line is read back by the converter's own parser and compared with the
// record, field by field (name, place, date, UT, coordinates, zone, houses,
// caption and the rest of the head; Delta-T and the points are what the
// converter computes from them); a name or place holding a line end or
// Ctrl-Z would split the line or end the file. Where the seconds of UT do
// not fit the offset (a chart without a place, a zone of 14 hours), they are
// written in the clock time. Charts of another kind, of another house
// system, heliocentric ones and years without a four-character form no line
// can hold.
struct DatExport {
  std::string line;                      // CP866, CR LF
  std::vector<std::string> differences;  // UTF-8; empty when the line gives the record again
};
DatExport DatLineExport(const detail::ChartRecord& record);

}  // namespace dat2vlb
