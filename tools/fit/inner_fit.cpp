// Fitter of the perturbation series of the Earth, Mercury, Venus and Mars.
//
//   inner_fit fit     INNER_CSV OUT_CPP   fit the four series, write the source
//   inner_fit measure INNER_CSV           errors of the built theory
//   inner_fit extract INNER_CSV OUT_CSV   the test fixture (1800-2200)
//   inner_fit nutation NUTATION_CSV       error of the nutation in longitude
//
// INNER_CSV is fit/inner.csv of the reference tables (heliocentric, geometric,
// mean ecliptic and equinox of date, TT, 1700-2300, every 4.1 days). The
// residuals are those of the theory code itself (EllipticPlanet and
// ApplyPerturbations of src/bodies), so the fitted terms are exactly what the
// shipped theory lacks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bodies/body_angles.h"
#include "bodies/inner_planets.h"
#include "bodies/mean_elements.h"
#include "csv.h"
#include "harmonic_selection.h"
#include "least_squares.h"
#include "time/angles.h"

namespace dat2vlb::fit {

using detail::AngleDiff180;
using detail::ApplyPerturbations;
using detail::ArcSinDeg;
using detail::ComputeMeanElements;
using detail::CosDeg;
using detail::ElementBody;
using detail::EllipticPlanet;
using detail::EllipticState;
using detail::HeliocentricPlanet;
using detail::HeliocentricResult;
using detail::InnerPlanetState;
using detail::kBodyEarth;
using detail::kBodyMars;
using detail::kBodyMercury;
using detail::kBodyVenus;
using detail::kElementEarth;
using detail::kElementMars;
using detail::kElementMercury;
using detail::kElementVenus;
using detail::kEndOfSeries;
using detail::MeanElements;
using detail::Norm360;
using detail::PerturbationRecord;
using detail::PerturbationSeriesOf;
using detail::SinDeg;

namespace {

constexpr double kEpoch1950JulianDate = 2433282.0;  // JD of daysSince1950 = 0
constexpr double kJd1800 = 2378496.5;               // 1800 January 1, 0h
constexpr double kJd2200 = 2524593.5;               // 2200 January 1, 0h
constexpr double kLog10Unit = 1e9;                  // series unit of log10 r
constexpr double kDegPerRad = 180.0 / kPi;

struct ReferenceRow {
  double jd = 0.0;
  double lon = 0.0;  // degrees
  double lat = 0.0;  // degrees
  double r = 0.0;    // AU
  double z = 0.0;    // AU
};

// Everything fixed about one body's series.
struct SeriesPlan {
  const char* name;       // as in the reference table
  const char* arrayName;  // of the generated source
  int body;
  std::vector<int> perturbers;            // argument indices, in block order
  std::size_t length;                     // records, the end record not counted
  std::vector<PerturbationRecord> fixed;  // the rows given with the theory
  int k1Sign;                             // orientation of the records with k1 != 0
  double lonTolerance;                    // arcseconds (target of the maximum error)
  double radiusTolerance;                 // AU
  double meanRadius;                      // AU, to express the radius target in log10 r
  double radiusEmphasis = 1.0;            // factor on the weight of the radius channel
};

std::vector<SeriesPlan> Plans() {
  return {
      {"earth",
       "kEarthPerturbations",
       kBodyEarth,
       {8, 0, 1, 2, 3},
       86,
       {{-1, 1, 0.013, 243.0, 28, 335.0, 8}, {-2, 2, 5.526, 148.31, 6842, 58.32, 0}},
       -1,
       2.0,
       1e-6,
       1.0},
      {"mercury",
       "kMercuryPerturbations",
       kBodyMercury,
       {4, 5, 6, 7},
       24,
       {{5, -2, 7.356, -12.22, 282, 255.43, 4}},
       +1,
       4.0,
       3e-6,
       0.387},
      {"venus",
       "kVenusPerturbations",
       kBodyVenus,
       {8, 9, 10, 11},
       22,
       {{2, -2, 11.261, 148.23, 9772, 58.21, 9}},
       +1,
       4.0,
       3e-6,
       0.723},
      {"mars",
       "kMarsPerturbations",
       kBodyMars,
       {12, 13, 14, 15},
       62,
       {{1, -1, 25.384, 48.96, 23116, 318.87, 14}},
       +1,
       8.0,
       3e-6,
       1.524},
  };
}

// Rates in degrees per day of the bodies' mean anomalies and of the sixteen
// arguments, from the mean-element code itself (one day apart; every rate is
// far below 180 degrees per day), for the frequency limits of the candidates.
double MeanAnomalyRate(int body) {
  MeanElements a, b;
  ComputeMeanElements(a, 0.0);
  ComputeMeanElements(b, 1.0);
  const ElementBody index = body == kBodyEarth     ? kElementEarth
                            : body == kBodyMercury ? kElementMercury
                            : body == kBodyVenus   ? kElementVenus
                                                   : kElementMars;
  return AngleDiff180(b.body[index].M, a.body[index].M);
}

double ArgumentRate(int idx) {
  MeanElements a, b;
  ComputeMeanElements(a, 0.0);
  ComputeMeanElements(b, 1.0);
  return AngleDiff180(b.perturbationArguments[idx], a.perturbationArguments[idx]);
}

std::map<std::string, std::vector<ReferenceRow>> LoadReference(const std::string& path) {
  std::map<std::string, std::vector<ReferenceRow>> rows;
  ForEachCsvRow(path, [&](const std::vector<std::string>& cells) {
    if (cells.size() < 6) throw std::runtime_error("short row in " + path);
    ReferenceRow row;
    row.jd = std::stod(cells[0]);
    row.lon = std::stod(cells[2]);
    row.lat = std::stod(cells[3]);
    row.r = std::stod(cells[4]);
    row.z = std::stod(cells[5]);
    rows[cells[1]].push_back(row);
  });
  return rows;
}

const PerturbationRecord kNoSeries[] = {{kEndOfSeries, 0, 0.0, 0.0, 0, 0.0, 0}};

// The theory without its series at every reference time, and what the
// series would have to supply.
struct BodySamples {
  std::vector<double> daysSince1950;
  std::vector<double> meanAnomaly;                // M', degrees
  std::vector<std::array<double, 16>> arguments;  // degrees
  std::vector<double> lonResidual;                // arcseconds
  std::vector<double> radiusResidual;             // 1e-9 in log10 r
};

BodySamples Residuals(const SeriesPlan& plan, const std::vector<ReferenceRow>& rows) {
  BodySamples out;
  MeanElements elements;
  for (const ReferenceRow& row : rows) {
    const double daysSince1950 = row.jd - kEpoch1950JulianDate;
    ComputeMeanElements(elements, daysSince1950);
    EllipticState ellipse;
    EllipticPlanet(elements, plan.body, ellipse);
    double lon = ellipse.position.longitude;
    double r = ellipse.position.radius;
    ApplyPerturbations(kNoSeries, elements.perturbationArguments, lon, r, ellipse.dl0, ellipse.dr0,
                       ellipse.correctedMeanAnomaly);
    out.daysSince1950.push_back(daysSince1950);
    out.meanAnomaly.push_back(ellipse.correctedMeanAnomaly);
    out.arguments.push_back(elements.perturbationArguments);
    out.lonResidual.push_back(AngleDiff180(row.lon, lon) * 3600.0);
    out.radiusResidual.push_back(std::log10(row.r / r) * kLog10Unit);
  }
  return out;
}

double ArgumentOf(const PerturbationRecord& rec, const BodySamples& s, std::size_t i) {
  return rec.k1 * s.arguments[i][rec.idx] + rec.k2 * s.meanAnomaly[i];
}

// ---------------------------------------------------------------- fitting

struct Candidate {
  int k1;
  int k2;
  int idx;
};

bool SameArgument(const Candidate& c, const PerturbationRecord& r) {
  if (c.k1 == 0 && r.k1 == 0) return c.k2 == r.k2 || c.k2 == -r.k2;
  if (c.idx != r.idx) return false;
  return (c.k1 == r.k1 && c.k2 == r.k2) || (c.k1 == -r.k1 && c.k2 == -r.k2);
}

// Multiples k1 of each perturber and k2 of the body's own mean anomaly whose
// frequency stays well below the limit of the 4.1-day grid (Nyquist: 180
// degrees per step, 43.9 degrees per day): a residual above it, such as a
// fourth multiple of the Moon's elongation in the Earth, shows up on the grid
// at a lower frequency, and a term fitted to that image would be wrong between
// the grid points. The period must also fit in the 600 years of the reference
// (a longer one would only imitate a secular drift). k1 = 0 gives the
// constant and the harmonics of the mean anomaly alone, which absorb constant
// errors of the mean elements.
std::vector<Candidate> Candidates(const SeriesPlan& plan, double spanDays) {
  const double stepDays = 4.1;
  const double nyquist = 180.0 / stepDays;  // degrees per day
  const double maxFrequency = 0.8 * nyquist;
  const double minFrequency = 360.0 / spanDays;
  const double nM = MeanAnomalyRate(plan.body);
  const int maxK1 = 20;
  const int maxK2 = 24;
  std::vector<Candidate> out;
  auto admit = [&](const Candidate& c, double frequency) {
    const double f = std::fabs(frequency);
    if (f > maxFrequency) return;
    if (!(c.k1 == 0 && c.k2 == 0) && f < minFrequency) return;
    for (const PerturbationRecord& r : plan.fixed)
      if (SameArgument(c, r)) return;
    out.push_back(c);
  };
  for (int k2 = 0; k2 <= maxK2; ++k2) admit({0, k2, plan.perturbers.back()}, k2 * nM);
  for (int idx : plan.perturbers) {
    const double nA = ArgumentRate(idx);
    for (int m = 1; m <= maxK1; ++m) {
      const int k1 = plan.k1Sign * m;
      for (int k2 = -maxK2; k2 <= maxK2; ++k2) admit({k1, k2, idx}, k1 * nA + k2 * nM);
    }
  }
  return out;
}

PerturbationRecord ToRecord(const Candidate& c, double lonCos, double lonSin, double radCos, double radSin) {
  // a cos(theta) + b sin(theta) = A cos(P - theta) with A cos P = a, A sin P = b.
  auto phase = [](double a, double b) { return Norm360(std::atan2(b, a) * kDegPerRad); };
  PerturbationRecord r{};
  r.k1 = static_cast<std::int16_t>(c.k1);
  r.k2 = static_cast<std::int16_t>(c.k2);
  r.idx = static_cast<std::int16_t>(c.idx);
  r.Al = std::hypot(lonCos, lonSin);
  r.Pl = phase(lonCos, lonSin);
  const double ar = std::hypot(radCos, radSin);
  r.Ar = static_cast<std::int32_t>(std::lround(ar));
  r.Pr = r.Ar == 0 ? 0.0 : phase(radCos, radSin);
  return r;
}

struct FitOptions {
  // Weight of the samples before 1800 and after 2200: the accuracy that
  // matters is that of 1800-2200, and a secular drift of the mean elements
  // that no series term can follow makes the two spans compete.
  double outsideWeight = 0.1;
  unsigned threads = 4;
  std::size_t terms = 0;        // for trials: another series length than the theory's (no source written)
  double radiusEmphasis = 0.0;  // for trials: another weight factor of the radius channel (no source written)
};

struct FitResult {
  std::vector<PerturbationRecord> records;  // in table order
  double rmsLonBefore = 0, rmsLonAfter = 0, rmsRadBefore = 0, rmsRadAfter = 0;
  // Largest errors left by the fit (before the rounding of the coefficients):
  // arcseconds and AU, 1800-2200 and 1700-2300.
  double maxLonIn = 0, maxLonAll = 0, maxRadIn = 0, maxRadAll = 0;
};

double Rms(const std::vector<double>& v) {
  double s = 0.0;
  for (double x : v) s += x * x;
  return std::sqrt(s / static_cast<double>(v.size()));
}

// Table order: blocks of the perturbers in the given order; in each block the
// fixed rows first, then by |k1| and k2; the records with k1 = 0 close the
// last block.
void OrderRecords(const SeriesPlan& plan, std::vector<PerturbationRecord>& records) {
  auto block = [&](const PerturbationRecord& r) {
    if (r.k1 == 0) return static_cast<int>(plan.perturbers.size());
    return static_cast<int>(std::find(plan.perturbers.begin(), plan.perturbers.end(), r.idx) - plan.perturbers.begin());
  };
  auto isFixed = [&](const PerturbationRecord& r) {
    for (const PerturbationRecord& f : plan.fixed)
      if (f.k1 == r.k1 && f.k2 == r.k2 && f.idx == r.idx) return true;
    return false;
  };
  std::stable_sort(records.begin(), records.end(), [&](const PerturbationRecord& a, const PerturbationRecord& b) {
    if (block(a) != block(b)) return block(a) < block(b);
    if (isFixed(a) != isFixed(b)) return isFixed(a);
    if (std::abs(a.k1) != std::abs(b.k1)) return std::abs(a.k1) < std::abs(b.k1);
    return a.k2 < b.k2;
  });
}

FitResult FitSeries(const SeriesPlan& plan, const BodySamples& samples, const FitOptions& options) {
  const std::size_t N = samples.daysSince1950.size();
  HarmonicProblem problem;
  problem.threads = options.threads;
  problem.sampleWeights.resize(N);
  for (std::size_t i = 0; i < N; ++i) {
    const double jd = samples.daysSince1950[i] + kEpoch1950JulianDate;
    problem.sampleWeights[i] = (jd >= kJd1800 && jd < kJd2200) ? 1.0 : options.outsideWeight;
  }
  problem.samples = N;
  problem.bases = 1 + plan.perturbers.size();
  problem.baseAngles.resize(N * problem.bases);
  problem.channels.assign(2, std::vector<double>(N));
  const double radTolerance = plan.radiusTolerance / (plan.meanRadius * std::log(10.0)) * kLog10Unit;
  problem.channelWeights = {1.0 / (plan.lonTolerance * plan.lonTolerance),
                            plan.radiusEmphasis / (radTolerance * radTolerance)};
  for (std::size_t i = 0; i < N; ++i) {
    problem.baseAngles[i * problem.bases] = samples.meanAnomaly[i] / kDegPerRad;
    for (std::size_t p = 0; p < plan.perturbers.size(); ++p)
      problem.baseAngles[i * problem.bases + 1 + p] = samples.arguments[i][plan.perturbers[p]] / kDegPerRad;
    double lon = samples.lonResidual[i];
    double rad = samples.radiusResidual[i];
    for (const PerturbationRecord& f : plan.fixed) {
      const double theta = ArgumentOf(f, samples, i);
      lon -= f.Al * CosDeg(f.Pl - theta);
      rad -= f.Ar * CosDeg(f.Pr - theta);
    }
    problem.channels[0][i] = lon;
    problem.channels[1][i] = rad;
  }

  const double span = samples.daysSince1950.back() - samples.daysSince1950.front();
  const std::vector<Candidate> candidates = Candidates(plan, span);
  std::vector<HarmonicTerm> terms;
  for (const Candidate& c : candidates) {
    HarmonicTerm t;
    t.multiples.assign(problem.bases, 0);
    t.multiples[0] = c.k2;
    if (c.k1 != 0) {
      const auto p = std::find(plan.perturbers.begin(), plan.perturbers.end(), c.idx) - plan.perturbers.begin();
      t.multiples[1 + p] = c.k1;
    }
    terms.push_back(t);
  }
  std::fprintf(stderr, "%s: %zu samples, %zu candidates, %zu terms to choose\n", plan.name, N, terms.size(),
               plan.length - plan.fixed.size());
  const HarmonicSelection selection = SelectHarmonicTerms(problem, terms, plan.length - plan.fixed.size());

  FitResult result;
  result.rmsLonBefore = Rms(problem.channels[0]);
  result.rmsRadBefore = Rms(problem.channels[1]);
  result.rmsLonAfter = Rms(selection.residuals[0]);
  result.rmsRadAfter = Rms(selection.residuals[1]);
  for (std::size_t i = 0; i < N; ++i) {
    const double jd = samples.daysSince1950[i] + kEpoch1950JulianDate;
    const double lon = std::fabs(selection.residuals[0][i]);
    const double rad = std::fabs(selection.residuals[1][i]) / kLog10Unit * std::log(10.0) * plan.meanRadius;
    result.maxLonAll = std::max(result.maxLonAll, lon);
    result.maxRadAll = std::max(result.maxRadAll, rad);
    if (jd >= kJd1800 && jd < kJd2200) {
      result.maxLonIn = std::max(result.maxLonIn, lon);
      result.maxRadIn = std::max(result.maxRadIn, rad);
    }
  }
  // What the fit would make of the fixed rows if they were free: the row plus
  // the projection of the final residual on its argument (the other terms
  // are nearly orthogonal to it over 600 years).
  for (const PerturbationRecord& f : plan.fixed) {
    double cc = 0, cs = 0, ss = 0, lc = 0, ls = 0, rc = 0, rs = 0;
    for (std::size_t i = 0; i < N; ++i) {
      const double w = problem.sampleWeights[i];
      const double theta = ArgumentOf(f, samples, i);
      const double c = CosDeg(theta), sn = SinDeg(theta);
      cc += w * c * c;
      cs += w * c * sn;
      ss += w * sn * sn;
      lc += w * c * selection.residuals[0][i];
      ls += w * sn * selection.residuals[0][i];
      rc += w * c * selection.residuals[1][i];
      rs += w * sn * selection.residuals[1][i];
    }
    const double det = cc * ss - cs * cs;
    const double dlc = (ss * lc - cs * ls) / det, dls = (cc * ls - cs * lc) / det;
    const double drc = (ss * rc - cs * rs) / det, drs = (cc * rs - cs * rc) / det;
    const PerturbationRecord free = ToRecord({f.k1, f.k2, f.idx}, f.Al * CosDeg(f.Pl) + dlc, f.Al * SinDeg(f.Pl) + dls,
                                             f.Ar * CosDeg(f.Pr) + drc, f.Ar * SinDeg(f.Pr) + drs);
    std::printf(
        "%-8s fixed row (%d, %d, idx %d): given %.3f\" at %.2f, %d at %.2f; free fit %.3f\" at %.2f, %d at %.2f\n",
        plan.name, f.k1, f.k2, f.idx, f.Al, f.Pl, static_cast<int>(f.Ar), f.Pr, free.Al, free.Pl,
        static_cast<int>(free.Ar), free.Pr);
  }
  result.records = plan.fixed;
  for (const FittedHarmonic& f : selection.terms) {
    Candidate c{0, f.term.multiples[0], plan.perturbers.back()};
    for (std::size_t p = 0; p < plan.perturbers.size(); ++p) {
      if (f.term.multiples[1 + p] != 0) {
        c.k1 = f.term.multiples[1 + p];
        c.idx = plan.perturbers[p];
      }
    }
    result.records.push_back(ToRecord(c, f.cosine[0], f.sine[0], f.cosine[1], f.sine[1]));
  }
  OrderRecords(plan, result.records);
  return result;
}

std::string FormatRecord(const PerturbationRecord& r) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "    {%d, %d, %.4f, %.3f, %d, %.3f, %d},", r.k1, r.k2, r.Al, r.Pl,
                static_cast<int>(r.Ar), r.Pr, r.idx);
  return buf;
}

