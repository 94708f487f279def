// Sines and cosines of the whole multiples of an angle, from one sine and one
// cosine by the addition theorem. The long trigonometric series of the
// theories are sums over small multiples of a few arguments; with the
// multiples at hand a term costs a few multiplications instead of a sine.
#pragma once

#include <array>
#include <cmath>
#include <cstdlib>

namespace dat2vlb::detail {

// cos and sin of one angle.
struct CosSin {
  double cos;
  double sin;
};

// The angle a + b.
inline CosSin Add(CosSin a, CosSin b) { return {a.cos * b.cos - a.sin * b.sin, a.sin * b.cos + a.cos * b.sin}; }

class AngleMultiples {
 public:
  static constexpr int kMaxMultiple = 24;

  AngleMultiples() = default;
  explicit AngleMultiples(double radians, int largestMultiple = kMaxMultiple) { Set(radians, largestMultiple); }

  // The multiples -largestMultiple..largestMultiple (at most kMaxMultiple)
  // of the angle; a negative multiple is its positive one with the sine
  // negated, so that a lookup needs no test of the sign.
  void Set(double radians, int largestMultiple = kMaxMultiple) {
    radians_ = radians;
    largest_ = largestMultiple < kMaxMultiple ? largestMultiple : kMaxMultiple;
    const CosSin one{std::cos(radians), std::sin(radians)};
    At(0) = CosSin{1.0, 0.0};
    At(1) = one;
    for (int k = 2; k <= largest_; ++k) At(k) = Add(At(k - 1), one);
    for (int k = 1; k <= largest_; ++k) At(-k) = CosSin{At(k).cos, -At(k).sin};
  }

  // cos and sin of k times the angle; beyond the table they are computed.
  CosSin Of(int k) const {
    if (k > largest_ || k < -largest_) return {std::cos(k * radians_), std::sin(k * radians_)};
    return multiples_[static_cast<std::size_t>(k + kMaxMultiple)];
  }

 private:
  CosSin& At(int k) { return multiples_[static_cast<std::size_t>(k + kMaxMultiple)]; }

  double radians_ = 0.0;
  int largest_ = 1;
  // Multiple k at index k + kMaxMultiple; set by Set for |k| <= largest_.
  std::array<CosSin, 2 * kMaxMultiple + 1> multiples_;
};

}  // namespace dat2vlb::detail
