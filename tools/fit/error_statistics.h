// Maximum and RMS of the errors of a theory against a reference, with the
// moment of the largest error, for the fitters' reports.
#pragma once

#include <cmath>
#include <cstdio>

namespace dat2vlb::fit {

class ErrorStatistics {
 public:
  void Add(double error, double at) {
    ++count_;
    sumSquares_ += error * error;
    sum_ += error;
    if (std::fabs(error) > std::fabs(max_)) {
      max_ = error;
      maxAt_ = at;
    }
  }

  long Count() const { return count_; }
  // The error of largest magnitude, with its sign.
  double Max() const { return max_; }
  double MaxAbs() const { return std::fabs(max_); }
  double MaxAt() const { return maxAt_; }
  double Rms() const { return count_ > 0 ? std::sqrt(sumSquares_ / count_) : 0.0; }
  double Mean() const { return count_ > 0 ? sum_ / count_ : 0.0; }

  // One report line: name, max |error| (and where), RMS and mean, in `unit`.
  void Print(std::FILE* out, const char* name, const char* unit, double scale = 1.0) const {
    std::fprintf(out, "  %-22s max %12.6g %s (at JD %.4f)  rms %12.6g  mean %12.6g  n=%ld\n", name, MaxAbs() * scale,
                 unit, maxAt_, Rms() * scale, Mean() * scale, count_);
  }

 private:
  long count_ = 0;
  double sumSquares_ = 0.0;
  double sum_ = 0.0;
  double max_ = 0.0;
  double maxAt_ = 0.0;
};

}  // namespace dat2vlb::fit