std::string FormatFixedRecord(const PerturbationRecord& r) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "    {%d, %d, %.3f, %.2f, %d, %.2f, %d},", r.k1, r.k2, r.Al, r.Pl,
                static_cast<int>(r.Ar), r.Pr, r.idx);
  return buf;
}

void WriteSource(const std::string& path, const std::vector<SeriesPlan>& plans, const std::vector<FitResult>& results) {
  std::ofstream out(path);
  if (!out) throw std::runtime_error("cannot write " + path);
  out << "// Perturbation series of the Earth, Mercury, Venus and Mars.\n"
         "//\n"
         "// Generated by tools/fit/inner_fit from fit/inner.csv of the reference tables\n"
         "// (a JPL DE431-based numerically integrated ephemeris, 1700-2300); do not edit.\n"
         "// Regenerate with\n"
         "//   build/tools/fit/inner_fit fit <reference>/fit/inner.csv src/bodies/inner_perturbation_tables.cpp\n"
         "//\n"
         "// Record: {k1, k2, Al, Pl, Ar, Pr, idx}; with theta = k1 * A[idx] + k2 * M' the\n"
         "// record adds Al * cos(Pl - theta) arcseconds to the longitude and\n"
         "// Ar * cos(Pr - theta) units of 1e-9 to log10 r. Records with k1 = 0 depend on\n"
         "// the mean anomaly alone and correct the mean elements of the ellipse.\n"
         "#include \"bodies/inner_planets.h\"\n\n"
         "namespace dat2vlb::detail {\n";
  for (std::size_t b = 0; b < plans.size(); ++b) {
    out << "\nconst PerturbationRecord " << plans[b].arrayName << "[] = {\n";
    for (const PerturbationRecord& r : results[b].records) {
      bool fixed = false;
      for (const PerturbationRecord& f : plans[b].fixed)
        fixed = fixed || (f.k1 == r.k1 && f.k2 == r.k2 && f.idx == r.idx);
      out << (fixed ? FormatFixedRecord(r) : FormatRecord(r)) << "\n";
    }
    out << "    {kEndOfSeries, 0, 0.0, 0.0, 0, 0.0, 0},\n};\n";
  }
  out << "\n}  // namespace dat2vlb::detail\n";
}

