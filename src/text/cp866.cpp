/*
 * Converts text between CP866, UTF-8 and CP1251 with a Unicode code point as the middle step,
 * checks UTF-8 fed in pieces, and maps letter case directly on CP866 bytes. Conversions into CP866
 * decode one character at a time and pass it to AppendCp866, which writes one byte and records
 * losses. The decoder and Utf8Check share ReadLead, so both accept the same sequences. Only
 * Utf8Check keeps state between calls; the tables are constant.
 */
#include "text/cp866.h"

#include <algorithm>
#include <array>

namespace dat2vlb::detail {
namespace {

// Unicode characters of the CP866 bytes 0x80..0xFF.
constexpr std::array<char32_t, 128> kUpperHalf = {
    // 0x80..0x9F: А..Я
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B,
    0x042C, 0x042D, 0x042E, 0x042F,
    // 0xA0..0xAF: а..п
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D,
    0x043E, 0x043F,
    // 0xB0..0xDF: shades and box drawing
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C,
    0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518,
    0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0..0xEF: р..я
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D,
    0x044E, 0x044F,
    // 0xF0..0xFF
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4,
    0x25A0, 0x00A0};

// The bounds of the first continuation byte after a lead byte, where they
// are narrower than 0x80..0xBF: no overlong forms, no surrogates, nothing
// beyond U+10FFFF.
struct Utf8Lead {
  int continuation = -1;  // -1: not a lead byte
  std::uint8_t firstLow = 0x80;
  std::uint8_t firstHigh = 0xBF;
  // Payload bits of the lead byte, the top bits of the decoded character.
  char32_t bits = 0;
};

// Classifies a lead byte. ASCII, stray continuation bytes, 0xC0, 0xC1 and 0xF5..0xFF all give
// continuation -1, so callers must handle ASCII first.
Utf8Lead ReadLead(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {1, 0x80, 0xBF, static_cast<char32_t>(lead & 0x1F)};
  // A second byte below 0xA0 would encode a value under U+0800, which fits in two bytes.
  if (lead == 0xE0) return {2, 0xA0, 0xBF, 0};
  // Must come before the 0xE1..0xEF test, which also covers 0xED. A second byte of 0xA0 would
  // start the surrogates at U+D800.
  if (lead == 0xED) return {2, 0x80, 0x9F, 0x0D};
  if (lead >= 0xE1 && lead <= 0xEF) return {2, 0x80, 0xBF, static_cast<char32_t>(lead & 0x0F)};
  if (lead == 0xF0) return {3, 0x90, 0xBF, 0};
  if (lead >= 0xF1 && lead <= 0xF3) return {3, 0x80, 0xBF, static_cast<char32_t>(lead & 0x07)};
  // A second byte of 0x90 would already give U+110000.
  if (lead == 0xF4) return {3, 0x80, 0x8F, 0x04};
  return {};
}

// Decodes one UTF-8 sequence at `pos`; returns U+FFFD for a malformed one and
// advances `pos` past what it consumed (at least one byte).
char32_t NextUtf8(std::string_view text, std::size_t& pos) {
  // Reads without a bounds check, so the caller must ensure pos < text.size().
  const auto lead = static_cast<std::uint8_t>(text[pos++]);
  if (lead < 0x80) return lead;
  const Utf8Lead form = ReadLead(lead);
  if (form.continuation < 0) return 0xFFFD;
  char32_t c = form.bits;
  for (int i = 0; i < form.continuation; ++i) {
    if (pos >= text.size()) return 0xFFFD;
    const auto next = static_cast<std::uint8_t>(text[pos]);
    const std::uint8_t low = i == 0 ? form.firstLow : 0x80;
    const std::uint8_t high = i == 0 ? form.firstHigh : 0xBF;
    // The unexpected byte is not consumed and starts the next call: 0xE2 0x41 gives U+FFFD and
    // then "A", so a broken sequence does not swallow the valid character after it.
    if (next < low || next > high) return 0xFFFD;
    // Each continuation byte adds six bits: for 0xD0 0x96 the lead leaves 0x10, and (0x10 << 6) |
    // 0x16 is U+0416.
    c = (c << 6) | (next & 0x3F);
    ++pos;
  }
  return c;
}

// Unicode characters of the CP1251 bytes 0x80..0xBF (0xC0..0xFF are А..я);
// 0x98 is unassigned.
constexpr std::array<char32_t, 64> kCp1251Upper = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

char32_t UnicodeFromCp1251(std::uint8_t byte) {
  if (byte < 0x80) return byte;
  // The 64 letters are contiguous in Unicode as well, so 0xFF gives 0x0410 + 0x3F = U+044F.
  if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
  return kCp1251Upper[byte - 0x80];
}

// Appends the CP866 byte of `c`, or "?" (noting the loss) when it has none.
void AppendCp866(Cp866Text& out, char32_t c) {
  // U+FFFD is not in the CP866 table, so malformed input takes the same path as a character the
  // code page lacks. Exactly one byte is appended either way, which lets callers use the text size
  // as a character count.
  const int byte = Cp866FromUnicode(c);
  if (byte < 0) out.lostCharacters = true;
  out.text.push_back(byte < 0 ? '?' : static_cast<char>(byte));
}

}  // namespace

// The size of the value picks a form of one to four bytes, with six bits in each continuation
// byte. U+2591 takes three: 0xE2, 0x96, 0x91.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

char32_t UnicodeFromCp866(std::uint8_t byte) { return byte < 0x80 ? byte : kUpperHalf[byte - 0x80]; }

// Searches the upper half linearly. Its entries are all different, so the result is the exact
// inverse of UnicodeFromCp866: U+0440 is found at index 0x60 and gives 0xE0.
int Cp866FromUnicode(char32_t character) {
  if (character < 0x80) return static_cast<int>(character);
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    if (kUpperHalf[i] == character) return static_cast<int>(0x80 + i);
  }
  return -1;
}

