// vlbdump's JSON form: the library head, then one object per record on one
// line, every field as stored, text in UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "library/chart_record.h"
#include "library/library_reader.h"

namespace dat2vlb {

// One record as one object on one line; `damage` names its overlong fields.
std::string RecordJson(const ChartRecord& record, std::size_t number, const std::vector<std::string>& damage);

// The document around the records: the head up to the opening of the
// records' array, and what closes it.
std::string LibraryJsonHead(const std::string& path, const LibraryContents& contents);
inline constexpr std::string_view kLibraryJsonTail = "]}\n";

}  // namespace dat2vlb