// Fits the bodies named in `only` (all when empty); writes the source only
// when all four were fitted.
int RunFit(const std::string& csv, const std::string& outPath, const FitOptions& options, const std::string& only) {
  const auto reference = LoadReference(csv);
  const std::vector<SeriesPlan> plans = Plans();
  std::vector<FitResult> results;
  for (const SeriesPlan& plan : plans) {
    if (!only.empty() && only.find(plan.name) == std::string::npos) continue;
    const BodySamples samples = Residuals(plan, reference.at(plan.name));
    SeriesPlan trial = plan;
    if (options.terms != 0) trial.length = options.terms;
    if (options.radiusEmphasis != 0.0) trial.radiusEmphasis = options.radiusEmphasis;
    results.push_back(FitSeries(trial, samples, options));
    const FitResult& r = results.back();
    std::printf(
        "%-8s rms longitude %.4f\" -> %.4f\", rms log10 r %.1f -> %.1f (1e-9); max left: "
        "1800-2200 %.3f\" %.2e AU, 1700-2300 %.3f\" %.2e AU\n",
        plan.name, r.rmsLonBefore, r.rmsLonAfter, r.rmsRadBefore, r.rmsRadAfter, r.maxLonIn, r.maxRadIn, r.maxLonAll,
        r.maxRadAll);
    std::fflush(stdout);
  }
  if (results.size() == plans.size() && options.terms == 0 && options.radiusEmphasis == 0.0)
    WriteSource(outPath, plans, results);
  return 0;
}

