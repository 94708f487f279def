// The largest and the RMS error of a series of differences, for the accuracy
// tests.
#pragma once

#include <cmath>

namespace dat2vlb::testing {

struct ErrorFigures {
  double max = 0.0;
  double sumSquares = 0.0;
  int count = 0;
  void Add(double x) {
    max = std::fmax(max, std::fabs(x));
    sumSquares += x * x;
    ++count;
  }
  double Rms() const { return std::sqrt(sumSquares / count); }
};

}  // namespace dat2vlb::testing
