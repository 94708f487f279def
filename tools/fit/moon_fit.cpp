// moon_fit: fits the two series of the lunar theory to the reference
// ephemeris, measures the compiled theory against it and extracts the test
// fixtures. The commands are described in README-moon.md:
//
//   moon_fit fit <moon.csv> <moon_series.cpp to write>
//   moon_fit measure <moon.csv> <geocentric.csv> <nutation.csv>
//   moon_fit extract <moon.csv> <geocentric.csv> <nutation.csv> <fixture folder>
//
// The theory reproduces the apparent longitude and latitude of the reference,
// the Moon as a chart shows it (the system applies no light time and no
// aberration to the Moon), and its geometric distance, the only distance the
// reference gives at every moment.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bodies/mean_elements.h"
#include "bodies/moon.h"
#include "bodies/moon_series.h"
#include "csv.h"
#include "error_statistics.h"
#include "least_squares.h"
#include "time/angles.h"

namespace {

using namespace dat2vlb;
using namespace dat2vlb::detail;
using fit::ErrorStatistics;
using fit::NormalEquations;

constexpr double kArcsecondsPerRadian = 648000.0 / kPi;
constexpr double kJdOfTE0 = 2433282.0;
constexpr double kJd1800 = 2378496.5;
constexpr double kJd2200 = 2524593.5;
// The coefficient of sin 3S in the latitude.
constexpr double kThreeSCoefficient = 0.000336992;

// Terms are chosen by their size relative to the accuracy targets; the
// longitude, whose error is the largest against its target, counts double.
constexpr double kLongitudeTarget = 10.0 / 2.0;  // arcseconds
constexpr double kLatitudeTarget = 5.0;          // arcseconds
constexpr double kDistanceTarget = 2e-7;         // AU
// A term of amplitude a in S gives latitude terms of about 18519.7" * a (in
// radians); a parallax term of a arcseconds moves the distance by about
// a * distance^2 / 8.794.
constexpr double kLatitudePerS = kLatitudeConstant / kArcsecondsPerRadian;
constexpr double kDistancePerParallax = 0.0025695 * 0.0025695 / kParallaxDistanceFactor;

// Any angle brought into [-180, 180) degrees.
double SignedAngle(double degrees) { return Norm360(degrees + 180.0) - 180.0; }

double Parse(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

bool InInnerSpan(double jd) { return jd >= kJd1800 && jd < kJd2200; }

// ---------------------------------------------------------------------------
// The series being fitted.

struct Multiples {
  int ml = 0;
  int ms = 0;
  int mF = 0;
  int mD = 0;
  bool operator==(const Multiples&) const = default;
};

bool IsConstant(const Multiples& m) { return m.ml == 0 && m.ms == 0 && m.mF == 0 && m.mD == 0; }

struct MainRow {
  Multiples m;
  double cL = 0.0;
  double cS = 0.0;
  double cP = 0.0;
  bool fixed = false;
};

struct ComplementaryRow {
  Multiples m;
  double c = 0.0;
  bool fixed = false;
};

// The rows the theory prescribes; every other coefficient is fitted.
const std::vector<MainRow> kFixedMainRows = {
    {{0, 0, 0, 4}, 13.902, 14.06, 0.2607, true},         {{1, 0, 0, 0}, 22639.5, 22609.1, 186.5398, true},
    {{1, 0, 0, -2}, -4586.465, -4578.13, 34.3117, true}, {{0, 0, 0, 2}, 2369.912, 2373.36, 28.2333, true},
    {{2, 0, 0, 0}, 769.016, 767.96, 10.1657, true},      {{0, 1, 0, 0}, -668.146, -126.98, -0.3997, true},
    {{0, 0, 2, 0}, -411.608, -0.2, -0.0124, true},
};
const std::vector<ComplementaryRow> kFixedComplementaryRows = {
    {{0, 0, 0, 6}, 0.127, true},
    {{0, 2, 0, -4}, -0.151, true},
    {{1, 0, 2, -4}, -0.301, true},
    {{3, 0, 2, -2}, 0.092, true},
};

struct Series {
  std::vector<MainRow> main = kFixedMainRows;
  std::vector<ComplementaryRow> complementary = kFixedComplementaryRows;
};

// ---------------------------------------------------------------------------
// The reference moments with what the fixed parts of the theory give there.

struct Observation {
  double jd = 0.0;
  LunarArguments a;
  double N = 0.0;               // latitude auxiliary, arcseconds
  double K = 0.0;               // 18519.7 + Q, arcseconds
  double longitude = 0.0;       // reference minus L, dL and the planetary terms, arcseconds
  double latitude = 0.0;        // reference, arcseconds
  double parallax = 0.0;        // 8.794 / distance - 3422.451, arcseconds
  double parallaxWeight = 1.0;  // (d distance / d parallax)^2, AU^2 per arcsecond^2
};

std::vector<Observation> LoadMoon(const std::string& path) {
  std::vector<Observation> observations;
  MeanElements elements;
  fit::ForEachCsvRow(path, [&](const std::vector<std::string>& cells) {
    Observation o;
    o.jd = Parse(cells[0]);
    ComputeMeanElements(elements, o.jd - kJdOfTE0);
    o.a = ComputeLunarArguments(elements);
    o.N = LatitudeTermN(o.a);
    o.K = kLatitudeConstant + LatitudeTermQ(o.a);
    const double apparentLongitude = Parse(cells[1]);
    o.longitude = SignedAngle(apparentLongitude - o.a.meanLongitude) * 3600.0 - o.a.deltaL - o.a.planetary;
    o.latitude = Parse(cells[2]) * 3600.0;    // apparent
    const double distance = Parse(cells[3]);  // geometric
    o.parallax = kParallaxDistanceFactor / distance - kParallaxConstant;
    const double slope = distance * distance / kParallaxDistanceFactor;
    o.parallaxWeight = slope * slope;
    observations.push_back(o);
  });
  return observations;
}

double MainSine(const Observation& o, const Multiples& m) {
  return std::sin(MainTermArgument(o.a, m.ml, m.ms, m.mF, m.mD)) * MainTermFactor(o.a, m.ms, m.mF);
}
double MainCosine(const Observation& o, const Multiples& m) {
  return std::cos(MainTermArgument(o.a, m.ml, m.ms, m.mF, m.mD));
}
double ComplementarySine(const Observation& o, const Multiples& m) {
  return std::sin(ComplementaryTermArgument(o.a, m.ml, m.ms, m.mF, m.mD));
}

// d latitude / d (sum S), both in arcseconds.
double LatitudeSlope(const Observation& o, double S) {
  const double g = o.a.g;
  return (o.K * g * std::cos(S) - 3.0 * kThreeSCoefficient * o.K * g * g * g * std::cos(3.0 * S)) /
         kArcsecondsPerRadian;
}

struct Residuals {
  double longitude = 0.0;      // arcseconds
  double latitude = 0.0;       // arcseconds
  double parallax = 0.0;       // arcseconds
  double latitudeSlope = 0.0;  // d latitude / d sum S
  double distance = 0.0;       // AU (reference minus theory)
};

Residuals ResidualsOf(const Observation& o, const Series& series) {
  double sumL = 0.0, sumS = 0.0, sumP = 0.0;
  for (const MainRow& row : series.main) {
    const double s = MainSine(o, row.m);
    sumL += row.cL * s;
    sumS += row.cS * s;
    sumP += row.cP * MainCosine(o, row.m);
  }
  for (const ComplementaryRow& row : series.complementary) sumL += row.c * ComplementarySine(o, row.m);
  Residuals r;
  r.longitude = o.longitude - sumL;
  const double S = o.a.F + sumS / kArcsecondsPerRadian;
  r.latitude = o.latitude - LatitudeFromArgument(S, o.K, o.a.g, o.N);
  r.latitudeSlope = LatitudeSlope(o, S);
  r.parallax = o.parallax - sumP;
  r.distance = -r.parallax * std::sqrt(o.parallaxWeight);
  return r;
}

// ---------------------------------------------------------------------------
// Least squares of the free coefficients for the chosen arguments. The
// columns carry the factors Ef and G exactly as the theory applies them, so
// the solutions are the coefficients cL, cS themselves.

void FitLongitude(const std::vector<const Observation*>& set, Series& series) {
  std::vector<double*> unknowns;
  for (MainRow& row : series.main)
    if (!row.fixed && !IsConstant(row.m)) unknowns.push_back(&row.cL);
  for (ComplementaryRow& row : series.complementary)
    if (!row.fixed) unknowns.push_back(&row.c);
  if (unknowns.empty()) return;
  NormalEquations equations(unknowns.size());
  std::vector<double> column(unknowns.size());
  for (const Observation* o : set) {
    double value = o->longitude;
    std::size_t k = 0;
    for (const MainRow& row : series.main) {
      if (IsConstant(row.m)) continue;
      const double s = MainSine(*o, row.m);
      if (row.fixed) value -= row.cL * s;
      else
        column[k++] = s;
    }
    for (const ComplementaryRow& row : series.complementary) {
      const double s = ComplementarySine(*o, row.m);
      if (row.fixed) value -= row.c * s;
      else
        column[k++] = s;
    }
    equations.Add(column, value);
  }
  const std::vector<double> x = equations.Solve();
  for (std::size_t k = 0; k < x.size(); ++k) *unknowns[k] = x[k];
}

// Weighted so that the sum of squares is that of the distance errors.
void FitParallax(const std::vector<const Observation*>& set, Series& series) {
  std::vector<double*> unknowns;
  for (MainRow& row : series.main)
    if (!row.fixed) unknowns.push_back(&row.cP);
  if (unknowns.empty()) return;
  NormalEquations equations(unknowns.size());
  std::vector<double> column(unknowns.size());
  for (const Observation* o : set) {
    double value = o->parallax;
    std::size_t k = 0;
    for (const MainRow& row : series.main) {
      const double c = MainCosine(*o, row.m);
      if (row.fixed) value -= row.cP * c;
      else
        column[k++] = c;
    }
    equations.Add(column, value, o->parallaxWeight);
  }
  const std::vector<double> x = equations.Solve();
  for (std::size_t k = 0; k < x.size(); ++k) *unknowns[k] = x[k];
}

// The latitude depends on the coefficients through sin S and sin 3S:
// Gauss-Newton steps of the linearised problem until the corrections vanish.
void FitLatitudeArgument(const std::vector<const Observation*>& set, Series& series) {
  std::vector<double*> unknowns;
  for (MainRow& row : series.main)
    if (!row.fixed && !IsConstant(row.m)) unknowns.push_back(&row.cS);
  if (unknowns.empty()) return;
  std::vector<double> sines(series.main.size());
  for (int iteration = 0; iteration < 8; ++iteration) {
    NormalEquations equations(unknowns.size());
    std::vector<double> column(unknowns.size());
    for (const Observation* o : set) {
      double sumS = 0.0;
      for (std::size_t j = 0; j < series.main.size(); ++j) {
        sines[j] = MainSine(*o, series.main[j].m);
        sumS += series.main[j].cS * sines[j];
      }
      const double S = o->a.F + sumS / kArcsecondsPerRadian;
      const double value = o->latitude - LatitudeFromArgument(S, o->K, o->a.g, o->N);
      const double slope = LatitudeSlope(*o, S);
      std::size_t k = 0;
      for (std::size_t j = 0; j < series.main.size(); ++j)
        if (!series.main[j].fixed && !IsConstant(series.main[j].m)) column[k++] = slope * sines[j];
      equations.Add(column, value);
    }
    const std::vector<double> step = equations.Solve();
    double largest = 0.0;
    for (std::size_t k = 0; k < step.size(); ++k) {
      *unknowns[k] += step[k];
      largest = std::max(largest, std::fabs(step[k]));
    }
    if (largest < 1e-6) break;
  }
}

void FitAll(const std::vector<const Observation*>& set, Series& series) {
  FitLongitude(set, series);
  FitParallax(set, series);
  FitLatitudeArgument(set, series);
}

// ---------------------------------------------------------------------------
// Choosing the arguments among the small multiples of l, l', F and D (even
// multiples of F: the longitude, the latitude argument S and the parallax
// have no terms in odd multiples), each argument once, its first non-zero
// multiple positive.

constexpr int kMaxMl = 4, kMaxMs = 3, kMaxMF = 4, kMaxMD = 8;

std::vector<Multiples> Candidates() {
  std::vector<Multiples> list;
  for (int ml = -kMaxMl; ml <= kMaxMl; ++ml)
    for (int ms = -kMaxMs; ms <= kMaxMs; ++ms)
      for (int mF = -kMaxMF; mF <= kMaxMF; mF += 2)
        for (int mD = -kMaxMD; mD <= kMaxMD; ++mD) {
          const int first = ml != 0 ? ml : ms != 0 ? ms : mF != 0 ? mF : mD;
          if (first > 0) list.push_back({ml, ms, mF, mD});
        }
  return list;
}

// Powers e^(ikx) of one argument for k = -max .. max.
class PowerTable {
 public:
  PowerTable(double x, int max) : powers_(2 * max + 1), max_(max) {
    powers_[max] = 1.0;
    const std::complex<double> step = std::polar(1.0, x);
    for (int k = 1; k <= max; ++k) {
      powers_[max + k] = powers_[max + k - 1] * step;
      powers_[max - k] = std::conj(powers_[max + k]);
    }
  }
  const std::complex<double>& operator[](int k) const { return powers_[max_ + k]; }

 private:
  std::vector<std::complex<double>> powers_;
  int max_;
};

// Sums from which the amplitude a candidate would take in the present
// residuals follows (residual * column over column^2).
struct Projection {
  double sL = 0, sLL = 0;  // longitude, main-series column (with factors)
  double sP = 0, sPP = 0;  // parallax, weighted
  double sB = 0, sBB = 0;  // latitude through S
  double sC = 0, sCC = 0;  // longitude, complementary column (no factors)
  double MainLongitude() const { return sL / sLL; }
  double Parallax() const { return sP / sPP; }
  double LatitudeArgument() const { return sB / sBB; }
  double ComplementaryLongitude() const { return sC / sCC; }
};

std::vector<Projection> Project(const std::vector<const Observation*>& set, const Series& series,
                                const std::vector<Multiples>& candidates) {
  std::vector<Projection> sums(candidates.size());
  for (const Observation* o : set) {
    const Residuals r = ResidualsOf(*o, series);
    const PowerTable pl(o->a.l, kMaxMl), ps(o->a.lSun, kMaxMs), pF(o->a.F, kMaxMF), pD(o->a.D, kMaxMD);
    for (std::size_t k = 0; k < candidates.size(); ++k) {
      const Multiples& m = candidates[k];
      const std::complex<double> e = pl[m.ml] * ps[m.ms] * pF[m.mF] * pD[m.mD];
      const double plain = e.imag();
      const double s = plain * MainTermFactor(o->a, m.ms, m.mF);
      const double c = e.real();
      const double b = s * r.latitudeSlope;
      Projection& p = sums[k];
      p.sL += r.longitude * s;
      p.sLL += s * s;
      p.sP += o->parallaxWeight * r.parallax * c;
      p.sPP += o->parallaxWeight * c * c;
      p.sB += r.latitude * b;
      p.sBB += b * b;
      p.sC += r.longitude * plain;
      p.sCC += plain * plain;
    }
  }
  return sums;
}

bool InSeries(const Series& series, const Multiples& m) {
  for (const MainRow& row : series.main)
    if (row.m == m) return true;
  for (const ComplementaryRow& row : series.complementary)
    if (row.m == m) return true;
  return false;
}

struct Choice {
  Multiples m;
  double score = 0.0;
  double aL = 0.0, aS = 0.0, aP = 0.0;
};

std::vector<Choice> ByScore(std::vector<Choice> choices) {
  std::sort(choices.begin(), choices.end(), [](const Choice& a, const Choice& b) { return a.score > b.score; });
  return choices;
}

// Adds the `count` candidates that matter most for any of the three
// coordinates. Terms in 3l' stay out of the main series, whose factor Ef
// covers only the first and second multiples of l'.
void AddMainTerms(const std::vector<const Observation*>& set, Series& series, std::size_t count,
                  const std::vector<Multiples>& candidates) {
  const std::vector<Projection> sums = Project(set, series, candidates);
  std::vector<Choice> choices;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    const Multiples& m = candidates[k];
    if (std::abs(m.ms) > 2 || InSeries(series, m)) continue;
    Choice c{m, 0.0, sums[k].MainLongitude(), sums[k].LatitudeArgument(), sums[k].Parallax()};
    c.score = std::max({std::fabs(c.aL) / kLongitudeTarget, std::fabs(c.aS) * kLatitudePerS / kLatitudeTarget,
                        std::fabs(c.aP) * kDistancePerParallax / kDistanceTarget});
    choices.push_back(c);
  }
  choices = ByScore(choices);
  for (std::size_t k = 0; k < count && k < choices.size(); ++k) {
    const Choice& c = choices[k];
    std::fprintf(stderr, "  main + (%d, %d, %d, %d)  L %.3f  S %.3f  P %.4f\n", c.m.ml, c.m.ms, c.m.mF, c.m.mD, c.aL,
                 c.aS, c.aP);
    series.main.push_back({c.m, c.aL, c.aS, c.aP, false});
  }
}

// Adds the `count` largest longitude terms not yet in either series.
void AddComplementaryTerms(const std::vector<const Observation*>& set, Series& series, std::size_t count,
                           const std::vector<Multiples>& candidates) {
  const std::vector<Projection> sums = Project(set, series, candidates);
  std::vector<Choice> choices;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    if (InSeries(series, candidates[k])) continue;
    const double a = sums[k].ComplementaryLongitude();
    choices.push_back({candidates[k], std::fabs(a), a, 0.0, 0.0});
  }
  choices = ByScore(choices);
  for (std::size_t k = 0; k < count && k < choices.size(); ++k) {
    const Choice& c = choices[k];
    std::fprintf(stderr, "  complementary + (%d, %d, %d, %d)  %.3f\n", c.m.ml, c.m.ms, c.m.mF, c.m.mD, c.aL);
    series.complementary.push_back({c.m, c.aL, false});
  }
}

