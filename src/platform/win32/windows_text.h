// Text and errors between the program (UTF-8, errno numbers) and the Windows
// API (UTF-16, system error codes).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace dat2vlb::detail::platform {

// UTF-16 of UTF-8 text, and back. Invalid UTF-8 becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// UTF-16 of text in the code page `codePage` (CP_UTF8, CP_ACP, ...).
std::wstring WideFromCodePage(UINT codePage, std::string_view text);

// The error number of the C library that stands for a Windows error code.
// The mapping, also written in the README:
//   ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_INVALID_DRIVE,
//   ERROR_BAD_NETPATH, ERROR_BAD_NET_NAME, ERROR_BAD_UNIT      -> ENOENT (2)
//   ERROR_ACCESS_DENIED, ERROR_NETWORK_ACCESS_DENIED           -> EACCES (13)
//   ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION               -> EBUSY (16)
//   ERROR_WRITE_PROTECT                                         -> EROFS (30)
//   ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL                     -> ENOSPC (28)
//   ERROR_TOO_MANY_OPEN_FILES                                   -> EMFILE (24)
//   ERROR_NOT_ENOUGH_MEMORY, ERROR_OUTOFMEMORY                  -> ENOMEM (12)
//   ERROR_FILE_EXISTS, ERROR_ALREADY_EXISTS                     -> EEXIST (17)
//   ERROR_DIRECTORY                                             -> ENOTDIR (20)
//   ERROR_INVALID_NAME, ERROR_BAD_PATHNAME,
//   ERROR_INVALID_PARAMETER                                     -> EINVAL (22)
//   ERROR_FILENAME_EXCED_RANGE                                  -> ENAMETOOLONG (38)
//   ERROR_BROKEN_PIPE, ERROR_NO_DATA                            -> EPIPE (32)
//   ERROR_INVALID_HANDLE                                        -> EBADF (9)
//   anything else (ERROR_CRC, ERROR_READ_FAULT, ERROR_WRITE_FAULT,
//   ERROR_GEN_FAILURE, ERROR_NOT_READY, ...)                    -> EIO (5)
// A folder that is opened as a file is EISDIR (21), found by looking at the
// path after the system said ERROR_ACCESS_DENIED.
int ErrorNumberOfWindowsError(DWORD error);

}  // namespace dat2vlb::detail::platform
