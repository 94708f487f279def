// The console as an 80x25 text screen for the message box: shown over what
// the user had there (the terminal's alternate screen on POSIX, a console
// screen buffer of its own on Windows), restored afterwards and also when the
// program is interrupted (Ctrl-C, Ctrl-Break, closing the window, SIGTERM,
// SIGHUP), and answered with a key or a mouse click.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace dat2vlb::detail::platform {

// One character cell: the character both as a CP866 byte (for a terminal
// that speaks CP866) and as Unicode, and the PC text attribute (foreground
// in bits 0-3, background in bits 4-6, blinking in bit 7).
struct TextCell {
  std::uint8_t cp866 = ' ';
  char32_t unicode = U' ';
  std::uint8_t attribute = 0x07;
};

enum class TerminalEncoding { kUtf8, kCp866 };

// What answered the screen: the Escape key alone, or any other key or a
// mouse button.
enum class ScreenAnswer { kEscape, kOther };

class TextScreen {
 public:
  virtual ~TextScreen() = default;
  // Shows `cells` (`rows` rows of `columns` cells, row by row) over the
  // user's screen.
  virtual void Show(std::span<const TextCell> cells, int rows, int columns) = 0;
  // Gives the user's screen back as it was before Show.
  virtual void Restore() = 0;
  // Waits for a key or a mouse button; what it sends is taken, not left as
  // input for later.
  virtual ScreenAnswer WaitForKeyOrClick() = 0;
  virtual void Beep() = 0;
};

// The text screen of the console that standard input and output are attached
// to. `encoding` is how a POSIX terminal takes characters (Windows always
// takes Unicode). One at a time: it owns the restoring on interruption.
// Nothing (nullptr) where there is no console screen at all: in the browser,
// where IsConsole is always false and so no screen is asked for.
std::unique_ptr<TextScreen> OpenConsoleTextScreen(TerminalEncoding encoding);

}  // namespace dat2vlb::detail::platform
