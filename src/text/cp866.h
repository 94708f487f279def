// Code page 866: the text encoding of every console message, input file and
// record of the system. Inside the program text is held as CP866 bytes; it is
// converted to Unicode only at the edge (terminal output, JSON, ...).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dat2vlb::detail {

// The Unicode character of a CP866 byte (bytes 0x00..0x7F are ASCII).
char32_t UnicodeFromCp866(std::uint8_t byte);

// The CP866 byte of a Unicode character, or -1 when the code page has none.
int Cp866FromUnicode(char32_t character);

// Appends the UTF-8 form of one Unicode character to `out`.
void AppendUtf8(std::string& out, char32_t character);

// CP866 text to UTF-8.
std::string Utf8FromCp866(std::string_view cp866);

// UTF-8 text to CP866; characters the code page lacks and malformed UTF-8
// sequences (also overlong forms and surrogates) become "?".
std::string Cp866FromUtf8(std::string_view utf8);

// Input text converted to CP866: at most the requested number of
// characters, "?" for every character the code page lacks or malformed
// sequence, and whether there was any.
struct Cp866Text {
  std::string text;
  bool lostCharacters = false;
};
Cp866Text Cp866FromUtf8Text(std::string_view utf8, std::size_t maxCharacters);
Cp866Text Cp866FromCp1251Text(std::string_view cp1251, std::size_t maxCharacters);

// Whether bytes fed in pieces are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing beyond U+10FFFF), and whether they hold a multi-byte
// character. A sequence still open at the end makes the text invalid.
class Utf8Check {
 public:
  void Feed(std::string_view bytes);
  bool Valid() const { return valid_ && remaining_ == 0; }
  // Valid as far as fed, a sequence still open at the end allowed.
  bool ValidSoFar() const { return valid_; }
  bool MultiByte() const { return multiByte_; }

 private:
  bool valid_ = true;
  bool multiByte_ = false;
  int remaining_ = 0;  // continuation bytes still expected
  std::uint8_t low_ = 0x80;
  std::uint8_t high_ = 0xBF;
};

// Shorthand for the program's own texts, written in the sources as UTF-8:
// Cp866("Библиотека создана").
inline std::string Cp866(std::string_view utf8) { return Cp866FromUtf8(utf8); }

// Case mapping of the Latin and Cyrillic letters of CP866; other bytes are
// returned unchanged. Lower-casing leaves "Ё" as it is; upper-casing maps "ё"
// to "Ё".
char ToUpperCp866(char c);
char ToLowerCp866(char c);

}  // namespace dat2vlb::detail