// ---------------------------------------------------------------------------
// Reports.

struct Figures {
  ErrorStatistics longitude, latitude, distance;
  void Add(double jd, double dLongitude, double dLatitude, double dDistance) {
    longitude.Add(dLongitude, jd);
    latitude.Add(dLatitude, jd);
    distance.Add(dDistance, jd);
  }
  void Print(const char* title) const {
    std::printf("%s\n", title);
    longitude.Print(stdout, "longitude", "arcsec");
    latitude.Print(stdout, "latitude", "arcsec");
    distance.Print(stdout, "distance", "AU");
  }
};

void ReportFit(const std::vector<Observation>& all, const Series& series, const char* stage) {
  Figures inner, whole;
  for (const Observation& o : all) {
    const Residuals r = ResidualsOf(o, series);
    whole.Add(o.jd, r.longitude, r.latitude, r.distance);
    if (InInnerSpan(o.jd)) inner.Add(o.jd, r.longitude, r.latitude, r.distance);
  }
  std::printf("%s\n", stage);
  inner.Print("1800-2200:");
  whole.Print("1700-2300:");
  std::fflush(stdout);
}

// The largest terms the series leave out, in the fitted span.
void ReportLargestOmittedTerms(const std::vector<const Observation*>& set, const Series& series,
                               const std::vector<Multiples>& candidates) {
  const std::vector<Projection> sums = Project(set, series, candidates);
  std::vector<Choice> choices;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    if (InSeries(series, candidates[k])) continue;
    const Projection& p = sums[k];
    Choice c{candidates[k], 0.0, p.ComplementaryLongitude(), p.LatitudeArgument(), p.Parallax()};
    c.score = std::fabs(c.aL);
    choices.push_back(c);
  }
  choices = ByScore(choices);
  std::printf("largest omitted longitude terms (arcsec; S and parallax amplitudes alongside):\n");
  for (std::size_t k = 0; k < 12 && k < choices.size(); ++k) {
    const Choice& c = choices[k];
    std::printf("  (%d, %d, %d, %d)  L %.3f  S %.3f  P %.4f\n", c.m.ml, c.m.ms, c.m.mF, c.m.mD, c.aL, c.aS, c.aP);
  }
}

