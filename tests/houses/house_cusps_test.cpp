// HouseCusps as a whole: the entries it writes, the codes, the polar refusal,
// the caches and the conversions between right ascension and longitude.
#include "houses/house_cusps.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "support/sphere.h"
#include "houses/sunrise.h"
#include "houses/test_sun.h"
#include "time/angles.h"
#include "time/sidereal.h"

namespace dat2vlb {
namespace {

using testing::Arc;
using testing::AscendantOf;

using CuspPoints = std::array<ChartPoint, 12>;

struct CuspRun {
  HouseState state;
  testing::TestSun sun;
  CuspPoints cusps;
  HouseCuspsResult result = HouseCuspsResult::kComputed;

  void Cusps(double moment, double latitude, double third, int code) {
    result = HouseCusps(state, sun, moment, latitude, third, static_cast<std::uint8_t>(code), cusps);
  }
  bool Refused() const { return result == HouseCuspsResult::kPolarLatitude; }
  double Cusp(int n) const { return cusps[n - 1].longitude; }
  bool AllNotComputed() const {
    for (const ChartPoint& p : cusps)
      if (p.longitude != kNotComputed) return false;
    return true;
  }
  bool AllComputed() const {
    for (const ChartPoint& p : cusps)
      if (!(p.longitude >= 0.0 && p.longitude < 360.0)) return false;
    return true;
  }
};

// The RAMC at which the Ascendant of a latitude is `ascendant`, by bisection
// on the geometric Ascendant (which moves forward with the RAMC).
double RamcForAscendant(double ascendant, double latitude, double epsilon) {
  double low = 0.0;
  double high = 360.0;
  const double atLow = AscendantOf(low, latitude, epsilon);
  for (int i = 0; i < 60; ++i) {
    const double mid = 0.5 * (low + high);
    const double reached = std::fmod(AscendantOf(mid, latitude, epsilon) - atLow + 720.0, 360.0);
    const double wanted = std::fmod(ascendant - atLow + 720.0, 360.0);
    (reached < wanted ? low : high) = mid;
  }
  return 0.5 * (low + high);
}

constexpr double kMoment = 51544.5;

TEST(HouseCuspsTest, EntriesAreClearedAndOnlyLongitudesWritten) {
  for (int code : {0, 1, 4, 13, 72}) {
    CuspRun run;
    for (ChartPoint& p : run.cusps) p = {123.0, 4.0, 5.0, 6.0, 7.0};
    run.Cusps(kMoment, 50.0, 10.0, code);
    for (const ChartPoint& p : run.cusps) {
      EXPECT_EQ(p.latitude, 0.0) << code;
      EXPECT_EQ(p.housePosition, 0.0) << code;
      EXPECT_EQ(p.speed, kNotComputed) << code;
      EXPECT_EQ(p.distance, 0.0) << code;
      if (code == 0 || code == 13) {
        EXPECT_EQ(p.longitude, kNotComputed) << code;
      }
    }
  }
}

TEST(HouseCuspsTest, CodesWithoutAMethodGiveNotComputedWithoutARefusal) {
  for (int code : {0, 13, 14, 15, 16, 19, 20, 35, 50, 63, 64, 65, 66, 69}) {
    CuspRun run;
    run.Cusps(kMoment, 45.0, 10.0, code);
    EXPECT_TRUE(run.AllNotComputed()) << code;
    EXPECT_FALSE(run.Refused()) << code;
  }
}

TEST(HouseCuspsTest, PolarLimitRefusesTheSystemsThatNeedTheAscendant) {
  for (int system : {1, 2, 3, 5, 6, 8, 9, 11, 12, 17, 18}) {
    for (double latitude : {66.57, -66.57, 80.0}) {
      CuspRun run;
      run.Cusps(kMoment, latitude, 10.0, system);
      EXPECT_TRUE(run.AllNotComputed()) << system << " " << latitude;
      EXPECT_TRUE(run.Refused()) << system << " " << latitude;
      // With the RAMC passed in, the same refusal.
      CuspRun byRamc;
      byRamc.Cusps(kMoment, latitude, 100.0, system + 50);
      EXPECT_TRUE(byRamc.AllNotComputed());
      EXPECT_TRUE(byRamc.Refused()) << system << " " << latitude;
    }
    CuspRun atLimit;
    atLimit.Cusps(kMoment, 66.56, 10.0, system);
    EXPECT_FALSE(atLimit.Refused()) << system;
    if (system != 17 && system != 18) {
      EXPECT_TRUE(atLimit.AllComputed()) << system;
    }
  }
}

TEST(HouseCuspsTest, SystemsWithoutTheAscendantWorkAtAnyLatitude) {
  for (int system : {4, 7, 10}) {
    for (double latitude : {66.57, 80.0, -89.0}) {
      CuspRun run;
      run.Cusps(kMoment, latitude, 10.0, system);
      EXPECT_TRUE(run.AllComputed()) << system << " " << latitude;
      EXPECT_FALSE(run.Refused());
    }
  }
}

TEST(HouseCuspsTest, GivenFirstCuspGivesEqualHousesAtAnyLatitude) {
  for (int code : {70, 72, 255}) {
    CuspRun run;
    run.Cusps(kMoment, 80.0, 180.0, code);
    EXPECT_FALSE(run.Refused());
    EXPECT_TRUE(std::isnan(HouseRamc(kMoment, 180.0, static_cast<std::uint8_t>(code)))) << "no RAMC used";
    const double expected[] = {180, 210, 240, 270, 300, 330, 0, 30, 60, 90, 120, 150};
    for (int n = 1; n <= 12; ++n) EXPECT_NEAR(run.Cusp(n), expected[n - 1], 1e-12) << code << " " << n;
  }
}

TEST(HouseCuspsTest, SignHousesStartAtTheAscendantsSign) {
  const double epsilon = testing::TestObliquity(kMoment);
  const double ramc = RamcForAscendant(47.3, 45.0, epsilon);
  CuspRun equal;
  equal.Cusps(kMoment, 45.0, ramc, 53);
  ASSERT_NEAR(equal.Cusp(1), 47.3, 1e-6);
  CuspRun signs;
  signs.Cusps(kMoment, 45.0, ramc, 55);
  EXPECT_EQ(signs.Cusp(1), 30.0);
  EXPECT_EQ(signs.Cusp(2), 60.0);
  EXPECT_EQ(signs.Cusp(10), 300.0);
  EXPECT_EQ(signs.Cusp(7), 210.0);
}

TEST(HouseCuspsTest, AtTheEquatorTheAscendantIsTheRightAscensionNinetyPastTheRamc) {
  for (double ramc : {0.0, 33.3, 90.0, 181.0, 300.5}) {
    CuspRun run;
    run.Cusps(kMoment, 0.0, ramc, 51);
    EXPECT_NEAR(run.Cusp(1), RaToLongitude(run.state, Norm360(ramc + 90.0)), 1e-12) << ramc;
  }
}

TEST(HouseCuspsTest, KochCuspsAcrossTheStartOfAries) {
  // An Ascendant of 355 degrees: cusp 2 follows it across 0 degrees and is
  // taken, of KochCusp's value and its opposite, as the one near cusp 1.
  for (double latitude : {20.0, 50.0, -40.0}) {
    const double epsilon = testing::TestObliquity(kMoment);
    const double ramc = RamcForAscendant(355.0, latitude, epsilon);
    CuspRun run;
    run.Cusps(kMoment, latitude, ramc, 52);
    ASSERT_NEAR(run.Cusp(1), 355.0, 1e-6);
    const double raw = KochCusp(run.state, ramc, 2, latitude);
    EXPECT_LT(run.Cusp(2), 90.0) << latitude;
    EXPECT_LT(Arc(run.Cusp(2), 355.0), 90.0) << latitude;
    EXPECT_NEAR(Arc(run.Cusp(2), raw) * (Arc(run.Cusp(2), raw) - 180.0), 0.0, 1e-9) << latitude;
  }
}

TEST(HouseCuspsTest, HouseRamcComesFromTheSiderealTimeOrTheThirdValue) {
  EXPECT_DOUBLE_EQ(HouseRamc(kMoment, 37.5, 1), 15.0 * LocalSiderealTime(kMoment, 37.5));
  EXPECT_EQ(HouseRamc(kMoment, 211.0, 61), 211.0);
  EXPECT_DOUBLE_EQ(HouseRamc(kMoment, 211.0, 4), 15.0 * LocalSiderealTime(kMoment, 211.0));
  // The MC of the cusps is the ecliptic point of that RAMC, whatever an
  // earlier call computed.
  CuspRun run;
  run.Cusps(kMoment, 40.0, 211.0, 61);
  run.Cusps(kMoment, 40.0, 37.5, 1);
  EXPECT_NEAR(run.Cusp(10), RaToLongitude(run.state, HouseRamc(kMoment, 37.5, 1)), 1e-12);
}

TEST(HouseCuspsTest, ObliquityCacheKeepsTheMomentAndHouseCuspsAlwaysRecomputes) {
  HouseState state;
  const double epsilon = MeanObliquity(state, kMoment);
  EXPECT_NEAR(epsilon, 23.43929111, 1e-12);
  EXPECT_NEAR(MeanObliquity(state, 15020.0), 23.452294, 1e-6);
  state.obliquity = 1.0;
  EXPECT_EQ(MeanObliquity(state, 15020.0), 1.0) << "cached";
  EXPECT_NEAR(MeanObliquity(state, 15021.0), 23.452294, 1e-6);
  // HouseCusps recomputes for its own moment even when the key matches.
  CuspRun run;
  MeanObliquity(run.state, kMoment);
  run.state.obliquity = 1.0;
  run.Cusps(kMoment, 40.0, 0.0, 4);
  EXPECT_NEAR(run.state.obliquity, 23.43929111, 1e-12);
  EXPECT_EQ(run.state.obliquityMoment, kMoment);
}

TEST(HouseCuspsTest, RightAscensionAndLongitudeConvertBothWaysForUnreducedAngles) {
  HouseState state;
  const double epsilon = MeanObliquity(state, kMoment);
  for (int i = 0; i <= 1080; ++i) {
    const double alpha = -360.0 + i;
    const double lambda = RaToLongitude(state, alpha);
    ASSERT_GE(lambda, 0.0);
    ASSERT_LT(lambda, 360.0);
    const double ra = testing::RightAscensionOfVec(testing::EclipticPoint(lambda, epsilon));
    EXPECT_LT(Arc(ra, alpha), 1e-9) << alpha;
    EXPECT_LT(Arc(LongitudeToRa(state, lambda, kMoment), alpha), 1e-9) << alpha;
  }
}

TEST(HouseCuspsTest, DayArcSystemsTakeTheirFirstCuspFromTheSun) {
  const double moment = 51720.4;  // 24 June 2000, 9:36 UT
  const double longitude = 30.0;
  for (double latitude : {0.0, 45.0, -35.0}) {
    CuspRun brahmagupta;
    brahmagupta.Cusps(moment, latitude, longitude, 17);
    CuspRun medical;
    medical.Cusps(moment, latitude, longitude, 18);
    SiderealState sidereal;
    const double first = DayArcAscendant(brahmagupta.sun, sidereal, moment, latitude, longitude);
    ASSERT_NE(first, kNotComputed);
    EXPECT_EQ(brahmagupta.Cusp(1), first);
    EXPECT_EQ(medical.Cusp(1), first);
    CuspRun placidus;
    placidus.Cusps(moment, latitude, longitude, 1);
    EXPECT_EQ(brahmagupta.Cusp(10), placidus.Cusp(10));
    const double quadrant = std::fmod(first - brahmagupta.Cusp(10) + 360.0, 360.0);
    EXPECT_NEAR(Arc(brahmagupta.Cusp(11), brahmagupta.Cusp(10) + quadrant / 3.0), 0.0, 1e-9);
    EXPECT_NEAR(Arc(brahmagupta.Cusp(3), first + 2.0 * (180.0 - quadrant) / 3.0), 0.0, 1e-9);
    for (int n = 1; n <= 12; ++n) EXPECT_NEAR(Arc(medical.Cusp(n), first + 30.0 * (n - 1)), 0.0, 1e-9);
  }
}

TEST(HouseCuspsTest, DayArcSystemsWithoutSunsetLeaveTheDependentCuspsNotComputed) {
  const double midsummer = 51716.5;  // 21 June 2000, noon
  CuspRun brahmagupta;
  brahmagupta.Cusps(midsummer, 66.5, 20.0, 17);
  CuspRun medical;
  medical.Cusps(midsummer, 66.5, 20.0, 18);
  for (int n = 1; n <= 12; ++n) {
    EXPECT_EQ(medical.Cusp(n), kNotComputed) << n;
    if (n == 4 || n == 10) {
      EXPECT_NE(brahmagupta.Cusp(n), kNotComputed) << n;
    } else {
      EXPECT_EQ(brahmagupta.Cusp(n), kNotComputed) << n;
    }
  }
  EXPECT_FALSE(brahmagupta.Refused());
}

TEST(HouseCuspsTest, NonFiniteArgumentsNeverGiveANonFiniteCusp) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double values[][3] = {{nan, 45, 10},  {kMoment, nan, 10}, {kMoment, 45, nan},
                              {inf, 45, 10},  {kMoment, 45, inf}, {kMoment, 45, -1e300},
                              {1e300, 45, 10}};
  for (const auto& v : values) {
    for (int code = 0; code <= 255; ++code) {
      CuspRun run;
      run.Cusps(v[0], v[1], v[2], code);
      for (const ChartPoint& p : run.cusps) {
        EXPECT_TRUE(p.longitude == kNotComputed || (p.longitude >= 0.0 && p.longitude < 360.0))
            << code << " " << p.longitude;
      }
    }
  }
}

}  // namespace
}  // namespace dat2vlb
