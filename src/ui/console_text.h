// Console text: the program holds its texts in CP866 and prints them in the
// terminal's encoding.
#pragma once

#include <cstdio>
#include <streambuf>
#include <string>
#include <string_view>

namespace dat2vlb {

enum class ConsoleEncoding { kUtf8, kCp866 };

// The console encoding of a locale value such as "ru_RU.CP866" or
// "C.UTF-8": CP866 only when the value names CP866 as its character set
// (also written IBM866, 866 or csIBM866, in any letter case); UTF-8 for
// every other value, "C" and "POSIX" included, since a terminal of today
// shows UTF-8 whatever the locale says.
ConsoleEncoding ConsoleEncodingForLocale(std::string_view locale);

// The console encoding of the locale in force: the first of LC_ALL,
// LC_CTYPE and LANG that is set and not empty; UTF-8 when none is.
ConsoleEncoding ConsoleEncodingFromLocale();

// Whether two output streams reach the same terminal, file or pipe (the
// same stream, or descriptors of one device and inode): then a line on one
// must not be glued to an open line of the other. False for streams without
// a descriptor (memory streams of the tests).
bool SameStream(std::FILE* first, std::FILE* second);

// The encoding of text written to `stream`: UTF-8 where the stream is a
// console that takes Unicode (Windows); redirected on Windows, the code page
// of the console the program runs in (CP866 for 866, else UTF-8, so that
// "type list.txt" in that console reads right), or UTF-8 without a console;
// elsewhere the locale's.
ConsoleEncoding ConsoleEncodingFor(std::FILE* stream);

// A line of the program (its own texts are UTF-8, and so are names on
// Windows) in `encoding`: for CP866, text that is valid UTF-8 with letters
// beyond ASCII is converted; bytes that are no UTF-8 are taken as CP866
// already and kept, as is ASCII.
std::string InConsoleEncoding(std::string_view text, ConsoleEncoding encoding);

// CP866 text in the given console encoding.
std::string ForConsole(std::string_view cp866, ConsoleEncoding encoding);

// Text that came from a file or an argument (a name, a title, a file name),
// in the console encoding `encoding`, made harmless to show: every control
// character (C0 with tab and line end, DEL, C1) and every bidirectional
// control (U+061C, U+200E, U+200F, U+202A..U+202E, U+2066..U+2069) becomes
// "?", so that the text cannot move the cursor, clear the screen, set the
// window title or the clipboard, break a line or reorder what is shown. In
// UTF-8, a malformed byte becomes "?" too. Every console path shows such text
// through this function; the message box does the same with its cells.
std::string ConsoleSafeText(std::string_view text, ConsoleEncoding encoding);

// A stream buffer over a stream of the C library that writes through the
// platform's console output: on a Windows console as Unicode (the text must
// then be UTF-8, see ConsoleEncodingFor), elsewhere as the bytes stand. Text
// is passed on at every flush and whenever the buffer fills (at a character
// boundary, so that a UTF-8 sequence is never split).
//
// A failed write fails the stream: every later write fails too, and error()
// tells the error number of the first failure.
class ConsoleStreamBuffer : public std::streambuf {
 public:
  explicit ConsoleStreamBuffer(std::FILE* stream) : stream_(stream) {}
  // A buffer over a stream known not to take anything: every write fails
  // with `error` (not 0), e.g. EBADF for a stream that was closed.
  ConsoleStreamBuffer(std::FILE* stream, int error) : stream_(stream), failed_(error != 0), error_(error) {}
  ~ConsoleStreamBuffer() override { sync(); }
  ConsoleStreamBuffer(const ConsoleStreamBuffer&) = delete;
  ConsoleStreamBuffer& operator=(const ConsoleStreamBuffer&) = delete;

  // The error number of the failed write (errno then), 0 while none failed
  // or when the system did not tell.
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type character) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  bool WriteOut(std::size_t bytes);  // the first `bytes` of pending_

  static constexpr std::size_t kBufferSize = 1 << 14;
  std::FILE* stream_;
  std::string pending_;
  bool failed_ = false;
  int error_ = 0;
};

}  // namespace dat2vlb
