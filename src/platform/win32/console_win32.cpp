// The standard streams on Windows. A console is what GetConsoleMode accepts
// (the C library's isatty is true for the NUL device too), and text reaches
// a console as UTF-16 through WriteConsoleW, so that it reads right whatever
// the console's code page.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/console.h"
#include "platform/win32/windows_text.h"

namespace dat2vlb::detail::platform {
namespace {

DWORD StandardHandleNumber(StandardStream stream) {
  switch (stream) {
    case StandardStream::kInput: return STD_INPUT_HANDLE;
    case StandardStream::kOutput: return STD_OUTPUT_HANDLE;
    case StandardStream::kError: return STD_ERROR_HANDLE;
  }
  return STD_OUTPUT_HANDLE;
}

bool IsConsoleHandle(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

// The system handle behind a stream of the C library, or null.
HANDLE HandleOf(std::FILE* file) {
  const int descriptor = ::_fileno(file);
  if (descriptor < 0) return nullptr;
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

// The console behind a stream of the C library, or null.
HANDLE ConsoleOf(std::FILE* file) {
  const HANDLE handle = HandleOf(file);
  return IsConsoleHandle(handle) ? handle : nullptr;
}

// Whether two handles are one kernel object, such as the two ends that "2>&1"
// gives one pipe. CompareObjectHandles exists from Windows 10 on; it is
// looked up so that the program still starts on older systems.
bool SameKernelObject(HANDLE first, HANDLE second) {
  using Compare = BOOL(WINAPI*)(HANDLE, HANDLE);
  static const Compare compare = [] {
    const HMODULE module = ::GetModuleHandleW(L"kernelbase.dll");
    const FARPROC found = module != nullptr ? ::GetProcAddress(module, "CompareObjectHandles") : nullptr;
    return reinterpret_cast<Compare>(reinterpret_cast<void (*)()>(found));
  }();
  return compare != nullptr && compare(first, second) != 0;
}

// Characters per WriteConsoleW call: large writes to a console can fail.
constexpr std::size_t kConsoleChunk = 8192;

}  // namespace

bool IsConsole(StandardStream stream) { return IsConsoleHandle(::GetStdHandle(StandardHandleNumber(stream))); }

std::optional<ConsoleSize> ConsoleWindowSize() {
  CONSOLE_SCREEN_BUFFER_INFO information{};
  if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_OUTPUT_HANDLE), &information)) return std::nullopt;
  return ConsoleSize{information.srWindow.Bottom - information.srWindow.Top + 1,
                     information.srWindow.Right - information.srWindow.Left + 1};
}

bool SameDestination(std::FILE* first, std::FILE* second) {
  const HANDLE a = HandleOf(first);
  const HANDLE b = HandleOf(second);
  if (a == nullptr || b == nullptr) return false;
  if (a == b) return true;
  // Two handles of the one console window the program runs in.
  if (IsConsoleHandle(a) && IsConsoleHandle(b)) return true;
  BY_HANDLE_FILE_INFORMATION firstInformation{}, secondInformation{};
  if (!::GetFileInformationByHandle(a, &firstInformation) || !::GetFileInformationByHandle(b, &secondInformation)) {
    return SameKernelObject(a, b);  // pipes have no file information
  }
  return firstInformation.dwVolumeSerialNumber == secondInformation.dwVolumeSerialNumber &&
         firstInformation.nFileIndexHigh == secondInformation.nFileIndexHigh &&
         firstInformation.nFileIndexLow == secondInformation.nFileIndexLow;
}

void UseBinaryStandardStreams() {
  for (std::FILE* stream : {stdin, stdout, stderr}) {
    const int descriptor = ::_fileno(stream);
    if (descriptor >= 0) ::_setmode(descriptor, _O_BINARY);
  }
}

bool TakesUnicodeText(std::FILE* file) { return ConsoleOf(file) != nullptr; }

bool WriteText(std::FILE* file, std::string_view text) {
  const HANDLE console = ConsoleOf(file);
  if (console == nullptr) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
  }
  // What the C library still holds must come out first.
  if (std::fflush(file) != 0) return false;
  const std::wstring wide = WideFromUtf8(text);
  std::size_t done = 0;
  while (done < wide.size()) {
    const std::size_t rest = wide.size() - done;
    DWORD written = 0;
    if (!::WriteConsoleW(console, wide.data() + done, static_cast<DWORD>(rest < kConsoleChunk ? rest : kConsoleChunk),
                         &written, nullptr) ||
        written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

std::optional<unsigned> ConsoleOutputCodePage() {
  const UINT codePage = ::GetConsoleOutputCP();  // 0 without a console
  if (codePage == 0) return std::nullopt;
  return codePage;
}

bool OwnsConsoleAlone() {
  DWORD processes[2] = {};
  return ::GetConsoleProcessList(processes, 2) == 1;
}

namespace {

// A key that is pressed, other than Shift, Ctrl or Alt alone; or a mouse
// button that is pressed.
bool AnswersThePrompt(const INPUT_RECORD& record) {
  if (record.EventType == KEY_EVENT) {
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    const WORD code = key.wVirtualKeyCode;
    return key.bKeyDown && code != VK_SHIFT && code != VK_CONTROL && code != VK_MENU;
  }
  if (record.EventType == MOUSE_EVENT) {
    const MOUSE_EVENT_RECORD& mouse = record.Event.MouseEvent;
    return mouse.dwEventFlags == 0 && mouse.dwButtonState != 0;
  }
  return false;
}

}  // namespace

void PromptAndWaitForKeyOrClick(std::string_view prompt) {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (!IsConsoleHandle(input) || !::GetConsoleMode(input, &mode)) return;
  // Clicks reach the program only without the console's selection by mouse
  // (quick edit).
  ::SetConsoleMode(input, (mode | ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS) & ~ENABLE_QUICK_EDIT_MODE);
  ::FlushConsoleInputBuffer(input);
  WriteText(stdout, prompt);
  INPUT_RECORD record{};
  DWORD read = 0;
  while (::ReadConsoleInputW(input, &record, 1, &read) && read == 1 && !AnswersThePrompt(record)) {
  }
  ::SetConsoleMode(input, mode);
}

void UseBinaryOutput(std::FILE* file) {
  std::fflush(file);
  _setmode(_fileno(file), _O_BINARY);
}

}  // namespace dat2vlb::detail::platform
