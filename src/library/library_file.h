// The chart library file: a 58-byte header ("VL15", the title, three empty
// passwords) followed by 2023-byte chart records, only ever appended.
//
// The run holds the file open for its whole length with an exclusive
// advisory lock (LibraryHold), so that a second run writing the same library
// stops instead of mixing its records into the file. Records are appended
// whole at the end of the held file, one at a time or a queue of them in one
// write, once the library's name is found to lead to it still, so a run
// leaves a consistent file after every write and a library deleted, moved or
// replaced during the run gets nothing more.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "library/chart_record.h"
#include "text/counted_string.h"
#include "platform/files.h"

namespace dat2vlb::detail {

inline constexpr std::size_t kLibraryHeaderSize = 58;
inline constexpr char kLibrarySignature[] = "VL15";

struct ChartLibrary {
  CountedString<79> path;  // file name, opened in the current directory
  CountedString<20> title;
  std::array<CountedString<10>, 3> passwords;  // left empty by the converter
};

// The 58 header bytes of a library.
std::array<std::uint8_t, kLibraryHeaderSize> LibraryHeader(const ChartLibrary& library);

struct FileError {
  int osError = 0;     // error number (errno value) of the failed operation
  std::string action;  // what failed: "create", "write", ...
};

enum class AppendResult {
  kWritten,
  kLibraryMissing,  // the name leads to no file or to another one (deleted, moved); the run may go on
  kWriteFailed,     // positioning, writing or closing failed: the caller ends the run
};

// What became of the records of a queue when it was written: all of them
// share the result, except that a write that failed part way kept the first
// `kept` of them whole. `records` is 0 when nothing was written (the queue
// was not full yet, or empty).
struct QueueWritten {
  AppendResult result = AppendResult::kWritten;
  std::size_t records = 0;
  std::size_t kept = 0;  // written whole (all of them when kWritten)
};

// Records queued per write: 32 records (63 KiB) in one call to the system
// instead of three calls per record.
inline constexpr std::size_t kRecordsPerWrite = 32;

// The library file of one run, held from before its header is written to the
// end of the run: open, and locked with an exclusive advisory lock that
// another converter sees. Closing it (the destructor) releases the lock.
class LibraryHold {
 public:
  enum class Result {
    kHeld,
    kHeldByOther,  // another run holds the lock: nothing was changed
    kFailed,       // the file cannot be opened or created (see FileError)
  };

  LibraryHold() = default;
  LibraryHold(const LibraryHold&) = delete;
  LibraryHold& operator=(const LibraryHold&) = delete;

  // Opens the file `path` for writing, creating it empty when it does not
  // exist (an existing file is left as it is), and takes its lock without
  // waiting. A device such as /dev/null is no library file: it is held
  // without a lock, so runs writing to it at once never refuse each other as
  // busy. On Windows the held file cannot be deleted or moved until it is
  // released. On failure `error` says why ("create").
  Result Take(const std::string& path, FileError& error);
  // Gives the file up before anything was written into it: the file this run
  // created is removed, an existing one stays as it was.
  void Abandon();

  // Replaces what the file holds by `header`. When that fails, a plain file
  // is removed instead of being left without its header.
  bool ReplaceContents(const std::array<std::uint8_t, kLibraryHeaderSize>& header, FileError& error);

  // Writes one record at the end of the held file when the name still leads
  // to it (one look-up of the name, one positioning and one write). A write
  // that fails part way is undone.
  AppendResult Append(const RecordBytes& bytes, FileError& error);
  // Queues one record for the end of the held file; once the queue holds
  // kRecordsPerWrite records it is written (see WriteQueued).
  QueueWritten Queue(const RecordBytes& bytes, FileError& error);
  // Writes the queued records at the end of the held file when the name
  // still leads to it: one look-up of the name, one positioning and one write
  // for all of them (whole records only; a write that fails part way is
  // undone). Otherwise they are dropped as kLibraryMissing.
  QueueWritten WriteQueued(FileError& error);
  std::size_t Queued() const { return queuedRecords_; }
  // Closes the held file at the end of the run: false, with `error`, when the
  // system reports that what was written may not have reached the file.
  // Records still queued are dropped: write them first.
  bool Release(FileError& error);

  bool Held() const;
  const platform::FileIdentity& Identity() const { return identity_; }

 private:
  void Remove();  // removes the file under its name, if the name still leads to it
  bool StillUnderItsName() const;

  platform::File file_;  // open for the whole hold; closing it releases the lock
  std::string path_;
  bool created_ = false;      // the file did not exist before Take
  bool regularFile_ = false;  // a plain file (not a device such as /dev/null)
  platform::FileIdentity identity_;
  std::vector<std::uint8_t> queue_;  // queued records, whole, in input order
  std::size_t queuedRecords_ = 0;
};

// Whether the two names lead to the same existing file: the same name, a
// link to it, or another letter case where the file system ignores case.
bool NameTheSameFile(const std::string& first, const std::string& second);

// Replaces what the held file holds by the library's header. Returns false
// and fills `error` when it cannot be written: the caller ends the run, and a
// plain file that could not receive its header is removed instead of being
// left empty.
bool CreateLibrary(const ChartLibrary& library, LibraryHold& hold, FileError& error);
// The same for a library that no other run writes: takes the file, writes
// the header and gives the hold up again (for the tools and tests).
bool CreateLibrary(const ChartLibrary& library, FileError& error);

// Appends one record at the end of the library file. A write that fails part
// way is undone (the file is cut back to its former size), so that the file
// always holds whole records. With a hold (taken for this library), the
// record goes through the held file, and the name must still lead to it: a
// file put in its place after the library was deleted or moved is left alone
// (kLibraryMissing). Without one the file is opened and closed again.
AppendResult AppendRecord(const ChartRecord& record, const ChartLibrary& library, LibraryHold& hold, FileError& error);
AppendResult AppendRecord(const ChartRecord& record, const ChartLibrary& library, FileError& error);

}  // namespace dat2vlb::detail
