// The running program on Windows.
#include <windows.h>
#include <shellapi.h>
#include <io.h>

#include <cstdio>
#include <string_view>

#include "platform/process.h"
#include "platform/win32/windows_text.h"

namespace dat2vlb::detail::platform {

// Works in two layers, the system's handle first and then the C library's stream, because either
// can be missing without the other. A stream counts as closed if either layer was found so.
ClosedStandardStreams PrepareStandardStreams() {
  ClosedStandardStreams closed;
  struct Standard {
    DWORD handleNumber;
    std::FILE* stream;
    bool input;
    // A reference into `closed`, so setting it through the const table entry changes the result
    // that is returned.
    bool& closed;
  };
  const Standard standards[] = {{STD_INPUT_HANDLE, stdin, true, closed.input},
                                {STD_OUTPUT_HANDLE, stdout, false, closed.output},
                                {STD_ERROR_HANDLE, stderr, false, closed.error}};
  for (const Standard& standard : standards) {
    const HANDLE handle = ::GetStdHandle(standard.handleNumber);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
      standard.closed = true;
      // TRUE makes the null device's handle inheritable, so that a child process can be given it
      // as a standard stream.
      SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
      const HANDLE nul = ::CreateFileW(L"NUL", standard.input ? GENERIC_READ : GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
      if (nul != INVALID_HANDLE_VALUE) ::SetStdHandle(standard.handleNumber, nul);
    }
    // The C library's stream of a closed handle has no descriptor (or one
    // without a handle): it is given the null device too.
    const int descriptor = ::_fileno(standard.stream);
    if (descriptor < 0 || ::_get_osfhandle(descriptor) == -1 || ::_get_osfhandle(descriptor) == -2) {
      std::FILE* reopened = nullptr;
      ::freopen_s(&reopened, "NUL", standard.input ? "rb" : "wb", standard.stream);
      standard.closed = true;
    }
  }
  return closed;
}

// `argc` and `argv` serve only as the fallback, when the system cannot split its own command line.
std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (wide == nullptr) {
    for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
  }
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

std::string ExecutablePath(const std::string& fallback) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return fallback;
    // A path that does not fit is cut and reported with the full buffer size, so only a smaller
    // length proves it whole. Otherwise the buffer doubles from 260 characters (520, 1040 and so
    // on up to 33280) before the fallback is returned.
    if (length < path.size()) {
      path.resize(length);
      return Utf8FromWide(path);
    }
    if (path.size() >= 32768) return fallback;  // longer than any Windows path
    path.resize(path.size() * 2);
  }
}

bool IsAbsolutePath(const std::string& path) {
  if (!path.empty() && (path.front() == '\\' || path.front() == '/')) return true;  // "\dir", "\\server\share"
  // The size test comes first and guards the indexing here and below. "C:file" is not absolute: it
  // depends on the current folder of drive C.
  const bool driveLetter =
      path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  return driveLetter && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

// Both separators count, and the last one found is kept: "C:\a/b.exe" gives "C:\a/".
std::string FolderOfPath(const std::string& path) {
  const std::size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string CommandName(const std::string& executablePath) {
  std::string name = executablePath.substr(FolderOfPath(executablePath).size());
  constexpr std::string_view kExtension = ".exe";
  // Strictly longer, so that a file named just ".exe" does not end up with an empty name.
  if (name.size() > kExtension.size()) {
    const std::string_view tail = std::string_view(name).substr(name.size() - kExtension.size());
    bool isExe = true;
    for (std::size_t i = 0; i < tail.size(); ++i) {
      // Only ASCII capitals are folded, and only for the comparison: "DAT2VLB.EXE" becomes
      // "DAT2VLB", its own case kept.
      const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
      if (c != kExtension[i]) isExe = false;
    }
    if (isExe) name.resize(name.size() - kExtension.size());
  }
  return name;
}

void SleepMilliseconds(int milliseconds) {
  // A negative number cast to DWORD would become a wait of weeks, so zero and below return at
  // once.
  if (milliseconds > 0) ::Sleep(static_cast<DWORD>(milliseconds));
}

void LowerThisThreadsPriority() { ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL); }

unsigned UsableProcessorCount() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0) {
    unsigned count = 0;
    // Each step clears the lowest set bit, so the loop runs once per processor allowed: 1101,
    // 1100, 1000, 0 counts three.
    for (; process != 0; process &= process - 1) ++count;
    return count;
  }
  SYSTEM_INFO info{};
  ::GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? static_cast<unsigned>(info.dwNumberOfProcessors) : 1u;
}

int CurrentYear() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return now.wYear;
}

std::string UserLanguage() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  // The interface language is only a language identifier; the default sort order completes it to
  // the locale identifier that the name lookup takes.
  const LCID language = MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT);
  if (::LCIDToLocaleName(language, name, LOCALE_NAME_MAX_LENGTH, 0) <= 0) return "";
  return Utf8FromWide(name);
}

// Converts by way of UTF-16.
std::string Utf8FromAnsiCodePage(std::string_view text) { return Utf8FromWide(WideFromCodePage(CP_ACP, text)); }

}  // namespace dat2vlb::detail::platform
