// Windows only: starts a program in a console of its own, as Explorer does
// (a double-click, files dropped on it), waits until the console shows a
// text, answers it with a key or a mouse click, and writes what happened to a
// file (UTF-8):
//
//   exit=CODE             the program's exit code
//   waiting=1|0           whether it was still running when the text showed
//   shown:
//   the lines of the buffer the console showed when the text showed (the
//   message box's own buffer while a box is up), without trailing blanks
//   screen:
//   the lines of the console's first buffer at the end
//
// Usage: console_runner RESULT_FILE TEXT key|click|none PROGRAM [ARGUMENT...]
//
// TEXT may be several steps, "TEXT|ANSWER|...|TEXT": each text awaited and
// answered in turn, the last one with the ANSWER argument. "shown" is the
// buffer at the first step.
//
// The console is 120x30, the size Windows opens a console with.
//
// The console is made by the runner and the program started in it suspended;
// the runner then leaves the console, keeping handles to its input and its
// screen, and lets the program run: the program is the only process of its
// console from its first instruction on, as when Explorer starts it. (A
// program started with CREATE_NEW_CONSOLE and the runner attaching to it
// afterwards would see two processes whenever the runner was quicker.)
//
// Exit code 0 when the run went as far as the answer and the program ended,
// 1 when the text never showed or the program did not end (after
// WAIT_SECONDS each), 2 for a usage error.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

constexpr DWORD kWaitMilliseconds = 300 * 1000;  // a loaded machine under Wine is slow
constexpr DWORD kPollMilliseconds = 50;

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
  return text;
}

// The console's screen buffer as lines without their trailing blanks.
std::wstring ScreenText(HANDLE screen) {
  CONSOLE_SCREEN_BUFFER_INFO information{};
  if (!::GetConsoleScreenBufferInfo(screen, &information)) return {};
  const SHORT width = information.dwSize.X;
  const SHORT rows = information.dwSize.Y;
  std::wstring text;
  std::vector<wchar_t> line(static_cast<std::size_t>(width));
  for (SHORT row = 0; row < rows; ++row) {
    DWORD read = 0;
    if (!::ReadConsoleOutputCharacterW(screen, line.data(), static_cast<DWORD>(width), COORD{0, row}, &read)) break;
    std::wstring cells(line.data(), read);
    cells.erase(cells.find_last_not_of(L' ') + 1);
    text += cells + L"\n";
  }
  text.erase(text.find_last_not_of(L'\n') + 1);
  return text + L"\n";
}

// The buffer the console shows, read through the console of process `id`
// (attached for the moment only): once the program runs, another process in
// its console changes nothing of what it decided at its start.
std::wstring ActiveScreenText(DWORD id) {
  if (!::AttachConsole(id)) return {};
  std::wstring text;
  const HANDLE active = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
  if (active != INVALID_HANDLE_VALUE) {
    text = ScreenText(active);
    ::CloseHandle(active);
  }
  ::FreeConsole();
  return text;
}

