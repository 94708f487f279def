// How the reader decides the encoding of a file: never by where a block of
// the reading ends, UTF-16 in both byte orders with or without its mark,
// UTF-8 line by line with the lines that are not UTF-8 read in the fallback
// code page and named, CP1251 told from CP866 by where the capitals fall,
// and a file of a byte-order mark alone holding no line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/text_input.h"
#include "app/text_input_encoding.h"
#include "support/temp_dir.h"
#include "support/text_encodings.h"
#include "text/cp866.h"

namespace dat2vlb {

using detail::Cp866;
using detail::Utf8FromCp866;

namespace {

using testing::TempDir;
using testing::Utf16FromUtf8Text;

struct ReadLineResult {
  std::string text;
  bool fallback = false;
  bool lost = false;
  bool operator==(const ReadLineResult&) const = default;
};

struct ReadResult {
  std::vector<ReadLineResult> lines;
  InputEncoding encoding = InputEncoding::kDetect;
  InputEncoding fallback = InputEncoding::kDetect;
  bool cp1251Detected = false;
  bool utf16 = false;
};

ReadResult ReadFile(const std::string& bytes, InputEncoding encoding = InputEncoding::kDetect) {
  TempDir dir;
  dir.Write("lines.dat", bytes);
  TextFileReader reader;
  ReadResult result;
  EXPECT_TRUE(reader.Open(dir.File("lines.dat"), encoding));
  std::string line;
  while (reader.ReadLine(line)) {
    result.lines.push_back({line, reader.LineReadInFallback(), reader.LineLostCharacters()});
  }
  EXPECT_FALSE(reader.Failed());
  result.encoding = reader.Encoding();
  result.fallback = reader.FallbackEncoding();
  result.cp1251Detected = reader.Cp1251Detected();
  result.utf16 = reader.Utf16();
  return result;
}

std::vector<std::string> Texts(const ReadResult& result) {
  std::vector<std::string> texts;
  for (const ReadLineResult& line : result.lines) texts.push_back(line.text);
  return texts;
}

// CP1251 of a UTF-8 text of ASCII and Russian letters.
std::string Cp1251(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out.push_back(utf8[i++]);
      continue;
    }
    const char32_t c = ((b & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
    i += 2;
    if (c >= 0x410 && c <= 0x44F) {
      out.push_back(static_cast<char>(0xC0 + (c - 0x410)));
    } else if (c == 0x401) {
      out.push_back('\xA8');
    } else if (c == 0x451) {
      out.push_back('\xB8');
    } else {
      ADD_FAILURE() << "no CP1251 form in this helper for U+" << std::hex << static_cast<unsigned>(c);
    }
  }
  return out;
}

const std::string kLine1 =
    "\"Мария Иванова\",\"17 Янв 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Москва\",\"037E35\",\"55N45\"";
const std::string kLine2 =
    "\"Ёлкин Пётр\",\"3 мая 1987\",1,1,\"MSK\",\"-04:00\",\"6:15 pm\",\"Киев\",\"030E31\",\"50N27\"";
const std::string kLine3 =
    "\"Anna Smith\",\"7-Jan-1956\",5,3,\"EST\",\"+05:00\",\"9:05 am\",\"New York\",\"073W57\",\"40N45\"";

// A letter that straddles each 64 KiB boundary of the reading in turn: the
// two bytes of "Ж" split 1+1, the three of "№" 1+2 and 2+1. Whatever the
// split, every line is read as UTF-8.
TEST(InputEncodingDetection, ALetterOnABlockBoundaryDoesNotChangeTheDecision) {
  struct Letter {
    std::string utf8;
    std::size_t bytesBeforeBoundary;
  };
  const Letter letters[] = {{"Ж", 1}, {"№", 1}, {"№", 2}};
  for (const std::size_t boundary : {std::size_t{65536}, std::size_t{131072}, std::size_t{196608}}) {
    for (const Letter& letter : letters) {
      SCOPED_TRACE("boundary " + std::to_string(boundary) + ", " + letter.utf8 + " split after byte " +
                   std::to_string(letter.bytesBeforeBoundary));
      std::string text;
      std::vector<std::string> expected;
      const std::string line = kLine1 + "\r\n";
      // Whole lines up to the boundary, then a line of ASCII that puts the
      // letter where it should be, then more lines beyond.
      while (text.size() + line.size() + 40 < boundary) {
        text += line;
        expected.push_back(Cp866(kLine1));
      }
      const std::size_t letterAt = boundary - letter.bytesBeforeBoundary;
      std::string padding(letterAt - text.size(), 'x');
      text += padding + letter.utf8 + "\r\n";
      expected.push_back(padding + Cp866(letter.utf8));
      for (int i = 0; i < 1000; ++i) {
        text += line;
        expected.push_back(Cp866(kLine1));
      }
      ASSERT_EQ(text.substr(letterAt, letter.utf8.size()), letter.utf8);
      const ReadResult read = ReadFile(text);
      EXPECT_EQ(read.encoding, InputEncoding::kUtf8);
      EXPECT_EQ(Texts(read), expected);
      for (const ReadLineResult& l : read.lines) ASSERT_FALSE(l.fallback || l.lost);
    }
  }
}

// Two million lines of UTF-8 with Cyrillic names, written where the tests
// write their files and read through: every line as written.
TEST(InputEncodingDetection, TwoMillionUtf8LinesAreReadAsWritten) {
  constexpr int kLines = 2'000'000;
  const std::string names[] = {"Мария", "Пётр", "Ёлка", "Жанна", "Щука", "Юрий", "Эмма"};
  std::string text;
  text.reserve(kLines * 20);
  for (int i = 0; i < kLines; ++i) text += names[i % 7] + " " + std::to_string(i) + "\r\n";
  TempDir dir;
  dir.Write("many.dat", text);
  text.clear();
  text.shrink_to_fit();
  TextFileReader reader;
  ASSERT_TRUE(reader.Open(dir.File("many.dat")));
  EXPECT_EQ(reader.Encoding(), InputEncoding::kUtf8);
  std::vector<std::string> expected;
  for (const std::string& name : names) expected.push_back(Cp866(name) + " ");
  std::string line;
  int count = 0;
  int wrong = 0;
  while (reader.ReadLine(line)) {
    const std::string want = expected[static_cast<std::size_t>(count % 7)] + std::to_string(count);
    if (line != want || reader.LineReadInFallback() || reader.LineLostCharacters()) {
      if (++wrong < 5) ADD_FAILURE() << "line " << count + 1 << ": " << Utf8FromCp866(line);
    }
    ++count;
  }
  EXPECT_EQ(count, kLines);
  EXPECT_EQ(wrong, 0);
}

TEST(InputEncodingDetection, Utf16InBothByteOrdersWithOrWithoutAMark) {
  const std::string text = kLine1 + "\r\n" + kLine2 + "\r\n" + kLine3 + "\r\n";
  const std::vector<std::string> expected = {Cp866(kLine1), Cp866(kLine2), Cp866(kLine3)};
  const struct {
    const char* what;
    std::string bytes;
  } forms[] = {
      {"little-endian with a mark", "\xFF\xFE" + Utf16FromUtf8Text(text, false)},
      {"big-endian with a mark", "\xFE\xFF" + Utf16FromUtf8Text(text, true)},
      {"little-endian without a mark", Utf16FromUtf8Text(text, false)},
      {"big-endian without a mark", Utf16FromUtf8Text(text, true)},
      {"little-endian, no line end at the end", "\xFF\xFE" + Utf16FromUtf8Text(text.substr(0, text.size() - 2), false)},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.what);
    const ReadResult read = ReadFile(form.bytes);
    EXPECT_TRUE(read.utf16);
    EXPECT_EQ(Texts(read), expected);
    for (const ReadLineResult& l : read.lines) EXPECT_FALSE(l.fallback || l.lost);
  }
}

TEST(InputEncodingDetection, Utf16CharactersBeyondCp866AndBrokenUnits) {
  const struct {
    const char* what;
    std::string bytes;
    std::vector<ReadLineResult> lines;
  } cases[] = {
      // "К" is U+041A: its 0x1A byte is no Ctrl-Z in UTF-16.
      {"К", "\xFF\xFE" + Utf16FromUtf8Text("К\r\nx", false), {{Cp866("К")}, {"x"}}},
      {"a pair of surrogates", "\xFF\xFE" + Utf16FromUtf8Text("a😀b\n", false), {{"a?b", false, true}}},
      {"an unpaired surrogate",
       std::string("\xFF\xFE"
                   "a\0\x00\xD8"
                   "b\0",
                   8),
       {{"a?b", false, true}}},
      {"an odd last byte",
       std::string("\xFF\xFE"
                   "a\0b",
                   5),
       {{"a?", false, true}}},
      {"a Ctrl-Z unit ends the text",
       "\xFF\xFE" + Utf16FromUtf8Text("a\r\n\x1A"
                                      "b\r\n",
                                      false),
       {{"a"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadFile(c.bytes).lines, c.lines);
  }
}

TEST(InputEncodingDetection, Utf8LineByLineWithTheOtherLinesNamed) {
  const std::string utf8 = kLine1 + "\r\n" + kLine2 + "\r\n" + kLine3 + "\r\n";
  // One CP1251 "é" (0xE9) in the last line: the other lines stay UTF-8; the
  // last is read in CP866, where 0xE9 is "щ", and named.
  {
    const ReadResult read = ReadFile(utf8 + "\"Ren\xE9\",\"1 Jan 1990\"\r\n");
    EXPECT_EQ(read.encoding, InputEncoding::kUtf8);
    EXPECT_EQ(read.fallback, InputEncoding::kCp866);
    const std::vector<ReadLineResult> expected = {
        {Cp866(kLine1)}, {Cp866(kLine2)}, {Cp866(kLine3)}, {"\"Ren\xE9\",\"1 Jan 1990\"", true, false}};
    EXPECT_EQ(read.lines, expected);
  }
  // A line of CP1251 among UTF-8 lines: read as CP1251 and named.
  {
    const ReadResult read = ReadFile(utf8 + Cp1251(kLine2) + "\r\n" + kLine3 + "\n");
    EXPECT_EQ(read.fallback, InputEncoding::kCp1251);
    const std::vector<ReadLineResult> expected = {
        {Cp866(kLine1)}, {Cp866(kLine2)}, {Cp866(kLine3)}, {Cp866(kLine2), true, false}, {Cp866(kLine3)}};
    EXPECT_EQ(read.lines, expected);
  }
  // More lines of CP866 than of UTF-8: the whole file is CP866, none named.
  {
    const std::string cp866 = Cp866(kLine1) + "\r\n" + Cp866(kLine2) + "\r\n";
    const ReadResult read = ReadFile(cp866 + kLine2 + "\r\n" + cp866);
    EXPECT_EQ(read.encoding, InputEncoding::kCp866);
    EXPECT_EQ(read.lines.size(), 5u);
    for (const ReadLineResult& l : read.lines) EXPECT_FALSE(l.fallback);
  }
  // Forced UTF-8 keeps its rule: a byte that is not UTF-8 becomes "?".
  {
    const ReadResult read = ReadFile("Ren\xE9\r\n", InputEncoding::kUtf8);
    const std::vector<ReadLineResult> expected = {{"Ren?", false, true}};
    EXPECT_EQ(read.lines, expected);
  }
}

TEST(InputEncodingDetection, Cp1251IsToldFromCp866ByItsCapitals) {
  const std::string utf8 = kLine1 + "\r\n" + kLine2 + "\r\n" + kLine3 + "\r\n";
  const std::vector<std::string> expected = {Cp866(kLine1), Cp866(kLine2), Cp866(kLine3)};
  const struct {
    const char* what;
    std::string bytes;
    InputEncoding encoding;
    bool detected;
    std::vector<std::string> lines;
  } cases[] = {
      {"CP1251", Cp1251(utf8), InputEncoding::kCp1251, true, expected},
      {"CP866", Cp866(utf8), InputEncoding::kCp866, false, expected},
      {"CP1251 in capitals", Cp1251("\"ИВАН\"\n"), InputEncoding::kCp1251, true, {Cp866("\"ИВАН\"")}},
      {"CP866 in capitals", Cp866("\"ИВАН ЁЛКИН\"\n"), InputEncoding::kCp866, false, {Cp866("\"ИВАН ЁЛКИН\"")}},
      // A byte of CP1251's small letters alone is no capital: CP866.
      {"no capital", "Zo\xFF\n", InputEncoding::kCp866, false, {"Zo\xFF"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadResult read = ReadFile(c.bytes);
    EXPECT_EQ(read.encoding, c.encoding);
    EXPECT_EQ(read.cp1251Detected, c.detected);
    EXPECT_EQ(Texts(read), c.lines);
  }
  // --encoding still forces.
  const ReadResult forced = ReadFile(Cp1251(utf8), InputEncoding::kCp866);
  EXPECT_FALSE(forced.cp1251Detected);
  EXPECT_EQ(Texts(forced)[2], Cp866(kLine3));
  EXPECT_EQ(Texts(forced)[0], Cp1251(kLine1));
}

TEST(InputEncodingDetection, AByteOrderMarkAloneHoldsNoLine) {
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"UTF-8 mark", "\xEF\xBB\xBF", {}},
      {"UTF-8 mark, Ctrl-Z", "\xEF\xBB\xBF\x1A", {}},
      {"UTF-16 mark", "\xFF\xFE", {}},
      {"UTF-16 big-endian mark", "\xFE\xFF", {}},
      {"UTF-8 mark and a line end: one empty line", "\xEF\xBB\xBF\r\n", {""}},
      {"empty file", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Texts(ReadFile(c.bytes)), c.lines);
  }
}

TEST(InputEncodingDetection, ByteFormFromTheFirstBytes) {
  const struct {
    std::string bytes;
    ByteForm form;
  } cases[] = {
      {"\xFF\xFE", ByteForm::kUtf16LittleEndian},
      {"\xFE\xFF", ByteForm::kUtf16BigEndian},
      {std::string("\"\0A\0", 4), ByteForm::kUtf16LittleEndian},
      {std::string("\0\"\0A", 4), ByteForm::kUtf16BigEndian},
      {"\"Anna\"", ByteForm::kBytes},
      {std::string("\"\0", 2), ByteForm::kBytes},
      {std::string("\"\0A", 3), ByteForm::kBytes},
      {"\xEF\xBB\xBF\"", ByteForm::kBytes},
  };
  for (const auto& c : cases) EXPECT_EQ(DetectByteForm(c.bytes), c.form);
}

// The survey looks at eight bytes at a time: every line is counted, as UTF-8
// or not, wherever its byte above 127 and its end fall in the words and in
// the pieces fed, and nothing after a Ctrl-Z is.
TEST(LineEncodingSurvey, EveryLineCountsWhereverItsLetterAndItsEndFall) {
  const std::vector<std::string> ends = {"\n", "\r\n", "\r"};
  std::string text;
  std::uint64_t utf8Lines = 0;
  std::uint64_t otherLines = 0;
  for (std::size_t before = 0; before < 20; ++before) {
    for (std::size_t after = 0; after < 12; ++after) {
      const bool utf8 = (before + after) % 2 == 0;
      // "я" in UTF-8 (D1 8F), else "а" in CP866 (A0).
      text += std::string(before, 'a') + (utf8 ? "\xD1\x8F" : "\xA0") + std::string(after, 'b') +
              ends[(before + after) % ends.size()];
      ++(utf8 ? utf8Lines : otherLines);
      text += std::string(before + after, 'c') + ends[before % ends.size()];  // a line of ASCII alone
    }
  }
  text += "\x1A\xA0 after the end\n";
  for (const std::size_t piece : {1u, 7u, 8u, 9u, 64u, 100000u}) {
    SCOPED_TRACE(piece);
    LineEncodingSurvey survey;
    bool more = true;
    for (std::size_t at = 0; at < text.size() && more; at += piece) more = survey.Feed(text.substr(at, piece));
    survey.Finish();
    EXPECT_FALSE(more);
    EXPECT_EQ(survey.Utf8Lines(), utf8Lines);
    EXPECT_EQ(survey.OtherLines(), otherLines);
    // D1 counts as a CP1251 letter on a box-drawing place, 8F and A0 as CP866
    // letters.
    EXPECT_EQ(survey.AllLinesEvidence().cp866Letters, utf8Lines + otherLines);
    EXPECT_EQ(survey.AllLinesEvidence().cp1251Letters, utf8Lines);
    EXPECT_EQ(survey.AllLinesEvidence().boxDrawing, utf8Lines);
    EXPECT_EQ(survey.OtherLinesEvidence().cp866Letters, otherLines);
    EXPECT_EQ(survey.OtherLinesEvidence().cp1251Letters, 0u);
  }
}

}  // namespace
}  // namespace dat2vlb
