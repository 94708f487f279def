// The lunar theory against extracts of the reference ephemeris, and the
// behaviour of the three lunar points.
#include "bodies/moon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "bodies/body_angles.h"
#include "bodies/mean_elements.h"
#include "bodies/moon_series.h"
#include "support/paths.h"
#include "time/angles.h"

namespace dat2vlb::detail {
namespace {

constexpr double kJdOfTE0 = 2433282.0;
constexpr double kJd1800 = 2378496.5;
constexpr double kJd2200 = 2524593.5;

// The rows of a fixture file (CSV after '#' comment lines and one header).
std::vector<std::vector<double>> ReadFixture(const std::string& name) {
  std::ifstream in(testing::FixturePath(name));
  EXPECT_TRUE(in) << name;
  std::vector<std::vector<double>> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::vector<double> row;
    std::stringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, ',')) row.push_back(std::stod(cell));
    rows.push_back(row);
  }
  return rows;
}

double ArcsecondsBetween(double a, double b) { return std::fabs(AngleDiff180(Norm360(a), Norm360(b))) * 3600.0; }

LunarCoordinates MoonAt(MeanElements& elements, double daysSince1950) {
  ComputeMeanElements(elements, daysSince1950);
  return LunarPosition(elements);
}

// ---------------------------------------------------------------------------
// The series.

bool SameTerm(const MainLunarTerm& a, const MainLunarTerm& b) {
  return a.ml == b.ml && a.ms == b.ms && a.mF == b.mF && a.mD == b.mD && a.cL == b.cL && a.cS == b.cS && a.cP == b.cP;
}

TEST(LunarSeries, MainSeriesHoldsThePrescribedTermsWithTheFirstRecordFirst) {
  const MainLunarTerm prescribed[] = {
      {0, 0, 0, 4, 13.902, 14.06, 0.2607},         {1, 0, 0, 0, 22639.5, 22609.1, 186.5398},
      {1, 0, 0, -2, -4586.465, -4578.13, 34.3117}, {0, 0, 0, 2, 2369.912, 2373.36, 28.2333},
      {2, 0, 0, 0, 769.016, 767.96, 10.1657},      {0, 1, 0, 0, -668.146, -126.98, -0.3997},
      {0, 0, 2, 0, -411.608, -0.2, -0.0124},
  };
  EXPECT_TRUE(SameTerm(kMainLunarSeries.front(), prescribed[0]));
  for (const MainLunarTerm& term : prescribed) {
    const auto found = std::find_if(kMainLunarSeries.begin(), kMainLunarSeries.end(),
                                    [&](const MainLunarTerm& t) { return SameTerm(t, term); });
    EXPECT_NE(found, kMainLunarSeries.end()) << term.ml << ' ' << term.ms << ' ' << term.mF << ' ' << term.mD;
  }
}

TEST(LunarSeries, ComplementarySeriesHasTwentySevenTermsEndedByTheEndRecord) {
  std::size_t terms = 0;
  while (kComplementaryLunarSeries[terms].ml != kLunarSeriesEnd) ++terms;
  EXPECT_EQ(terms, 27u);
  const ComplementaryLunarTerm examples[] = {
      {0.127, 0, 0, 0, 6}, {-0.151, 0, 2, 0, -4}, {-0.301, 1, 0, 2, -4}, {0.092, 3, 0, 2, -2}};
  const auto same = [](const ComplementaryLunarTerm& a, const ComplementaryLunarTerm& b) {
    return a.coefficient == b.coefficient && a.ml == b.ml && a.ms == b.ms && a.mF == b.mF && a.mD == b.mD;
  };
  for (const ComplementaryLunarTerm& example : examples) {
    EXPECT_TRUE(std::any_of(kComplementaryLunarSeries.begin(), kComplementaryLunarSeries.begin() + terms,
                            [&](const ComplementaryLunarTerm& t) { return same(t, example); }))
        << example.coefficient;
  }
  EXPECT_TRUE(same(kComplementaryLunarSeries[terms - 1], examples[3]));
}

