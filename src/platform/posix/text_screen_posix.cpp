// The message-box screen on a POSIX terminal, driven with ANSI escape
// sequences: the alternate screen keeps what the user had, the terminal reads
// single keys (no line editing, no echo) while the box waits, and mouse
// reporting lets a click answer it.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/console.h"
#include "platform/text_screen.h"

namespace dat2vlb::detail::platform {
namespace {

// Colour numbers of the text attributes (blue = 1, green = 2, ...) as ANSI
// colour numbers (red = 1, green = 2, ...).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr char kEnterAlternateScreen[] = "\x1b[?1049h\x1b[?25l";
constexpr char kLeaveAlternateScreen[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr char kMouseReportingOn[] = "\x1b[?1000h";
constexpr char kMouseReportingOff[] = "\x1b[?1000l";

// A signal that ends the program while a notice is on the terminal must not
// leave the terminal on the alternate screen with mouse reporting on. The
// handler can only reach plain data, so the state it restores lives here.
struct TerminalRestore {
  volatile sig_atomic_t active = 0;
  int outputFd = -1;
  int inputFd = -1;
  bool haveSettings = false;
  termios settings{};
};
TerminalRestore terminalToRestore;

void RestoreOnSignal(int signalNumber) {
  if (terminalToRestore.active) {
    const char reset[] = "\x1b[?1000l\x1b[0m\x1b[?25h\x1b[?1049l";
    if (::write(terminalToRestore.outputFd, reset, sizeof reset - 1) < 0) { /* nothing more to do */
    }
    if (terminalToRestore.haveSettings) ::tcsetattr(terminalToRestore.inputFd, TCSANOW, &terminalToRestore.settings);
  }
  ::signal(signalNumber, SIG_DFL);
  ::raise(signalNumber);
}

std::string AttributeSequence(std::uint8_t attribute) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  std::string sequence = "\x1b[0;";
  sequence += std::to_string((foreground & 0x08 ? 90 : 30) + kAnsiColour[foreground & 0x07]);
  sequence += ";" + std::to_string(40 + kAnsiColour[background]);
  if (attribute & 0x80) sequence += ";5";
  return sequence + "m";
}

void AppendUtf8(std::string& text, char32_t c) {
  if (c < 0x80) {
    text.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (c >> 6)));
    text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xE0 | (c >> 12)));
    text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

class AnsiTextScreen : public TextScreen {
 public:
  AnsiTextScreen(int inputFd, int outputFd, TerminalEncoding encoding)
      : inputFd_(inputFd), outputFd_(outputFd), encoding_(encoding) {
    terminalToRestore.inputFd = inputFd;
    terminalToRestore.outputFd = outputFd;
    ::signal(SIGINT, RestoreOnSignal);
    ::signal(SIGTERM, RestoreOnSignal);
    ::signal(SIGHUP, RestoreOnSignal);
  }
  ~AnsiTextScreen() override {
    Restore();
    terminalToRestore.active = 0;
  }
  AnsiTextScreen(const AnsiTextScreen&) = delete;
  AnsiTextScreen& operator=(const AnsiTextScreen&) = delete;

  void Show(std::span<const TextCell> cells, int rows, int columns) override;
  void Restore() override;
  ScreenAnswer WaitForKeyOrClick() override;
  void Beep() override { Write("\a"); }

 private:
  void Write(const std::string& text) const;

  int inputFd_;
  int outputFd_;
  TerminalEncoding encoding_;
  bool showing_ = false;
};

void AnsiTextScreen::Write(const std::string& text) const {
  const char* data = text.data();
  std::size_t size = text.size();
  while (size > 0) {
    const ssize_t written = ::write(outputFd_, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // a terminal that cannot be written to shows nothing
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void AnsiTextScreen::Show(std::span<const TextCell> cells, int rows, int columns) {
  std::string frame;
  if (!showing_) {
    frame += kEnterAlternateScreen;
    showing_ = true;
    terminalToRestore.active = 1;
  }
  // On a larger terminal the screen is shown in the middle of it, so that the
  // box stays centred as on 80x25.
  const std::optional<ConsoleSize> size = ConsoleWindowSize();
  const int top = size && size->rows > rows ? (size->rows - rows) / 2 : 0;
  const int left = size && size->columns > columns ? (size->columns - columns) / 2 : 0;
  frame += "\x1b[H";
  for (int row = 0; row < rows; ++row) {
    frame += "\x1b[" + std::to_string(top + row + 1) + ";" + std::to_string(left + 1) + "H";
    int currentAttribute = -1;
    for (int column = 0; column < columns; ++column) {
      const TextCell& cell = cells[static_cast<std::size_t>(row * columns + column)];
      if (cell.attribute != currentAttribute) {
        frame += AttributeSequence(cell.attribute);
        currentAttribute = cell.attribute;
      }
      if (encoding_ == TerminalEncoding::kUtf8) {
        AppendUtf8(frame, cell.unicode);
      } else {
        frame.push_back(static_cast<char>(cell.cp866));
      }
    }
  }
  frame += "\x1b[0m";
  Write(frame);
}

void AnsiTextScreen::Restore() {
  if (!showing_) return;
  Write(kLeaveAlternateScreen);
  showing_ = false;
  terminalToRestore.active = 0;
}

ScreenAnswer AnsiTextScreen::WaitForKeyOrClick() {
  termios original{};
  const bool haveSettings = ::tcgetattr(inputFd_, &original) == 0;
  if (haveSettings) {
    terminalToRestore.settings = original;
    terminalToRestore.haveSettings = true;
    termios raw = original;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(inputFd_, TCSANOW, &raw);
  }
  Write(kMouseReportingOn);
  unsigned char byte = 0;
  ssize_t got = 0;
  while ((got = ::read(inputFd_, &byte, 1)) < 0 && errno == EINTR) {
  }
  if (got <= 0) {
    // The terminal is gone (its window closed): nobody can answer, so the
    // run ends as on a hang-up, before the chart of the box is written.
    Write(kMouseReportingOff);
    if (haveSettings) ::tcsetattr(inputFd_, TCSANOW, &original);
    ::raise(SIGHUP);
  }
  ScreenAnswer answer = ScreenAnswer::kOther;
  // A mouse report or an escape sequence arrives as several bytes: take them
  // all, so that none of them is read as input later. An escape byte that
  // nothing follows within a tenth of a second is the Escape key.
  if (byte == 0x1b && haveSettings) {
    termios drain = original;
    drain.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    drain.c_cc[VMIN] = 0;
    drain.c_cc[VTIME] = 1;
    ::tcsetattr(inputFd_, TCSANOW, &drain);
    bool followed = false;
    while (::read(inputFd_, &byte, 1) > 0) followed = true;
    if (!followed) answer = ScreenAnswer::kEscape;
  }
  Write(kMouseReportingOff);
  if (haveSettings) {
    ::tcsetattr(inputFd_, TCSANOW, &original);
    terminalToRestore.haveSettings = false;
  }
  return answer;
}

}  // namespace

std::unique_ptr<TextScreen> OpenConsoleTextScreen(TerminalEncoding encoding) {
  return std::make_unique<AnsiTextScreen>(STDIN_FILENO, STDOUT_FILENO, encoding);
}

}  // namespace dat2vlb::detail::platform
