#include "library/real6.h"

#include <cmath>

#include "platform/number_text.h"

namespace dat2vlb::detail {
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
  return std::ldexp(1.0 + static_cast<double>(kMantissaLimit - 1) / static_cast<double>(kMantissaLimit), 255 - kBias);
}

double Real6::MinMagnitude() { return std::ldexp(1.0, 1 - kBias); }

// Both conversions work on the bits of the IEEE double: a Real6 is a double
// with a narrower exponent and the lower 13 bits of the fraction dropped.
namespace {
constexpr int kDoubleBias = 1023;
constexpr int kDroppedBits = 52 - kMantissaBits;  // 13
constexpr std::uint64_t kDroppedMask = (std::uint64_t{1} << kDroppedBits) - 1;
constexpr std::uint64_t kHalfDropped = std::uint64_t{1} << (kDroppedBits - 1);
}  // namespace

Real6 Real6::FromDouble(double value) {
  const auto bits = platform::BitCast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int doubleExponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (doubleExponent == 0x7FF) {  // infinity saturates, NaN becomes zero
    return fraction != 0 ? Real6(Bytes{}) : Real6(Pack(255, kMantissaLimit - 1, negative));
  }
  if (doubleExponent == 0) return Real6(Bytes{});  // zero and subnormals are far below the range
  std::uint64_t mantissa = fraction >> kDroppedBits;
  const std::uint64_t dropped = fraction & kDroppedMask;
  // Round to nearest, ties to an even mantissa.
  if (dropped > kHalfDropped || (dropped == kHalfDropped && (mantissa & 1) != 0)) ++mantissa;
  int exponent = doubleExponent - kDoubleBias + kBias;
  if (mantissa == kMantissaLimit) {
    mantissa = 0;
    ++exponent;
  }
  if (exponent > 255) return Real6(Pack(255, kMantissaLimit - 1, negative));
  if (exponent < 1) return Real6(Bytes{});
  return Real6(Pack(exponent, mantissa, negative));
}

double Real6::ToDouble() const {
  const int exponent = bytes_[0];
  if (exponent == 0) return 0.0;
  std::uint64_t mantissa = 0;
  for (int i = 4; i >= 0; --i) mantissa = (mantissa << 8) | bytes_[1 + i];
  const std::uint64_t sign = (mantissa >> kMantissaBits) & 1;
  mantissa &= kMantissaLimit - 1;
  const auto doubleExponent = static_cast<std::uint64_t>(exponent - kBias + kDoubleBias);
  return platform::BitCast<double>((sign << 63) | (doubleExponent << 52) | (mantissa << kDroppedBits));
}

}  // namespace dat2vlb::detail