// ---------------------------------------------------------------------------
// Writing the series as source.

// x with `decimals` decimals, trailing zeros dropped (one kept after the point).
std::string Number(double x, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, x);
  std::string s(buffer);
  while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
  if (s == "-0.0") s = "0.0";
  return s;
}

constexpr int kArcsecondDecimals = 4;
constexpr int kParallaxDecimals = 5;

double Rounded(double x, int decimals) { return std::strtod(Number(x, decimals).c_str(), nullptr); }

// Rounds the fitted coefficients to the digits the source keeps.
void RoundFitted(Series& series) {
  for (MainRow& row : series.main) {
    if (row.fixed) continue;
    row.cL = Rounded(row.cL, kArcsecondDecimals);
    row.cS = Rounded(row.cS, kArcsecondDecimals);
    row.cP = Rounded(row.cP, kParallaxDecimals);
  }
  for (ComplementaryRow& row : series.complementary)
    if (!row.fixed) row.c = Rounded(row.c, kArcsecondDecimals);
}

// The prescribed numbers are written as the theory gives them.
std::string Coefficient(double x, bool fixed, int decimals) {
  if (!fixed) return Number(x, decimals);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.10g", x);
  std::string s(buffer);
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}

void WriteSeries(const std::string& path, Series series) {
  // The prescribed rows first, (0, 0, 0, 4) the first of all, then the fitted
  // ones by size.
  std::stable_sort(series.main.begin(), series.main.end(), [](const MainRow& a, const MainRow& b) {
    if (a.fixed != b.fixed) return a.fixed;
    if (a.fixed) return false;
    return std::fabs(a.cL) + std::fabs(a.cS) > std::fabs(b.cL) + std::fabs(b.cS);
  });
  // The fitted terms by size, then the four prescribed ones, (3, 0, 2, -2) the last.
  std::stable_sort(series.complementary.begin(), series.complementary.end(),
                   [](const ComplementaryRow& a, const ComplementaryRow& b) {
                     if (a.fixed != b.fixed) return b.fixed;
                     if (a.fixed) return false;
                     return std::fabs(a.c) > std::fabs(b.c);
                   });

  std::ofstream out(path);
  if (!out) throw std::runtime_error("cannot write " + path);
  out << "// Series of the lunar theory, generated by tools/fit/moon_fit.cpp; do not edit. Regenerate with\n"
      << "//   build/tools/fit/moon_fit fit <reference>/fit/moon.csv src/bodies/moon_series.cpp\n"
      << "// (see tools/fit/README-moon.md). The coefficients that the theory does not prescribe are fitted\n"
      << "// over 1800-2200 to a JPL DE431-based numerically integrated ephemeris: apparent longitude and\n"
      << "// latitude, geometric distance.\n"
      << "#include \"bodies/moon_series.h\"\n\nnamespace dat2vlb::detail {\n\n"
      << "// ml, ms, mF, mD, cL, cS, cP (arcseconds)\n"
      << "const std::array<MainLunarTerm, kMainLunarTermCount> kMainLunarSeries = {{\n";
  for (const MainRow& row : series.main) {
    out << "    {" << row.m.ml << ", " << row.m.ms << ", " << row.m.mF << ", " << row.m.mD << ", "
        << Coefficient(row.cL, row.fixed, kArcsecondDecimals) << ", "
        << Coefficient(row.cS, row.fixed, kArcsecondDecimals) << ", "
        << Coefficient(row.cP, row.fixed, kParallaxDecimals) << "},\n";
  }
  out << "}};\n\n"
      << "// coefficient (arcseconds), ml, ms, mF, mD\n"
      << "const std::array<ComplementaryLunarTerm, kComplementaryLunarTermCount + 1> kComplementaryLunarSeries = {{\n";
  for (const ComplementaryRow& row : series.complementary) {
    out << "    {" << Coefficient(row.c, row.fixed, kArcsecondDecimals) << ", " << row.m.ml << ", " << row.m.ms << ", "
        << row.m.mF << ", " << row.m.mD << "},\n";
  }
  out << "    {0.0, kLunarSeriesEnd, 0, 0, 0},\n}};\n\n}  // namespace dat2vlb::detail\n";
}

