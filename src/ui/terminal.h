// What the notices need of a real terminal: showing the screen model,
// waiting for a key or a mouse button, and timing.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/console_text.h"
#include "ui/screen.h"

namespace dat2vlb::detail::platform {
class TextScreen;
}

namespace dat2vlb {

// What ended a wait: the Escape key alone, or any other key or a mouse button.
enum class KeyOrClick { kEscape, kOther };

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows the whole screen model (over what the user had on the terminal, so
  // that Dismiss restores it).
  virtual void Present(const Screen& screen) = 0;
  // Returns to the user's screen, as it was before Present.
  virtual void Dismiss() = 0;
  virtual KeyOrClick WaitForKeyOrClick() = 0;
  virtual void Sleep(int milliseconds) = 0;
  virtual void Beep() = 0;
};

// The console that standard input and output are attached to: the alternate
// screen of a terminal driven with ANSI sequences on POSIX, a console screen
// buffer of its own on Windows.
class ConsoleTerminal : public Terminal {
 public:
  explicit ConsoleTerminal(ConsoleEncoding encoding);
  ~ConsoleTerminal() override;
  ConsoleTerminal(const ConsoleTerminal&) = delete;
  ConsoleTerminal& operator=(const ConsoleTerminal&) = delete;

  void Present(const Screen& screen) override;
  void Dismiss() override;
  KeyOrClick WaitForKeyOrClick() override;
  void Sleep(int milliseconds) override;
  void Beep() override;

 private:
  std::unique_ptr<detail::platform::TextScreen> screen_;
};

// The character a screen cell shows on a terminal (CP866): a control code
// (below 0x20, and DEL) has no picture and would steer the terminal; it
// shows as a blank.
std::uint8_t ShownCharacter(std::uint8_t cp866);

// True when both standard input and standard output are a console: only then
// does a message box wait for a key.
bool RunningOnTerminal();

// True when the terminal window holds the whole 80x25 screen of the notices
// (or does not tell its size). A smaller one gets the notices as lines.
bool TerminalFitsScreen();

}  // namespace dat2vlb
