#include "houses/semi_arc.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "time/angles.h"

namespace dat2vlb::detail {
namespace {

// How far an arccosine argument may stray beyond +-1 by rounding alone.
constexpr double kArgumentSlack = 1e-12;
// Width of the bracket at which the root finder stops, degrees.
constexpr double kRootWidth = 1e-12;
constexpr int kMaxRootSteps = 200;
// Subintervals searched for a sign change when the equation may have more
// than one root (|tan(epsilon) tan(phi)| >= 1, beyond the polar circle).
constexpr int kSearchSamples = 180;
// A root of the bracket is accepted when its argument is valid and it
// satisfies its equation to this (degrees); the residual may exceed the
// bracket's width where the equation is steep, next to circumpolar points.
constexpr double kResidualLimit = 1e-7;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// alpha = base - s * arccos(s * t * sin(alpha)) / divisor, with s = +1 for
// the lower and -1 for the upper half and t = tan(epsilon) tan(phi).
class SemiArcEquation {
 public:
  SemiArcEquation(double ramc, double epsilon, double divisor, bool lowerHalf, double latitude)
      : t_(TanDeg(epsilon) * TanDeg(latitude)),
        s_(lowerHalf ? 1.0 : -1.0),
        base_((lowerHalf ? 180.0 : 0.0) + ramc),
        divisor_(divisor) {
    // The arccosine lies in [0, 180], so every value of the right-hand side,
    // and with it every root, lies in this interval.
    low_ = lowerHalf ? base_ - 180.0 / divisor : base_;
    high_ = low_ + 180.0 / divisor;
  }

  double Low() const { return low_; }
  double High() const { return high_; }
  // Whether the equation can have more than one root in [Low, High].
  bool MayHaveSeveralRoots() const { return !(std::fabs(t_) < 1.0); }
  // t = tan(epsilon) tan(phi): the arccosine argument is s t sin(alpha).
  double TanProduct() const { return t_; }

  double Argument(double alpha) const { return s_ * t_ * SinDeg(alpha); }
  bool ArgumentValid(double alpha) const { return std::fabs(Argument(alpha)) <= 1.0 + kArgumentSlack; }

  // The right-hand side; NaN where the arccosine argument leaves [-1, 1].
  double Image(double alpha) const {
    const double u = Argument(alpha);
    if (!(std::fabs(u) <= 1.0 + kArgumentSlack)) return kNaN;
    return ImageOfArgument(Clamp(u));
  }

  // alpha minus the right-hand side with the argument clamped into [-1, 1]:
  // continuous everywhere, negative at Low and positive at High.
  double Residual(double alpha) const { return alpha - ImageOfArgument(Clamp(Argument(alpha))); }

  // Derivative of Residual; where the argument is clamped the right-hand side
  // is constant.
  double ResidualSlope(double alpha) const {
    const double u = Argument(alpha);
    if (!(std::fabs(u) < 1.0)) return 1.0;
    return 1.0 - t_ * CosDeg(alpha) / (divisor_ * std::sqrt((1.0 - u) * (1.0 + u)));
  }

 private:
  static double Clamp(double u) { return u > 1.0 ? 1.0 : (u < -1.0 ? -1.0 : u); }
  double ImageOfArgument(double u) const { return base_ - s_ * ArcCosDeg(u) / divisor_; }

