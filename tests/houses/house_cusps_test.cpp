// HouseCusps as a whole: the three kinds of request, the systems without a
// method, the polar refusal, the caches and the conversions between right
// ascension and longitude.
#include "houses/house_cusps.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "support/sphere.h"
#include "houses/sunrise.h"
#include "houses/test_sun.h"
#include "time/angles.h"
#include "time/sidereal.h"

namespace dat2vlb::detail {
namespace {

using testing::Arc;
using testing::AscendantOf;

// A system at a place, a system at a RAMC, equal houses from a first cusp.
CuspMethod At(int system, double longitude) { return SystemAtLongitude{static_cast<HouseSystem>(system), longitude}; }
// The second number is the RAMC itself in degrees, so no sidereal time enters and no geographic
// longitude is needed.
CuspMethod AtRamc(int system, double ramc) { return SystemAtGivenRamc{static_cast<HouseSystem>(system), ramc}; }
CuspMethod FromFirstCusp(double firstCusp) { return EqualFromFirstCusp{firstCusp}; }

// One calculation with everything it leaves behind. The state and the sun survive from one Cusps
// call to the next, so a second call on the same run meets the caches of the first; a test that
// wants none of that declares a new run.
struct CuspRun {
  HouseState state;
  testing::TestSun sun;
  HouseCuspResult result;

