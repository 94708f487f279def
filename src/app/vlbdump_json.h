// vlbdump's JSON form: the library head, then one object per record on one
// line, every field as stored, text in UTF-8.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dat2vlb/vlb.h"
#include "library/chart_record.h"

namespace dat2vlb {

// One record as one object on one line; `damage` names its overlong fields.
std::string RecordJson(const detail::ChartRecord& record, std::size_t number, const std::vector<std::string>& damage);

// The document around the records, written as the library is read: the
// opening up to the array of damage reports, the reports separated by
// commas, the text between them and the records, the records separated by
// ",\n" and the tail.
std::string LibraryJsonOpening(const std::string& path, const VlbReader& library);
// One report: a fault, or the overlong texts of one record (DamageLines).
std::string DamageJson(std::span<const VlbDamage> damage, const VlbReader& library);
inline constexpr std::string_view kLibraryJsonRecordsOpening = "],\"Records\":[\n";
inline constexpr std::string_view kLibraryJsonTail = "]}\n";

}  // namespace dat2vlb