int RunFit(const std::string& moonPath, const std::string& outPath) {
  const std::vector<Observation> all = LoadMoon(moonPath);
  std::vector<const Observation*> set;
  for (const Observation& o : all)
    if (InInnerSpan(o.jd)) set.push_back(&o);
  std::fprintf(stderr, "%zu moments, %zu of them in 1800-2200, which the fit uses\n", all.size(), set.size());

  const std::vector<Multiples> candidates = Candidates();
  Series series;
  // The constant of the parallax: 3422.451" is not the mean of 8.794 / distance.
  series.main.push_back({{0, 0, 0, 0}, 0.0, 0.0, 0.0, false});
  while (series.main.size() < kMainLunarTermCount) {
    AddMainTerms(set, series, std::min<std::size_t>(8, kMainLunarTermCount - series.main.size()), candidates);
    FitAll(set, series);
  }
  while (series.complementary.size() < kComplementaryLunarTermCount) {
    AddComplementaryTerms(
        set, series, std::min<std::size_t>(4, kComplementaryLunarTermCount - series.complementary.size()), candidates);
    FitLongitude(set, series);
  }
  FitAll(set, series);
  RoundFitted(series);
  ReportFit(all, series, "Fitted series, coefficients rounded as written:");
  ReportLargestOmittedTerms(set, series, candidates);
  WriteSeries(outPath, series);
  std::fprintf(stderr, "wrote %s\n", outPath.c_str());
  return 0;
}