// ---------------------------------------------------------------- measuring

struct ErrorStats {
  double maxLon = 0, sumLon = 0, maxLat = 0, sumLat = 0, maxRad = 0, sumRad = 0;
  std::size_t n = 0;
  void Add(double lonArcsec, double latArcsec, double radAu) {
    maxLon = std::max(maxLon, std::fabs(lonArcsec));
    maxLat = std::max(maxLat, std::fabs(latArcsec));
    maxRad = std::max(maxRad, std::fabs(radAu));
    sumLon += lonArcsec * lonArcsec;
    sumLat += latArcsec * latArcsec;
    sumRad += radAu * radAu;
    ++n;
  }
  void Print(const char* name, const char* range) const {
    const double k = n ? 1.0 / static_cast<double>(n) : 0.0;
    std::printf("%-8s %-9s lon max %7.3f\" rms %6.3f\"   lat max %7.3f\" rms %6.3f\"   r max %.2e rms %.2e AU\n", name,
                range, maxLon, std::sqrt(sumLon * k), maxLat, std::sqrt(sumLat * k), maxRad, std::sqrt(sumRad * k));
  }
};

// Where the error left by the theory comes from. Two least-squares fits
// over a span, of functions the series cannot represent:
//  - secular: 1, T, T^2 and T, T^2 times cos M', sin M' (T in centuries from
//    1900): drifts of the mean longitude, the eccentricity and the perihelion
//    of the fixed mean elements;
//  - drifting terms: in addition T cos(theta), T sin(theta) for the argument
//    theta of every record of the series: amplitudes and phases that change
//    across the centuries, as they do when the rate of an argument is not
//    quite that of the perturbing planet or when the amplitude depends on
//    slowly changing elements.
// What is left after them is the periodic error that a longer series or more
// candidates could still take.
struct MeasureSample {
  double T = 0.0;
  double M = 0.0;  // corrected mean anomaly, degrees
  std::array<double, 16> arguments{};
  double error = 0.0;
};

