// The chart library file: a 58-byte header ("VL15", the title, three empty
// passwords) followed by 2023-byte chart records, only ever appended.
//
// The file is never kept open: creating it opens and closes it once, and
// every append opens it, writes one record at its end and closes it again, so
// a run leaves a consistent file after every record.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "library/chart_record.h"
#include "library/counted_string.h"

namespace dat2vlb {

inline constexpr std::size_t kLibraryHeaderSize = 58;
inline constexpr char kLibrarySignature[] = "VL15";

struct ChartLibrary {
  CountedString<79> Path;   // file name, opened in the current directory
  CountedString<20> Title;
  std::array<CountedString<10>, 3> Passwords;  // left empty by the converter
};

// The 58 header bytes of a library.
std::array<std::uint8_t, kLibraryHeaderSize> LibraryHeader(const ChartLibrary& library);

struct FileError {
  int osError = 0;      // error number (errno value) of the failed operation
  std::string action;   // what failed: "create", "write", ...
};

// Creates the file anew (an existing one is truncated) and writes its header.
// Returns false and fills `error` when the file cannot be created or written:
// the caller ends the run.
bool CreateLibrary(const ChartLibrary& library, FileError& error);

enum class AppendResult {
  kWritten,
  kLibraryMissing,  // the file did not open (moved or deleted); the run may go on
  kWriteFailed,     // positioning, writing or closing failed: the caller ends the run
};

// Appends one record at the end of the library file. A write that fails part
// way is undone (the file is cut back to its former size), so that the file
// always holds whole records.
AppendResult AppendRecord(const ChartRecord& record, const ChartLibrary& library, FileError& error);

}  // namespace dat2vlb