// ---------------------------------------------------------------------------
// Measuring the compiled theory.

// Reads nutation.csv: time -> nutation in longitude (arcseconds).
std::map<std::string, double> LoadNutation(const std::string& path) {
  std::map<std::string, double> dpsi;
  fit::ForEachCsvRow(path, [&](const std::vector<std::string>& cells) { dpsi[cells[0]] = Parse(cells[1]); });
  return dpsi;
}

// The slow part of the longitude error: yearly means, fitted with a + bT + cT^2
// (T in Julian centuries from JD 2415020.0).
void ReportSlowLongitudeError(const std::vector<std::pair<double, double>>& errors) {
  std::map<long, std::pair<double, long>> years;
  for (const auto& [jd, error] : errors) {
    auto& bin = years[std::lround(std::floor((jd - 2341972.5) / 365.25))];
    bin.first += error;
    bin.second += 1;
  }
  NormalEquations equations(3);
  std::map<long, double> mean;
  for (const auto& [year, bin] : years) {
    mean[year] = bin.first / bin.second;
    const double T = (2341972.5 + (year + 0.5) * 365.25 - 2415020.0) / 36525.0;
    equations.Add({1.0, T, T * T}, mean[year]);
  }
  const std::vector<double> x = equations.Solve();
  std::printf("slow part of the longitude error (yearly means): %.3f\" %+.3f\" T %+.3f\" T^2, T from 1900\n", x[0],
              x[1], x[2]);
  std::printf(
      "  yearly mean at 1700 %.2f\", 1800 %.2f\", 1900 %.2f\", 2000 %.2f\", 2100 %.2f\", 2200 %.2f\", 2299 %.2f\"\n",
      mean[0], mean[100], mean[200], mean[300], mean[400], mean[500], mean[599]);
  ErrorStatistics fastInner, fastWhole;
  for (const auto& [jd, error] : errors) {
    const double fast = error - mean[std::lround(std::floor((jd - 2341972.5) / 365.25))];
    fastWhole.Add(fast, jd);
    if (InInnerSpan(jd)) fastInner.Add(fast, jd);
  }
  std::printf("longitude error about its yearly mean:\n");
  fastInner.Print(stdout, "1800-2200", "arcsec");
  fastWhole.Print(stdout, "1700-2300", "arcsec");
}