bool Answer(HANDLE input, const std::wstring& how) {
  INPUT_RECORD records[2] = {};
  if (how == L"key") {
    for (int i = 0; i < 2; ++i) {
      records[i].EventType = KEY_EVENT;
      KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
      key.bKeyDown = i == 0;
      key.wRepeatCount = 1;
      key.wVirtualKeyCode = VK_SPACE;
      key.uChar.UnicodeChar = L' ';
    }
  } else if (how == L"click") {
    for (int i = 0; i < 2; ++i) {
      records[i].EventType = MOUSE_EVENT;
      MOUSE_EVENT_RECORD& mouse = records[i].Event.MouseEvent;
      mouse.dwMousePosition = COORD{10, 5};
      mouse.dwButtonState = i == 0 ? FROM_LEFT_1ST_BUTTON_PRESSED : 0;
    }
  } else {
    return true;  // "none": the program is expected to end by itself
  }
  DWORD written = 0;
  return ::WriteConsoleInputW(input, records, 2, &written) && written == 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 5) {
    std::fputs("usage: console_runner RESULT_FILE TEXT[|ANSWER|TEXT...] key|click|none PROGRAM [ARGUMENT...]\n",
               stderr);
    return 2;
  }
  const std::wstring resultFile = argv[1];
  // TEXT|ANSWER|TEXT|ANSWER...
  std::vector<std::wstring> steps;
  for (std::wstring rest = argv[2];;) {
    const std::size_t bar = rest.find(L'|');
    steps.push_back(rest.substr(0, bar));
    if (bar == std::wstring::npos) break;
    rest.erase(0, bar + 1);
  }
  steps.push_back(argv[3]);
  std::wstring commandLine = dat2vlb::testing::QuoteWindowsArgument(argv[4]);
  for (int i = 5; i < argc; ++i) commandLine += L" " + dat2vlb::testing::QuoteWindowsArgument(argv[i]);

  ::FreeConsole();
  if (!::AllocConsole()) {
    std::fprintf(stderr, "console_runner: AllocConsole failed (%lu)\n", ::GetLastError());
    return 1;
  }
  // The program's standard streams are the console, whatever the runner's
  // own were (the test reads them through pipes).
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE input = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     &inherit, OPEN_EXISTING, 0, nullptr);
  const HANDLE screen = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = screen;
  startup.hStdError = screen;
  // Windows' default console size.
  ::SetConsoleScreenBufferSize(screen, COORD{120, 30});
  SMALL_RECT window{0, 0, 119, 29};
  ::SetConsoleWindowInfo(screen, TRUE, &window);
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr,
                        &startup, &process)) {
    std::fprintf(stderr, "console_runner: CreateProcessW failed (%lu)\n", ::GetLastError());
    return 1;
  }
  ::FreeConsole();  // the program is now the console's only process
  ::ResumeThread(process.hThread);

  // Each step: until its text shows (or the program ends without it), then
  // its answer. The buffer the console shows is looked at once the program
  // has written to the first one, which it does only after its start.
  bool shown = true;
  bool answered = true;
  bool waiting = true;
  std::wstring firstShown;
  for (std::size_t step = 0; step + 1 < steps.size() && shown && answered; step += 2) {
    const std::wstring& awaited = steps[step];
    shown = false;
    std::wstring text;
    for (DWORD waited = 0; waited < kWaitMilliseconds; waited += kPollMilliseconds) {
      text = ScreenText(screen);
      if (text.find(awaited) != std::wstring::npos) {
        shown = true;
        break;
      }
      if (text.find_first_not_of(L" \n") != std::wstring::npos) {
        const std::wstring active = ActiveScreenText(process.dwProcessId);
        if (active.find(awaited) != std::wstring::npos) {
          text = active;
          shown = true;
          break;
        }
      }
      if (::WaitForSingleObject(process.hProcess, kPollMilliseconds) == WAIT_OBJECT_0) {
        text = ScreenText(screen);
        shown = text.find(awaited) != std::wstring::npos;
        break;
      }
    }
    if (step == 0) firstShown = text;
    waiting = waiting && ::WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT;
    answered = shown && Answer(input, steps[step + 1]);
  }
  const bool ended = ::WaitForSingleObject(process.hProcess, kWaitMilliseconds) == WAIT_OBJECT_0;
  DWORD exitCode = 0;
  ::GetExitCodeProcess(process.hProcess, &exitCode);
  if (!ended) ::TerminateProcess(process.hProcess, 1);
  const std::wstring finalText = ScreenText(screen);

  const std::string result = "exit=" + std::to_string(ended ? exitCode : 259) + "\nwaiting=" + (waiting ? "1" : "0") +
                             "\nshown:\n" + Utf8(firstShown) + "screen:\n" + Utf8(finalText);
  if (FILE* file = ::_wfopen(resultFile.c_str(), L"wb")) {
    std::fwrite(result.data(), 1, result.size(), file);
    std::fclose(file);
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return shown && answered && ended ? 0 : 1;
}
