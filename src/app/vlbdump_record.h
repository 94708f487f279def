// The record of a chart that the public reader (dat2vlb/vlb.h) read, field by
// field as the file holds it: vlbdump's forms show every field as stored.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "dat2vlb/vlb.h"
#include "library/chart_record.h"

namespace dat2vlb {

// The record that holds `chart`, texts in CP866, a value that is absent as
// 371: the same bytes the chart was read from (but for the bytes that no
// field covers).
detail::ChartRecord RecordOfStoredChart(const StoredChart& chart);

// The names of the texts of `damage` that were cut to their fields ("Name",
// "Place"), in its order.
std::vector<std::string> OverlongFieldNames(std::span<const VlbDamage> damage);

}  // namespace dat2vlb
