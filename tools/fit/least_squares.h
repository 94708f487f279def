// Linear least squares for the coefficient fitters: accumulates the normal
// equations row by row (so that hundreds of thousands of observations need no
// design matrix in memory) and solves them by Cholesky decomposition in long
// double.
#pragma once

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace dat2vlb::fit {

class NormalEquations {
 public:
  explicit NormalEquations(std::size_t unknowns)
      : n_(unknowns), matrix_(unknowns * unknowns, 0.0L), rhs_(unknowns, 0.0L) {}

  std::size_t unknowns() const { return n_; }

  // Adds one observation: sum_j row[j] * x[j] = value, with a weight.
  void Add(const std::vector<double>& row, double value, double weight = 1.0) {
    for (std::size_t i = 0; i < n_; ++i) {
      if (row[i] == 0.0) continue;
      const long double wi = static_cast<long double>(weight) * row[i];
      rhs_[i] += wi * value;
      for (std::size_t j = 0; j <= i; ++j) matrix_[i * n_ + j] += wi * row[j];
    }
  }

  // Solves for x; throws when the system is singular.
  std::vector<double> Solve() const {
    std::vector<long double> l(n_ * n_, 0.0L);
    for (std::size_t i = 0; i < n_; ++i) {
      for (std::size_t j = 0; j <= i; ++j) {
        long double sum = matrix_[i * n_ + j];
        for (std::size_t k = 0; k < j; ++k) sum -= l[i * n_ + k] * l[j * n_ + k];
        if (i == j) {
          if (sum <= 0.0L) throw std::runtime_error("normal equations are singular");
          l[i * n_ + i] = std::sqrt(sum);
        } else {
          l[i * n_ + j] = sum / l[j * n_ + j];
        }
      }
    }
    std::vector<long double> y(n_);
    for (std::size_t i = 0; i < n_; ++i) {
      long double sum = rhs_[i];
      for (std::size_t k = 0; k < i; ++k) sum -= l[i * n_ + k] * y[k];
      y[i] = sum / l[i * n_ + i];
    }
    std::vector<double> x(n_);
    for (std::size_t i = n_; i-- > 0;) {
      long double sum = y[i];
      for (std::size_t k = i + 1; k < n_; ++k) sum -= l[k * n_ + i] * x[k];
      x[i] = static_cast<double>(sum / l[i * n_ + i]);
    }
    return x;
  }

 private:
  std::size_t n_;
  std::vector<long double> matrix_;  // lower triangle used
  std::vector<long double> rhs_;
};

}  // namespace dat2vlb::fit