struct Decomposition {
  double maxError = 0, rmsError = 0, maxSecular = 0, rmsSecular = 0, maxDrifting = 0, rmsDrifting = 0;
  std::vector<double> secular;  // the seven secular coefficients
};

std::vector<double> SecularRow(const MeasureSample& x) {
  const double c = CosDeg(x.M), s = SinDeg(x.M);
  return {1.0, x.T, x.T * x.T, x.T * c, x.T * s, x.T * x.T * c, x.T * x.T * s};
}

std::vector<double> DriftingRow(const MeasureSample& x, const PerturbationRecord* table) {
  std::vector<double> row = SecularRow(x);
  for (const PerturbationRecord* r = table; r->k1 != kEndOfSeries; ++r) {
    if (r->k1 == 0 && std::abs(r->k2) <= 1) continue;  // T, T cos M', T sin M' are in the secular part
    const double theta = r->k1 * x.arguments[r->idx] + r->k2 * x.M;
    row.push_back(x.T * CosDeg(theta));
    row.push_back(x.T * SinDeg(theta));
  }
  return row;
}

template <typename RowOf>
void FitAndLeave(const std::vector<MeasureSample>& xs, double firstT, double lastT, RowOf rowOf, double& maxLeft,
                 double& rmsLeft, std::vector<double>* coefficients) {
  const std::size_t n = rowOf(xs.front()).size();
  NormalEquations eq(n);
  for (const MeasureSample& x : xs)
    if (x.T >= firstT && x.T < lastT) eq.Add(rowOf(x), x.error);
  const std::vector<double> c = eq.Solve();
  double sum = 0.0;
  std::size_t count = 0;
  maxLeft = 0.0;
  for (const MeasureSample& x : xs) {
    if (x.T < firstT || x.T >= lastT) continue;
    const std::vector<double> row = rowOf(x);
    double fitted = 0.0;
    for (std::size_t j = 0; j < n; ++j) fitted += c[j] * row[j];
    maxLeft = std::max(maxLeft, std::fabs(x.error - fitted));
    sum += (x.error - fitted) * (x.error - fitted);
    ++count;
  }
  rmsLeft = std::sqrt(sum / static_cast<double>(count));
  if (coefficients) *coefficients = c;
}

