#include "library/real6.h"

#include <cmath>

namespace dat2vlb {
namespace {

constexpr int kBias = 129;
constexpr int kMantissaBits = 39;
constexpr std::uint64_t kMantissaLimit = std::uint64_t{1} << kMantissaBits;

Real6::Bytes Pack(int exponent, std::uint64_t mantissa, bool negative) {
  Real6::Bytes bytes{};
  bytes[0] = static_cast<std::uint8_t>(exponent);
  for (int i = 0; i < 5; ++i) {
    bytes[1 + i] = static_cast<std::uint8_t>((mantissa >> (8 * i)) & 0xFF);
  }
  if (negative) bytes[5] |= 0x80;
  return bytes;
}

}  // namespace

double Real6::MaxMagnitude() {
  return std::ldexp(1.0 + static_cast<double>(kMantissaLimit - 1) / static_cast<double>(kMantissaLimit),
                    255 - kBias);
}

double Real6::MinMagnitude() { return std::ldexp(1.0, 1 - kBias); }

Real6 Real6::FromDouble(double value) {
  if (std::isnan(value) || value == 0.0) return Real6(Bytes{});
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  if (magnitude > MaxMagnitude()) {
    return Real6(Pack(255, kMantissaLimit - 1, negative));
  }
  int binaryExponent = 0;
  const double fraction = std::frexp(magnitude, &binaryExponent);  // [0.5, 1)
  // magnitude = (2 * fraction) * 2^(binaryExponent - 1), and 2 * fraction is in [1, 2).
  // The scaling is exact; nearbyint rounds half to even.
  double scaledMantissa = std::nearbyint((2.0 * fraction - 1.0) * static_cast<double>(kMantissaLimit));
  int exponent = binaryExponent - 1 + kBias;
  if (scaledMantissa >= static_cast<double>(kMantissaLimit)) {
    scaledMantissa = 0.0;
    ++exponent;
  }
  if (exponent > 255) return Real6(Pack(255, kMantissaLimit - 1, negative));
  if (exponent < 1) return Real6(Bytes{});
  return Real6(Pack(exponent, static_cast<std::uint64_t>(scaledMantissa), negative));
}

double Real6::ToDouble() const {
  const int exponent = bytes_[0];
  if (exponent == 0) return 0.0;
  std::uint64_t mantissa = 0;
  for (int i = 4; i >= 0; --i) mantissa = (mantissa << 8) | bytes_[1 + i];
  const bool negative = (mantissa >> kMantissaBits) & 1;
  mantissa &= kMantissaLimit - 1;
  const double magnitude =
      std::ldexp(1.0 + static_cast<double>(mantissa) / static_cast<double>(kMantissaLimit), exponent - kBias);
  return negative ? -magnitude : magnitude;
}

}  // namespace dat2vlb
