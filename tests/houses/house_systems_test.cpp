// Every house system against its own definition on the local sphere, at many
// latitudes and sidereal times, with the geometry of tests/houses/sphere.h.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "houses/house_cusps.h"
#include "support/sphere.h"
#include "houses/test_sun.h"
#include "time/sidereal.h"

namespace dat2vlb::detail {
namespace {

using testing::Arc;
using testing::AscendantOf;
using testing::DeclinationOfVec;
using testing::DiurnalSemiArc;
using testing::Dot;
using testing::EclipticLongitudeOf;
using testing::EclipticMeets;
using testing::EclipticPoint;
using testing::EquatorPoint;
using testing::LocalSphere;
using testing::MidheavenOf;
using testing::RightAscensionOfVec;
using testing::SignedArc;
using testing::TestObliquity;
using testing::Vec;

// 1e-6 degree, the precision every defining relation is checked to.
constexpr double kTolerance = 1e-6;

// The RAMC is given directly in degrees, so no geographic longitude takes part and moment,
// latitude and RAMC can be varied independently.
struct Chart {
  double moment;
  double latitude;
  double ramc;
};

// Latitudes from the equator to 66.5 degrees north and south, the meridian
// round the sphere in steps of 7.5 degrees (some exactly on the solstitial and
// equinoctial colures), at three dates.
std::vector<Chart> Charts() {
  // Both signs stop at 66.5 degrees, just short of 90 minus the obliquity (about 66.55), so every
  // degree of the ecliptic still rises and sets and the semi-arcs used below exist for all cusps.
  const double latitudes[] = {0,  1,   10,     23.44, 35,  45,  52,  60,  63,  65,  66,   66.5,
                              -1, -10, -23.44, -35,   -45, -52, -60, -63, -65, -66, -66.5};
  const double moments[] = {15020.25, 51544.5, 73000.1};
  std::vector<Chart> charts;
  for (double moment : moments) {
    for (double latitude : latitudes) {
      // k % 3 adds 0, 0.13 or 0.26 degree, so every third meridian stays exact: k = 12 gives 90,
      // while k = 13 gives 97.5 + 0.13 = 97.63. With 23 latitudes and 3 moments this makes 3312
      // charts.
      for (int k = 0; k < 48; ++k) charts.push_back({moment, latitude, 7.5 * k + (k % 3) * 0.13});
    }
  }
  return charts;
}

// Cusps 1..12 (index 0 unused) of a system for a chart given by its RAMC;
// NaN for a cusp the system does not give.
std::array<double, 13> Cusps(int system, const Chart& chart) {
  // A new state and Sun for every call, so that no chart can depend on what an earlier one left
  // behind.
  HouseState state;
  testing::TestSun sun;
  const HouseCuspResult result = HouseCusps(
      state, sun,
      HouseCuspRequest{chart.moment, chart.latitude, SystemAtGivenRamc{static_cast<HouseSystem>(system), chart.ramc}});
  // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
  // returning void.
  EXPECT_EQ(result.status, HouseCuspsStatus::kComputed);
  std::array<double, 13> cusps{};
  // NaN compares false with everything, so a missing cusp fails any EXPECT_LT it reaches instead
  // of passing as a plausible number.
  for (int n = 1; n <= 12; ++n) cusps[n] = result.Cusp(n).value_or(std::nan(""));
  return cusps;
}

std::string Describe(const Chart& c) {
  return "moment " + std::to_string(c.moment) + " latitude " + std::to_string(c.latitude) + " ramc " +
         std::to_string(c.ramc);
}

TEST(HouseSystemsTest, AscendantOnTheEasternHorizonAndMcOnTheUpperMeridian) {
  for (const Chart& chart : Charts()) {
    const double epsilon = TestObliquity(chart.moment);
    const LocalSphere sphere(chart.ramc, chart.latitude);
    for (int system : {1, 2, 3, 6, 12}) {
      const auto c = Cusps(system, chart);
      const Vec ascendant = EclipticPoint(c[1], epsilon);
      // The angle from the plane normal to the zenith is the altitude. Zero altitude also fits the
      // setting degree, so the sign of the product with east must tell the two apart.
      EXPECT_LT(std::fabs(testing::AngleFromPlane(ascendant, sphere.zenith)), kTolerance) << Describe(chart);
      EXPECT_GT(Dot(ascendant, sphere.east), 0.0) << Describe(chart);
      if (system == 3) continue;  // equal houses put cusp 10 at cusp 1 + 270
      const Vec mc = EclipticPoint(c[10], epsilon);
      EXPECT_LT(std::fabs(testing::AngleFromPlane(mc, sphere.east)), kTolerance) << Describe(chart);
      // The plane normal to east holds the whole meridian, upper and lower half. A positive
      // product with the equator point at the RAMC accepts the MC and rejects the point opposite.
      EXPECT_GT(Dot(mc, EquatorPoint(chart.ramc)), 0.0) << Describe(chart);
    }
  }
}

// Works backwards from each finished cusp: its own declination gives its semi-arc, and its hour
// angle must be the right fraction of that. No iteration is repeated here, so the check is
// independent of how the cusp was solved.
TEST(HouseSystemsTest, PlacidusTrisectsTheSemiArcsInTime) {
  for (const Chart& chart : Charts()) {
    const double epsilon = TestObliquity(chart.moment);
    const auto c = Cusps(1, chart);
    // Hour angle of each cusp's degree, as a fraction of its semi-arc: cusps
    // 11 and 12 a third and two thirds of the diurnal semi-arc east of the
    // upper meridian, cusps 3 and 2 a third and two thirds of the nocturnal
    // semi-arc east of the lower meridian.
    const struct {
      int cusp;
      double diurnalThirds;  // -H / DSA * 3, above the horizon
      bool below;
      double nocturnalThirds;  // (H + 180) / NSA * 3, below
    } placements[] = {{11, 1, false, 0}, {12, 2, false, 0}, {2, 0, true, 2}, {3, 0, true, 1}};
    for (const auto& p : placements) {
      const Vec v = EclipticPoint(c[p.cusp], epsilon);
      const double hourAngle = SignedArc(chart.ramc, RightAscensionOfVec(v));
      const double dsa = DiurnalSemiArc(DeclinationOfVec(v), chart.latitude);
      // Hour angles are negative east of the meridian. With a diurnal semi-arc of 105 degrees,
      // cusps 11 and 12 belong at -35 and -70; with the same semi-arc the nocturnal one is 75, and
      // cusps 2 and 3 belong at -180 + 50 = -130 and -180 + 25 = -155.
      const double expected = p.below ? -180.0 + (180.0 - dsa) * p.nocturnalThirds / 3.0 : -dsa * p.diurnalThirds / 3.0;
      EXPECT_LT(Arc(hourAngle, expected), kTolerance) << "cusp " << p.cusp << " " << Describe(chart);
    }
  }
}

TEST(HouseSystemsTest, KochCuspsRiseAtThirdsOfTheMcDegreeSemiArc) {
  for (const Chart& chart : Charts()) {
    const double epsilon = TestObliquity(chart.moment);
    const auto c = Cusps(2, chart);
    const double mcDeclination = DeclinationOfVec(EclipticPoint(MidheavenOf(chart.ramc, epsilon), epsilon));
    // One semi-arc, that of the MC degree, serves all four cusps, unlike Placidus, where each cusp
    // brings its own.
    const double d = DiurnalSemiArc(mcDeclination, chart.latitude);
    // Each cusp is the Ascendant of the moment when the MC degree has run the
    // given part of its diurnal semi-arc since rising (RAMC - D at its rising).
    const struct {
      int cusp;
      double thirds;
    } cusps[] = {{11, 1}, {12, 2}, {2, 4}, {3, 5}};
    for (const auto& k : cusps) {
      // Three thirds would give back the chart's own RAMC and so its Ascendant, which is why 3 is
      // absent from the table. With d = 90 the four cusps are Ascendants at RAMC - 60, - 30, + 30
      // and + 60.
      const double expected = AscendantOf(chart.ramc - d + d * k.thirds / 3.0, chart.latitude, epsilon);
      EXPECT_LT(Arc(c[k.cusp], expected), kTolerance) << "cusp " << k.cusp << " " << Describe(chart);
    }
  }
}

TEST(HouseSystemsTest, RegiomontanusCuspsLieOnCirclesThroughTheNorthAndSouthPointsAtEquatorSteps) {
  for (const Chart& chart : Charts()) {
    const double epsilon = TestObliquity(chart.moment);
    const LocalSphere sphere(chart.ramc, chart.latitude);
    const auto c = Cusps(8, chart);
    const std::pair<int, double> steps[] = {{11, 30}, {12, 60}, {1, 90}, {2, 120}, {3, 150}};
    for (const auto& [cusp, h] : steps) {
      const Vec onEquator = EquatorPoint(chart.ramc + h);
      // The normal of the house circle's plane, which contains the north point and the equator
      // point h degrees past the RAMC. At h = 90 that point is due east and the circle is the
      // horizon, so cusp 1 is the Ascendant.
      const Vec normal = testing::Cross(sphere.north, onEquator);
      const Vec v = EclipticPoint(c[cusp], epsilon);
      EXPECT_LT(std::fabs(testing::AngleFromPlane(v, normal)), kTolerance) << "cusp " << cusp << " " << Describe(chart);
      // The plane cuts the ecliptic at two opposite degrees; the cusp is the one on the same side
      // as the equator point that defines the circle.
      EXPECT_GT(Dot(v, onEquator), 0.0) << "cusp " << cusp << " " << Describe(chart);
    }
  }
}

TEST(HouseSystemsTest, CampanusCuspsLieOnCirclesThroughTheNorthAndSouthPointsAtPrimeVerticalSteps) {
  for (const Chart& chart : Charts()) {
    const double epsilon = TestObliquity(chart.moment);
    const LocalSphere sphere(chart.ramc, chart.latitude);
    const auto c = Cusps(9, chart);
    const std::pair<int, double> steps[] = {{11, 30}, {12, 60}, {1, 90}, {2, 120}, {3, 150}};
    for (const auto& [cusp, h] : steps) {
      // The same construction as for Regiomontanus, but with the steps taken on the prime vertical
      // instead of the equator. At latitude 0 those two circles coincide and both systems must
      // give the same cusps.
      const Vec onPrimeVertical = sphere.PrimeVertical(h);
      const Vec normal = testing::Cross(sphere.north, onPrimeVertical);
      const Vec v = EclipticPoint(c[cusp], epsilon);
      EXPECT_LT(std::fabs(testing::AngleFromPlane(v, normal)), kTolerance) << "cusp " << cusp << " " << Describe(chart);
      EXPECT_GT(Dot(v, onPrimeVertical), 0.0) << "cusp " << cusp << " " << Describe(chart);
    }
  }
}

TEST(HouseSystemsTest, TopocentricCuspsAreAscendantsOfTheirPoleHeights) {
  for (const Chart& chart : Charts()) {
    const double epsilon = TestObliquity(chart.moment);
    const auto c = Cusps(11, chart);
    const double tanPhi = std::tan(testing::Rad(chart.latitude));
    // Cusp at house angle H: the eastern horizon of pole height P (tan P =
    // tan(phi) times a third, two thirds or one) at RAMC + H - 90.
    const struct {
      int cusp;
      double h;
      double poleFactor;
    } cusps[] = {{11, 30, 1.0 / 3}, {12, 60, 2.0 / 3}, {1, 90, 1}, {2, 120, 2.0 / 3}, {3, 150, 1.0 / 3}};
    for (const auto& k : cusps) {
      // At latitude 45 the tangent is 1, so the poles are atan(1/3) = 18.43 degrees for cusps 11
      // and 3, 33.69 for 12 and 2, and 45 for cusp 1. Southern latitudes give negative poles
      // through the sign of the tangent.
      const double pole = testing::Deg(std::atan(tanPhi * k.poleFactor));
      const double expected = AscendantOf(chart.ramc + k.h - 90.0, pole, epsilon);
      EXPECT_LT(Arc(c[k.cusp], expected), kTolerance) << "cusp " << k.cusp << " " << Describe(chart);
    }
  }
}

TEST(HouseSystemsTest, AlcabitiusDividesTheAscendantDegreeSemiArcsOnTheEquator) {
  for (const Chart& chart : Charts()) {
    const double epsilon = TestObliquity(chart.moment);
    const auto c = Cusps(12, chart);
    const double ascendant = AscendantOf(chart.ramc, chart.latitude, epsilon);
    const double dsa = DiurnalSemiArc(DeclinationOfVec(EclipticPoint(ascendant, epsilon)), chart.latitude);
    const double nsa = 180.0 - dsa;
    // Offsets in right ascension from the RAMC. The rising degree stands one diurnal semi-arc east
    // of the meridian, so cusp 1 gets dsa itself. With dsa = 105 and nsa = 75 the six offsets are
    // 0, 35, 70, 105, 130 and 155.
    const std::pair<int, double> ras[] = {{10, 0},  {11, dsa / 3},      {12, 2 * dsa / 3},
                                          {1, dsa}, {2, dsa + nsa / 3}, {3, dsa + 2 * nsa / 3}};
    for (const auto& [cusp, offset] : ras) {
      const double ra = RightAscensionOfVec(EclipticPoint(c[cusp], epsilon));
      EXPECT_LT(Arc(ra, chart.ramc + offset), kTolerance) << "cusp " << cusp << " " << Describe(chart);
    }
  }
}

TEST(HouseSystemsTest, MorinusProjectsEquatorStepsAlongCirclesOfLatitude) {
  for (const Chart& chart : Charts()) {
    const double epsilon = TestObliquity(chart.moment);
    const auto c = Cusps(10, chart);
    for (int cusp : {10, 11, 12, 1, 2, 3}) {
      // Counts houses from the MC: cusps 10, 11, 12, 1, 2, 3 become steps 0 to 5, so cusp 1 lies
      // 90 degrees past the RAMC.
      const int step = cusp >= 10 ? cusp - 10 : cusp + 2;
      // The equator point's ecliptic longitude is the cusp. The place's latitude does not enter,
      // so charts differing only in latitude must agree.
      const double expected = EclipticLongitudeOf(EquatorPoint(chart.ramc + 30.0 * step), epsilon);
      EXPECT_LT(Arc(c[cusp], expected), kTolerance) << "cusp " << cusp << " " << Describe(chart);
    }
  }
}

TEST(HouseSystemsTest, MeridianCuspsHaveRightAscensionsInThirtyDegreeSteps) {
  for (const Chart& chart : Charts()) {
    const double epsilon = TestObliquity(chart.moment);
    const auto c = Cusps(7, chart);
    for (int cusp : {10, 11, 12, 1, 2, 3}) {
      const int step = cusp >= 10 ? cusp - 10 : cusp + 2;
      // The reverse of the Morinus relation: here the cusp's own right ascension is stepped. For a
      // right ascension of 45 and an obliquity of 23.44 degrees the cusp is at longitude 47.46,
      // where Morinus has 42.54.
      const double ra = RightAscensionOfVec(EclipticPoint(c[cusp], epsilon));
      EXPECT_LT(Arc(ra, chart.ramc + 30.0 * step), kTolerance) << "cusp " << cusp << " " << Describe(chart);
    }
  }
}

TEST(HouseSystemsTest, EqualSignAndPorphyryHousesFromTheirAngles) {
  for (const Chart& chart : Charts()) {
    const double epsilon = TestObliquity(chart.moment);
    const double asc = AscendantOf(chart.ramc, chart.latitude, epsilon);
    const double mc = MidheavenOf(chart.ramc, epsilon);
    const auto equal = Cusps(3, chart);
    const auto fromMc = Cusps(4, chart);
    const auto signs = Cusps(5, chart);
    const auto porphyry = Cusps(6, chart);
    const double signStart = 30.0 * std::floor(asc / 30.0);
    // Adding 360 before fmod keeps the arc from going negative: an Ascendant at 20 with the MC at
    // 290 gives -270 + 360 = 90.
    const double quadrant = std::fmod(asc - mc + 360.0, 360.0);  // MC to Ascendant
    for (int n = 1; n <= 12; ++n) {
      EXPECT_LT(Arc(equal[n], asc + 30.0 * (n - 1)), kTolerance) << n << " " << Describe(chart);
      // Counted from cusp 10, so cusp 1 is MC - 270, the same as MC + 90, and need not be the
      // Ascendant.
      EXPECT_LT(Arc(fromMc[n], mc + 30.0 * (n - 10)), kTolerance) << n << " " << Describe(chart);
      // (An Ascendant on the boundary of two signs may fall in either.)
      if (asc - signStart > 1e-9 && asc - signStart < 30.0 - 1e-9) {
        EXPECT_LT(Arc(signs[n], signStart + 30.0 * (n - 1)), kTolerance) << n << " " << Describe(chart);
      }
    }
    // Each quadrant is trisected in ecliptic longitude. With 96 degrees from MC to Ascendant, the
    // next quadrant has 84 and the offsets are 0, 32, 64, 96, 124 and 152.
    const std::pair<int, double> arcs[] = {{10, 0},
                                           {11, quadrant / 3},
                                           {12, 2 * quadrant / 3},
                                           {1, quadrant},
                                           {2, quadrant + (180 - quadrant) / 3},
                                           {3, quadrant + 2 * (180 - quadrant) / 3}};
    for (const auto& [cusp, fromMidheaven] : arcs) {
      EXPECT_LT(Arc(porphyry[cusp], mc + fromMidheaven), kTolerance) << cusp << " " << Describe(chart);
    }
  }
}

TEST(HouseSystemsTest, OppositeCuspsDifferByExactlyHalfATurn) {
  for (const Chart& chart : Charts()) {
    for (int system : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 18}) {
      const auto c = Cusps(system, chart);
      for (int n = 1; n <= 6; ++n) {
        // A system may leave a cusp out, but then its opposite must be missing too.
        if (std::isnan(c[n])) {
          EXPECT_TRUE(std::isnan(c[n + 6]));
          continue;
        }
        EXPECT_GE(c[n], 0.0);
        EXPECT_LT(c[n], 360.0);
        // The absolute value covers both directions, 20 with 200 and 200 with 20. The bound is far
        // tighter than kTolerance, so a separately solved opposite cusp accurate only to that
        // would not do.
        EXPECT_NEAR(std::fabs(c[n + 6] - c[n]), 180.0, 1e-12) << system << " " << n << " " << Describe(chart);
      }
    }
  }
}

TEST(HouseSystemsTest, ASystemAtItsRamcGivesTheCuspsOfThePlaceWhoseSiderealTimeThatIs) {
  for (int system = 0; system <= 19; ++system) {
    for (int i = 0; i < 30; ++i) {
      const double moment = 40000.0 + i * 1013.37;
      const double latitude = -60.0 + 4.1 * i;
      const double longitude = -170.0 + 11.3 * i;
      // Separate states, so the second calculation cannot reuse results of the first.
      HouseState plainState;
      HouseState ramcState;
      testing::TestSun sun;
      const HouseSystem typed = static_cast<HouseSystem>(system);
      const HouseCuspRequest atPlace{moment, latitude, SystemAtLongitude{typed, longitude}};
      const HouseCuspResult plain = HouseCusps(plainState, sun, atPlace);
      const double ramc = 15.0 * LocalSiderealTime(moment, longitude);
      // Exact equality: HouseRamc has to arrive at the very same double as this product of
      // sidereal hours and 15.
      EXPECT_EQ(HouseRamc(atPlace), ramc);
      const HouseCuspResult byRamc =
          HouseCusps(ramcState, sun, HouseCuspRequest{moment, latitude, SystemAtGivenRamc{typed, ramc}});
      // Success is not demanded here, only that both routes end alike, whatever the system.
      EXPECT_EQ(byRamc.status, plain.status);
      for (int n = 1; n <= 12; ++n) {
        // Fatal, because the comparison below dereferences both optionals after testing only one.
        ASSERT_EQ(byRamc.Cusp(n).has_value(), plain.Cusp(n).has_value()) << system << " " << i << " cusp " << n;
        if (plain.Cusp(n)) {
          EXPECT_NEAR(*byRamc.Cusp(n), *plain.Cusp(n), 1e-9) << system << " " << i << " cusp " << n;
        }
      }
    }
  }
}

}  // namespace
}  // namespace dat2vlb::detail
