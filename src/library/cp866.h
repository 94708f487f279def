// Code page 866: the text encoding of every console message, input file and
// record of the system. Inside the program text is held as CP866 bytes; it is
// converted to Unicode only at the edge (terminal output, JSON, ...).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dat2vlb {

// The Unicode character of a CP866 byte (bytes 0x00..0x7F are ASCII).
char32_t UnicodeFromCp866(std::uint8_t byte);

// The CP866 byte of a Unicode character, or -1 when the code page has none.
int Cp866FromUnicode(char32_t character);

// CP866 text to UTF-8.
std::string Utf8FromCp866(std::string_view cp866);

// UTF-8 text to CP866; characters the code page lacks and malformed UTF-8
// sequences become "?".
std::string Cp866FromUtf8(std::string_view utf8);

// Shorthand for the program's own texts, written in the sources as UTF-8:
// Cp866("Библиотека создана").
inline std::string Cp866(std::string_view utf8) { return Cp866FromUtf8(utf8); }

// Case mapping of the Latin and Cyrillic letters of CP866; other bytes are
// returned unchanged. Lower-casing leaves "Ё" as it is; upper-casing maps "ё"
// to "Ё".
char ToUpperCp866(char c);
char ToLowerCp866(char c);

}  // namespace dat2vlb
