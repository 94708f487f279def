// The semi-arc equation near and at the polar limit, where the plain
// iteration converges slowly or not at all.
#include "houses/semi_arc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "houses/house_cusps.h"
#include "support/sphere.h"
#include "houses/test_sun.h"

namespace dat2vlb::detail {
namespace {

using testing::Arc;
using testing::AscendantOf;
using testing::DeclinationOfVec;
using testing::DiurnalSemiArc;
using testing::EclipticPoint;
using testing::RightAscensionOfVec;
using testing::SignedArc;

// The Ascendant's right ascension at the equator is RAMC + 90 at once.
TEST(SemiArcTest, AtTheEquatorTheFirstPassIsTheSolution) {
  for (double ramc : {0.0, 45.0, 123.4, 359.0}) {
    const SemiArcSolution s = SolveSemiArc(ramc, 23.44, ramc + 90.0, 1.0, true, 0.0);
    EXPECT_EQ(s.method, SemiArcMethod::kFixedPoint);
    EXPECT_LE(s.passes, 2);
    EXPECT_NEAR(Arc(s.rightAscension, ramc + 90.0), 0.0, 1e-12);
  }
}

// The Ascendant's right ascension as the right ascension of the geometric
// Ascendant.
double AscendantRa(double ramc, double latitude, double epsilon) {
  return RightAscensionOfVec(EclipticPoint(AscendantOf(ramc, latitude, epsilon), epsilon));
}

// At exactly 66.56 degrees with an obliquity of 23.44 degrees the iteration's
// rate is 1 (tan e tan phi = 1): the plain iteration runs into its cap and the
// root finder solves the equation.
TEST(SemiArcTest, AtThePolarLimitWithTheLimitingObliquityTheAscendantIsOnTheHorizon) {
  int bracketed = 0;
  for (int k = 0; k < 720; ++k) {
    const double ramc = 0.5 * k;
    for (double latitude : {66.56, -66.56}) {
      // At RAMC 270 (north) or 90 (south) the ecliptic is the horizon itself.
      if (ramc == (latitude > 0 ? 270.0 : 90.0)) continue;
      const SemiArcSolution s = SolveSemiArc(ramc, 23.44, ramc + 90.0, 1.0, true, latitude);
      ASSERT_NE(s.method, SemiArcMethod::kNoSolution) << ramc;
      if (s.method == SemiArcMethod::kBracketed) ++bracketed;
      EXPECT_LE(s.passes, kSemiArcPassCap);
      // A grid of 181 points and the edges of the circumpolar stretches
      // searches for the root where several are possible (tan e tan phi >=
      // 1), then a few Newton steps.
      EXPECT_LE(s.evaluations, 230);
      EXPECT_LT(Arc(s.rightAscension, AscendantRa(ramc, latitude, 23.44)), 1e-7) << ramc << " " << latitude;
    }
  }
  EXPECT_GT(bracketed, 1000);
}

// Beyond the polar circle of the date (an obliquity larger than 90 - phi)
// some ecliptic points never rise or never set, and the equation's arccosine
// argument leaves [-1, 1] for them. The Ascendant still exists and is found;
// the Placidus cusps are found where they exist and are never a wrong value.
TEST(SemiArcTest, BeyondThePolarCircleTheAscendantIsFoundAndCuspsAreRightOrMissing) {
  const double epsilon = 23.7;  // about 3000 BC
  int missing = 0;
  for (int k = 0; k < 360; ++k) {
    const double ramc = k + 0.25;
    for (double latitude : {66.4, 66.56, -66.5}) {
      const SemiArcSolution asc = SolveSemiArc(ramc, epsilon, ramc + 90.0, 1.0, true, latitude);
      ASSERT_NE(asc.method, SemiArcMethod::kNoSolution) << ramc << " " << latitude;
      EXPECT_LT(Arc(asc.rightAscension, AscendantRa(ramc, latitude, epsilon)), 1e-7) << ramc << " " << latitude;
      const struct {
        double start, divisor;
        bool lower;
      } cusps[] = {{30, 3, false}, {60, 1.5, false}, {120, 1.5, true}, {150, 3, true}};
      for (const auto& c : cusps) {
        const SemiArcSolution s = SolveSemiArc(ramc, epsilon, ramc + c.start, c.divisor, c.lower, latitude);
        if (s.method == SemiArcMethod::kNoSolution) {
          EXPECT_TRUE(std::isnan(s.rightAscension));
          ++missing;
          continue;
        }
        // The cusp's declination and hour angle satisfy the trisection.
        const double delta =
            testing::Deg(std::atan(std::sin(testing::Rad(s.rightAscension)) * std::tan(testing::Rad(epsilon))));
        const double dsa = DiurnalSemiArc(delta, latitude);
        const double hourAngle = SignedArc(ramc, s.rightAscension);
        const double expected = c.lower ? -180.0 + (180.0 - dsa) / c.divisor : -dsa / c.divisor;
        EXPECT_LT(Arc(hourAngle, expected), 1e-7) << ramc << " " << latitude << " " << c.start;
      }
    }
  }
  EXPECT_GT(missing, 0) << "some cusps have no solution there";
}

TEST(SemiArcTest, OrdinaryLatitudesConvergeByPlainIterationWithinTheCap) {
  for (double latitude : {5.0, 30.0, 45.0, 55.0}) {
    for (int k = 0; k < 36; ++k) {
      const double ramc = 10.0 * k + 3.0;
      const struct {
        double start, divisor;
        bool lower;
      } cusps[] = {{90, 1, true}, {30, 3, false}, {60, 1.5, false}, {120, 1.5, true}, {150, 3, true}};
      for (const auto& c : cusps) {
        const SemiArcSolution s = SolveSemiArc(ramc, 23.44, ramc + c.start, c.divisor, c.lower, latitude);
        EXPECT_EQ(s.method, SemiArcMethod::kFixedPoint) << latitude << " " << ramc << " " << c.start;
        EXPECT_EQ(s.evaluations, 0);
      }
    }
  }
}

TEST(SemiArcTest, HouseCuspsAtTheLimitLatitudeForOldAndNewDates) {
  // 1900 (obliquity 23.452, beyond the limit's 23.44) and 2000 (23.439).
  for (double moment : {15020.25, 51544.5}) {
    for (int k = 0; k < 72; ++k) {
      HouseState state;
      testing::TestSun sun;
      const double ramc = 5.0 * k;
      const HouseCuspResult result =
          HouseCusps(state, sun, HouseCuspRequest{moment, 66.56, SystemAtGivenRamc{HouseSystem::kPlacidus, ramc}});
      ASSERT_EQ(result.status, HouseCuspsStatus::kComputed);
      const double epsilon = testing::TestObliquity(moment);
      ASSERT_TRUE(result.Cusp(1).has_value());
      // Near RAMC 270 the ecliptic lies within a few thousandths of a degree
      // of the horizon and the Ascendant's longitude is ill-conditioned; its
      // distance from the horizon is not.
      const testing::LocalSphere sphere(ramc, 66.56);
      const testing::Vec ascendant = EclipticPoint(*result.Cusp(1), epsilon);
      EXPECT_LT(std::fabs(testing::AngleFromPlane(ascendant, sphere.zenith)), 1e-6) << moment << " " << ramc;
      EXPECT_GT(testing::Dot(ascendant, sphere.east), 0.0) << moment << " " << ramc;
      for (const auto& cusp : result.cusps) EXPECT_TRUE(!cusp || (*cusp >= 0.0 && *cusp < 360.0));
    }
  }
}

}  // namespace
}  // namespace dat2vlb::detail
