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
  double cos = 1.0;
  double sin = 0.0;
};

// The angle a + b.
inline CosSin Add(CosSin a, CosSin b) {
  return {a.cos * b.cos - a.sin * b.sin, a.sin * b.cos + a.cos * b.sin};
}

class AngleMultiples {
 public:
  static constexpr int kMaxMultiple = 24;

  AngleMultiples() = default;
  explicit AngleMultiples(double radians) { Set(radians); }

  void Set(double radians) {
    radians_ = radians;
    const CosSin one{std::cos(radians), std::sin(radians)};
    multiples_[0] = CosSin{};
    multiples_[1] = one;
    for (int k = 2; k <= kMaxMultiple; ++k) multiples_[k] = Add(multiples_[k - 1], one);
  }

  // cos and sin of k times the angle; beyond the table they are computed.
  CosSin Of(int k) const {
    const int magnitude = std::abs(k);
    if (magnitude > kMaxMultiple) return {std::cos(k * radians_), std::sin(k * radians_)};
    const CosSin m = multiples_[static_cast<std::size_t>(magnitude)];
    return k < 0 ? CosSin{m.cos, -m.sin} : m;
  }

 private:
  double radians_ = 0.0;
  std::array<CosSin, kMaxMultiple + 1> multiples_{};
};

}  // namespace dat2vlb