  double t_;
  double s_;
  double base_;
  double divisor_;
  double low_ = 0.0;
  double high_ = 0.0;
};

// The plain iteration alpha := g(alpha) from `start`. Converged when a pass
// changes alpha by less than the tolerance and the error still left, estimated
// from the rate of the last two passes, is below it too.
bool IterateFixedPoint(const SemiArcEquation& equation, double start, SemiArcSolution& solution, double& last) {
  double alpha = start;
  last = start;
  double previousChange = kNaN;
  for (int pass = 1; pass <= kSemiArcPassCap; ++pass) {
    const double next = equation.Image(alpha);
    solution.passes = pass;
    if (std::isnan(next)) return false;
    const double change = std::fabs(next - alpha);
    alpha = next;
    last = alpha;
    if (change == 0.0) {
      solution.rightAscension = alpha;
      return true;
    }
    if (change < kSemiArcTolerance && previousChange > 0.0) {
      const double rate = change / previousChange;
      if (rate < 1.0 && change * rate / (1.0 - rate) < kSemiArcTolerance) {
        solution.rightAscension = alpha;
        return true;
      }
    }
    previousChange = change;
  }
  return false;
}

// Newton's method on Residual kept inside a bracket with Residual < 0 at one
// end and > 0 at the other, starting from `guess` when it lies inside; a step
// that leaves the bracket or does not halve the residual is replaced by a
// bisection.
double SolveInBracket(const SemiArcEquation& equation, double negativeEnd, double positiveEnd, double guess,
                      int& evaluations) {
  const bool guessInside = guess > std::fmin(negativeEnd, positiveEnd) && guess < std::fmax(negativeEnd, positiveEnd);
  double x = guessInside ? guess : 0.5 * (negativeEnd + positiveEnd);
  double previousResidual = std::numeric_limits<double>::infinity();
  for (int step = 0; step < kMaxRootSteps; ++step) {
    const double f = equation.Residual(x);
    ++evaluations;
    if (f == 0.0) return x;
    if (f < 0.0) {
      negativeEnd = x;
    } else {
      positiveEnd = x;
    }
    if (std::fabs(positiveEnd - negativeEnd) < kRootWidth) break;
    const double lo = std::fmin(negativeEnd, positiveEnd);
    const double hi = std::fmax(negativeEnd, positiveEnd);
    const double slope = equation.ResidualSlope(x);
    double next = x - f / slope;
    const bool newtonUsable = slope != 0.0 && next > lo && next < hi && std::fabs(f) <= 0.5 * previousResidual;
    if (!newtonUsable) next = 0.5 * (lo + hi);
    if (next == x) break;
    if (newtonUsable && std::fabs(next - x) < kRootWidth) return next;
    previousResidual = std::fabs(f);
    x = next;
  }
  return 0.5 * (negativeEnd + positiveEnd);
}

struct Bracket {
  double negativeEnd;
  double positiveEnd;
};

// The right ascensions in [low, high] where the arccosine argument is +-1,
// the edges of the stretches of circumpolar points (only when |t| >= 1).
std::vector<double> EdgesOfValidStretches(double t, double low, double high) {
  std::vector<double> edges;
  if (!(std::fabs(t) >= 1.0)) return edges;
  const double a = ArcSinDeg(1.0 / std::fabs(t));
  for (double base : {a, 180.0 - a, 180.0 + a, 360.0 - a}) {
    for (double edge = base + 360.0 * std::floor((low - base) / 360.0); edge <= high; edge += 360.0) {
      if (edge > low && edge < high) edges.push_back(edge);
    }
  }
  return edges;
}

// A sign change of Residual over [Low, High], the one nearest to `start`
// where there are several. Where |t| < 1 Residual is increasing and the whole interval is the
// one bracket. Otherwise the interval is searched on a fine grid that also
// holds the edges of the stretches where the argument leaves [-1, 1]: a root
// can lie between such an edge and the grid point before it.
bool FindBracket(const SemiArcEquation& equation, double start, Bracket& bracket, int& evaluations) {
  const double low = equation.Low();
  const double high = equation.High();
  if (!std::isfinite(low) || !std::isfinite(high)) return false;
  if (!equation.MayHaveSeveralRoots()) {
    bracket = {low, high};
    return true;
  }
  std::vector<double> points;
  points.reserve(kSearchSamples + 9);
  for (int i = 0; i <= kSearchSamples; ++i) {
    points.push_back(i == kSearchSamples ? high : low + i * (high - low) / kSearchSamples);
  }
  for (double edge : EdgesOfValidStretches(equation.TanProduct(), low, high)) points.push_back(edge);
  std::sort(points.begin(), points.end());

  bool found = false;
  double bestDistance = std::numeric_limits<double>::infinity();
  double a = points.front();
  double fa = equation.Residual(a);
  ++evaluations;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double b = points[i];
    const double fb = equation.Residual(b);
    ++evaluations;
    const bool rising = fa < 0.0 && fb > 0.0;
    const bool falling = fa > 0.0 && fb < 0.0;
    const bool exactRoot = fb == 0.0 && b < high && equation.ArgumentValid(b);
    if (rising || falling || exactRoot) {
      const double distance = std::fabs(0.5 * (a + b) - start);
      if (distance < bestDistance) {
        bestDistance = distance;
        found = true;
        if (exactRoot) {
          bracket = {b, b};
        } else {
          bracket = rising ? Bracket{a, b} : Bracket{b, a};
        }
      }
    }
    a = b;
    fa = fb;
  }
  return found;
}

// `guess` is the plain iteration's last value, near the root when the
// iteration was merely slow.
bool SolveByBracketing(const SemiArcEquation& equation, double start, double guess, SemiArcSolution& solution) {
  Bracket bracket{};
  if (!FindBracket(equation, start, bracket, solution.evaluations)) return false;
  const double root =
      bracket.negativeEnd == bracket.positiveEnd
          ? bracket.negativeEnd
          : SolveInBracket(equation, bracket.negativeEnd, bracket.positiveEnd, guess, solution.evaluations);
  // A root where the argument had to be clamped is no solution of the
  // equation itself.
  const double image = equation.Image(root);
  if (std::isnan(image) || !(std::fabs(image - root) <= kResidualLimit)) return false;
  solution.rightAscension = root;
  return true;
}

}  // namespace

SemiArcSolution SolveSemiArc(double ramc, double epsilon, double start, double divisor, bool lowerHalf,
                             double latitude) {
  const SemiArcEquation equation(ramc, epsilon, divisor, lowerHalf, latitude);
  SemiArcSolution solution;
  double last = start;
  if (IterateFixedPoint(equation, start, solution, last)) {
    solution.method = SemiArcMethod::kFixedPoint;
  } else if (SolveByBracketing(equation, start, last, solution)) {
    solution.method = SemiArcMethod::kBracketed;
  } else {
    solution.method = SemiArcMethod::kNoSolution;
    solution.rightAscension = kNaN;
    return solution;
  }
  solution.rightAscension = Norm360(solution.rightAscension);
  return solution;
}

}  // namespace dat2vlb::detail