Decomposition Decompose(const std::vector<MeasureSample>& xs, const PerturbationRecord* table, double firstT,
                        double lastT) {
  Decomposition d;
  std::size_t count = 0;
  for (const MeasureSample& x : xs) {
    if (x.T < firstT || x.T >= lastT) continue;
    d.maxError = std::max(d.maxError, std::fabs(x.error));
    d.rmsError += x.error * x.error;
    ++count;
  }
  d.rmsError = std::sqrt(d.rmsError / static_cast<double>(count));
  FitAndLeave(xs, firstT, lastT, SecularRow, d.maxSecular, d.rmsSecular, &d.secular);
  FitAndLeave(
      xs, firstT, lastT, [&](const MeasureSample& x) { return DriftingRow(x, table); }, d.maxDrifting, d.rmsDrifting,
      nullptr);
  return d;
}

void PrintDecomposition(const char* name, const char* quantity, const char* unit, double scale,
                        const std::vector<MeasureSample>& xs, const PerturbationRecord* table) {
  struct Span {
    const char* label;
    double first, last;
  };
  auto centuries = [](double jd) { return (jd - 2415020.0) / 36525.0; };
  for (const Span& span : {Span{"1800-2200", centuries(kJd1800), centuries(kJd2200)}, Span{"1700-2300", -3.0, 5.0}}) {
    const Decomposition d = Decompose(xs, table, span.first, span.last);
    const std::vector<double>& c = d.secular;
    std::printf(
        "%-8s %-9s %-9s max %6.3f rms %6.3f %s | without secular part max %6.3f rms %6.3f | also without "
        "drifting terms max %6.3f rms %6.3f\n",
        name, span.label, quantity, d.maxError * scale, d.rmsError * scale, unit, d.maxSecular * scale,
        d.rmsSecular * scale, d.maxDrifting * scale, d.rmsDrifting * scale);
    std::printf(
        "%-8s %-9s %-9s   secular part %.3f %+.3f T %+.3f T^2 %+.3f T cos M' %+.3f T sin M' %+.3f T^2 cos M'"
        " %+.3f T^2 sin M'\n",
        name, span.label, quantity, c[0] * scale, c[1] * scale, c[2] * scale, c[3] * scale, c[4] * scale, c[5] * scale,
        c[6] * scale);
  }
}

