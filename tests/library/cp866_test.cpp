/*
 * Checks the conversion between UTF-8 and code page 866, letter case within that code page, and
 * the cutting of strings with a fixed maximum.
 */
#include "library/cp866.h"

#include <gtest/gtest.h>

#include "library/counted_string.h"

namespace dat2vlb {
namespace {

TEST(Cp866, RoundTripsEveryByteThroughUtf8) {
  std::string all;
  // The counter is an int so that it can reach 256 and end the loop; byte 0 is covered too.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Cp866FromUtf8(Utf8FromCp866(all)), all);
}

TEST(Cp866, KnownCharacters) {
  EXPECT_EQ(Cp866("Аа Пп Рр Яя Ёё"), "\x80\xA0 \x8F\xAF \x90\xE0 \x9F\xEF \xF0\xF1");
  EXPECT_EQ(Cp866("╔═╗║╚╝▄▀"), "\xC9\xCD\xBB\xBA\xC8\xBC\xDC\xDF");
  EXPECT_EQ(Utf8FromCp866("\xF8"), "°");
  EXPECT_EQ(Cp866("€ x"), "? x");          // not in the code page
  // FF can't occur in UTF-8 and C3 lacks its continuation byte; each yields its own question mark.
  EXPECT_EQ(Cp866FromUtf8("\xFF\xC3"), "??");  // malformed UTF-8
}

TEST(Cp866, CaseMappingOfLatinAndCyrillicLetters) {
  const std::string upper = Cp866("ABCZ АБВПРСЯ Ё");
  const std::string lower = Cp866("abcz абвпрся Ё");  // lower-casing leaves Ё as it is
  std::string mapped;
  for (char c : upper) mapped.push_back(ToLowerCp866(c));
  EXPECT_EQ(mapped, lower);
  std::string back;
  // Starts from ё, since raising maps it to Ё although lowering doesn't undo that.
  for (char c : Cp866("abcz абвпрся ё")) back.push_back(ToUpperCp866(c));
  EXPECT_EQ(back, upper);
  EXPECT_EQ(ToUpperCp866('1'), '1');
  EXPECT_EQ(ToLowerCp866('\xC9'), '\xC9');  // box drawing is not a letter
}

TEST(CountedString, CutsSilentlyToItsMaximum) {
  CountedString<5> text("abcdefgh");
  EXPECT_EQ(text.str(), "abcde");
  text = "xy";
  EXPECT_EQ(text.str(), "xy");
  EXPECT_EQ(CountedString<5>::kStoredSize, 6u);
}

}  // namespace
}  // namespace dat2vlb
