// A whole chart library in memory, every record read through the product's
// record-by-record reader: what the tests compare and look into. The
// programs never hold a library whole (vlbdump reads one record at a time).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "library/chart_record.h"
#include "library/library_reader.h"

namespace dat2vlb::testing {

struct LibraryContents : detail::LibrarySummary {
  std::vector<detail::ChartRecord> records;
  std::vector<detail::LibraryDamage> damage;  // in the order of the file

  bool Damaged() const { return !damage.empty(); }
};

// Every record of `reader`, with all the damage in the order of the file:
// the head's, each record's overlong strings, and the record cut off at the
// end.
inline LibraryContents ReadEveryRecord(detail::LibraryReader reader) {
  LibraryContents contents;
  static_cast<detail::LibrarySummary&>(contents) = reader.Summary();
  contents.damage = reader.HeadDamage();
  if (!reader.Readable()) return contents;
  contents.records.reserve(reader.RecordCount());
  for (std::size_t number = 1; number <= reader.RecordCount(); ++number) {
    auto stored = reader.ReadRecord(number);
    if (!stored) {
      contents.damage.push_back({detail::LibraryProblem::kUnreadable, number, {}, 0, VlbUnreadable::kReadFailed});
      return contents;
    }
    contents.records.push_back(std::move(stored->record));
    if (!stored->overlongFields.empty()) {
      contents.damage.push_back(
          {detail::LibraryProblem::kOverlongString, number, std::move(stored->overlongFields), 0});
    }
  }
  if (reader.PartialRecordDamage()) contents.damage.push_back(*reader.PartialRecordDamage());
  return contents;
}

// The library held in `bytes` (a whole file).
inline LibraryContents ReadLibraryBytes(std::span<const std::uint8_t> bytes) {
  return ReadEveryRecord(detail::LibraryReader::OverBytes(bytes));
}

// The library file at `path`.
inline LibraryContents ReadLibrary(const std::string& path) {
  return ReadEveryRecord(detail::LibraryReader::OpenFile(path));
}

}  // namespace dat2vlb::testing