void MeasureMoon(const std::string& moonPath) {
  MeanElements elements;
  Figures apparentInner, apparentWhole, geometricInner, geometricWhole;
  std::vector<std::pair<double, double>> longitudeErrors;
  fit::ForEachCsvRow(moonPath, [&](const std::vector<std::string>& cells) {
    const double jd = Parse(cells[0]);
    ComputeMeanElements(elements, jd - kJdOfTE0);
    const LunarCoordinates p = LunarPosition(elements);
    const double latitude = ArcSinDeg(p.Z / p.distance);
    const double dDistance = p.distance - Parse(cells[3]);
    const double dLongitude = SignedAngle(p.longitude - Parse(cells[1])) * 3600.0;
    const double dLatitude = (latitude - Parse(cells[2])) * 3600.0;
    const double gLongitude = SignedAngle(p.longitude - Parse(cells[4])) * 3600.0;
    const double gLatitude = (latitude - Parse(cells[5])) * 3600.0;
    longitudeErrors.push_back({jd, dLongitude});
    apparentWhole.Add(jd, dLongitude, dLatitude, dDistance);
    geometricWhole.Add(jd, gLongitude, gLatitude, dDistance);
    if (InInnerSpan(jd)) {
      apparentInner.Add(jd, dLongitude, dLatitude, dDistance);
      geometricInner.Add(jd, gLongitude, gLatitude, dDistance);
    }
  });
  std::printf("Moon minus moon.csv (apparent longitude and latitude, geometric distance):\n");
  apparentInner.Print("1800-2200:");
  apparentWhole.Print("1700-2300:");
  std::printf("Moon minus moon.csv geometric columns (for comparison):\n");
  geometricInner.Print("1800-2200:");
  geometricWhole.Print("1700-2300:");
  ReportSlowLongitudeError(longitudeErrors);
}

