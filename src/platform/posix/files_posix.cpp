// Files and directories on POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#ifndef __EMSCRIPTEN__
#include <sys/mman.h>
#endif
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/files.h"

namespace dat2vlb::detail::platform {
namespace {

// `handle_` is wider than a POSIX descriptor, but `Open` only ever stores an `int` there, so the
// narrowing loses nothing. A negative value means closed.
int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

// `kCreateTruncate` empties an existing file during the open itself, before `TryLockExclusive` can
// be called on it. `kCreateNew` fails with EEXIST when the name is taken, even by a dangling link.
int OpenFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::kRead: return O_RDONLY;
    case OpenMode::kReadWrite: return O_RDWR;
    case OpenMode::kCreateTruncate: return O_RDWR | O_CREAT | O_TRUNC;
    case OpenMode::kCreateNew: return O_RDWR | O_CREAT | O_EXCL;
  }
  return O_RDONLY;
}

// Change times within this many seconds of now may not tell a later change
// in the same clock tick apart.
constexpr std::int64_t kUnsettledSeconds = 2;

}  // namespace

// Must follow the failed call directly, since a further system call could overwrite errno. The
// constant false lets callers write `return Fail()` or `call || Fail()`.
bool File::Fail() {
  error_ = errno;
  return false;
}

bool File::Open(const std::string& path, OpenMode mode, Sharing) {
  Close();
  error_ = 0;
  int fd = -1;
  do {
    fd = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Fail();
  struct stat info {};
  // Opening a directory for reading succeeds on POSIX, so it is turned away here. No call has
  // failed at this point, so the error code is set by hand.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    error_ = EISDIR;
    return false;
  }
  handle_ = fd;
  return true;
}

bool File::IsOpen() const { return handle_ >= 0; }

// Zero means the end of the file and nullopt a failure. A result may be shorter than `size`
// without the end being reached.
std::optional<std::size_t> File::Read(void* data, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(Descriptor(handle_), data, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) {
      Fail();
      return std::nullopt;
    }
  }
}

// `pread` leaves the file position alone, so this can be mixed with `Read` and `SeekTo`. Short
// reads are continued: if 60 of 100 bytes arrive, the next round asks for 40 at `offset + 60`. A
// false result with error 0 means the range runs past the end; any other error is a real failure.
bool File::ReadAt(std::uint64_t offset, void* data, std::size_t size) {
  auto* bytes = static_cast<unsigned char*>(data);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(Descriptor(handle_), bytes + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail();
    if (n == 0) {
      error_ = 0;  // the file ends first
      return false;
    }
    got += static_cast<std::size_t>(n);
  }
  return true;
}

bool File::IsRegularFile() {
  struct stat info {};
  if (::fstat(Descriptor(handle_), &info) != 0) return Fail();
  return S_ISREG(info.st_mode);
}

// A position past the end is accepted; a later write there leaves a gap that reads as zeros.
bool File::SeekTo(std::uint64_t offset) {
  return ::lseek(Descriptor(handle_), static_cast<off_t>(offset), SEEK_SET) >= 0 || Fail();
}

