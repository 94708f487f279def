#include "text/cp866.h"

#include <gtest/gtest.h>

#include "text/counted_string.h"

namespace dat2vlb::detail {
namespace {

TEST(Cp866, RoundTripsEveryByteThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Cp866FromUtf8(Utf8FromCp866(all)), all);
}

TEST(Cp866, KnownCharacters) {
  EXPECT_EQ(Cp866("Аа Пп Рр Яя Ёё"), "\x80\xA0 \x8F\xAF \x90\xE0 \x9F\xEF \xF0\xF1");
  EXPECT_EQ(Cp866("╔═╗║╚╝▄▀"), "\xC9\xCD\xBB\xBA\xC8\xBC\xDC\xDF");
  EXPECT_EQ(Utf8FromCp866("\xF8"), "°");
  EXPECT_EQ(Cp866("€ x"), "? x");              // not in the code page
  EXPECT_EQ(Cp866FromUtf8("\xFF\xC3"), "??");  // malformed UTF-8
}

TEST(Cp866, CaseMappingOfLatinAndCyrillicLetters) {
  const std::string upper = Cp866("ABCZ АБВПРСЯ Ё");
  const std::string lower = Cp866("abcz абвпрся Ё");  // lower-casing leaves Ё as it is
  std::string mapped;
  for (char c : upper) mapped.push_back(ToLowerCp866(c));
  EXPECT_EQ(mapped, lower);
  std::string back;
  for (char c : Cp866("abcz абвпрся ё")) back.push_back(ToUpperCp866(c));
  EXPECT_EQ(back, upper);
  EXPECT_EQ(ToUpperCp866('1'), '1');
  EXPECT_EQ(ToLowerCp866('\xC9'), '\xC9');  // box drawing is not a letter
}

TEST(Cp866, Cp1251TextIsConverted) {
  // Ж, я, Ё, ё, №, the degree sign, and the ASCII half as it is.
  const Cp866Text text = Cp866FromCp1251Text("\xC6\xFF\xA8\xB8\xB9\xB0 az", 100);
  EXPECT_EQ(text.text, Cp866("ЖяЁё№° az"));
  EXPECT_FALSE(text.lostCharacters);
  // «, € and the unassigned 0x98 have no CP866 form.
  const Cp866Text lost = Cp866FromCp1251Text("\xAB\x88\x98", 100);
  EXPECT_EQ(lost.text, "???");
  EXPECT_TRUE(lost.lostCharacters);
  EXPECT_EQ(Cp866FromCp1251Text("\xC0\xC1\xC2", 2).text, Cp866("АБ"));  // cut to the characters asked for
}

TEST(Cp866, Utf8TextIsConvertedAndCut) {
  const Cp866Text text = Cp866FromUtf8Text("Зоя Zoë", 100);
  EXPECT_EQ(text.text, Cp866("Зоя ") + "Zo?");
  EXPECT_TRUE(text.lostCharacters);
  const Cp866Text cut = Cp866FromUtf8Text("ЖЖЖë", 3);  // the lost character lies beyond the cut
  EXPECT_EQ(cut.text, Cp866("ЖЖЖ"));
  EXPECT_FALSE(cut.lostCharacters);
}

TEST(Utf8Check, WellFormedTextOnly) {
  const struct {
    std::string bytes;
    bool valid;
    bool multiByte;
  } cases[] = {
      {"", true, false},
      {"plain", true, false},
      {"Москва", true, true},
      {"\xEF\xBB\xBF", true, true},                // the byte-order mark
      {"\xF0\x9F\x98\x80", true, true},            // U+1F600
      {"\xF4\x8F\xBF\xBF", true, true},            // U+10FFFF
      {"\xC0\xAF", false, false},                  // overlong "/"
      {"\xE0\x80\xAF", false, false},              // overlong
      {"\xED\xA0\x80", false, false},              // a surrogate
      {"\xF4\x90\x80\x80", false, false},          // beyond U+10FFFF
      {"\x8E\xAE\xE1\xAA\xA2\xA0", false, false},  // CP866 "Москва"
      {"\xD0", false, false},                      // cut short
      {"a\xFF"
       "b",
       false, false},
  };
  for (const auto& c : cases) {
    Utf8Check check;
    check.Feed(c.bytes);
    EXPECT_EQ(check.Valid(), c.valid) << testing::PrintToString(c.bytes);
    EXPECT_EQ(check.MultiByte(), c.multiByte) << testing::PrintToString(c.bytes);
  }
  // Fed in pieces that cut a character in two.
  Utf8Check pieces;
  pieces.Feed("\xD0");
  EXPECT_TRUE(pieces.ValidSoFar());
  EXPECT_FALSE(pieces.Valid());
  pieces.Feed("\x9C");
  EXPECT_TRUE(pieces.Valid());
  // Malformed sequences become "?" in the conversion too.
  EXPECT_EQ(Cp866FromUtf8("\xC0\xAF\xED\xA0\x80"), "?????");
}

TEST(CountedString, CutsSilentlyToItsMaximum) {
  CountedString<5> text("abcdefgh");
  EXPECT_EQ(text.String(), "abcde");
  text = "xy";
  EXPECT_EQ(text.String(), "xy");
  EXPECT_EQ(CountedString<5>::kStoredSize, 6u);
}

}  // namespace
}  // namespace dat2vlb::detail
