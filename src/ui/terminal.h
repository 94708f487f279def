// What the notices need of a real terminal: showing the screen model,
// waiting for a key or a mouse button, and timing.
#pragma once

#include "ui/console.h"
#include "ui/screen.h"

namespace dat2vlb {

// What ended a wait: the Escape key alone, or any other key or a mouse button.
enum class KeyOrClick { kEscape, kOther };

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows the whole screen model (on the terminal's alternate screen, so that
  // what the user had on the terminal is restored by Dismiss).
  virtual void Present(const Screen& screen) = 0;
  // Returns to the terminal's normal screen, as it was before Present.
  virtual void Dismiss() = 0;
  virtual KeyOrClick WaitForKeyOrClick() = 0;
  virtual void Sleep(int milliseconds) = 0;
  virtual void Beep() = 0;
};

// A terminal driven with ANSI escape sequences over the given descriptors.
class AnsiTerminal : public Terminal {
 public:
  AnsiTerminal(int inputFd, int outputFd, ConsoleEncoding encoding);
  ~AnsiTerminal() override;
  AnsiTerminal(const AnsiTerminal&) = delete;
  AnsiTerminal& operator=(const AnsiTerminal&) = delete;

  void Present(const Screen& screen) override;
  void Dismiss() override;
  KeyOrClick WaitForKeyOrClick() override;
  void Sleep(int milliseconds) override;
  void Beep() override;

 private:
  void Write(const std::string& text) const;

  int inputFd_;
  int outputFd_;
  ConsoleEncoding encoding_;
  bool presenting_ = false;
};

// True when both standard input and standard output are terminals: only then
// does a message box wait for a key.
bool RunningOnTerminal();

}  // namespace dat2vlb
