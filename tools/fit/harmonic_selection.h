// Greedy choice of trigonometric terms for the coefficient fitters.
//
// A term's argument is an integer combination of a few base angles that are
// known at every sample (theta = sum_j m_j * base_j). Each term contributes
// a * cos(theta) + b * sin(theta) to every channel (for example longitude and
// log radius, which share their arguments), with its own a and b per channel.
//
// SelectHarmonicTerms picks, one at a time, the candidate that lowers the
// weighted sum of squared residuals of all channels the most, refits all
// chosen terms jointly by least squares, and repeats until it has the
// requested number of terms. The gain of a candidate is computed from its own
// 2 x 2 normal equations against the current residual (matching pursuit with
// a joint refit after every choice); a candidate that is nearly a combination
// of the terms already chosen is refused, so that two near-equal frequencies
// cannot grow into a large cancelling pair.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <stdexcept>
#include <thread>
#include <vector>

namespace dat2vlb::fit {

struct HarmonicTerm {
  std::vector<int> multiples;  // one per base angle
};

struct HarmonicProblem {
  std::size_t samples = 0;
  std::size_t bases = 0;
  // Base angles in radians, samples x bases, row by row.
  std::vector<double> baseAngles;
  // Values to be explained, one vector of `samples` values per channel.
  std::vector<std::vector<double>> channels;
  // Weight of each channel in the common sum of squares.
  std::vector<double> channelWeights;
  // Weight of each sample; empty means 1 for all.
  std::vector<double> sampleWeights;
  // Threads for the scans over all candidates.
  unsigned threads = 4;
};

struct FittedHarmonic {
  HarmonicTerm term;
  // Per channel: the coefficients of cos(theta) and sin(theta).
  std::vector<double> cosine;
  std::vector<double> sine;
};

struct HarmonicSelection {
  std::vector<FittedHarmonic> terms;  // in the order chosen
  // Residuals after the joint fit, per channel.
  std::vector<std::vector<double>> residuals;
};

namespace harmonic_detail {

// e^{i m theta_j} for every base j and every |m| up to the largest multiple
// of the candidates, at one sample.
class PowerTable {
 public:
  PowerTable(std::size_t bases, int maxMultiple)
      : maxMultiple_(maxMultiple), width_(2 * maxMultiple + 1), powers_(bases * width_) {}

  void Fill(const double* angles, std::size_t bases) {
    for (std::size_t j = 0; j < bases; ++j) {
      std::complex<double>* row = &powers_[j * width_ + maxMultiple_];
      row[0] = 1.0;
      const std::complex<double> step = std::polar(1.0, angles[j]);
      for (int m = 1; m <= maxMultiple_; ++m) {
        // Fresh values every few steps keep the rounding of the products small.
        row[m] = (m % 16 == 0) ? std::polar(1.0, m * angles[j]) : row[m - 1] * step;
        row[-m] = std::conj(row[m]);
      }
    }
  }

  // Offset of e^{i m theta_base} in the table.
  std::size_t OffsetOf(std::size_t base, int m) const { return base * width_ + maxMultiple_ + m; }
  const std::complex<double>* data() const { return powers_.data(); }

 private:
  int maxMultiple_;
  std::size_t width_;
  std::vector<std::complex<double>> powers_;
};

// A term as the offsets of its non-zero multiples in a PowerTable.
struct SparseTerm {
  std::array<std::size_t, 4> offsets{};
  std::size_t count = 0;
};

inline std::vector<SparseTerm> Sparse(const std::vector<HarmonicTerm>& terms, const PowerTable& table) {
  std::vector<SparseTerm> out;
  for (const HarmonicTerm& t : terms) {
    SparseTerm s;
    for (std::size_t j = 0; j < t.multiples.size(); ++j) {
      if (t.multiples[j] == 0) continue;
      if (s.count == s.offsets.size()) throw std::invalid_argument("too many non-zero multiples in a term");
      s.offsets[s.count++] = table.OffsetOf(j, t.multiples[j]);
    }
    out.push_back(s);
  }
  return out;
}

inline std::complex<double> Evaluate(const SparseTerm& term, const std::complex<double>* powers) {
  std::complex<double> value = 1.0;
  for (std::size_t i = 0; i < term.count; ++i) value *= powers[term.offsets[i]];
  return value;
}

// Runs body(first, last, slot) over the samples split into `threads` parts.
template <typename Body>
void InParallel(std::size_t samples, unsigned threads, Body body) {
  threads = std::max(1u, threads);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    const std::size_t first = samples * t / threads;
    const std::size_t last = samples * (t + 1) / threads;
    workers.emplace_back([=, &body] { body(first, last, t); });
  }
  for (std::thread& w : workers) w.join();
}

inline int LargestMultiple(const std::vector<HarmonicTerm>& candidates) {
  int largest = 0;
  for (const HarmonicTerm& c : candidates)
    for (int m : c.multiples) largest = std::max(largest, std::abs(m));
  return largest;
}

// Cholesky solve of a symmetric positive definite system (n x n, row-major);
// returns false when a pivot is not positive.
inline bool CholeskySolve(std::vector<long double> a, std::size_t n, std::vector<long double>& rhs) {
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j <= i; ++j) {
      long double sum = a[i * n + j];
      for (std::size_t k = 0; k < j; ++k) sum -= a[i * n + k] * a[j * n + k];
      if (i == j) {
        if (sum <= 0.0L) return false;
        a[i * n + i] = std::sqrt(sum);
      } else {
        a[i * n + j] = sum / a[j * n + j];
      }
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    long double sum = rhs[i];
    for (std::size_t k = 0; k < i; ++k) sum -= a[i * n + k] * rhs[k];
    rhs[i] = sum / a[i * n + i];
  }
  for (std::size_t i = n; i-- > 0;) {
    long double sum = rhs[i];
    for (std::size_t k = i + 1; k < n; ++k) sum -= a[k * n + i] * rhs[k];
    rhs[i] = sum / a[i * n + i];
  }
  return true;
}

}  // namespace harmonic_detail