struct PointFigures {
  ErrorStatistics inner, whole;
  void Add(double jd, double error) {
    whole.Add(error, jd);
    if (InInnerSpan(jd)) inner.Add(error, jd);
  }
  void Print(const char* name) const {
    std::printf("%s\n", name);
    inner.Print(stdout, "1800-2200", "arcsec");
    whole.Print(stdout, "1700-2300", "arcsec");
  }
};

void MeasureAgainstGeocentric(const std::string& geocentricPath, const std::string& nutationPath) {
  const std::map<std::string, double> dpsi = LoadNutation(nutationPath);
  MeanElements elements;
  MoonState noMoon;
  PointFigures moonLongitude, moonLatitude, meanNode, trueNode, apogeeLongitude, apogeeLatitude;
  ErrorStatistics moonDistance;
  fit::ForEachCsvRow(geocentricPath, [&](const std::vector<std::string>& cells) {
    const std::string& body = cells[1];
    const double jd = Parse(cells[0]);
    const double daysSince1950 = jd - kJdOfTE0;
    // The reference counts from the true equinox: take its nutation off.
    const double longitude = Parse(cells[2]) - dpsi.at(cells[0]) / 3600.0;
    const double latitude = Parse(cells[3]);
    ComputeMeanElements(elements, daysSince1950);
    if (body == "moon") {
      const LunarCoordinates p = LunarPosition(elements);
      moonLongitude.Add(jd, SignedAngle(p.longitude - longitude) * 3600.0);
      moonLatitude.Add(jd, (ArcSinDeg(p.Z / p.distance) - latitude) * 3600.0);
      moonDistance.Add(p.distance - Parse(cells[4]), jd);
    } else if (body == "mean_node") {
      meanNode.Add(jd, SignedAngle(MeanNode(elements).longitude - longitude) * 3600.0);
    } else if (body == "true_node") {
      trueNode.Add(jd, SignedAngle(TrueNode(elements, noMoon, daysSince1950).longitude - longitude) * 3600.0);
    } else if (body == "mean_apogee") {
      const LunarPointPosition apogee = MeanApogee(elements);
      apogeeLongitude.Add(jd, SignedAngle(apogee.longitude - longitude) * 3600.0);
      apogeeLatitude.Add(jd, (apogee.latitude - latitude) * 3600.0);
    }
  });
  std::printf("Against geocentric.csv minus its nutation in longitude:\n");
  moonLongitude.Print("moon longitude");
  moonLatitude.Print("moon latitude");
  moonDistance.Print(stdout, "moon distance (light-time distance of the reference), 1700-2300", "AU");
  meanNode.Print("mean node");
  trueNode.Print("true node");
  apogeeLongitude.Print("mean apogee longitude");
  apogeeLatitude.Print("mean apogee latitude");
}

