#include "library/library_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace dat2vlb::detail {

namespace {

template <std::size_t Max>
void PutCountedString(std::uint8_t* field, const CountedString<Max>& text) {
  field[0] = static_cast<std::uint8_t>(text.size());
  std::memcpy(field + 1, text.String().data(), text.size());
}

bool Fail(FileError& error, const platform::File& file, const char* action) {
  error.osError = file.Error();
  error.action = action;
  return false;
}

// Writes whole records at the end of the open file. A write that fails part
// way keeps the records that reached the file whole (`kept`) and cuts off the
// rest, so that the file always holds whole records.
AppendResult WriteAtEnd(platform::File& file, const std::uint8_t* bytes, std::size_t size, FileError& error,
                        std::size_t& kept) {
  kept = 0;
  const std::optional<std::uint64_t> end = file.SeekToEnd();
  if (!end) {
    Fail(error, file, "position in");
    return AppendResult::kWriteFailed;
  }
  if (!file.WriteAll(bytes, size)) {
    Fail(error, file, "write");
    const std::optional<std::uint64_t> reached = file.Size();
    if (reached && *reached > *end) kept = std::min<std::uint64_t>(*reached - *end, size) / kRecordSize;
    if (!file.Truncate(*end + kept * kRecordSize)) { /* the write error is what gets reported */
    }
    return AppendResult::kWriteFailed;
  }
  kept = size / kRecordSize;
  return AppendResult::kWritten;
}

}  // namespace

std::array<std::uint8_t, kLibraryHeaderSize> LibraryHeader(const ChartLibrary& library) {
  std::array<std::uint8_t, kLibraryHeaderSize> header{};
  std::memcpy(header.data(), kLibrarySignature, 4);
  PutCountedString(&header[4], library.title);
  PutCountedString(&header[25], library.passwords[0]);
  PutCountedString(&header[36], library.passwords[1]);
  PutCountedString(&header[47], library.passwords[2]);
  return header;
}

LibraryHold::Result LibraryHold::Take(const std::string& path, FileError& error) {
  path_ = path;
  platform::File& file = file_;
  // Where the system allows it, the held library cannot be deleted or moved
  // during the run.
  constexpr platform::Sharing kKeepName = platform::Sharing::kKeepName;
  bool opened = file.Open(path, platform::OpenMode::kReadWrite, kKeepName);
  if (!opened && file.Error() == ENOENT) {
    opened = created_ = file.Open(path, platform::OpenMode::kCreateNew, kKeepName);
    if (!opened && file.Error() == EEXIST) {
      opened = file.Open(path, platform::OpenMode::kReadWrite, kKeepName);  // another run was quicker
    }
  }
  if (!opened) {
    Fail(error, file, "create");
    return Result::kFailed;
  }
  regularFile_ = file.IsRegularFile();
  const std::optional<platform::FileIdentity> identity = file.Identity();
  if (!identity) {
    Fail(error, file, "create");
    Abandon();
    return Result::kFailed;
  }
  identity_ = *identity;
  // The lock keeps two runs from writing one library file. A device such as
  // /dev/null is no library file: any number of runs may write to it at once,
  // and a lock on it would only make them refuse each other as busy.
  if (!regularFile_) return Result::kHeld;
  switch (file.TryLockExclusive()) {
    case platform::LockResult::kLocked: return Result::kHeld;
    case platform::LockResult::kHeldByOther:
      created_ = false;  // the other run's file now, even if this one made it
      Abandon();
      return Result::kHeldByOther;
    case platform::LockResult::kFailed: break;
  }
  Fail(error, file, "lock");
  Abandon();
  return Result::kFailed;
}

bool LibraryHold::Held() const { return file_.IsOpen(); }

void LibraryHold::Remove() {
  int ignored = 0;
  if (regularFile_ && platform::IdentityOfPath(path_) == identity_) platform::RemoveFile(path_, ignored);
}

void LibraryHold::Abandon() {
  if (!Held()) return;
  // Closed first: Windows removes no file that is still open.
  file_.Close();
  if (created_) Remove();
}