int RunMeasure(const std::string& csv) {
  const auto reference = LoadReference(csv);
  for (const SeriesPlan& plan : Plans()) {
    ErrorStats inner, outer;
    std::vector<MeasureSample> lonSamples, radSamples;
    MeanElements elements;
    InnerPlanetState state;
    for (const ReferenceRow& row : reference.at(plan.name)) {
      const double daysSince1950 = row.jd - kEpoch1950JulianDate;
      ComputeMeanElements(elements, daysSince1950);
      HeliocentricResult p;
      HeliocentricPlanet(state, elements, plan.body, daysSince1950, p);
      const double lonE = AngleDiff180(p.longitude, row.lon) * 3600.0;
      const double latE = (ArcSinDeg(p.z / p.radius) - row.lat) * 3600.0;
      const double radE = p.radius - row.r;
      outer.Add(lonE, latE, radE);
      if (row.jd >= kJd1800 && row.jd < kJd2200) inner.Add(lonE, latE, radE);
      EllipticState ellipse;
      EllipticPlanet(elements, plan.body, ellipse);
      MeasureSample x;
      x.T = elements.body[kElementEarth].T;
      x.M = ellipse.correctedMeanAnomaly;
      x.arguments = elements.perturbationArguments;
      x.error = lonE;
      lonSamples.push_back(x);
      x.error = radE;
      radSamples.push_back(x);
    }
    inner.Print(plan.name, "1800-2200");
    outer.Print(plan.name, "1700-2300");
    PrintDecomposition(plan.name, "longitude", "arcsec", 1.0, lonSamples, PerturbationSeriesOf(plan.body));
    PrintDecomposition(plan.name, "radius", "1e-6 AU", 1e6, radSamples, PerturbationSeriesOf(plan.body));
  }
  return 0;
}