// The position stays at the end afterwards, so a following `WriteAll` appends.
std::optional<std::uint64_t> File::SeekToEnd() {
  const off_t end = ::lseek(Descriptor(handle_), 0, SEEK_END);
  if (end < 0) {
    Fail();
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(end);
}

// `write` may take only part of the data: if 4 of 10 bytes go out, the loop goes on with the
// remaining 6. After a failure the bytes already written stay in the file.
bool File::WriteAll(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(Descriptor(handle_), bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail();
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Unlike `SeekToEnd`, this leaves the file position where it was.
std::optional<std::uint64_t> File::Size() {
  struct stat info {};
  if (::fstat(Descriptor(handle_), &info) != 0) {
    Fail();
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(info.st_size);
}

// A size beyond the present end extends the file with zeros. The file position does not move, even
// when it ends up past the new end.
bool File::Truncate(std::uint64_t size) {
  while (::ftruncate(Descriptor(handle_), static_cast<off_t>(size)) != 0) {
    if (errno != EINTR) return Fail();
  }
  return true;
}

bool File::Flush() { return ::fsync(Descriptor(handle_)) == 0 || Fail(); }

bool File::Close() {
  if (handle_ < 0) return true;
  // The member is marked closed before the system call, so even a failing close leaves `IsOpen`
  // false, and a second `Close` cannot hit a descriptor number that has since been given to
  // another file.
  const int fd = Descriptor(std::exchange(handle_, -1));
  // The descriptor is gone after close even when it reports EINTR: never retry.
  return ::close(fd) == 0 || Fail();
}

// The lock is advisory: it stops only those who also ask for it. With LOCK_NB a lock held
// elsewhere is reported at once instead of waited for, and that outcome leaves `error_` untouched.
LockResult File::TryLockExclusive() {
  while (::flock(Descriptor(handle_), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return LockResult::kHeldByOther;
    Fail();
    return LockResult::kFailed;
  }
  return LockResult::kLocked;
}

void File::Unlock() { ::flock(Descriptor(handle_), LOCK_UN); }

// Inode numbers repeat across file systems, so only the pair with the device identifies a file.
// Hard links to one file give equal pairs, comparable with those from `IdentityOfPath`.
std::optional<FileIdentity> File::Identity() {
  struct stat info {};
  if (::fstat(Descriptor(handle_), &info) != 0) {
    Fail();
    return std::nullopt;
  }
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// The count falls to 0 when the last name of a file that is still open is removed.
std::optional<std::uint64_t> File::LinkCount() {
  struct stat info {};
  if (::fstat(Descriptor(handle_), &info) != 0) {
    Fail();
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(info.st_nlink);
}

// `stat` follows links, so a dangling link counts as missing, as does a path that cannot be
// examined, for instance for lack of permission.
PathKind KindOfPath(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return PathKind::kMissing;
  if (S_ISREG(info.st_mode)) return PathKind::kRegularFile;
  if (S_ISDIR(info.st_mode)) return PathKind::kDirectory;
  return PathKind::kOther;
}

std::optional<SymbolicLink> ReadSymbolicLink(const std::string& path) {
  struct stat own {};
  // `lstat` examines the link itself, while `KindOfPath` and the later `stat` follow it. A
  // dangling link therefore still gives a result, with `leadsTo` set to `kMissing`.
  if (::lstat(path.c_str(), &own) != 0 || !S_ISLNK(own.st_mode)) return std::nullopt;
  SymbolicLink link;
  std::string target(4096, '\0');
  const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
  // `readlink` adds no terminator; its return value alone tells where the target ends.
  if (length > 0) link.target.assign(target.data(), static_cast<std::size_t>(length));
  link.leadsTo = KindOfPath(path);
  struct stat followed {};
  link.characterDevice = ::stat(path.c_str(), &followed) == 0 && S_ISCHR(followed.st_mode);
  return link;
}

// Removes a symbolic link itself, not what it leads to. `error` is written only on failure.
bool RemoveFile(const std::string& path, int& error) {
  if (::unlink(path.c_str()) == 0) return true;
  error = errno;
  return false;
}

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// The list is emptied first, so a directory that cannot be opened leaves no old names behind.
// Names come in the order the file system yields them, unsorted.
bool ListDirectory(const std::string& directory, std::vector<std::string>& names, int& error) {
  names.clear();
  DIR* handle = ::opendir(directory.empty() ? "." : directory.c_str());
  if (handle == nullptr) {
    error = errno;
    return false;
  }
  while (const dirent* entry = ::readdir(handle)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(handle);
  return true;
}

// An open file can be renamed or unlinked here; its descriptor goes on referring to the same file.
bool OpenFilesKeepTheirName() { return false; }

bool FileNamesIgnoreCase() { return false; }

// The spelling in the path is taken as the stored one, so only existence is checked: "a/b.txt"
// gives "b.txt". `lstat` lets a dangling link count as existing.
std::optional<std::string> StoredName(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool FileContents::Read(const std::string& path) {
  Close();
#ifdef __EMSCRIPTEN__
  return ReadWhole(path);
#else
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error_ = errno;
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error_ = S_ISDIR(info.st_mode) ? EISDIR : (errno != 0 ? errno : EINVAL);
    ::close(fd);
    return false;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  // `mmap` refuses a length of zero, so an empty file is opened successfully without a view.
  if (size > 0) {
    void* view = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (view == MAP_FAILED) {
      error_ = errno;
      ::close(fd);
      return false;
    }
    data_ = static_cast<const unsigned char*>(view);
    size_ = size;
    mapped_ = true;
  }
  ::close(fd);  // the mapping stays
  // Taken from the open descriptor, so it describes the mapped file even if the path has been
  // given to another one meanwhile.
  identity_ = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  open_ = true;
  error_ = 0;
  return true;
#endif
}

void FileContents::Close() {
#ifndef __EMSCRIPTEN__
  // Unmapping needs the address and length of the mapping, so it comes before `Drop`.
  if (mapped_) ::munmap(const_cast<unsigned char*>(data_), size_);
#endif
  Drop();
}

std::optional<DirectoryStamp> StampOfDirectory(const std::string& directory) {
  struct stat info {};
  if (::stat(directory.empty() ? "." : directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return std::nullopt;
  }
  DirectoryStamp stamp;
  stamp.identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  stamp.changedSeconds = info.st_mtim.tv_sec;
  stamp.changedNanoseconds = info.st_mtim.tv_nsec;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // A change at second 100 seen at 101 is unreliable, since 1 < 2; seen at 102 it is reliable. A
  // change time in the future gives a negative difference and is unreliable too.
  stamp.reliable = now.tv_sec - info.st_mtim.tv_sec >= kUnsettledSeconds;
  return stamp;
}

}  // namespace dat2vlb::detail::platform
