/*
 * Picks the encoding in which CP866 texts reach a terminal and converts them to it.
 * ConsoleEncodingFor asks the platform about the stream first and falls back on the locale
 * variables, where the character set name decides between CP866 and UTF-8. ForConsole then applies
 * the choice; no state is kept between calls.
 */
#include "ui/console.h"

#include <cctype>
#include <cstdlib>

#include "library/cp866.h"
#include "platform/console.h"

namespace dat2vlb {
namespace {

// The character set of a locale value: the text after its ".", up to a "@"
// modifier, in lower case and without "-" and "_" ("ru_RU.IBM-866@x" gives
// "ibm866").
std::string CharacterSetOf(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return "";
  std::string_view name = locale.substr(dot + 1);
  // Without an "@", find gives npos and substr keeps the whole name.
  name = name.substr(0, name.find('@'));
  std::string normalised;
  for (char c : name) {
    if (c == '-' || c == '_') continue;
    normalised.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return normalised;
}

}  // namespace

ConsoleEncoding ConsoleEncodingForLocale(std::string_view locale) {
  const std::string set = CharacterSetOf(locale);
  const bool cp866 = set == "cp866" || set == "ibm866" || set == "866" || set == "csibm866";
  return cp866 ? ConsoleEncoding::kCp866 : ConsoleEncoding::kUtf8;
}

ConsoleEncoding ConsoleEncodingFromLocale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset. The first one with a value decides alone: LC_ALL=C gives
    // UTF-8 even when LANG is ru_RU.CP866.
    if (value != nullptr && *value != '\0') return ConsoleEncodingForLocale(value);
  }
  return ConsoleEncoding::kUtf8;
}

bool SameStream(std::FILE* first, std::FILE* second) {
  return first == second || platform::SameDestination(first, second);
}

ConsoleEncoding ConsoleEncodingFor(std::FILE* stream) {
  return platform::TakesUnicodeText(stream) ? ConsoleEncoding::kUtf8 : ConsoleEncodingFromLocale();
}

std::string ForConsole(std::string_view cp866, ConsoleEncoding encoding) {
  if (encoding == ConsoleEncoding::kUtf8) return Utf8FromCp866(cp866);
  return std::string(cp866);
}

}  // namespace dat2vlb
