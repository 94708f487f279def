// How the bytes of an input file are taken, decided from the bytes alone:
// UTF-16 from its byte-order mark or from the zero bytes of its first
// characters; otherwise, line by line, UTF-8 or an 8-bit code page (CP866 or
// CP1251, told apart by where their Cyrillic letters fall). The decisions
// look at whole lines and never at the blocks the file is read in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/cp866.h"

namespace dat2vlb {

// The form of the bytes: 8-bit units (ASCII, UTF-8, a code page) or UTF-16.
enum class ByteForm { kBytes, kUtf16LittleEndian, kUtf16BigEndian };

// UTF-16 when the text begins with its byte-order mark (FF FE little-endian,
// FE FF big-endian), or without one when its first character, and at least
// half of its first 32, are a byte other than 0 beside a 0 byte, as ASCII is
// in UTF-16 ("\"", 0, "A", 0 is little-endian; 0, "\"", 0, "A" big-endian).
// No DAT line in an 8-bit encoding holds a 0 byte. Looks at the first 64
// bytes of the text (at least 4 are needed without a mark).
ByteForm DetectByteForm(std::string_view start);

// Turns UTF-16 fed in pieces of any size into UTF-8: a byte-order mark
// stays as U+FEFF (EF BB BF, which the reader skips as UTF-8's), an unpaired
// surrogate or an odd last byte becomes U+FFFD.
class Utf16Decoder {
 public:
  explicit Utf16Decoder(bool bigEndian) : bigEndian_(bigEndian) {}
  // Appends the UTF-8 of the whole units of `bytes` (and of what was kept
  // from the last piece) to `out`.
  void Feed(std::string_view bytes, std::string& out);
  // At the end of the input: U+FFFD for a unit or pair left open.
  void Finish(std::string& out);

 private:
  void Unit(std::uint16_t unit, std::string& out);

  bool bigEndian_;
  bool oddByteHeld_ = false;
  unsigned char oddByte_ = 0;
  std::uint16_t highSurrogate_ = 0;  // 0: none held
};

// The bytes above 127 of some 8-bit text, counted where they tell CP866 from
// CP1251. Russian text in CP866 has its letters А..п on 0x80..0xAF; in
// CP1251 the capitals А..Я are 0xC0..0xDF and т..я 0xF2..0xFF, bytes that
// CP866 uses for box-drawing characters and signs (0xB0..0xDF, 0xF2..0xFF)
// and that no name or place holds. Where 0x80..0xAF hold CP1251's
// punctuation, they are rare in names.
struct CodePageEvidence {
  std::uint64_t cp866Letters = 0;   // bytes 0x80..0xAF
  std::uint64_t cp1251Letters = 0;  // bytes 0xB0..0xDF and 0xF2..0xFF
  std::uint64_t boxDrawing = 0;     // bytes 0xB0..0xDF, among them

  void Add(std::string_view bytes);
  void Add(const CodePageEvidence& other);
  // CP1251 when its letters outnumber CP866's and some fall on CP866's
  // box-drawing characters (the capitals), else CP866.
  bool LooksLikeCp1251() const { return boxDrawing > 0 && cp1251Letters > cp866Letters; }
};

// The lines of a text fed in pieces, split at CR and LF up to a Ctrl-Z:
// how many of those with a byte above 127 are valid UTF-8 and how many are
// not, with the code-page evidence of both.
class LineEncodingSurvey {
 public:
  // Feeds the next piece; false once a Ctrl-Z was met (the rest is not text).
  bool Feed(std::string_view bytes);
  // Ends the last line (one without a line end).
  void Finish();

  std::uint64_t Utf8Lines() const { return utf8Lines_; }
  std::uint64_t OtherLines() const { return otherLines_; }
  // Of the lines that are not UTF-8 alone, and of every line above 127.
  const CodePageEvidence& OtherLinesEvidence() const { return otherEvidence_; }
  const CodePageEvidence& AllLinesEvidence() const { return allEvidence_; }

 private:
  void EndLine();

  bool atStart_ = true;          // the UTF-8 byte-order mark is not part of the first line
  detail::Utf8Check lineCheck_;  // of the current line
  CodePageEvidence lineEvidence_;
  bool lineHasHigh_ = false;
  std::uint64_t utf8Lines_ = 0;
  std::uint64_t otherLines_ = 0;
  CodePageEvidence otherEvidence_;
  CodePageEvidence allEvidence_;
};

// Whether a line (its raw bytes) is valid UTF-8; `cut` allows a sequence
// left open at its end, where the line was cut.
bool IsValidUtf8Line(std::string_view raw, bool cut);

}  // namespace dat2vlb
