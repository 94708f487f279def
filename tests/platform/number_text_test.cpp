// The portable forms of the shortest number text and of reading a decimal
// (used where the standard library lacks floating-point to_chars and
// from_chars, as in the browser build) give what the standard library gives.
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace dat2vlb::detail::platform {
namespace {

// The type of `value` picks the `to_chars` overload, so a float gets the fewest digits that read
// back as that float: 0.1f gives "0.1", where the same value widened to double would need
// "0.10000000149011612".
template <typename Number>
std::string StandardText(Number value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // `to_chars` writes no terminating zero, so the text ends at `result.ptr`.
  return std::string(buffer, result.ptr);
}

TEST(NumberText, TheShortestTextOfChosenNumbersIsTheStandardLibrarys) {
  // Without a format, `to_chars` takes the shorter of fixed and scientific notation, and fixed on
  // a tie: 100.0 gives "100", 1e20 gives "1e+20", and 0.001 stays "0.001" because "1e-03" is just
  // as long. The list also holds the smallest subnormal, the smallest normal and the largest
  // double.
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           -1.0,
                           0.1,
                           1.5,
                           100.0,
                           1e20,
                           1e21,
                           1e22,
                           123456789012345680.0,
                           1e-5,
                           1.5e-7,
                           0.001,
                           0.0001234,
                           296.16917107999325,
                           371.0,
                           86400.0,
                           -15300.0,
                           31.36164001360885,
                           5e-324,
                           2.2250738585072014e-308,
                           1.7976931348623157e308,
                           0.3,
                           2.0 / 3.0,
                           1e16,
                           9.5e15,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  for (const double value : values) {
    EXPECT_EQ(portable::ShortestTextPortable(value), StandardText(value)) << value;
    EXPECT_EQ(ShortestText(value), StandardText(value)) << value;
  }
  // Among these are the largest float, the smallest subnormal one and 2^24, above which floats can
  // no longer hold every whole number.
  const float singles[] = {0.0f, 1.0f, 0.1f, 3.14159274f, 1e-10f, 3.4028235e38f, 1e-45f, 16777216.0f, 0.005f};
  for (const float value : singles) EXPECT_EQ(portable::ShortestTextPortable(value), StandardText(value)) << value;
}

// Random bit patterns cover every exponent, and values of the size of the
// library's fields the common cases.
TEST(NumberText, TheShortestTextOfRandomNumbersIsTheStandardLibrarys) {
  // The fixed seed repeats the same bit patterns on each run, so a failure can be reproduced.
  std::mt19937_64 random(26);
  std::uniform_real_distribution<double> field(-400.0, 400.0);
  for (int i = 0; i < 20000; ++i) {
    const double fromBits = std::bit_cast<double>(random());
    // A pattern with all exponent bits set is an infinity or a NaN and is passed over; the chosen
    // numbers above cover both infinities.
    if (std::isfinite(fromBits)) {
      ASSERT_EQ(portable::ShortestTextPortable(fromBits), StandardText(fromBits));
    }
    const double ofAField = field(random);
    ASSERT_EQ(portable::ShortestTextPortable(ofAField), StandardText(ofAField));
    const float single = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(single)) {
      ASSERT_EQ(portable::ShortestTextPortable(single), StandardText(single));
    }
  }
}

TEST(NumberText, ReadingADecimalGivesWhatTheStandardLibraryReads) {
  const std::vector<std::string> texts = {"0",           "-0",
                                          "37.58",       "037.350",
                                          "55.75",       "-12.5",
                                          "1e3",         "1.5E-7",
                                          "0.1",         "123456789012345678901234567890",
                                          ".5",          "5.",
                                          "00000.00001", "179.99999999999999999"};
  for (const std::string& text : texts) {
    double standard = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), standard);
    ASSERT_EQ(result.ec, std::errc()) << text;
    // `from_chars` also reports success when it stops early, so the end pointer has to show that
    // the whole text was read.
    ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
    const std::optional<double> ofPortable = portable::ReadDoublePortable(text);
    ASSERT_TRUE(ofPortable.has_value()) << text;
    // Comparing bits tells -0 from 0, which `==` on doubles takes as equal.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*ofPortable), std::bit_cast<std::uint64_t>(standard)) << text;
    EXPECT_EQ(ReadDouble(text), standard) << text;
  }
  // A number followed by anything else has to be refused whole: `from_chars` would read 1 from "1
  // " or "1e" and stop there. It would also accept "inf" and "nan", which the portable reader must
  // not.
  for (const char* bad : {"", "-", "+1", " 1", "1 ", "1e", "1e+", "..", "1.2.3", "abc", "inf", "nan", "0x10"}) {
    EXPECT_FALSE(portable::ReadDoublePortable(bad).has_value()) << bad;
  }
}

TEST(NumberText, ABitCastKeepsTheBits) {
  // 1.0 has sign 0, biased exponent 1023 (0x3FF) and an empty fraction.
  EXPECT_EQ(BitCast<std::uint64_t>(1.0), 0x3FF0000000000000u);
  EXPECT_EQ(BitCast<float>(std::uint32_t{0x40490FDB}), 3.14159274f);
}

}  // namespace
}  // namespace dat2vlb::detail::platform