std::string Utf8FromCp866(std::string_view cp866) {
  std::string out;
  // Two bytes per character suit Cyrillic; box drawing needs three, so the string may still grow.
  out.reserve(cp866.size() * 2);
  for (char c : cp866) AppendUtf8(out, UnicodeFromCp866(static_cast<std::uint8_t>(c)));
  return out;
}

// Every character uses up at least one input byte, so a limit of utf8.size() never cuts the text.
std::string Cp866FromUtf8(std::string_view utf8) { return Cp866FromUtf8Text(utf8, utf8.size()).text; }

// Decoding stops at the limit. Cutting the text does not set lostCharacters, and the flag says
// nothing about the part left unread.
Cp866Text Cp866FromUtf8Text(std::string_view utf8, std::size_t maxCharacters) {
  Cp866Text out;
  out.text.reserve(std::min(utf8.size(), maxCharacters));
  std::size_t pos = 0;
  while (pos < utf8.size() && out.text.size() < maxCharacters) AppendCp866(out, NextUtf8(utf8, pos));
  return out;
}

Cp866Text Cp866FromCp1251Text(std::string_view cp1251, std::size_t maxCharacters) {
  Cp866Text out;
  for (std::size_t i = 0; i < cp1251.size() && out.text.size() < maxCharacters; ++i) {
    AppendCp866(out, UnicodeFromCp1251(static_cast<std::uint8_t>(cp1251[i])));
  }
  return out;
}

// A sequence may be split between calls: remaining_, low_ and high_ carry what the next byte must
// satisfy.
void Utf8Check::Feed(std::string_view bytes) {
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    // Invalid is final; later bytes cannot restore it.
    if (!valid_) return;
    if (remaining_ > 0) {
      if (byte < low_ || byte > high_) {
        valid_ = false;
        return;
      }
      // Set only when a sequence is complete, so an unfinished one does not count as a multi-byte
      // character.
      if (--remaining_ == 0) multiByte_ = true;
      // The narrower bounds apply to the first continuation byte only.
      low_ = 0x80;
      high_ = 0xBF;
      continue;
    }
    // Must precede ReadLead, which would report ASCII as no lead byte.
    if (byte < 0x80) continue;
    const Utf8Lead form = ReadLead(byte);
    if (form.continuation < 0) {
      valid_ = false;
      return;
    }
    remaining_ = form.continuation;
    low_ = form.firstLow;
    high_ = form.firstHigh;
  }
}

// Works on the unsigned value, since a signed char would make the bytes from 0x80 up negative and
// miss the ranges. Small Cyrillic letters lie in two blocks, hence two offsets: 0xE0 - 0x50 =
// 0x90.
char ToUpperCp866(char c) {
  const auto b = static_cast<std::uint8_t>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  if (b >= 0xA0 && b <= 0xAF) return static_cast<char>(b - 0x20);  // а..п -> А..П
  if (b >= 0xE0 && b <= 0xEF) return static_cast<char>(b - 0x50);  // р..я -> Р..Я
  if (b == 0xF1) return static_cast<char>(0xF0);                   // ё -> Ё
  return c;
}

// Not a full inverse of ToUpperCp866: 0xF1 is raised to 0xF0, which stays 0xF0 here.
char ToLowerCp866(char c) {
  const auto b = static_cast<std::uint8_t>(c);
  if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
  if (b >= 0x80 && b <= 0x8F) return static_cast<char>(b + 0x20);  // А..П -> а..п
  if (b >= 0x90 && b <= 0x9F) return static_cast<char>(b + 0x50);  // Р..Я -> р..я
  return c;                                                        // Ё stays Ё
}

}  // namespace dat2vlb::detail
