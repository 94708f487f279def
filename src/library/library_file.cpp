#include "library/library_file.h"

#include <cstring>

#include "platform/files.h"

namespace dat2vlb {
namespace {

template <std::size_t Max>
void PutCountedString(std::uint8_t* field, const CountedString<Max>& text) {
  field[0] = static_cast<std::uint8_t>(text.size());
  std::memcpy(field + 1, text.str().data(), text.size());
}

bool Fail(FileError& error, const platform::File& file, const char* action) {
  error.osError = file.error();
  error.action = action;
  return false;
}

}  // namespace

std::array<std::uint8_t, kLibraryHeaderSize> LibraryHeader(const ChartLibrary& library) {
  std::array<std::uint8_t, kLibraryHeaderSize> header{};
  std::memcpy(header.data(), kLibrarySignature, 4);
  PutCountedString(&header[4], library.Title);
  PutCountedString(&header[25], library.Passwords[0]);
  PutCountedString(&header[36], library.Passwords[1]);
  PutCountedString(&header[47], library.Passwords[2]);
  return header;
}

bool CreateLibrary(const ChartLibrary& library, FileError& error) {
  platform::File file;
  if (!file.Open(library.Path.str(), platform::OpenMode::kCreateTruncate)) return Fail(error, file, "create");
  const auto header = LibraryHeader(library);
  if (!file.WriteAll(header.data(), header.size())) return Fail(error, file, "write");
  if (!file.Close()) return Fail(error, file, "close");
  return true;
}

AppendResult AppendRecord(const ChartRecord& record, const ChartLibrary& library, FileError& error) {
  const RecordBytes bytes = SerializeRecord(record);
  platform::File file;
  if (!file.Open(library.Path.str(), platform::OpenMode::kReadWrite)) return AppendResult::kLibraryMissing;
  const std::optional<std::uint64_t> end = file.SeekToEnd();
  if (!end) {
    Fail(error, file, "position in");
    return AppendResult::kWriteFailed;
  }
  if (!file.WriteAll(bytes.data(), bytes.size())) {
    Fail(error, file, "write");
    // Keep the file made of whole records.
    if (!file.Truncate(*end)) { /* the write error is what gets reported */ }
    return AppendResult::kWriteFailed;
  }
  if (!file.Close()) {
    Fail(error, file, "close");
    return AppendResult::kWriteFailed;
  }
  return AppendResult::kWritten;
}

}  // namespace dat2vlb
