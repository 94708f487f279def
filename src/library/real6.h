// The 6-byte real of the chart records.
//
// Byte 0 is the binary exponent with bias 129 (0 means the value zero); bytes
// 1..5 hold a 39-bit mantissa, little-endian, with a hidden leading 1, and the
// top bit of byte 5 is the sign. The value is (1 + mantissa / 2^39) * 2^(exponent - 129).
//
// The program computes in double; values become Real6 only where they enter
// or leave a record.
#pragma once

#include <array>
#include <cstdint>

namespace dat2vlb::detail {

class Real6 {
 public:
  using Bytes = std::array<std::uint8_t, 6>;

  // Largest and smallest magnitudes a Real6 can hold.
  static double MaxMagnitude();
  static double MinMagnitude();

  // Rounds to the nearest Real6 (ties to an even mantissa). Magnitudes above
  // the range saturate to the largest Real6 of that sign; magnitudes below
  // the smallest normal value become zero; NaN becomes zero. No input ever
  // produces bytes that do not decode to a finite value.
  static Real6 FromDouble(double value);
  static Real6 FromBytes(const Bytes& bytes) { return Real6(bytes); }

  // Exact: every Real6 is a double.
  double ToDouble() const;
  const Bytes& StoredBytes() const { return bytes_; }

  // The double nearest to `value` that a Real6 can hold.
  static double Round(double value) { return FromDouble(value).ToDouble(); }

  friend bool operator==(const Real6&, const Real6&) = default;

 private:
  explicit Real6(const Bytes& bytes) : bytes_(bytes) {}
  Bytes bytes_{};
};

}  // namespace dat2vlb::detail
