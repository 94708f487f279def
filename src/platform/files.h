// Files and directories of the operating system. Path names are UTF-8 (on
// Windows they are passed to the system as UTF-16); files are always opened
// in binary mode, so that no byte is translated on any system.
//
// Failures are reported as error numbers of the C library (errno values such
// as ENOENT, EACCES, EISDIR, ENOSPC). On POSIX they are errno itself; on
// Windows the system's error codes are mapped onto them (see
// `ErrorNumberOfWindowsError` in the Windows implementation and the README).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dat2vlb::detail::platform {

enum class OpenMode {
  kRead,            // an existing file, for reading
  kReadWrite,       // an existing file, for reading and writing
  kCreateTruncate,  // created when missing, emptied when present; reading and writing
  kCreateNew,       // created; fails with EEXIST when present; reading and writing
};

// Tells two names of one file apart from two files: equal identities are the
// same file (device or volume, and the file's number on it).
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Whether the file may lose its name while it is open here.
enum class Sharing {
  kNameMayChange,  // others may delete, rename or move it meanwhile
  kKeepName,       // on Windows nobody can delete, rename or move it until it is
                   // closed; POSIX has no such refusal (see OpenFilesKeepTheirName)
};

enum class LockResult {
  kLocked,       // this open file holds the lock now
  kHeldByOther,  // another open file (of this or another program) holds it
  kFailed,       // the system refused (see File::error())
};

// An open file. Move-only; the destructor closes it. Every operation but
// Open sets error() when it fails.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens `path` in `mode`; a directory does not open (EISDIR). False with
  // error() set on failure.
  bool Open(const std::string& path, OpenMode mode, Sharing sharing = Sharing::kNameMayChange);
  bool IsOpen() const;

  // Reads up to `size` bytes at the current position into `data`; the number
  // of bytes read (0 at the end of the file, or of a pipe whose writer has
  // gone), or nullopt on failure.
  std::optional<std::size_t> Read(void* data, std::size_t size);
  // Reads exactly `size` bytes at `offset` without moving the current
  // position; false on failure or when the file ends before (error() is 0
  // then).
  bool ReadAt(std::uint64_t offset, void* data, std::size_t size);
  // True when the open file is a regular file (not a pipe, a device or a
  // console).
  bool IsRegularFile();
  // Moves the current position to `offset` bytes from the start.
  bool SeekTo(std::uint64_t offset);
  // Moves the current position to the end of the file and returns it.
  std::optional<std::uint64_t> SeekToEnd();
  // Writes all `size` bytes at the current position, resuming after short
  // writes.
  bool WriteAll(const void* data, std::size_t size);
  std::optional<std::uint64_t> Size();
  // Cuts the file (or extends it with zeros) to `size` bytes.
  bool Truncate(std::uint64_t size);
  // Makes what was written reach the device.
  bool Flush();
  // Closes the file; false when the system reports a failure (the data may
  // not have been written). Closing a closed file succeeds.
  bool Close();

  // An advisory lock of the whole file that another program using the same
  // lock sees; it does not stop anybody from reading or writing the file
  // (on Windows a byte far beyond any data is locked, never the data).
  // Released by Unlock or by closing the file.
  LockResult TryLockExclusive();
  void Unlock();

  std::optional<FileIdentity> Identity();
  // How many names (hard links) the open file has; 0 once it was deleted.
  // (Windows may keep the last name of a file until every handle to it is
  // closed; the count says 0 once the deletion is pending.)
  std::optional<std::uint64_t> LinkCount();

  int Error() const { return error_; }

 private:
  bool Fail();  // records the system's last error; returns false

  std::intptr_t handle_ = -1;  // the descriptor (POSIX) or HANDLE (Windows); -1: none
  int error_ = 0;
};

// The whole of a file in memory, for reading only, so that reading it costs
// no call to the system: mapped where the system maps files (POSIX), read
// once elsewhere (Windows, and the browser, whose file system has no mapping
// worth the name). What was read does not change when the file is replaced
// or removed afterwards. (A mapped file that another program truncates in
// place can end the reading program with a bus error: files are replaced by
// writing a new one and renaming it over the old, as installers do.)
class FileContents {
 public:
  FileContents() = default;
  ~FileContents();
  FileContents(const FileContents&) = delete;
  FileContents& operator=(const FileContents&) = delete;

  // Takes in the whole regular file `path`; false with error() set when it
  // cannot be opened or read (what was held before is dropped either way).
  bool Read(const std::string& path);
  bool IsOpen() const { return open_; }
  // Drops what was read.
  void Close();

  const unsigned char* data() const { return data_; }
  std::size_t size() const { return size_; }
  // The file that was read, as it was identified when it was opened.
  const FileIdentity& Identity() const { return identity_; }
  int Error() const { return error_; }

 private:
  bool ReadWhole(const std::string& path);  // the read-once way
  void Drop();                              // what Close does but unmapping

  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
  std::vector<unsigned char> copy_;  // what was read, where nothing is mapped
  bool mapped_ = false;
  FileIdentity identity_;
  bool open_ = false;
  int error_ = 0;
};

enum class PathKind { kMissing, kRegularFile, kDirectory, kOther };

// What `path` names (following symbolic links).
PathKind KindOfPath(const std::string& path);

// What a symbolic link leads to: the text the link holds and what that
// names. Nothing when `path` is no symbolic link (or does not exist).
struct SymbolicLink {
  std::string target;                     // as the link holds it ("" where the system does not tell)
  PathKind leadsTo = PathKind::kMissing;  // kMissing for a dangling link
  bool characterDevice = false;           // leads to a device such as /dev/null, which holds no data
};
std::optional<SymbolicLink> ReadSymbolicLink(const std::string& path);

// Removes the name `path` (the file itself once it has no other name); false
// with `error` set when it cannot be removed.
bool RemoveFile(const std::string& path, int& error);

// The identity of the file `path` names, or nullopt when it cannot be found.
std::optional<FileIdentity> IdentityOfPath(const std::string& path);

// The names in `directory` ("" or "." for the current one), without "." and
// "..", in the order of the directory; false with `error` set when it cannot
// be read.
bool ListDirectory(const std::string& directory, std::vector<std::string>& names, int& error);

// True where a file opened with Sharing::kKeepName cannot be deleted, renamed
// or moved until it is closed (Windows), so that its name need not be checked
// while it is held; false where it can (POSIX).
bool OpenFilesKeepTheirName();

// True where the file system finds a name whatever its letter case (Windows):
// opening "PLANET.EPH" opens "planet.eph".
bool FileNamesIgnoreCase();

// The last component of the entry `path` names as its directory stores it
// ("planet.eph" for "dir/PLANET.EPH" where names ignore case); nullopt when
// there is no such entry.
std::optional<std::string> StoredName(const std::string& path);

// When a directory was last changed, to tell whether a listing of it is still
// current. `reliable` is false where the system gives no stamp that can be
// trusted, and for a directory changed within the last two seconds (change
// times are kept to the tick of a coarse clock: a file added in the same tick
// would leave the stamp as it is); a listing must then be read again.
struct DirectoryStamp {
  FileIdentity identity;
  std::int64_t changedSeconds = 0;
  std::int64_t changedNanoseconds = 0;
  bool reliable = false;
  friend bool operator==(const DirectoryStamp&, const DirectoryStamp&) = default;
};
std::optional<DirectoryStamp> StampOfDirectory(const std::string& directory);

// The text of an error number, as the C library words it.
std::string ErrorText(int error);

}  // namespace dat2vlb::detail::platform
