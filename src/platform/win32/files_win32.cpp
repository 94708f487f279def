// Files and directories on Windows: UTF-16 names, handles of the system
// (never the C library's text mode), errors mapped onto errno numbers.
#include <windows.h>

#include <cerrno>
#include <utility>

#include "platform/files.h"
#include "platform/win32/windows_text.h"

namespace dat2vlb::detail::platform {
namespace {

HANDLE HandleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// One call moves at most this much, so that sizes fit a DWORD.
constexpr std::size_t kLargestTransfer = 1u << 30;

// The advisory lock is taken on one byte this far into the file, where no
// data ever lies: Windows locks are mandatory for the bytes they cover, and
// the data must stay readable and writable through every handle.
constexpr DWORD kLockOffsetLow = 0xFFFFFFFEu;
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFFu;

bool IsDirectoryPath(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& information) {
  return FileIdentity{information.dwVolumeSerialNumber,
                      (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

// The current position of a handle, to be put back after an operation that
// moves it.
std::optional<LARGE_INTEGER> PositionOf(HANDLE handle) {
  LARGE_INTEGER zero{};
  LARGE_INTEGER position{};
  if (!::SetFilePointerEx(handle, zero, &position, FILE_CURRENT)) return std::nullopt;
  return position;
}

}  // namespace

bool File::Fail() {
  error_ = ErrorNumberOfWindowsError(::GetLastError());
  return false;
}

bool File::Open(const std::string& path, OpenMode mode, Sharing sharing) {
  Close();
  error_ = 0;
  const std::wstring wide = WideFromUtf8(path);
  DWORD access = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  if (mode != OpenMode::kRead) access |= GENERIC_WRITE;
  if (mode == OpenMode::kCreateTruncate) disposition = CREATE_ALWAYS;
  if (mode == OpenMode::kCreateNew) disposition = CREATE_NEW;
  // Without FILE_SHARE_DELETE the system refuses to delete, rename or move
  // the file while this handle is open.
  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  if (sharing == Sharing::kNameMayChange) share |= FILE_SHARE_DELETE;
  const HANDLE handle =
      ::CreateFileW(wide.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // The system refuses a folder with "access denied": say what it is.
    error_ = error == ERROR_ACCESS_DENIED && IsDirectoryPath(wide) ? EISDIR : ErrorNumberOfWindowsError(error);
    return false;
  }
  handle_ = reinterpret_cast<std::intptr_t>(handle);
  return true;
}

bool File::IsOpen() const { return handle_ != -1; }

std::optional<std::size_t> File::Read(void* data, std::size_t size) {
  DWORD got = 0;
  const DWORD wanted = static_cast<DWORD>(size < kLargestTransfer ? size : kLargestTransfer);
  if (!::ReadFile(HandleOf(handle_), data, wanted, &got, nullptr)) {
    // A pipe whose writer has closed it has come to its end.
    if (::GetLastError() == ERROR_BROKEN_PIPE) return 0;
    Fail();
    return std::nullopt;
  }
  return static_cast<std::size_t>(got);
}

bool File::ReadAt(std::uint64_t offset, void* data, std::size_t size) {
  const HANDLE handle = HandleOf(handle_);
  const std::optional<LARGE_INTEGER> position = PositionOf(handle);
  if (!position) return Fail();
  auto* bytes = static_cast<unsigned char*>(data);
  std::size_t got = 0;
  bool complete = true;
  while (got < size) {
    OVERLAPPED at{};
    const std::uint64_t where = offset + got;
    at.Offset = static_cast<DWORD>(where & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(where >> 32);
    const std::size_t rest = size - got;
    DWORD n = 0;
    if (!::ReadFile(handle, bytes + got, static_cast<DWORD>(rest < kLargestTransfer ? rest : kLargestTransfer), &n,
                    &at)) {
      if (::GetLastError() == ERROR_HANDLE_EOF) {
        error_ = 0;
      } else {
        Fail();
      }
      complete = false;
      break;
    }
    if (n == 0) {
      error_ = 0;  // the file ends first
      complete = false;
      break;
    }
    got += n;
  }
  // A read at an offset moves the position of a synchronous handle: put it back.
  ::SetFilePointerEx(handle, *position, nullptr, FILE_BEGIN);
  return complete;
}

bool File::IsRegularFile() { return ::GetFileType(HandleOf(handle_)) == FILE_TYPE_DISK; }

bool File::SeekTo(std::uint64_t offset) {
  LARGE_INTEGER position{};
  position.QuadPart = static_cast<LONGLONG>(offset);
  return ::SetFilePointerEx(HandleOf(handle_), position, nullptr, FILE_BEGIN) || Fail();
}

std::optional<std::uint64_t> File::SeekToEnd() {
  LARGE_INTEGER zero{};
  LARGE_INTEGER end{};
  if (!::SetFilePointerEx(HandleOf(handle_), zero, &end, FILE_END)) {
    Fail();
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(end.QuadPart);
}

bool File::WriteAll(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(size < kLargestTransfer ? size : kLargestTransfer);
    if (!::WriteFile(HandleOf(handle_), bytes, chunk, &written, nullptr)) return Fail();
    if (written == 0) {
      error_ = EIO;
      return false;
    }
    bytes += written;
    size -= written;
  }
  return true;
}

std::optional<std::uint64_t> File::Size() {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(HandleOf(handle_), &size)) {
    Fail();
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(size.QuadPart);
}

bool File::Truncate(std::uint64_t size) {
  const HANDLE handle = HandleOf(handle_);
  const std::optional<LARGE_INTEGER> position = PositionOf(handle);
  if (!position) return Fail();
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(size);
  const bool cut = ::SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(handle);
  if (!cut) Fail();
  ::SetFilePointerEx(handle, *position, nullptr, FILE_BEGIN);
  return cut;
}

bool File::Flush() { return ::FlushFileBuffers(HandleOf(handle_)) || Fail(); }

bool File::Close() {
  if (handle_ == -1) return true;
  return ::CloseHandle(HandleOf(std::exchange(handle_, -1))) || Fail();
}

LockResult File::TryLockExclusive() {
  OVERLAPPED at{};
  at.Offset = kLockOffsetLow;
  at.OffsetHigh = kLockOffsetHigh;
  if (::LockFileEx(HandleOf(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    return LockResult::kLocked;
  }
  const DWORD error = ::GetLastError();
  if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return LockResult::kHeldByOther;
  Fail();
  return LockResult::kFailed;
}

void File::Unlock() {
  OVERLAPPED at{};
  at.Offset = kLockOffsetLow;
  at.OffsetHigh = kLockOffsetHigh;
  ::UnlockFileEx(HandleOf(handle_), 0, 1, 0, &at);
}

std::optional<FileIdentity> File::Identity() {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(HandleOf(handle_), &information)) {
    Fail();
    return std::nullopt;
  }
  return IdentityOf(information);
}

std::optional<std::uint64_t> File::LinkCount() {
  FILE_STANDARD_INFO information{};
  if (!::GetFileInformationByHandleEx(HandleOf(handle_), FileStandardInfo, &information, sizeof information)) {
    Fail();
    return std::nullopt;
  }
  // A deleted file that is still open waits for its last handle: it has no
  // name any more.
  return information.DeletePending ? 0 : std::uint64_t{information.NumberOfLinks};
}

PathKind KindOfPath(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::kMissing;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::kDirectory;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return PathKind::kOther;
  return PathKind::kRegularFile;
}

std::optional<SymbolicLink> ReadSymbolicLink(const std::string& path) {
  const std::wstring wide = WideFromUtf8(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return std::nullopt;
  SymbolicLink link;
  // Opened through the link (backup semantics open a folder too): the final
  // path is the file it leads to; a dangling link does not open.
  const HANDLE handle = ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return link;
  std::wstring target(32768, L'\0');
  const DWORD length = ::GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()), 0);
  if (length > 0 && length < target.size()) link.target = Utf8FromWide(target.substr(0, length));
  ::CloseHandle(handle);
  link.leadsTo = KindOfPath(path);
  return link;
}

bool RemoveFile(const std::string& path, int& error) {
  if (::DeleteFileW(WideFromUtf8(path).c_str())) return true;
  error = ErrorNumberOfWindowsError(::GetLastError());
  return false;
}

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
  // Backup semantics let a folder be opened too; no access is asked for.
  const HANDLE handle =
      ::CreateFileW(WideFromUtf8(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = ::GetFileInformationByHandle(handle, &information);
  ::CloseHandle(handle);
  if (!known) return std::nullopt;
  return IdentityOf(information);
}

bool ListDirectory(const std::string& directory, std::vector<std::string>& names, int& error) {
  names.clear();
  std::string pattern = directory.empty() ? std::string(".") : directory;
  if (pattern.back() != '/' && pattern.back() != '\\') pattern.push_back('\\');
  pattern.push_back('*');
  WIN32_FIND_DATAW entry{};
  const HANDLE search =
      ::FindFirstFileExW(WideFromUtf8(pattern).c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    if (code == ERROR_FILE_NOT_FOUND) return true;  // the root of an empty drive
    error = ErrorNumberOfWindowsError(code);
    return false;
  }
  do {
    const std::wstring_view name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(Utf8FromWide(name));
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
  return true;
}

bool OpenFilesKeepTheirName() { return true; }

bool FileNamesIgnoreCase() { return true; }

std::optional<std::string> StoredName(const std::string& path) {
  // A name with wildcards would be taken as a pattern.
  if (path.find_first_of("*?") != std::string::npos) return std::nullopt;
  WIN32_FIND_DATAW entry{};
  const HANDLE search =
      ::FindFirstFileExW(WideFromUtf8(path).c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  ::FindClose(search);
  return Utf8FromWide(entry.cFileName);
}

std::optional<DirectoryStamp> StampOfDirectory(const std::string& directory) {
  const std::string path = directory.empty() ? std::string(".") : directory;
  WIN32_FILE_ATTRIBUTE_DATA attributes{};
  if (!::GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &attributes) ||
      (attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return std::nullopt;
  }
  DirectoryStamp stamp;
  if (const std::optional<FileIdentity> identity = IdentityOfPath(path)) stamp.identity = *identity;
  const std::uint64_t ticks =
      (std::uint64_t{attributes.ftLastWriteTime.dwHighDateTime} << 32) | attributes.ftLastWriteTime.dwLowDateTime;
  stamp.changedSeconds = static_cast<std::int64_t>(ticks / 10000000u);
  stamp.changedNanoseconds = static_cast<std::int64_t>(ticks % 10000000u) * 100;
  // Not every Windows file system changes a folder's time when a file is
  // added to it (FAT keeps it as it was created), and some keep it to two
  // seconds: the stamp cannot vouch for a listing.
  stamp.reliable = false;
  return stamp;
}

// Read once: a file mapped on Windows could not be deleted or replaced by
// its user until the run ends.
bool FileContents::Read(const std::string& path) {
  Close();
  return ReadWhole(path);
}

void FileContents::Close() { Drop(); }

}  // namespace dat2vlb::detail::platform
