/*
 * Checks the codec between a double and a six-byte real, and the separate rounding function that
 * must agree with it. Known bytes are compared in both directions first, then rounding to the
 * nearest value, ties, the error bound and the ends of the range. The last test runs the codec and
 * the separate function side by side on chosen edges and on random doubles. The codec's own tests
 * matter to it, since agreement alone would not show that either result is right.
 */
#include "library/real6.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "time/six_byte_rounding.h"

namespace dat2vlb {

using detail::Real6;
using detail::RoundToSixByteReal;

namespace {

Real6::Bytes BytesOf(double value) { return Real6::FromDouble(value).StoredBytes(); }

TEST(Real6, KnownBytePatterns) {
  struct Case {
    double value;
    Real6::Bytes bytes;
  };
  // The first byte moves by one for each power of two: 0x80 for 0.5, 0x81 for 1.0, 0x82 for 3.0
  // and 0x89 for 371, eight above 1.0. The sign is the top bit of the last byte, the one
  // difference between 1.0 and -1.0. Zero is all zero bytes.
  const Case cases[] = {
      {1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}}, {-1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x80}},
      {0.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}}, {371.0, {0x89, 0x00, 0x00, 0x00, 0x80, 0x39}},  // 1.44921875 * 2^8
      {0.5, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00}}, {3.0, {0x82, 0x00, 0x00, 0x00, 0x00, 0x40}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BytesOf(c.value), c.bytes) << c.value;
    // Exact equality is right here because each value in the table fits the format without
    // rounding.
    EXPECT_EQ(Real6::FromBytes(c.bytes).ToDouble(), c.value) << c.value;
  }
}

TEST(Real6, RoundsToNearestOf39Bits) {
  // One unit in the last place of a Real6 near 1 is 2^-39.
  const double ulp = std::ldexp(1.0, -39);
  // A double near 1 has 2^13 = 8192 steps in one such unit, so 0.49 and 0.51 of it are distinct
  // inputs on either side of the halfway point.
  EXPECT_EQ(Real6::Round(1.0 + 0.49 * ulp), 1.0);
  EXPECT_EQ(Real6::Round(1.0 + 0.51 * ulp), 1.0 + ulp);
  EXPECT_EQ(Real6::Round(1.0 + 0.5 * ulp), 1.0);              // tie to even mantissa
  EXPECT_EQ(Real6::Round(1.0 + 1.5 * ulp), 1.0 + 2.0 * ulp);  // tie to even mantissa
  // Rounding up out of the mantissa carries into the exponent.
  EXPECT_EQ(Real6::Round(2.0 - 0.25 * ulp), 2.0);
}

TEST(Real6, RoundTripIsExactForRepresentableValuesAndCloseForOthers) {
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 random(12345);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-100, 100);
  for (int i = 0; i < 20000; ++i) {
    const double value = std::ldexp(mantissa(random), exponent(random));
    const double rounded = Real6::Round(value);
    // Half a unit in the last place is 2^-40 of the power of two below the value, and so at most
    // 2^-40 of the value itself. A value clamped or flushed to zero would break this bound.
    EXPECT_LE(std::fabs(rounded - value), std::fabs(value) * std::ldexp(1.0, -40)) << value;
    // A value already rounded must pass through unchanged, or a record read and written again
    // would drift.
    EXPECT_EQ(Real6::Round(rounded), rounded) << value;
  }
}

TEST(Real6, OutOfRangeAndNonFiniteValuesGiveDefinedBytes) {
  const double infinity = std::numeric_limits<double>::infinity();
  EXPECT_EQ(Real6::Round(infinity), Real6::MaxMagnitude());
  EXPECT_EQ(Real6::Round(-infinity), -Real6::MaxMagnitude());
  EXPECT_EQ(Real6::Round(1e300), Real6::MaxMagnitude());
  EXPECT_EQ(Real6::Round(std::nan("")), 0.0);
  EXPECT_EQ(Real6::Round(1e-300), 0.0);
  EXPECT_EQ(Real6::Round(Real6::MinMagnitude()), Real6::MinMagnitude());
  // Were the maximum itself infinite, the checks of infinity above would pass without any
  // clamping.
  EXPECT_TRUE(std::isfinite(Real6::MaxMagnitude()));
}

// The computation rounds its time arguments to the precision of a six-byte
// real without the record's codec: both must round every double alike.
TEST(Real6, TheComputationsRoundingIsTheCodecs) {
  const double max = Real6::MaxMagnitude();
  const double min = Real6::MinMagnitude();
  const double inf = std::numeric_limits<double>::infinity();
  // The two ldexp values are ties, 8 times 1 + 2^-40 and 8 times 1 + 3 * 2^-40, where the even
  // neighbour lies below and above in turn. The nextafter values sit one double step inside a
  // limit, where a differing comparison or carry would show.
  const double edges[] = {0.0,
                          -0.0,
                          1.0,
                          -1.0,
                          min,
                          -min,
                          min / 2.0,
                          std::nextafter(min, 0.0),
                          max,
                          -max,
                          max * 1.01,
                          -max * 1.01,
                          inf,
                          -inf,
                          1e300,
                          -1e-300,
                          1.5,
                          36524.0 + 1.0 / 3.0,
                          -12373.25,
                          std::ldexp(1.0 + std::ldexp(1.0, -40), 3),
                          std::ldexp(1.0 + 3.0 * std::ldexp(1.0, -40), 3),
                          std::nextafter(2.0, 0.0),
                          std::nextafter(min, 0.0) * (1.0 - 1e-15),
                          std::nextafter(max * 1.0000001, 0.0)};
  for (double value : edges) {
    // The bits are compared because 0.0 == -0.0 holds for doubles and would hide a difference in
    // the sign of zero.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(RoundToSixByteReal(value)),
              std::bit_cast<std::uint64_t>(Real6::Round(value)))
        << value;
  }
  EXPECT_EQ(RoundToSixByteReal(std::numeric_limits<double>::quiet_NaN()), Real6::Round(std::nan("")));
  std::mt19937_64 random(25);
  std::uniform_real_distribution<double> moments(-1e6, 1e6);
  // With no arguments the distribution spans all 64-bit values, so the doubles made from them
  // include subnormals and huge magnitudes as well as ordinary numbers.
  std::uniform_int_distribution<std::uint64_t> bits;
  for (int i = 0; i < 200000; ++i) {
    const double moment = moments(random);
    // ASSERT ends the test at the first mismatch, so a broken rounding does not print thousands of
    // failures.
    ASSERT_EQ(RoundToSixByteReal(moment), Real6::Round(moment)) << moment;
    const double any = std::bit_cast<double>(bits(random));
    // NaN has many bit patterns and is checked once above.
    if (std::isnan(any)) continue;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(RoundToSixByteReal(any)), std::bit_cast<std::uint64_t>(Real6::Round(any)))
        << any;
  }
}

}  // namespace
}  // namespace dat2vlb