// A repeated argument would make two coefficients share one term.
TEST(LunarSeries, NoArgumentAppearsTwice) {
  std::vector<std::array<int, 4>> arguments;
  for (const MainLunarTerm& t : kMainLunarSeries) arguments.push_back({t.ml, t.ms, t.mF, t.mD});
  for (const ComplementaryLunarTerm& t : kComplementaryLunarSeries)
    if (t.ml != kLunarSeriesEnd) arguments.push_back({t.ml, t.ms, t.mF, t.mD});
  for (auto& a : arguments) {
    const int first = a[0] != 0 ? a[0] : a[1] != 0 ? a[1] : a[2] != 0 ? a[2] : a[3];
    if (first < 0)
      for (int& m : a) m = -m;
  }
  std::sort(arguments.begin(), arguments.end());
  EXPECT_EQ(std::adjacent_find(arguments.begin(), arguments.end()), arguments.end());
}

// ---------------------------------------------------------------------------
// Accuracy against the reference extract (moon_de431.csv: apparent
// longitude and latitude, geometric distance).

struct MoonErrors {
  double maxLongitude = 0, maxLatitude = 0, maxDistance = 0;  // arcsec, arcsec, AU
  double rmsLongitude = 0, rmsLatitude = 0, rmsDistance = 0;
  // The longitude error without its slow part (below).
  double maxFastLongitude = 0, rmsFastLongitude = 0;
  int count = 0;
};

// The slow part of the longitude error, measured over the whole reference
// table (yearly means): it comes from the mean longitude of the Moon's mean
// elements, whose rate differs from the reference's by about 2.1" per
// century. T in Julian centuries from JD 2415020.0.
double SlowLongitudeError(double jd) {
  const double T = (jd - 2415020.0) / 36525.0;
  return 1.020 - 2.128 * T - 0.096 * T * T;
}

MoonErrors MeasureMoon(double fromJd, double toJd) {
  MeanElements elements;
  MoonErrors e;
  for (const std::vector<double>& row : ReadFixture("moon/moon_de431.csv")) {
    if (row[0] < fromJd || row[0] >= toJd) continue;
    const LunarCoordinates p = MoonAt(elements, row[0] - kJdOfTE0);
    EXPECT_GE(p.longitude, 0.0);
    EXPECT_LT(p.longitude, 360.0);
    const double signedL = AngleDiff180(p.longitude, row[1]) * 3600.0;
    const double dL = std::fabs(signedL);
    const double fastL = std::fabs(signedL - SlowLongitudeError(row[0]));
    e.maxFastLongitude = std::max(e.maxFastLongitude, fastL);
    e.rmsFastLongitude += fastL * fastL;
    const double dB = std::fabs(ArcSinDeg(p.Z / p.distance) - row[2]) * 3600.0;
    const double dR = std::fabs(p.distance - row[3]);
    e.maxLongitude = std::max(e.maxLongitude, dL);
    e.maxLatitude = std::max(e.maxLatitude, dB);
    e.maxDistance = std::max(e.maxDistance, dR);
    e.rmsLongitude += dL * dL;
    e.rmsLatitude += dB * dB;
    e.rmsDistance += dR * dR;
    ++e.count;
  }
  e.rmsLongitude = std::sqrt(e.rmsLongitude / e.count);
  e.rmsFastLongitude = std::sqrt(e.rmsFastLongitude / e.count);
  e.rmsLatitude = std::sqrt(e.rmsLatitude / e.count);
  e.rmsDistance = std::sqrt(e.rmsDistance / e.count);
  return e;
}

// The maxima over 1800-2200 are the accuracy targets; the other bounds lie
// just above what the committed series give, so that one wrong term shows:
// about 1" in longitude (0.4" once the slow part is taken off), 0.2" in
// latitude, 1e-8 AU in distance.
struct AccuracyCase {
  const char* span;
  double fromJd, toJd;
  int minCount;
  double maxLongitude, maxLatitude, maxDistance;  // arcsec, arcsec, AU
  double rmsLongitude, rmsFastLongitude, maxFastLongitude, rmsLatitude, rmsDistance;
};

void PrintTo(const AccuracyCase& c, std::ostream* os) { *os << c.span; }

class LunarAccuracy : public ::testing::TestWithParam<AccuracyCase> {};