// Chooses `count` terms among `candidates` (see the header comment). A chosen
// candidate whose columns keep less than `minIndependence` (0..1) of their
// length after projection on the columns already chosen is refused.
inline HarmonicSelection SelectHarmonicTerms(const HarmonicProblem& problem,
                                             const std::vector<HarmonicTerm>& candidates, std::size_t count,
                                             double minIndependence = 0.1) {
  using harmonic_detail::PowerTable;
  const std::size_t N = problem.samples;
  const std::size_t B = problem.bases;
  const std::size_t C = problem.channels.size();
  const std::size_t K = candidates.size();
  const unsigned threads = std::max(1u, problem.threads);
  if (problem.baseAngles.size() != N * B || problem.channelWeights.size() != C ||
      (!problem.sampleWeights.empty() && problem.sampleWeights.size() != N))
    throw std::invalid_argument("inconsistent harmonic problem");
  auto weightOf = [&](std::size_t s) { return problem.sampleWeights.empty() ? 1.0 : problem.sampleWeights[s]; };
  const int largest = harmonic_detail::LargestMultiple(candidates);
  const std::vector<harmonic_detail::SparseTerm> sparse = harmonic_detail::Sparse(candidates, PowerTable(B, largest));

  // Each candidate's own normal matrix [cc cs; cs ss] (independent of the residual).
  std::vector<double> cc(K, 0.0), cs(K, 0.0), ss(K, 0.0);
  {
    std::vector<std::vector<double>> part(threads, std::vector<double>(3 * K, 0.0));
    harmonic_detail::InParallel(N, threads, [&](std::size_t first, std::size_t last, unsigned t) {
      PowerTable powers(B, largest);
      double* acc = part[t].data();
      for (std::size_t s = first; s < last; ++s) {
        powers.Fill(&problem.baseAngles[s * B], B);
        const double w = weightOf(s);
        for (std::size_t k = 0; k < K; ++k) {
          const std::complex<double> z = harmonic_detail::Evaluate(sparse[k], powers.data());
          acc[3 * k] += w * z.real() * z.real();
          acc[3 * k + 1] += w * z.real() * z.imag();
          acc[3 * k + 2] += w * z.imag() * z.imag();
        }
      }
    });
    for (const auto& p : part)
      for (std::size_t k = 0; k < K; ++k) {
        cc[k] += p[3 * k];
        cs[k] += p[3 * k + 1];
        ss[k] += p[3 * k + 2];
      }
  }
  auto isConstant = [&](std::size_t k) { return ss[k] < 1e-9 * (cc[k] + 1.0); };  // an argument that is always 0

  HarmonicSelection result;
  result.residuals = problem.channels;
  std::vector<bool> refused(K, false);
  std::vector<std::vector<double>> columns;  // of the chosen terms: cos and sin per sample
  std::vector<long double> gram;             // of the chosen columns (weighted)
  std::vector<std::size_t> chosen;

  while (chosen.size() < count) {
    // Weighted correlation of every candidate with the current residuals.
    std::vector<std::vector<double>> part(threads, std::vector<double>(2 * K * C, 0.0));
    harmonic_detail::InParallel(N, threads, [&](std::size_t first, std::size_t last, unsigned t) {
      PowerTable powers(B, largest);
      double* acc = part[t].data();
      std::vector<double> r(C);
      for (std::size_t s = first; s < last; ++s) {
        powers.Fill(&problem.baseAngles[s * B], B);
        const double w = weightOf(s);
        for (std::size_t c = 0; c < C; ++c) r[c] = w * result.residuals[c][s];
        for (std::size_t k = 0; k < K; ++k) {
          if (refused[k]) continue;
          const std::complex<double> z = harmonic_detail::Evaluate(sparse[k], powers.data());
          for (std::size_t c = 0; c < C; ++c) {
            acc[2 * (k * C + c)] += r[c] * z.real();
            acc[2 * (k * C + c) + 1] += r[c] * z.imag();
          }
        }
      }
    });
    std::vector<double> g(2 * K * C, 0.0);
    for (const auto& p : part)
      for (std::size_t i = 0; i < g.size(); ++i) g[i] += p[i];

    std::size_t best = K;
    double bestGain = 0.0;
    for (std::size_t k = 0; k < K; ++k) {
      if (refused[k]) continue;
      double gain = 0.0;
      const double det = cc[k] * ss[k] - cs[k] * cs[k];
      for (std::size_t c = 0; c < C; ++c) {
        const double a = g[2 * (k * C + c)];
        const double b = g[2 * (k * C + c) + 1];
        if (isConstant(k)) {
          gain += problem.channelWeights[c] * a * a / cc[k];
        } else if (det > 0.0) {
          gain += problem.channelWeights[c] * (a * (ss[k] * a - cs[k] * b) + b * (cc[k] * b - cs[k] * a)) / det;
        }
      }
      if (gain > bestGain) {
        bestGain = gain;
        best = k;
      }
    }
    if (best == K) break;  // nothing left that helps

    // The new columns (a constant argument has no sine column).
    const std::size_t newCols = isConstant(best) ? 1 : 2;
    std::vector<std::vector<double>> added(newCols, std::vector<double>(N));
    for (std::size_t s = 0; s < N; ++s) {
      double theta = 0.0;
      for (std::size_t j = 0; j < B; ++j) theta += candidates[best].multiples[j] * problem.baseAngles[s * B + j];
      added[0][s] = std::cos(theta);
      if (newCols == 2) added[1][s] = std::sin(theta);
    }

    // Grow the Gram matrix and check that the new columns are independent.
    const std::size_t old = columns.size();
    const std::size_t n = old + newCols;
    std::vector<long double> grown(n * n, 0.0L);
    for (std::size_t i = 0; i < old; ++i)
      for (std::size_t j = 0; j < old; ++j) grown[i * n + j] = gram[i * old + j];
    for (std::size_t a = 0; a < newCols; ++a) {
      for (std::size_t i = 0; i < old + a + 1; ++i) {
        const std::vector<double>& other = i < old ? columns[i] : added[i - old];
        long double dot = 0.0L;
        for (std::size_t s = 0; s < N; ++s) dot += static_cast<long double>(weightOf(s) * added[a][s]) * other[s];
        grown[(old + a) * n + i] = dot;
        grown[i * n + old + a] = dot;
      }
    }
    bool independent = true;
    for (std::size_t a = 0; a < newCols && independent; ++a) {
      // Length left of the new column after projection on all earlier ones.
      const std::size_t m = old + a;
      std::vector<long double> sub(m * m);
      std::vector<long double> proj(m);
      for (std::size_t i = 0; i < m; ++i) {
        proj[i] = grown[(old + a) * n + i];
        for (std::size_t j = 0; j < m; ++j) sub[i * m + j] = grown[i * n + j];
      }
      const long double own = grown[(old + a) * n + old + a];
      long double explained = 0.0L;
      if (m > 0) {
        std::vector<long double> x = proj;
        if (!harmonic_detail::CholeskySolve(sub, m, x)) throw std::runtime_error("chosen terms became singular");
        for (std::size_t i = 0; i < m; ++i) explained += x[i] * proj[i];
      }
      if (own - explained < static_cast<long double>(minIndependence * minIndependence) * own) independent = false;
    }
    if (!independent) {
      refused[best] = true;
      continue;
    }
    for (auto& col : added) columns.push_back(std::move(col));
    gram = std::move(grown);
    chosen.push_back(best);
    refused[best] = true;  // never again

    // Joint refit of every channel and new residuals.
    std::vector<std::vector<long double>> coefficients(C);
    for (std::size_t c = 0; c < C; ++c) {
      std::vector<long double> rhs(n, 0.0L);
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t s = 0; s < N; ++s)
          rhs[i] += static_cast<long double>(weightOf(s) * columns[i][s]) * problem.channels[c][s];
      if (!harmonic_detail::CholeskySolve(gram, n, rhs)) throw std::runtime_error("chosen terms became singular");
      coefficients[c] = rhs;
      for (std::size_t s = 0; s < N; ++s) {
        long double fitted = 0.0L;
        for (std::size_t i = 0; i < n; ++i) fitted += rhs[i] * columns[i][s];
        result.residuals[c][s] = static_cast<double>(problem.channels[c][s] - fitted);
      }
    }

    // Coefficients per term, in the order chosen.
    result.terms.clear();
    std::size_t col = 0;
    for (std::size_t k : chosen) {
      FittedHarmonic fitted;
      fitted.term = candidates[k];
      for (std::size_t c = 0; c < C; ++c) {
        fitted.cosine.push_back(static_cast<double>(coefficients[c][col]));
        fitted.sine.push_back(isConstant(k) ? 0.0 : static_cast<double>(coefficients[c][col + 1]));
      }
      col += isConstant(k) ? 1 : 2;
      result.terms.push_back(std::move(fitted));
    }
  }
  return result;
}

}  // namespace dat2vlb::fit
