// Sines and cosines of the whole multiples of an angle, from one sine and one
// cosine by the addition theorem. The long trigonometric series of the
// theories are sums over small multiples of a few arguments; with the
// multiples at hand a term costs a few multiplications instead of a sine.
#pragma once

#include <array>
#include <cmath>
#include <cstdlib>

namespace dat2vlb {

// cos and sin of one angle.
struct CosSin {
  double cos;
  double sin;
};

// The angle a + b.
inline CosSin Add(CosSin a, CosSin b) {
  return {a.cos * b.cos - a.sin * b.sin, a.sin * b.cos + a.cos * b.sin};
}

class AngleMultiples {
 public:
  static constexpr int kMaxMultiple = 24;

  AngleMultiples() = default;
  explicit AngleMultiples(double radians, int largestMultiple = kMaxMultiple) { Set(radians, largestMultiple); }

  // The multiples 0..largestMultiple (at most kMaxMultiple) of the angle.
  void Set(double radians, int largestMultiple = kMaxMultiple) {
    radians_ = radians;
    largest_ = largestMultiple < kMaxMultiple ? largestMultiple : kMaxMultiple;
    const CosSin one{std::cos(radians), std::sin(radians)};
    multiples_[0] = CosSin{1.0, 0.0};
    multiples_[1] = one;
    for (int k = 2; k <= largest_; ++k) multiples_[k] = Add(multiples_[k - 1], one);
  }

  // cos and sin of k times the angle; beyond the table they are computed.
  CosSin Of(int k) const {
    const int magnitude = std::abs(k);
    if (magnitude > largest_) return {std::cos(k * radians_), std::sin(k * radians_)};
    const CosSin m = multiples_[static_cast<std::size_t>(magnitude)];
    return k < 0 ? CosSin{m.cos, -m.sin} : m;
  }

 private:
  double radians_ = 0.0;
  int largest_ = 1;
  std::array<CosSin, kMaxMultiple + 1> multiples_;  // set by Set, 0..largest_
};

}  // namespace dat2vlb
