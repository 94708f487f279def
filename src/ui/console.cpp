#include "ui/console.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "library/cp866.h"

namespace dat2vlb {

ConsoleEncoding ConsoleEncodingFromLocale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string text(value);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool utf8 = text.find("utf-8") != std::string::npos || text.find("utf8") != std::string::npos;
    return utf8 ? ConsoleEncoding::kUtf8 : ConsoleEncoding::kCp866;
  }
  return ConsoleEncoding::kCp866;
}

std::string ForConsole(std::string_view cp866, ConsoleEncoding encoding) {
  if (encoding == ConsoleEncoding::kUtf8) return Utf8FromCp866(cp866);
  return std::string(cp866);
}

}  // namespace dat2vlb
