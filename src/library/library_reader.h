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
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dat2vlb/vlb.h"
#include "library/chart_record.h"
#include "text/counted_string.h"

namespace dat2vlb::detail {

// The header as it was found in the file.
struct LibraryHeaderContents {
  std::string signature;  // the first four bytes (fewer when the file is shorter)
  CountedString<20> title;
  std::array<CountedString<10>, 3> passwords;
};

enum class LibraryProblem {
  kUnreadable,      // the file does not exist, is not a regular file or cannot be read
  kShortHeader,     // the file ends inside its 58-byte header
  kWrongSignature,  // the first four bytes are not "VL15"
  kPartialRecord,   // the file ends inside a record
  kOverlongString,  // a length byte claims more characters than its field holds
};

struct LibraryDamage {
  LibraryProblem problem = LibraryProblem::kUnreadable;
  // The record concerned, counted from 1; 0 for the file and its header.
  std::size_t record = 0;
  // kOverlongString: the fields concerned, in the order of the file.
  std::vector<VlbTextField> fields;
  // kShortHeader: the bytes there are; kPartialRecord: the bytes of the
  // record that are present.
  std::size_t bytes = 0;
  // kUnreadable: why.
  VlbUnreadable unreadable = VlbUnreadable::kReadFailed;
};

// What is known of a library without reading its records: its size, its
// header and the record cut off at its end.
struct LibrarySummary {
  bool readable = false;  // false: the file could not be read at all
  std::uintmax_t fileSize = 0;
  LibraryHeaderContents header;
  // When the file ends inside a record (number RecordCount + 1): the bytes
  // of it that are present, and its name when all bytes of the name are.
  std::size_t partialRecordBytes = 0;
  std::optional<CountedString<40>> partialRecordName;
};

// Where the bytes of a library come from.
class LibrarySource {
 public:
  virtual ~LibrarySource() = default;
  virtual std::uintmax_t Size() const = 0;
  // Fills `buffer` with the bytes at `offset`; false when they cannot be read.
  virtual bool Read(std::uintmax_t offset, std::span<std::uint8_t> buffer) = 0;
};

// Reads a library record by record, as they are asked for: the memory it
// takes does not grow with the file.
class LibraryReader {
 public:
  // The library file at `path`; a file that cannot be read gives a reader
  // that is not Readable() and names the reason in HeadDamage().
  static LibraryReader OpenFile(const std::string& path);
  // The library held in `bytes`, which must outlive the reader.
  static LibraryReader OverBytes(std::span<const std::uint8_t> bytes);

  const LibrarySummary& Summary() const { return summary_; }
  bool Readable() const { return summary_.readable; }
  std::size_t RecordCount() const { return recordCount_; }

  // The damage found in the header and the file's size (records are not
  // read): the reason the file is unreadable, a short header, a wrong
  // signature, overlong header strings.
  const std::vector<LibraryDamage>& HeadDamage() const { return headDamage_; }
  // The record cut off at the end of the file, if there is one.
  const std::optional<LibraryDamage>& PartialRecordDamage() const { return partialDamage_; }

  struct StoredRecord {
    ChartRecord record;
    std::vector<VlbTextField> overlongFields;  // texts whose length bytes claim too much
  };
  // Record `number` (1..RecordCount()); nothing when its bytes cannot be read.
  std::optional<StoredRecord> ReadRecord(std::size_t number);

 private:
  explicit LibraryReader(std::unique_ptr<LibrarySource> source);
  static LibraryReader Unreadable(VlbUnreadable reason);

  std::unique_ptr<LibrarySource> source_;
  LibrarySummary summary_;
  std::size_t recordCount_ = 0;
  std::vector<LibraryDamage> headDamage_;
  std::optional<LibraryDamage> partialDamage_;
};

// The number of whole records a library file of `fileSize` bytes holds.
std::size_t RecordCountOfSize(std::uintmax_t fileSize);

}  // namespace dat2vlb::detail
