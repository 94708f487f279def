#include "app/text_input_encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace dat2vlb {

using detail::AppendUtf8;
using detail::Utf8Check;

namespace {

constexpr char kCtrlZ = 0x1A;
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr std::size_t kUnitsLookedAt = 32;

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// Eight bytes looked at as one word: the survey of a whole file before its
// run is one of the few things a parallel run does on one thread, and its
// lines are mostly ASCII. 10,000 varied lines (850 KB): 1.6 ms byte by byte.
constexpr std::size_t kWordBytes = sizeof(std::uint64_t);
constexpr std::uint64_t kEveryByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;

std::uint64_t WordAt(std::string_view bytes, std::size_t i) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes.data() + i, kWordBytes);
  return word;
}

// Whether one of the bytes of `word` is `byte`.
bool HasByte(std::uint64_t word, unsigned char byte) {
  const std::uint64_t x = word ^ (kEveryByte * byte);
  return ((x - kEveryByte) & ~x & kHighBits) != 0;
}

bool HasLineEnd(std::uint64_t word) {
  return HasByte(word, '\n') || HasByte(word, '\r') || HasByte(word, static_cast<unsigned char>(kCtrlZ));
}

bool IsHighSurrogate(std::uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

ByteForm DetectByteForm(std::string_view start) {
  if (start.size() < 2) return ByteForm::kBytes;
  if (Byte(start[0]) == 0xFF && Byte(start[1]) == 0xFE) return ByteForm::kUtf16LittleEndian;
  if (Byte(start[0]) == 0xFE && Byte(start[1]) == 0xFF) return ByteForm::kUtf16BigEndian;
  // Without a mark: the first character is ASCII in UTF-16, and so are at
  // least half of the first 32 (a byte other than 0 beside a 0 byte).
  const std::size_t units = std::min<std::size_t>(start.size() / 2, kUnitsLookedAt);
  if (units < 2) return ByteForm::kBytes;
  std::size_t littleEndian = 0;
  std::size_t bigEndian = 0;
  for (std::size_t i = 0; i < units; ++i) {
    const char first = start[2 * i];
    const char second = start[2 * i + 1];
    if (first != 0 && second == 0) ++littleEndian;
    if (first == 0 && second != 0) ++bigEndian;
  }
  if (start[0] != 0 && start[1] == 0 && 2 * littleEndian >= units) return ByteForm::kUtf16LittleEndian;
  if (start[0] == 0 && start[1] != 0 && 2 * bigEndian >= units) return ByteForm::kUtf16BigEndian;
  return ByteForm::kBytes;
}

void Utf16Decoder::Feed(std::string_view bytes, std::string& out) {
  std::size_t i = 0;
  if (oddByteHeld_ && !bytes.empty()) {
    const unsigned char first = oddByte_;
    const unsigned char second = Byte(bytes[0]);
    Unit(static_cast<std::uint16_t>(bigEndian_ ? (first << 8) | second : (second << 8) | first), out);
    oddByteHeld_ = false;
    i = 1;
  }
  for (; i + 1 < bytes.size(); i += 2) {
    const unsigned char first = Byte(bytes[i]);
    const unsigned char second = Byte(bytes[i + 1]);
    Unit(static_cast<std::uint16_t>(bigEndian_ ? (first << 8) | second : (second << 8) | first), out);
  }
  if (i < bytes.size()) {
    oddByteHeld_ = true;
    oddByte_ = Byte(bytes[i]);
  }
}

void Utf16Decoder::Unit(std::uint16_t unit, std::string& out) {
  if (highSurrogate_ != 0) {
    if (IsLowSurrogate(unit)) {
      const char32_t c = 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) + (unit - 0xDC00);
      highSurrogate_ = 0;
      AppendUtf8(out, c);
      return;
    }
    highSurrogate_ = 0;
    AppendUtf8(out, kReplacementCharacter);
  }
  if (IsHighSurrogate(unit)) {
    highSurrogate_ = unit;
  } else if (IsLowSurrogate(unit)) {
    AppendUtf8(out, kReplacementCharacter);
  } else {
    AppendUtf8(out, unit);
  }
}

void Utf16Decoder::Finish(std::string& out) {
  if (highSurrogate_ != 0 || oddByteHeld_) AppendUtf8(out, kReplacementCharacter);
  highSurrogate_ = 0;
  oddByteHeld_ = false;
}

void CodePageEvidence::Add(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i + kWordBytes <= bytes.size() && (WordAt(bytes, i) & kHighBits) == 0) {
      i += kWordBytes - 1;  // eight ASCII bytes
      continue;
    }
    const unsigned char b = Byte(bytes[i]);
    if (b < 0x80) continue;
    if (b <= 0xAF) {
      ++cp866Letters;
    } else if (b <= 0xDF) {
      ++cp1251Letters;
      ++boxDrawing;
    } else if (b >= 0xF2) {
      ++cp1251Letters;
    }
  }
}

void CodePageEvidence::Add(const CodePageEvidence& other) {
  cp866Letters += other.cp866Letters;
  cp1251Letters += other.cp1251Letters;
  boxDrawing += other.boxDrawing;
}

bool LineEncodingSurvey::Feed(std::string_view bytes) {
  if (atStart_) {
    // The mark may come in pieces only when the first piece is shorter than
    // it, which a reader of blocks never feeds.
    if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
    atStart_ = false;
  }
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i + kWordBytes <= bytes.size()) {
      const std::uint64_t word = WordAt(bytes, i);
      if (!HasLineEnd(word)) {
        if ((word & kHighBits) != 0) lineHasHigh_ = true;
        i += kWordBytes - 1;
        continue;
      }
    }
    const char c = bytes[i];
    if (c != '\n' && c != '\r' && c != kCtrlZ) {
      if (Byte(c) >= 0x80) lineHasHigh_ = true;
      continue;
    }
    if (lineHasHigh_) {
      const std::string_view piece = bytes.substr(lineStart, i - lineStart);
      lineCheck_.Feed(piece);
      lineEvidence_.Add(piece);
    }
    EndLine();
    lineStart = i + 1;
    if (c == kCtrlZ) return false;
  }
  if (lineHasHigh_) {
    const std::string_view piece = bytes.substr(lineStart);
    lineCheck_.Feed(piece);
    lineEvidence_.Add(piece);
  }
  return true;
}

void LineEncodingSurvey::Finish() { EndLine(); }

void LineEncodingSurvey::EndLine() {
  if (lineHasHigh_) {
    if (lineCheck_.Valid()) {
      ++utf8Lines_;
    } else {
      ++otherLines_;
      otherEvidence_.Add(lineEvidence_);
    }
    allEvidence_.Add(lineEvidence_);
  }
  lineHasHigh_ = false;
  lineCheck_ = Utf8Check();
  lineEvidence_ = CodePageEvidence();
}

bool IsValidUtf8Line(std::string_view raw, bool cut) {
  Utf8Check check;
  check.Feed(raw);
  return cut ? check.ValidSoFar() : check.Valid();
}

}  // namespace dat2vlb
