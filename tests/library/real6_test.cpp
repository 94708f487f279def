#include "library/real6.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace dat2vlb {
namespace {

Real6::Bytes BytesOf(double value) { return Real6::FromDouble(value).StoredBytes(); }

TEST(Real6, KnownBytePatterns) {
  struct Case {
    double value;
    Real6::Bytes bytes;
  };
  const Case cases[] = {
      {1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {-1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x80}},
      {0.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {371.0, {0x89, 0x00, 0x00, 0x00, 0x80, 0x39}},  // 1.44921875 * 2^8
      {0.5, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {3.0, {0x82, 0x00, 0x00, 0x00, 0x00, 0x40}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BytesOf(c.value), c.bytes) << c.value;
    EXPECT_EQ(Real6::FromBytes(c.bytes).ToDouble(), c.value) << c.value;
  }
}

TEST(Real6, RoundsToNearestOf39Bits) {
  // One unit in the last place of a Real6 near 1 is 2^-39.
  const double ulp = std::ldexp(1.0, -39);
  EXPECT_EQ(Real6::Round(1.0 + 0.49 * ulp), 1.0);
  EXPECT_EQ(Real6::Round(1.0 + 0.51 * ulp), 1.0 + ulp);
  EXPECT_EQ(Real6::Round(1.0 + 0.5 * ulp), 1.0);              // tie to even mantissa
  EXPECT_EQ(Real6::Round(1.0 + 1.5 * ulp), 1.0 + 2.0 * ulp);  // tie to even mantissa
  // Rounding up out of the mantissa carries into the exponent.
  EXPECT_EQ(Real6::Round(2.0 - 0.25 * ulp), 2.0);
}

TEST(Real6, RoundTripIsExactForRepresentableValuesAndCloseForOthers) {
  std::mt19937_64 random(12345);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-100, 100);
  for (int i = 0; i < 20000; ++i) {
    const double value = std::ldexp(mantissa(random), exponent(random));
    const double rounded = Real6::Round(value);
    EXPECT_LE(std::fabs(rounded - value), std::fabs(value) * std::ldexp(1.0, -40)) << value;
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
  EXPECT_TRUE(std::isfinite(Real6::MaxMagnitude()));
}

}  // namespace
}  // namespace dat2vlb