TEST_P(LunarAccuracy, MatchesTheReferenceEphemeris) {
  const AccuracyCase& c = GetParam();
  const MoonErrors e = MeasureMoon(c.fromJd, c.toJd);
  EXPECT_GE(e.count, c.minCount);
  EXPECT_LE(e.maxLongitude, c.maxLongitude);
  EXPECT_LE(e.maxLatitude, c.maxLatitude);
  EXPECT_LE(e.maxDistance, c.maxDistance);
  EXPECT_LE(e.rmsLongitude, c.rmsLongitude);
  EXPECT_LE(e.rmsFastLongitude, c.rmsFastLongitude);
  EXPECT_LE(e.maxFastLongitude, c.maxFastLongitude);
  EXPECT_LE(e.rmsLatitude, c.rmsLatitude);
  EXPECT_LE(e.rmsDistance, c.rmsDistance);
}

INSTANTIATE_TEST_SUITE_P(
    Spans, LunarAccuracy,
    ::testing::Values(AccuracyCase{"1800_2200", kJd1800, kJd2200, 300, 10.0, 5.0, 2e-7, 3.10, 1.03, 3.5, 0.58, 1.52e-8},
                      AccuracyCase{"1700_2300", 0.0, 1e9, 450, 11.5, 2.3, 6e-8, 4.55, 1.03, 3.5, 0.64, 1.57e-8}),
    [](const ::testing::TestParamInfo<AccuracyCase>& p) { return p.param.span; });

// ---------------------------------------------------------------------------
// Mean node and mean apogee.

class LunarPointsAtDates : public ::testing::TestWithParam<double> {};

TEST_P(LunarPointsAtDates, MeanNodeMovesAtItsMeanRateAtTheMeanDistance) {
  MeanElements elements;
  ComputeMeanElements(elements, GetParam());
  const LunarPointPosition node = MeanNode(elements);
  EXPECT_EQ(node.speed, -0.053);
  EXPECT_EQ(node.distance, 0.0025955307);
  EXPECT_EQ(node.latitude, 0.0);
  EXPECT_EQ(node.longitude, Norm360(elements.body[kElementMoon].node));
}

TEST_P(LunarPointsAtDates, MeanApogeeLiesTwiceTheFocalDistanceAway) {
  MeanElements elements;
  ComputeMeanElements(elements, GetParam());
  const LunarPointPosition apogee = MeanApogee(elements);
  EXPECT_DOUBLE_EQ(apogee.distance, 2.0 * 0.0025955307 * 0.054900489);
  EXPECT_EQ(apogee.speed, 0.111404);
  EXPECT_GE(apogee.longitude, 0.0);
  EXPECT_LT(apogee.longitude, 360.0);
}

// daysSince1950 of 1700, 1800, 1950, 2000, 2100 and 2299.
INSTANTIATE_TEST_SUITE_P(Dates, LunarPointsAtDates,
                         ::testing::Values(-91309.5, -54785.5, 0.0, 18262.5, 54787.0, 127835.0));

// Over one turn of the node relative to the perigee the latitude of the
// apogee reaches the inclination of the mean orbit but never passes it.
TEST(MeanApogee, LatitudeStaysWithinTheInclination) {
  MeanElements elements;
  double largest = 0.0;
  for (double daysSince1950 = 0.0; daysSince1950 < 2300.0; daysSince1950 += 0.5) {
    ComputeMeanElements(elements, daysSince1950);
    largest = std::max(largest, std::fabs(MeanApogee(elements).latitude));
  }
  EXPECT_LE(largest, 5.145388889);
  EXPECT_GT(largest, 5.1453);
}

// ---------------------------------------------------------------------------
// True node.

// The true node passes 0 deg going backwards near daysSince1950 20626.852 (June 2006).
// For about 0.005 day around that moment the estimate from the earlier pair
// of Moons lies just above 0 and the one from the later pair just below 360;
// their mean on the circle is 0, not 180. The moments are 0.0005 day apart.
TEST(TrueNode, NodeAcrossZeroIsZeroNotHalfTheCircle) {
  MeanElements elements;
  const MoonState noMoon;
  const double crossing = 20626.852;
  std::vector<double> longitudes;
  for (double daysSince1950 = crossing - 0.05; daysSince1950 <= crossing + 0.05; daysSince1950 += 0.0005) {
    longitudes.push_back(TrueNode(elements, noMoon, daysSince1950).longitude);
  }
  EXPECT_LT(longitudes.front(), 0.01);
  EXPECT_GT(longitudes.back(), 359.99);
  for (double longitude : longitudes) {
    EXPECT_GE(longitude, 0.0);
    EXPECT_LT(longitude, 360.0);
    EXPECT_LT(std::fabs(AngleDiff180(longitude, 0.0)), 0.01) << longitude;
  }
}