  void Cusps(double moment, double latitude, const CuspMethod& method) {
    result = HouseCusps(state, sun, HouseCuspRequest{moment, latitude, method});
  }
  bool Refused() const { return result.status == HouseCuspsStatus::kPolarLatitude; }
  bool Has(int n) const { return result.Cusp(n).has_value(); }
  double Cusp(int n) const { return result.Cusp(n).value(); }
  bool AllNotComputed() const {
    for (const auto& cusp : result.cusps)
      if (cusp) return false;
    return true;
  }
  bool AllComputed() const {
    // The range test is written positively and then negated so that a NaN, which fails both
    // comparisons, also counts as not computed.
    for (const auto& cusp : result.cusps)
      if (!cusp || !(*cusp >= 0.0 && *cusp < 360.0)) return false;
    return true;
  }
};

// The RAMC at which the Ascendant of a latitude is `ascendant`, by bisection
// on the geometric Ascendant (which moves forward with the RAMC).
double RamcForAscendant(double ascendant, double latitude, double epsilon) {
  double low = 0.0;
  double high = 360.0;
  // Both angles are measured from the Ascendant at RAMC 0, so the reached value climbs from 0
  // towards 360 without a jump inside the bracket. If that Ascendant were 110, a target of 47.3
  // would become 297.3. Adding 720 keeps the operand of fmod positive, as fmod keeps the sign of
  // its operand.
  const double atLow = AscendantOf(low, latitude, epsilon);
  // Sixty halvings shrink 360 degrees to about 3e-16, finer than a double can resolve at most
  // angles.
  for (int i = 0; i < 60; ++i) {
    const double mid = 0.5 * (low + high);
    const double reached = std::fmod(AscendantOf(mid, latitude, epsilon) - atLow + 720.0, 360.0);
    const double wanted = std::fmod(ascendant - atLow + 720.0, 360.0);
    (reached < wanted ? low : high) = mid;
  }
  return 0.5 * (low + high);
}

// Noon of 1 January 2000, 172 days before the midsummer noon used further down.
constexpr double kMoment = 51544.5;

TEST(HouseCuspsTest, SystemsWithoutAMethodGiveNoCuspWithoutARefusal) {
  // Codes beyond the known systems are cast to the enumeration as well. They must end with empty
  // cusps and a status other than the polar one, although latitude 45 suits every system.
  for (int system : {0, 13, 14, 15, 16, 19, 20, 35, 50}) {
    for (const CuspMethod& method : {At(system, 10.0), AtRamc(system, 10.0)}) {
      CuspRun run;
      run.Cusps(kMoment, 45.0, method);
      EXPECT_TRUE(run.AllNotComputed()) << system;
      EXPECT_FALSE(run.Refused()) << system;
    }
  }
}

TEST(HouseCuspsTest, PolarLimitRefusesTheSystemsThatNeedTheAscendant) {
  for (int system : {1, 2, 3, 5, 6, 8, 9, 11, 12, 17, 18}) {
    // The refusal goes by the distance from the equator, north or south. The limit lies between
    // 66.56, accepted below, and 66.57; 90 degrees less the obliquity of 23.439 is 66.561.
    for (double latitude : {66.57, -66.57, 80.0}) {
      CuspRun run;
      run.Cusps(kMoment, latitude, At(system, 10.0));
      EXPECT_TRUE(run.AllNotComputed()) << system << " " << latitude;
      EXPECT_TRUE(run.Refused()) << system << " " << latitude;
      // With the RAMC passed in, the same refusal.
      CuspRun byRamc;
      byRamc.Cusps(kMoment, latitude, AtRamc(system, 100.0));
      EXPECT_TRUE(byRamc.AllNotComputed());
      EXPECT_TRUE(byRamc.Refused()) << system << " " << latitude;
    }
    CuspRun atLimit;
    atLimit.Cusps(kMoment, 66.56, At(system, 10.0));
    EXPECT_FALSE(atLimit.Refused()) << system;
    // Systems 17 and 18 take their first cusp from the Sun's day arc, which can be missing this
    // close to the polar circle without a refusal, so their cusps are not required here.
    if (system != 17 && system != 18) {
      EXPECT_TRUE(atLimit.AllComputed()) << system;
    }
  }
}

TEST(HouseCuspsTest, SystemsWithoutTheAscendantWorkAtAnyLatitude) {
  for (int system : {4, 7, 10}) {
    for (double latitude : {66.57, 80.0, -89.0}) {
      CuspRun run;
      run.Cusps(kMoment, latitude, At(system, 10.0));
      EXPECT_TRUE(run.AllComputed()) << system << " " << latitude;
      EXPECT_FALSE(run.Refused());
    }
  }
}

TEST(HouseCuspsTest, GivenFirstCuspGivesEqualHousesAtAnyLatitude) {
  // 540 and -180 are 180 after reduction to one turn, so all three inputs share one row of
  // expected cusps.
  for (double firstCusp : {180.0, 540.0, -180.0}) {
    CuspRun run;
    run.Cusps(kMoment, 80.0, FromFirstCusp(firstCusp));
    EXPECT_FALSE(run.Refused());
    EXPECT_FALSE(run.result.ramc.has_value()) << "no RAMC used";
    EXPECT_FALSE(HouseRamc(HouseCuspRequest{kMoment, 80.0, FromFirstCusp(firstCusp)}).has_value());
    EXPECT_EQ(SystemOf(FromFirstCusp(firstCusp)), HouseSystem::kEqualFromAscendant);
    // Cusp 7 is 180 + 6 * 30 = 360 and must come out as 0: the comparison is a plain difference,
    // so 359.999 would fail.
    const double expected[] = {180, 210, 240, 270, 300, 330, 0, 30, 60, 90, 120, 150};
    for (int n = 1; n <= 12; ++n) EXPECT_NEAR(run.Cusp(n), expected[n - 1], 1e-12) << firstCusp << " " << n;
  }
}

TEST(HouseCuspsTest, SignHousesStartAtTheAscendantsSign) {
  const double epsilon = testing::TestObliquity(kMoment);
  const double ramc = RamcForAscendant(47.3, 45.0, epsilon);
  CuspRun equal;
  equal.Cusps(kMoment, 45.0, AtRamc(3, ramc));
  // Confirms that the RAMC found by bisection really gives this Ascendant before the sign houses
  // are judged by it.
  ASSERT_NEAR(equal.Cusp(1), 47.3, 1e-6);
  CuspRun signs;
  signs.Cusps(kMoment, 45.0, AtRamc(5, ramc));
  // 47.3 lies in the sign from 30 to 60, so cusp 1 is 30 and cusp 10 is 30 + 9 * 30 = 300. Whole
  // signs allow exact comparison.
  EXPECT_EQ(signs.Cusp(1), 30.0);
  EXPECT_EQ(signs.Cusp(2), 60.0);
  EXPECT_EQ(signs.Cusp(10), 300.0);
  EXPECT_EQ(signs.Cusp(7), 210.0);
}

TEST(HouseCuspsTest, AtTheEquatorTheAscendantIsTheRightAscensionNinetyPastTheRamc) {
  for (double ramc : {0.0, 33.3, 90.0, 181.0, 300.5}) {
    CuspRun run;
    run.Cusps(kMoment, 0.0, AtRamc(1, ramc));
    // RaToLongitude is given no moment and works with the obliquity in the state, so it has to
    // follow the Cusps call that sets it.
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
    run.Cusps(kMoment, latitude, AtRamc(2, ramc));
    ASSERT_NEAR(run.Cusp(1), 355.0, 1e-6);
    const double raw = KochCusp(run.state, ramc, 2, latitude);
    EXPECT_LT(run.Cusp(2), 90.0) << latitude;
    EXPECT_LT(Arc(run.Cusp(2), 355.0), 90.0) << latitude;
    // With d the arc between the cusp and the raw value, d * (d - 180) is zero only at d = 0 or d
    // = 180: the cusp is either the raw value or its opposite.
    EXPECT_NEAR(Arc(run.Cusp(2), raw) * (Arc(run.Cusp(2), raw) - 180.0), 0.0, 1e-9) << latitude;
  }
}

TEST(HouseCuspsTest, HouseRamcComesFromTheSiderealTimeOrIsGiven) {
  const auto ramcOf = [](const CuspMethod& method) { return HouseRamc(HouseCuspRequest{kMoment, 40.0, method}); };
  // Sidereal time is in hours, and 15 degrees of RAMC pass in each.
  EXPECT_DOUBLE_EQ(ramcOf(At(1, 37.5)).value(), 15.0 * LocalSiderealTime(kMoment, 37.5));
  EXPECT_EQ(ramcOf(AtRamc(11, 211.0)).value(), 211.0);
  EXPECT_DOUBLE_EQ(ramcOf(At(4, 211.0)).value(), 15.0 * LocalSiderealTime(kMoment, 211.0));
  // The MC of the cusps is the ecliptic point of that RAMC, whatever an
  // earlier call computed; the result names the RAMC it used.
  CuspRun run;
  run.Cusps(kMoment, 40.0, AtRamc(11, 211.0));
  EXPECT_EQ(run.result.ramc, 211.0);
  // The same run is used again on purpose: a RAMC or MC kept from the call with 211 would show
  // here.
  run.Cusps(kMoment, 40.0, At(1, 37.5));
  EXPECT_EQ(run.result.ramc, ramcOf(At(1, 37.5)));
  EXPECT_NEAR(run.Cusp(10), RaToLongitude(run.state, ramcOf(At(1, 37.5)).value()), 1e-12);
}

TEST(HouseCuspsTest, ObliquityCacheKeepsTheMomentAndHouseCuspsAlwaysRecomputes) {
  HouseState state;
  const double epsilon = MeanObliquity(state, kMoment);
  EXPECT_NEAR(epsilon, 23.43929111, 1e-12);
  EXPECT_NEAR(MeanObliquity(state, 15020.0), 23.452294, 1e-6);
  // An impossible value planted in the cache makes a hit visible: the same moment returns 1.0, a
  // new moment computes afresh.
  state.obliquity = 1.0;
  EXPECT_EQ(MeanObliquity(state, 15020.0), 1.0) << "cached";
  // One day later misses the cache, yet the obliquity moves only about 4e-7 degrees a day, so the
  // same expected value fits within 1e-6.
  EXPECT_NEAR(MeanObliquity(state, 15021.0), 23.452294, 1e-6);
  // HouseCusps recomputes for its own moment even when the key matches.
  CuspRun run;
  MeanObliquity(run.state, kMoment);
  run.state.obliquity = 1.0;
  run.Cusps(kMoment, 40.0, At(4, 0.0));
  EXPECT_NEAR(run.state.obliquity, 23.43929111, 1e-12);
  EXPECT_EQ(run.state.obliquityMoment, kMoment);
}

TEST(HouseCuspsTest, RightAscensionAndLongitudeConvertBothWaysForUnreducedAngles) {
  HouseState state;
  // This call also fills the state that RaToLongitude reads in the loop.
  const double epsilon = MeanObliquity(state, kMoment);
  for (int i = 0; i <= 1080; ++i) {
    // Runs from -360 to 720 in whole degrees, three turns, including the quadrant boundaries.
    const double alpha = -360.0 + i;
    const double lambda = RaToLongitude(state, alpha);
    ASSERT_GE(lambda, 0.0);
    ASSERT_LT(lambda, 360.0);
    // The result is checked by vector geometry, independent of the code under test, and then by
    // the code's own inverse, since two matching errors could cancel in a round trip.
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
    brahmagupta.Cusps(moment, latitude, At(17, longitude));
    CuspRun medical;
    medical.Cusps(moment, latitude, At(18, longitude));
    SiderealState sidereal;
    const std::optional<double> dayArc = DayArcAscendant(brahmagupta.sun, sidereal, moment, latitude, longitude);
    ASSERT_TRUE(dayArc.has_value());
    const double first = *dayArc;
    EXPECT_EQ(brahmagupta.Cusp(1), first);
    EXPECT_EQ(medical.Cusp(1), first);
    CuspRun placidus;
    placidus.Cusps(moment, latitude, At(1, longitude));
    EXPECT_EQ(brahmagupta.Cusp(10), placidus.Cusp(10));
    // The arc from the MC to the first cusp. If it is 96 degrees, cusp 11 is 32 past the MC; the
    // arc from the first cusp to cusp 4 is then 84, and cusp 3 lies 56 past the first.
    const double quadrant = std::fmod(first - brahmagupta.Cusp(10) + 360.0, 360.0);
    EXPECT_NEAR(Arc(brahmagupta.Cusp(11), brahmagupta.Cusp(10) + quadrant / 3.0), 0.0, 1e-9);
    EXPECT_NEAR(Arc(brahmagupta.Cusp(3), first + 2.0 * (180.0 - quadrant) / 3.0), 0.0, 1e-9);
    for (int n = 1; n <= 12; ++n) EXPECT_NEAR(Arc(medical.Cusp(n), first + 30.0 * (n - 1)), 0.0, 1e-9);
  }
}

TEST(HouseCuspsTest, DayArcSystemsWithoutSunsetLeaveTheDependentCuspsNotComputed) {
  const double midsummer = 51716.5;  // 21 June 2000, noon
  CuspRun brahmagupta;
  // 66.5 is still under the polar limit, so the missing cusps come from the absent day arc and not
  // from a refusal.
  brahmagupta.Cusps(midsummer, 66.5, At(17, 20.0));
  CuspRun medical;
  medical.Cusps(midsummer, 66.5, At(18, 20.0));
  for (int n = 1; n <= 12; ++n) {
    EXPECT_FALSE(medical.Has(n)) << n;
    // Cusps 4 and 10 follow from the RAMC alone; the other ten need the first cusp.
    EXPECT_EQ(brahmagupta.Has(n), n == 4 || n == 10) << n;
  }
  EXPECT_FALSE(brahmagupta.Refused());
}

TEST(HouseCuspsTest, NonFiniteArgumentsNeverGiveANonFiniteCusp) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double values[][3] = {{nan, 45, 10},      {kMoment, nan, 10},    {kMoment, 45, nan}, {inf, 45, 10},
                              {kMoment, 45, inf}, {kMoment, 45, -1e300}, {1e300, 45, 10}};
  // Each row spoils one argument, with a NaN, an infinity or a finite but huge number. The third
  // value serves in turn as longitude, RAMC and first cusp.
  for (const auto& v : values) {
    for (int system = 0; system <= 25; ++system) {
      for (const CuspMethod& method : {At(system, v[2]), AtRamc(system, v[2]), FromFirstCusp(v[2])}) {
        CuspRun run;
        run.Cusps(v[0], v[1], method);
        for (const auto& cusp : run.result.cusps) {
          // An empty cusp is acceptable; a NaN or an infinity fails the range test.
          EXPECT_TRUE(!cusp || (*cusp >= 0.0 && *cusp < 360.0)) << system << " " << *cusp;
        }
      }
    }
  }
}

}  // namespace
}  // namespace dat2vlb::detail
