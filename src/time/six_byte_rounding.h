// The precision of a six-byte real (39 bits of fraction, exponent bias 129),
// in which the theories of the outer planets and of the orbital-element
// bodies take their time argument: the positions they give depend on that
// rounding, so the computation keeps it. The chart library stores its values
// in the same form; its codec (library/real6.h) rounds alike, and a test holds
// the two together.
#pragma once

#include <cstdint>
#include <limits>

#include "platform/number_text.h"

namespace dat2vlb::detail {

// The double nearest to `value` that a six-byte real holds: the fraction
// rounded to 39 bits (ties to an even fraction); magnitudes above the range
// become the largest six-byte real of their sign, magnitudes below the
// smallest normal value and NaN become zero.
inline double RoundToSixByteReal(double value) {
  constexpr int kDroppedBits = 52 - 39;
  constexpr std::uint64_t kDroppedMask = (std::uint64_t{1} << kDroppedBits) - 1;
  constexpr std::uint64_t kHalfDropped = std::uint64_t{1} << (kDroppedBits - 1);
  constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
  // Double exponents (biased by 1023) of the smallest and largest six-byte real.
  constexpr int kSmallestExponent = 1 - 129 + 1023;
  constexpr int kLargestExponent = 255 - 129 + 1023;
  const auto bits = platform::BitCast<std::uint64_t>(value);
  const std::uint64_t sign = bits & kSignBit;
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const auto largest = [sign] {
    return platform::BitCast<double>(sign | (std::uint64_t{kLargestExponent} << 52) |
                                     (((std::uint64_t{1} << 52) - 1) & ~kDroppedMask));
  };
  if (exponent == 0x7FF) return (bits & ((std::uint64_t{1} << 52) - 1)) != 0 ? 0.0 : largest();
  std::uint64_t rest = bits & ~kSignBit;
  const std::uint64_t dropped = rest & kDroppedMask;
  rest &= ~kDroppedMask;
  // Round to nearest, ties to an even fraction; a carry out of the fraction
  // moves into the exponent, as it should.
  if (dropped > kHalfDropped || (dropped == kHalfDropped && (rest & (std::uint64_t{1} << kDroppedBits)) != 0)) {
    rest += std::uint64_t{1} << kDroppedBits;
  }
  if (static_cast<int>(rest >> 52) < kSmallestExponent) return 0.0;
  if (static_cast<int>(rest >> 52) > kLargestExponent) return largest();
  static_assert(std::numeric_limits<double>::is_iec559);
  return platform::BitCast<double>(sign | rest);
}

}  // namespace dat2vlb::detail
