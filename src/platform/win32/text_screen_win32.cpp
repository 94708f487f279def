// The message-box screen in a Windows console: the box is drawn in a console
// screen buffer of its own, so that making the user's buffer active again
// gives back the screen as it was; a key or a mouse click (console mouse
// input, with quick-edit selection off while the box waits) answers it.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/text_screen.h"

namespace dat2vlb::detail::platform {
namespace {

// Ctrl-C, Ctrl-Break and closing the window end the program from a thread of
// their own: the handler can only reach plain data, so what it restores
// lives here.
struct ConsoleRestore {
  volatile LONG active = 0;
  HANDLE userBuffer = nullptr;
  HANDLE input = nullptr;
  volatile LONG haveInputMode = 0;
  DWORD inputMode = 0;
};
ConsoleRestore g_restore;

BOOL WINAPI RestoreOnControlEvent(DWORD) {
  if (g_restore.haveInputMode) ::SetConsoleMode(g_restore.input, g_restore.inputMode);
  if (g_restore.active) ::SetConsoleActiveScreenBuffer(g_restore.userBuffer);
  return FALSE;  // the default handler ends the program
}

bool IsModifierKey(WORD virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN: return true;
    default: return false;
  }
}

// Ctrl-C or Ctrl-Break that reached the input as a key: a console that
// takes processed input turns them into control events, but not every one
// does (Wine's on a terminal).
bool IsInterruptKey(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return false;
  const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
  const bool control = (key.dwControlKeyState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
  return key.wVirtualKeyCode == VK_CANCEL || key.uChar.UnicodeChar == 3 || (control && key.wVirtualKeyCode == 'C');
}

// A key pressed (not a modifier on its own) or a mouse button pressed.
bool AnswersTheBox(const INPUT_RECORD& record) {
  if (record.EventType == KEY_EVENT) {
    return record.Event.KeyEvent.bKeyDown && !IsModifierKey(record.Event.KeyEvent.wVirtualKeyCode);
  }
  if (record.EventType == MOUSE_EVENT) {
    const MOUSE_EVENT_RECORD& mouse = record.Event.MouseEvent;
    return mouse.dwButtonState != 0 && (mouse.dwEventFlags & (MOUSE_MOVED | MOUSE_WHEELED | MOUSE_HWHEELED)) == 0;
  }
  return false;
}

class ConsoleTextScreen : public TextScreen {
 public:
  ConsoleTextScreen() : userBuffer_(::GetStdHandle(STD_OUTPUT_HANDLE)), input_(::GetStdHandle(STD_INPUT_HANDLE)) {
    g_restore.userBuffer = userBuffer_;
    g_restore.input = input_;
    ::SetConsoleCtrlHandler(RestoreOnControlEvent, TRUE);
  }
  ~ConsoleTextScreen() override {
    Restore();
    ::SetConsoleCtrlHandler(RestoreOnControlEvent, FALSE);
    if (boxBuffer_ != nullptr) ::CloseHandle(boxBuffer_);
  }
  ConsoleTextScreen(const ConsoleTextScreen&) = delete;
  ConsoleTextScreen& operator=(const ConsoleTextScreen&) = delete;

  void Show(std::span<const TextCell> cells, int rows, int columns) override;
  void Restore() override;
  ScreenAnswer WaitForKeyOrClick() override;
  void Beep() override;

 private:
  bool ActivateBoxBuffer(int rows, int columns);

  HANDLE userBuffer_;
  HANDLE input_;
  // The box's buffer, made at the first box and kept for the run: Wine's
  // console in a window fails when a second buffer of a set size is made
  // after one was closed, and one buffer is all the boxes need.
  HANDLE boxBuffer_ = nullptr;
  bool boxActive_ = false;           // the box's buffer is the one shown
  COORD boxOrigin_{0, 0};            // where the screen's top left cell is in it
  std::optional<COORD> userCursor_;  // where the user's text went on, before the box
};

bool ConsoleTextScreen::ActivateBoxBuffer(int rows, int columns) {
  CONSOLE_SCREEN_BUFFER_INFO user{};
  const bool haveUser = ::GetConsoleScreenBufferInfo(userBuffer_, &user) != 0;
  if (haveUser) userCursor_ = user.dwCursorPosition;
  if (boxBuffer_ == nullptr) {
    boxBuffer_ = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (boxBuffer_ == INVALID_HANDLE_VALUE) {
      boxBuffer_ = nullptr;
      return false;
    }
    // The buffer holds at least the whole screen and no less than the window
    // (Windows opens a console of 120x30): the screen is drawn in its middle,
    // as on a larger terminal.
    SHORT width = static_cast<SHORT>(columns);
    SHORT height = static_cast<SHORT>(rows);
    if (haveUser) {
      width = std::max<SHORT>(width, static_cast<SHORT>(user.srWindow.Right - user.srWindow.Left + 1));
      height = std::max<SHORT>(height, static_cast<SHORT>(user.srWindow.Bottom - user.srWindow.Top + 1));
    }
    ::SetConsoleScreenBufferSize(boxBuffer_, COORD{width, height});
    boxOrigin_ = COORD{static_cast<SHORT>((width - columns) / 2), static_cast<SHORT>((height - rows) / 2)};
    CONSOLE_CURSOR_INFO cursor{1, FALSE};
    ::SetConsoleCursorInfo(boxBuffer_, &cursor);
  }
  ::SetConsoleActiveScreenBuffer(boxBuffer_);
  boxActive_ = true;
  ::InterlockedExchange(&g_restore.active, 1);
  return true;
}

void ConsoleTextScreen::Show(std::span<const TextCell> cells, int rows, int columns) {
  if (!boxActive_ && !ActivateBoxBuffer(rows, columns)) return;
  std::vector<CHAR_INFO> characters(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    characters[i].Char.UnicodeChar = static_cast<WCHAR>(cells[i].unicode);
    // The console has no blinking: bit 7 would brighten the background.
    characters[i].Attributes = static_cast<WORD>(cells[i].attribute & 0x7F);
  }
  SMALL_RECT area{boxOrigin_.X, boxOrigin_.Y, static_cast<SHORT>(boxOrigin_.X + columns - 1),
                  static_cast<SHORT>(boxOrigin_.Y + rows - 1)};
  ::WriteConsoleOutputW(boxBuffer_, characters.data(), COORD{static_cast<SHORT>(columns), static_cast<SHORT>(rows)},
                        COORD{0, 0}, &area);
}

void ConsoleTextScreen::Restore() {
  if (!boxActive_) return;
  ::SetConsoleActiveScreenBuffer(userBuffer_);
  // The user's buffer keeps its cursor on Windows; consoles that share one
  // cursor between the buffers (Wine's on a terminal) get it back here.
  if (userCursor_) ::SetConsoleCursorPosition(userBuffer_, *userCursor_);
  ::InterlockedExchange(&g_restore.active, 0);
  boxActive_ = false;
}

ScreenAnswer ConsoleTextScreen::WaitForKeyOrClick() {
  DWORD original = 0;
  const bool haveMode = ::GetConsoleMode(input_, &original) != 0;
  if (haveMode) {
    g_restore.inputMode = original;
    ::InterlockedExchange(&g_restore.haveInputMode, 1);
    // Mouse clicks as input; Ctrl-C still interrupts (processed input).
    ::SetConsoleMode(input_, ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS | ENABLE_PROCESSED_INPUT);
  }
  ScreenAnswer answer = ScreenAnswer::kOther;
  for (;;) {
    INPUT_RECORD record{};
    DWORD read = 0;
    if (!::ReadConsoleInputW(input_, &record, 1, &read)) break;  // no console input: do not wait forever
    if (read == 1 && IsInterruptKey(record)) {
      // As the control event would: the console restored, the program ended.
      RestoreOnControlEvent(CTRL_C_EVENT);
      ::ExitProcess(STATUS_CONTROL_C_EXIT);
    }
    if (read == 1 && AnswersTheBox(record)) {
      if (record.EventType == KEY_EVENT && record.Event.KeyEvent.wVirtualKeyCode == VK_ESCAPE) {
        answer = ScreenAnswer::kEscape;
      }
      break;
    }
  }
  // The release of the key or button that answered is not input for later.
  ::FlushConsoleInputBuffer(input_);
  if (haveMode) {
    ::SetConsoleMode(input_, original);
    ::InterlockedExchange(&g_restore.haveInputMode, 0);
  }
  return answer;
}

void ConsoleTextScreen::Beep() {
  DWORD written = 0;
  ::WriteConsoleW(boxActive_ ? boxBuffer_ : userBuffer_, L"\a", 1, &written, nullptr);
}

}  // namespace

std::unique_ptr<TextScreen> OpenConsoleTextScreen(TerminalEncoding) { return std::make_unique<ConsoleTextScreen>(); }

}  // namespace dat2vlb::detail::platform
