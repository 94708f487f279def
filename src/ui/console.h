// Console text: the program holds its texts in CP866 and prints them in the
// terminal's encoding.
#pragma once

#include <string>
#include <string_view>

namespace dat2vlb {

enum class ConsoleEncoding { kUtf8, kCp866 };

// UTF-8 when the locale (LC_ALL, LC_CTYPE or LANG, the first that is set)
// names UTF-8, CP866 bytes otherwise.
ConsoleEncoding ConsoleEncodingFromLocale();

// CP866 text in the given console encoding.
std::string ForConsole(std::string_view cp866, ConsoleEncoding encoding);

}  // namespace dat2vlb