TEST(TrueNode, MoonNotComputedBeforeGivesTheSameNodeAsTheStoredMoon) {
  const double daysSince1950 = 20123.456;
  MeanElements elements;
  const LunarPointPosition fresh = TrueNode(elements, MoonState{}, daysSince1950);

  MoonState moon;
  RememberMoon(moon, daysSince1950, MoonAt(elements, daysSince1950));
  MeanElements other;
  const LunarPointPosition reused = TrueNode(other, moon, daysSince1950);
  EXPECT_EQ(reused.longitude, fresh.longitude);
  EXPECT_EQ(reused.speed, fresh.speed);
  EXPECT_EQ(reused.distance, 0.0025955307);
  EXPECT_EQ(reused.latitude, 0.0);
}

TEST(TrueNode, ReadsTheStoredMoonOnlyForItsOwnMoment) {
  const double daysSince1950 = -30000.25;
  MeanElements elements;
  const LunarPointPosition fresh = TrueNode(elements, MoonState{}, daysSince1950);

  MoonState moon;
  RememberMoon(moon, daysSince1950, MoonAt(elements, daysSince1950));
  moon.Z += 1e-5;  // a different Moon for this moment changes the node
  EXPECT_NE(TrueNode(elements, moon, daysSince1950).longitude, fresh.longitude);

  moon.key = daysSince1950 + 1.0;  // a Moon of another moment is not used
  EXPECT_EQ(TrueNode(elements, moon, daysSince1950).longitude, fresh.longitude);
}

TEST(TrueNode, LeavesTheMeanElementsOfItsMomentBehind) {
  const double daysSince1950 = 12345.678;
  MeanElements expected;
  ComputeMeanElements(expected, daysSince1950);
  MeanElements elements;
  ComputeMeanElements(elements, daysSince1950);
  TrueNode(elements, MoonState{}, daysSince1950);
  EXPECT_EQ(elements.key, daysSince1950);
  EXPECT_EQ(elements.body[kElementMoon].L, expected.body[kElementMoon].L);
  EXPECT_EQ(elements.body[kElementEarth].M, expected.body[kElementEarth].M);
  EXPECT_EQ(elements.nutationLongitude, expected.nutationLongitude);
}

// ---------------------------------------------------------------------------
// The lunar points against the reference (lunar_points_de431.csv), whose
// nodes and apogee are defined differently (a modern mean-element model, the
// osculating node): the bounds only catch a gross error.

TEST(LunarPoints, AgreeWithTheReferenceWithinTheDifferenceOfDefinitions) {
  MeanElements elements;
  double meanNode = 0, trueNode = 0, apogeeLongitude = 0, apogeeLatitude = 0;
  for (const std::vector<double>& row : ReadFixture("moon/lunar_points_de431.csv")) {
    const double daysSince1950 = row[0] - kJdOfTE0;
    const double nutation = row[5] / 3600.0;
    ComputeMeanElements(elements, daysSince1950);
    meanNode = std::max(meanNode, ArcsecondsBetween(MeanNode(elements).longitude, row[1] - nutation));
    const LunarPointPosition apogee = MeanApogee(elements);
    apogeeLongitude = std::max(apogeeLongitude, ArcsecondsBetween(apogee.longitude, row[3] - nutation));
    apogeeLatitude = std::max(apogeeLatitude, std::fabs(apogee.latitude - row[4]) * 3600.0);
    trueNode = std::max(trueNode,
                        ArcsecondsBetween(TrueNode(elements, MoonState{}, daysSince1950).longitude, row[2] - nutation));
  }
  EXPECT_LE(meanNode, 30.0);
  EXPECT_LE(trueNode, 90.0);
  EXPECT_LE(apogeeLongitude, 8.0);
  EXPECT_LE(apogeeLatitude, 3.0);
}

}  // namespace
}  // namespace dat2vlb::detail
