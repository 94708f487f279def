// vlbdump's CSV form: a header line and one line per record, every field as
// stored, text in UTF-8.
#pragma once

#include <cstddef>
#include <string>

#include "library/chart_record.h"

namespace dat2vlb {

// Each ends in "\n".
std::string CsvHeader();
std::string RecordCsv(const detail::ChartRecord& record, std::size_t number);

}  // namespace dat2vlb
