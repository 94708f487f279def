#include "library/library_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dat2vlb {
namespace {

template <std::size_t Max>
void PutCountedString(std::uint8_t* field, const CountedString<Max>& text) {
  field[0] = static_cast<std::uint8_t>(text.size());
  std::memcpy(field + 1, text.str().data(), text.size());
}

// Writes all bytes, resuming after interrupted or short writes.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool Fail(FileError& error, const char* action) {
  error.osError = errno;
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
  const int fd = ::open(library.Path.str().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return Fail(error, "create");
  const auto header = LibraryHeader(library);
  if (!WriteAll(fd, header.data(), header.size())) {
    Fail(error, "write");
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) return Fail(error, "close");
  return true;
}

AppendResult AppendRecord(const ChartRecord& record, const ChartLibrary& library, FileError& error) {
  const RecordBytes bytes = SerializeRecord(record);
  const int fd = ::open(library.Path.str().c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return AppendResult::kLibraryMissing;
  const off_t end = ::lseek(fd, 0, SEEK_END);
  if (end < 0) {
    Fail(error, "position in");
    ::close(fd);
    return AppendResult::kWriteFailed;
  }
  if (!WriteAll(fd, bytes.data(), bytes.size())) {
    Fail(error, "write");
    // Keep the file made of whole records.
    if (::ftruncate(fd, end) != 0) { /* the write error is what gets reported */ }
    ::close(fd);
    return AppendResult::kWriteFailed;
  }
  if (::close(fd) != 0) {
    Fail(error, "close");
    return AppendResult::kWriteFailed;
  }
  return AppendResult::kWritten;
}

}  // namespace dat2vlb
