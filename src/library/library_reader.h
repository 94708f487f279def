// Reading a chart library back: the header and every record, with a report of
// whatever is wrong with the file. A damaged file is read as far as it can be:
// a wrong signature does not stop the reading, a cut-off last record is named
// (by its number, and by its name when the name's bytes are all there), and
// strings whose length bytes claim more than their fields hold are cut to
// their fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "library/chart_record.h"
#include "library/counted_string.h"

namespace dat2vlb {

// The header as it was found in the file.
struct LibraryHeaderContents {
  std::string Signature;  // the first four bytes (fewer when the file is shorter)
  CountedString<20> Title;
  std::array<CountedString<10>, 3> Passwords;
};

enum class LibraryProblem {
  kUnreadable,       // the file does not exist, is not a regular file or cannot be read
  kShortHeader,      // the file ends inside its 58-byte header
  kWrongSignature,   // the first four bytes are not "VL15"
  kPartialRecord,    // the file ends inside a record
  kOverlongString,   // a length byte claims more characters than its field holds
};

struct LibraryDamage {
  LibraryProblem Problem = LibraryProblem::kUnreadable;
  // The record concerned, counted from 1; 0 for the file and its header.
  std::size_t Record = 0;
  // kOverlongString: the fields concerned ("Title", "Password 1", "Caption",
  // "Name", "Place", ...). kUnreadable: the reason, in words.
  std::vector<std::string> Fields;
  // kShortHeader: the bytes there are; kPartialRecord: the bytes of the
  // record that are present.
  std::size_t Bytes = 0;
};

struct LibraryContents {
  bool Readable = false;       // false: the file could not be read at all
  std::uintmax_t FileSize = 0;
  LibraryHeaderContents Header;
  std::vector<ChartRecord> Records;
  // When the file ends inside a record (number Records.size() + 1): the bytes
  // of it that are present, and its name when all bytes of the name are.
  std::size_t PartialRecordBytes = 0;
  std::optional<CountedString<40>> PartialRecordName;
  std::vector<LibraryDamage> Damage;  // in the order of the file

  bool Damaged() const { return !Damage.empty(); }
};

// The number of whole records a library file of `fileSize` bytes holds.
std::size_t RecordCountOfSize(std::uintmax_t fileSize);

// The library held in `bytes` (a whole file).
LibraryContents ReadLibraryBytes(std::span<const std::uint8_t> bytes);

// The library file at `path`.
LibraryContents ReadLibrary(const std::string& path);

}  // namespace dat2vlb