int RunMeasure(const std::string& moonPath, const std::string& geocentricPath, const std::string& nutationPath) {
  MeasureMoon(moonPath);
  MeasureAgainstGeocentric(geocentricPath, nutationPath);
  return 0;
}

// ---------------------------------------------------------------------------
// Extracting the test fixtures.

constexpr int kMoonFixtureStride = 433;   // moon.csv rows: about 300 moments in 1800-2200
constexpr int kPointsFixtureStride = 10;  // geocentric.csv moments: 300 of 3000

const char* const kSourceNote = "# Source: a JPL DE431-based numerically integrated ephemeris";

void ExtractMoon(const std::string& moonPath, const std::string& outPath) {
  std::ofstream out(outPath);
  if (!out) throw std::runtime_error("cannot write " + outPath);
  out << kSourceNote << " (geocentric Moon, mean ecliptic and equinox of date).\n"
      << "# Rows 0, " << kMoonFixtureStride << ", " << 2 * kMoonFixtureStride << ", ... of its Moon table; TT, "
      << "apparent longitude and latitude, geometric distance.\n"
      << "jd_tt,lon_app_deg,lat_app_deg,dist_au\n";
  long row = 0;
  fit::ForEachCsvRow(moonPath, [&](const std::vector<std::string>& cells) {
    if (row++ % kMoonFixtureStride == 0)
      out << cells[0] << ',' << cells[1] << ',' << cells[2] << ',' << cells[3] << '\n';
  });
}

void ExtractLunarPoints(const std::string& geocentricPath, const std::string& nutationPath,
                        const std::string& outPath) {
  const std::map<std::string, double> dpsi = LoadNutation(nutationPath);
  std::map<std::string, std::map<std::string, std::vector<std::string>>> rows;
  std::vector<std::string> times;
  fit::ForEachCsvRow(geocentricPath, [&](const std::vector<std::string>& cells) {
    if (rows.find(cells[0]) == rows.end()) times.push_back(cells[0]);
    rows[cells[0]][cells[1]] = cells;
  });
  std::ofstream out(outPath);
  if (!out) throw std::runtime_error("cannot write " + outPath);
  out << kSourceNote << " (lunar points as a chart shows them).\n"
      << "# Moments 0, " << kPointsFixtureStride << ", " << 2 * kPointsFixtureStride << ", ... of its chart table; "
      << "TT, longitudes from the true equinox, with the nutation in longitude dpsi of the same source.\n"
      << "jd_tt,mean_node_deg,true_node_deg,mean_apogee_lon_deg,mean_apogee_lat_deg,dpsi_arcsec\n";
  for (std::size_t i = 0; i < times.size(); i += kPointsFixtureStride) {
    const auto& at = rows[times[i]];
    char nutation[32];
    std::snprintf(nutation, sizeof nutation, "%.6f", dpsi.at(times[i]));
    out << times[i] << ',' << at.at("mean_node")[2] << ',' << at.at("true_node")[2] << ',' << at.at("mean_apogee")[2]
        << ',' << at.at("mean_apogee")[3] << ',' << nutation << '\n';
  }
}

int RunExtract(const std::string& moonPath, const std::string& geocentricPath, const std::string& nutationPath,
               const std::string& folder) {
  ExtractMoon(moonPath, folder + "/moon_de431.csv");
  ExtractLunarPoints(geocentricPath, nutationPath, folder + "/lunar_points_de431.csv");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "fit") return RunFit(args[1], args[2]);
    if (args.size() == 4 && args[0] == "measure") return RunMeasure(args[1], args[2], args[3]);
    if (args.size() == 5 && args[0] == "extract") return RunExtract(args[1], args[2], args[3], args[4]);
    std::fprintf(stderr,
                 "usage: moon_fit fit <moon.csv> <moon_series.cpp>\n"
                 "       moon_fit measure <moon.csv> <geocentric.csv> <nutation.csv>\n"
                 "       moon_fit extract <moon.csv> <geocentric.csv> <nutation.csv> <fixture folder>\n");
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "moon_fit: %s\n", e.what());
    return 1;
  }
}
