// The standard streams and the console they may be attached to.
#pragma once

#include <cstdio>
#include <optional>
#include <string_view>

namespace dat2vlb::detail::platform {

enum class StandardStream { kInput, kOutput, kError };

// True when the stream is an interactive console or terminal: isatty on
// POSIX, GetConsoleMode on Windows (where the C library calls the NUL device
// a terminal too).
bool IsConsole(StandardStream stream);

// True when text written to `file` with WriteText reaches a console that
// takes Unicode, whatever its code page (a Windows console): the text must
// then be UTF-8.
bool TakesUnicodeText(std::FILE* file);

// True when two streams of the C library reach the same terminal, console,
// file or pipe; false for streams without a system handle.
bool SameDestination(std::FILE* first, std::FILE* second);

// The size of the window of the terminal or console that standard output
// is attached to, in character cells; nothing when it is no console or does
// not tell.
struct ConsoleSize {
  int rows = 0;
  int columns = 0;
};
std::optional<ConsoleSize> ConsoleWindowSize();

// Makes the C library pass every byte of the standard streams as it is
// (Windows would turn each LF into CR LF in text redirected to a file or
// pipe), so that the output is the same bytes on every system. Call once at
// the start of the program.
void UseBinaryStandardStreams();

// Writes `text` to `file` and flushes it: to a Windows console as UTF-16
// (the text is UTF-8 there, see TakesUnicodeText), anywhere else as the bytes
// stand. False when not all of it could be written.
bool WriteText(std::FILE* file, std::string_view text);

// Makes `file` pass every byte as it stands, for output that is data rather
// than text: on Windows no CR is added before each LF; elsewhere nothing
// changes.
void UseBinaryOutput(std::FILE* file);

// The output code page of the console the program runs in (866 in a
// Russian Windows console), whatever its standard streams are redirected to;
// nothing without a console, and always nothing on POSIX.
std::optional<unsigned> ConsoleOutputCodePage();

// True when the program is the only process of its console: Windows made
// the console for it alone, as when it is started from Explorer (a
// double-click, files dropped on it), and the window closes when the program
// ends. Never on POSIX, where a terminal outlives the program.
bool OwnsConsoleAlone();

// Writes `prompt` (UTF-8) to the console and waits until a key is pressed or
// the mouse clicked in it; what was typed before is discarded first. Returns
// at once where standard input is no console.
void PromptAndWaitForKeyOrClick(std::string_view prompt);

}  // namespace dat2vlb::detail::platform
