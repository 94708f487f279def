// A point of the public reader's chart (dat2vlb/vlb.h) in the form a record
// stores it: absent values as 371.
#pragma once

#include "dat2vlb/vlb.h"
#include "library/chart_record.h"

namespace dat2vlb::detail {

ChartPoint RecordPointOf(const StoredPoint& point);

}  // namespace dat2vlb::detail
