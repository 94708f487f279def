// Console text: the program holds its texts in CP866 and prints them in the
// terminal's encoding.
#pragma once

#include <cstdio>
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
// console that takes Unicode (Windows), otherwise the locale's.
ConsoleEncoding ConsoleEncodingFor(std::FILE* stream);

// CP866 text in the given console encoding.
std::string ForConsole(std::string_view cp866, ConsoleEncoding encoding);

}  // namespace dat2vlb
