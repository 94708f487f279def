#include "bodies/mean_elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "support/paths.h"

namespace dat2vlb::detail {
namespace {

constexpr double kEpoch1900 = -18262.0;  // daysSince1950 of JD 2415020.0

struct ConstantTerms {
  ElementBody body;
  double L, perihelion, e, node, inclination;
};

// At the epoch of the element table every element is its constant term.
TEST(MeanElements, AtTheEpochEveryElementIsItsConstantTerm) {
  const ConstantTerms expected[] = {
      {kElementEarth, 99.696678, 101.220833, 0.01675104, 0.0, 0.0},
      {kElementMoon, 270.4337361, 334.329556, 0.054900489, 259.183275, 5.145388889},
      {kElementMercury, 178.179078, 75.89969722, 0.20561421, 47.145944444, 7.0028805555},
      {kElementVenus, 342.767053, 130.16383333, 0.00682069, 75.7796472223, 3.3936305555},
      {kElementMars, 293.74762778, 334.21820278, 0.0933129, 48.786441667, 1.85033333},
  };
  MeanElements elements;
  ComputeMeanElements(elements, kEpoch1900);
  for (const ConstantTerms& c : expected) {
    SCOPED_TRACE(c.body);
    const OrbitalElements& el = elements.body[c.body];
    EXPECT_EQ(el.T, 0.0);
    EXPECT_EQ(el.L, c.L);
    EXPECT_EQ(el.perihelion, c.perihelion);
    EXPECT_EQ(el.e, c.e);
    EXPECT_EQ(el.node, c.node);
    EXPECT_EQ(el.inclination, c.inclination);
    EXPECT_NEAR(el.M, std::fmod(c.L - c.perihelion + 720.0, 360.0), 1e-12);
  }
}

// Before 1900 the reduction keeps the sign: mean longitudes are negative, in
// (-360, 0), and still the same angles.
TEST(MeanElements, BeforeTheEpochMeanLongitudesAreNegativeAngles) {
  MeanElements elements;
  const double daysSince1950 = -30000.0;  // 1867
  ComputeMeanElements(elements, daysSince1950);
  const double d = daysSince1950 - kEpoch1900;
  const double T = d / 36525.0;
  const double earthL = 99.696678 + 0.9856473354 * d + 1.089 * T * T / 3600.0;
  const OrbitalElements& earth = elements.body[kElementEarth];
  EXPECT_LT(earth.L, 0.0);
  EXPECT_GT(earth.L, -360.0);
  EXPECT_NEAR(std::remainder(earth.L - earthL, 360.0), 0.0, 1e-9);
  for (const OrbitalElements& el : elements.body) {
    EXPECT_LT(el.L, 0.0);
    EXPECT_GT(el.L, -360.0);
    EXPECT_GE(el.M, 0.0);  // the mean anomaly is brought into [0, 360)
    EXPECT_LT(el.M, 360.0);
  }
}

TEST(MeanElements, ArgumentsRunFromTheirPhaseIn1850) {
  MeanElements elements;
  ComputeMeanElements(elements, -36524.0);  // JD 2396758.0
  EXPECT_DOUBLE_EQ(elements.perturbationArguments[0], 114.5);
  EXPECT_DOUBLE_EQ(elements.perturbationArguments[5], -0.56);
  EXPECT_DOUBLE_EQ(elements.perturbationArguments[15], 284.716);
  ComputeMeanElements(elements, -36524.0 + 365.25);  // one Julian year on
  EXPECT_NEAR(elements.perturbationArguments[8], 248.07 + 1494.726615 - 4 * 360.0, 1e-9);
  EXPECT_NEAR(elements.perturbationArguments[13], 359.444 + 359.989285 - 360.0, 1e-9);
}

TEST(MeanElements, SameMomentComputesNothingNew) {
  MeanElements elements;
  ComputeMeanElements(elements, 1000.0);
  const MeanElements first = elements;
  EXPECT_EQ(elements.computations, 1);
  EXPECT_EQ(elements.key, 1000.0);

  ComputeMeanElements(elements, 1000.0);
  EXPECT_EQ(elements.computations, 1);

  ComputeMeanElements(elements, 1000.0001);
  EXPECT_EQ(elements.computations, 2);
  EXPECT_NE(elements.body[kElementMoon].L, first.body[kElementMoon].L);

  ComputeMeanElements(elements, 1000.0);  // back again: computed anew, same values
  EXPECT_EQ(elements.computations, 3);
  EXPECT_EQ(elements.body[kElementMoon].L, first.body[kElementMoon].L);
  EXPECT_EQ(elements.nutationLongitude, first.nutationLongitude);
}

// The nutation series against the reference nutation (200 times of a JPL
// DE431-based numerically integrated ephemeris, see
// tests/fixtures/reference/README.md). The short series leaves up to 0.151" (rms
// 0.052") over the whole reference, 1700-2300; a wrong sign of any of its
// terms of 0.0114" and more breaks the bounds.
TEST(MeanElements, NutationInLongitudeFollowsTheReference) {
  std::ifstream in(testing::FixturePath("reference/nutation_extract.csv"));
  ASSERT_TRUE(in) << "missing fixture";
  std::string line;
  std::getline(in, line);
  MeanElements elements;
  double worst = 0.0;
  double sumOfSquares = 0.0;
  int rows = 0;
  while (std::getline(in, line)) {
    std::stringstream cells(line);
    std::string jd, dpsi;
    std::getline(cells, jd, ',');
    std::getline(cells, dpsi, ',');
    ComputeMeanElements(elements, std::stod(jd) - 2433282.0);
    const double error = elements.nutationLongitude * 3600.0 - std::stod(dpsi);
    worst = std::max(worst, std::fabs(error));
    sumOfSquares += error * error;
    ++rows;
  }
  EXPECT_EQ(rows, 200);
  // Measured on these times: max 0.1481", rms 0.0526".
  EXPECT_LT(worst, 0.152);
  EXPECT_LT(std::sqrt(sumOfSquares / rows), 0.0537);
}

}  // namespace
}  // namespace dat2vlb::detail
