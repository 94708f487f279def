/*
 * Carries the screen model to the real console: Present converts the grid into platform cells and
 * hands it over as one frame, and the other members pass restoring, waiting, sleeping and beeping
 * on to the platform layer. The free functions tell whether a console is there and whether it is
 * large enough.
 */
#include "ui/terminal.h"

#include <array>

#include "text/cp866.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/text_screen.h"

namespace dat2vlb {

using detail::UnicodeFromCp866;

ConsoleTerminal::ConsoleTerminal(ConsoleEncoding encoding)
    : screen_(detail::platform::OpenConsoleTextScreen(encoding == ConsoleEncoding::kUtf8
                                                          ? detail::platform::TerminalEncoding::kUtf8
                                                          : detail::platform::TerminalEncoding::kCp866)) {}

// Defined here because the header only declares TextScreen, and the unique_ptr needs the complete
// type to destroy it.
ConsoleTerminal::~ConsoleTerminal() = default;

void ConsoleTerminal::Present(const Screen& screen) {
  std::array<detail::platform::TextCell, kScreenRows * kScreenColumns> cells{};
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      // Control codes are replaced before the Unicode lookup, so the byte and the code point of a
      // cell name the same character.
      const std::uint8_t character = ShownCharacter(cell.character);
      cells[static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1))] = {
          character, UnicodeFromCp866(character), cell.attribute};
    }
  }
  screen_->Show(cells, kScreenRows, kScreenColumns);
}

std::uint8_t ShownCharacter(std::uint8_t cp866) { return cp866 < 0x20 || cp866 == 0x7F ? ' ' : cp866; }

void ConsoleTerminal::Dismiss() { screen_->Restore(); }

KeyOrClick ConsoleTerminal::WaitForKeyOrClick() {
  return screen_->WaitForKeyOrClick() == detail::platform::ScreenAnswer::kEscape ? KeyOrClick::kEscape
                                                                                 : KeyOrClick::kOther;
}

void ConsoleTerminal::Sleep(int milliseconds) { detail::platform::SleepMilliseconds(milliseconds); }

void ConsoleTerminal::Beep() { screen_->Beep(); }

bool TerminalFitsScreen() {
  const std::optional<detail::platform::ConsoleSize> size = detail::platform::ConsoleWindowSize();
  // An unknown size counts as fitting; a known one must reach 25 rows and 80 columns.
  return !size || (size->rows >= kScreenRows && size->columns >= kScreenColumns);
}

bool RunningOnTerminal() {
  return detail::platform::IsConsole(detail::platform::StandardStream::kInput) &&
         detail::platform::IsConsole(detail::platform::StandardStream::kOutput);
}

}  // namespace dat2vlb