bool LibraryHold::ReplaceContents(const std::array<std::uint8_t, kLibraryHeaderSize>& header, FileError& error) {
  platform::File& file = file_;
  // A device (such as /dev/null) cannot be emptied; it takes the header as
  // it is. A file is cut to the header's length, not emptied: on ext4 a file
  // emptied and written makes its closing wait until the whole file is on its
  // way to the disk (2.7 ms for 10,000 records, 5% of a run on 15 threads).
  const bool written =
      (!regularFile_ || file.Truncate(header.size())) && file.SeekTo(0) && file.WriteAll(header.data(), header.size());
  if (written) return true;
  Fail(error, file, "write");
  file.Close();
  Remove();
  return false;
}

bool NameTheSameFile(const std::string& first, const std::string& second) {
  const std::optional<platform::FileIdentity> a = platform::IdentityOfPath(first);
  return a && a == platform::IdentityOfPath(second);
}

bool CreateLibrary(const ChartLibrary& library, LibraryHold& hold, FileError& error) {
  return hold.ReplaceContents(LibraryHeader(library), error);
}

bool CreateLibrary(const ChartLibrary& library, FileError& error) {
  LibraryHold hold;
  if (hold.Take(library.path.String(), error) != LibraryHold::Result::kHeld) return false;
  return CreateLibrary(library, hold, error);
}

// Is the held file still the library under its name? Where a held file keeps
// its name the answer is yes without asking; elsewhere the name is looked up
// (deleted, moved or replaced, it is not). Looking up a name through the
// system is cheap on POSIX, but opening the file by name once per record
// costs a handle each time on Windows, and under Wine each of them keeps a
// descriptor of its server busy while the file is locked.
bool LibraryHold::StillUnderItsName() const {
  return Held() && (platform::OpenFilesKeepTheirName() || platform::IdentityOfPath(path_) == identity_);
}

AppendResult LibraryHold::Append(const RecordBytes& bytes, FileError& error) {
  if (!StillUnderItsName()) return AppendResult::kLibraryMissing;
  std::size_t kept = 0;
  return WriteAtEnd(file_, bytes.data(), bytes.size(), error, kept);
}

QueueWritten LibraryHold::Queue(const RecordBytes& bytes, FileError& error) {
  if (queue_.empty()) queue_.reserve(kRecordsPerWrite * bytes.size());
  queue_.insert(queue_.end(), bytes.begin(), bytes.end());
  ++queuedRecords_;
  if (queuedRecords_ < kRecordsPerWrite) return {};
  return WriteQueued(error);
}

QueueWritten LibraryHold::WriteQueued(FileError& error) {
  QueueWritten written{AppendResult::kWritten, queuedRecords_};
  if (queuedRecords_ == 0) return written;
  if (!StillUnderItsName()) {
    written.result = AppendResult::kLibraryMissing;
  } else {
    written.result = WriteAtEnd(file_, queue_.data(), queue_.size(), error, written.kept);
  }
  queue_.clear();
  queuedRecords_ = 0;
  return written;
}

bool LibraryHold::Release(FileError& error) {
  if (!Held() || file_.Close()) return true;
  return Fail(error, file_, "close");
}

AppendResult AppendRecord(const ChartRecord& record, const ChartLibrary&, LibraryHold& hold, FileError& error) {
  return hold.Append(SerializeRecord(record), error);
}

AppendResult AppendRecord(const ChartRecord& record, const ChartLibrary& library, FileError& error) {
  const RecordBytes bytes = SerializeRecord(record);
  platform::File file;
  if (!file.Open(library.path.String(), platform::OpenMode::kReadWrite)) return AppendResult::kLibraryMissing;
  std::size_t kept = 0;
  const AppendResult result = WriteAtEnd(file, bytes.data(), bytes.size(), error, kept);
  if (result == AppendResult::kWritten && !file.Close()) {
    Fail(error, file, "close");
    return AppendResult::kWriteFailed;
  }
  return result;
}

}  // namespace dat2vlb::detail