// ---------------------------------------------------------------- extract

// A fixed pseudo-random choice of times in 1800-2200 (the same times for all
// four bodies), so that the extract does not sample the reference on a
// regular grid of its own.
int RunExtract(const std::string& csv, const std::string& outPath, std::size_t count) {
  std::ifstream in(csv);
  if (!in) throw std::runtime_error("cannot open " + csv);
  std::string header, line;
  std::getline(in, header);
  std::vector<std::string> lines;
  std::vector<double> times;
  while (std::getline(in, line)) {
    const double jd = std::stod(line.substr(0, line.find(',')));
    if (jd < kJd1800 || jd >= kJd2200) continue;
    if (times.empty() || times.back() != jd) times.push_back(jd);
    lines.push_back(line);
  }
  std::uint64_t state = 0x2433282;
  std::vector<bool> pick(times.size(), false);
  std::size_t picked = 0;
  while (picked < count && picked < times.size()) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const std::size_t i = static_cast<std::size_t>((state >> 33) % times.size());
    if (!pick[i]) {
      pick[i] = true;
      ++picked;
    }
  }
  std::ofstream out(outPath);
  if (!out) throw std::runtime_error("cannot write " + outPath);
  out << header << "\n";
  std::size_t t = 0;
  for (const std::string& l : lines) {
    const double jd = std::stod(l.substr(0, l.find(',')));
    while (times[t] != jd) ++t;
    if (pick[t]) out << l << "\n";
  }
  return 0;
}

// The nutation in longitude of the mean-element code against the reference
// (fit/nutation.csv): the largest and the rms error over the whole table.
int RunNutation(const std::string& csv) {
  MeanElements elements;
  double worst = 0.0, sum = 0.0;
  std::size_t rows = 0;
  ForEachCsvRow(csv, [&](const std::vector<std::string>& cells) {
    ComputeMeanElements(elements, std::stod(cells[0]) - kEpoch1950JulianDate);
    const double error = elements.nutationLongitude * 3600.0 - std::stod(cells[1]);
    worst = std::max(worst, std::fabs(error));
    sum += error * error;
    ++rows;
  });
  std::printf("nutation in longitude over %zu times: max error %.4f\", rms %.4f\"\n", rows, worst,
              std::sqrt(sum / static_cast<double>(rows)));
  return 0;
}

}  // namespace
}  // namespace dat2vlb::fit

int main(int argc, char** argv) {
  using namespace dat2vlb::fit;
  try {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "fit" && argc >= 4) {
      FitOptions options;
      std::string only;
      for (int i = 4; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--outside-weight") options.outsideWeight = std::stod(argv[i + 1]);
        else if (flag == "--threads")
          options.threads = static_cast<unsigned>(std::stoul(argv[i + 1]));
        else if (flag == "--only")
          only = argv[i + 1];
        else if (flag == "--terms")
          options.terms = std::stoul(argv[i + 1]);
        else if (flag == "--radius-emphasis")
          options.radiusEmphasis = std::stod(argv[i + 1]);
        else
          throw std::runtime_error("unknown option " + flag);
      }
      return RunFit(argv[2], argv[3], options, only);
    }
    if (mode == "measure" && argc == 3) return RunMeasure(argv[2]);
    if (mode == "extract" && argc == 4) return RunExtract(argv[2], argv[3], 400);
    if (mode == "nutation" && argc == 3) return RunNutation(argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inner_fit: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: inner_fit fit INNER_CSV OUT_CPP [--outside-weight W] [--threads N] [--only BODIES]\n"
               "       inner_fit measure INNER_CSV\n"
               "       inner_fit extract INNER_CSV OUT_CSV\n"
               "       inner_fit nutation NUTATION_CSV\n");
  return 2;
}
