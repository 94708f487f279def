/*
 * Checks the vertex, the east point and the conversions between MC, RAMC and moment against
 * independent geometry or the local sidereal time. Sidereal time comes in hours and is multiplied
 * by 15 to give the RAMC in degrees, which then orients the test's sphere. The vertex test takes a
 * new HouseState for each case, while the others carry one through changing dates, so a result
 * must not depend on the date asked for before.
 */
#include "houses/sensitive_points.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/sphere.h"
#include "time/sidereal.h"

namespace dat2vlb::detail {
namespace {

using testing::Arc;
using testing::Dot;
using testing::EclipticPoint;
using testing::LocalSphere;
using testing::TestObliquity;

TEST(VertexTest, LiesOnThePrimeVerticalInTheWest) {
  int checked = 0;
  // Starts at 23.44 degrees because lower latitudes are refused, as the next test shows.
  for (double latitude : {23.44, 25.0, 35.0, 50.0, 66.0, 80.0, 89.0, -23.44, -30.0, -50.0, -75.0}) {
    for (int i = 0; i < 60; ++i) {
      const double moment = 30000.0 + 997.3 * i + 0.013 * i;
      const double longitude = -175.0 + 6.1 * i;
      HouseState state;
      const VertexResult result = Vertex(state, moment, latitude, longitude);
      ASSERT_TRUE(result.longitude.has_value()) << latitude << " " << moment;
      const double vertex = *result.longitude;
      EXPECT_FALSE(result.tropicalLatitude);
      const double ramc = 15.0 * LocalSiderealTime(moment, longitude);
      EXPECT_NEAR(Arc(result.oppositeRamc, ramc + 180.0), 0.0, 1e-9) << "the opposite meridian's RAMC";
      const LocalSphere sphere(ramc, latitude);
      const testing::Vec v = EclipticPoint(vertex, TestObliquity(moment));
      EXPECT_LT(std::fabs(testing::AngleFromPlane(v, sphere.north)), 1e-6) << latitude << " " << moment;
      // The ecliptic crosses the prime vertical at two opposite points; a negative product with
      // east selects the western one.
      EXPECT_LT(Dot(v, sphere.east), 0.0) << latitude << " " << moment;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 660);
}

TEST(VertexTest, TropicalLatitudesAreRefused) {
  HouseState state;
  struct Case {
    double moment;
    double latitude;
    bool refused;
  };
  // Brackets the limit between 23.43 and 23.44 degrees, with the southern side judged by absolute
  // latitude. A refusal must come with an empty longitude.
  for (const Case& c : {Case{51544.5, 0.0, true}, Case{51600.5, 10.0, true}, Case{51600.5, 23.43, true},
                        Case{51600.5, -23.43, true}, Case{51600.5, 23.44, false}, Case{51600.5, -50.0, false}}) {
    const VertexResult vertex = Vertex(state, c.moment, c.latitude, 10.0);
    EXPECT_EQ(vertex.tropicalLatitude, c.refused) << c.latitude;
    EXPECT_EQ(vertex.longitude.has_value(), !c.refused) << c.latitude;
  }
}

TEST(EastPointTest, IsTheEclipticPointNinetyDegreesOfRightAscensionPastTheRamc) {
  HouseState state;
  // Local sidereal time 0 h and 6 h.
  const double moment = 51544.5;
  // The longitude that cancels Greenwich's sidereal time, so the local one is 0 h; 90 degrees
  // further east it is 6 h.
  const double zeroHours = -15.0 * LocalSiderealTime(moment, 0.0);
  EXPECT_NEAR(Arc(EastPoint(state, moment, zeroHours).value(), 90.0), 0.0, 1e-9);
  EXPECT_NEAR(Arc(EastPoint(state, moment, zeroHours + 90.0).value(), 180.0), 0.0, 1e-9);
  for (int i = 0; i < 200; ++i) {
    const double m = 20000.0 + 301.7 * i;
    const double longitude = -180.0 + 1.8 * i;
    const double eastPoint = EastPoint(state, m, longitude).value();
    const double ra = testing::RightAscensionOfVec(EclipticPoint(eastPoint, TestObliquity(m)));
    EXPECT_LT(Arc(ra, 15.0 * LocalSiderealTime(m, longitude) + 90.0), 1e-9) << m;
  }
}

TEST(RamcFromMcTest, IsTheRightAscensionOfTheMc) {
  HouseState state;
  // At the equinoxes and solstices longitude and right ascension agree whatever the obliquity, so
  // these need no geometry.
  for (double mc : {0.0, 90.0, 180.0, 270.0}) EXPECT_NEAR(RamcFromMc(state, mc, 51544.5), mc, 1e-9);
  // Only a coarse bound, since the true value is about 122.2; the loop below checks precisely.
  EXPECT_LT(Arc(RamcFromMc(state, 120.0, 51544.5), 120.0), 25.0);
  for (int i = 0; i < 720; ++i) {
    const double mc = 0.5 * i + 0.01;
    const double moment = 15000.0 + 100.0 * i;
    const double ramc = RamcFromMc(state, mc, moment);
    ASSERT_GE(ramc, 0.0);
    ASSERT_LT(ramc, 360.0);
    EXPECT_LT(Arc(ramc, testing::RightAscensionOfVec(EclipticPoint(mc, TestObliquity(moment)))), 1e-9) << mc;
  }
}

TEST(MomentFromRamcTest, TheLocalSiderealTimeOfTheNewMomentIsTheRamc) {
  HouseState state;
  for (int i = 0; i < 400; ++i) {
    const double moment = 25000.0 + 211.3 * i + 0.0025 * i;  // 1927-2090, all times of day
    const double longitude = -179.0 + 0.9 * i;
    const double ramc = 0.9 * i;
    const double result = MomentFromRamc(state, ramc, longitude, moment);
    // The date must stay and only the time of day change. A civil day spans slightly more than 24
    // sidereal hours, so each RAMC occurs in it.
    EXPECT_EQ(std::trunc(result), std::trunc(moment));
    const double fraction = result - std::trunc(result);
    EXPECT_GE(fraction, 0.0);
    EXPECT_LT(fraction, 1.0);
    // Two sidereal-time expressions meet here (the one of the date's start
    // and the local sidereal time); they agree to 0.25 s of time.
    double gap = std::fmod(LocalSiderealTime(result, longitude) - ramc / 15.0, 24.0);
    // Brings the difference to the short way round: 23.99 h against 0.01 h gives 23.98, which
    // becomes -0.02.
    if (gap > 12.0) gap -= 24.0;
    if (gap < -12.0) gap += 24.0;
    EXPECT_LT(std::fabs(gap), 7e-5) << moment << " " << ramc;
  }
}

}  // namespace
}  // namespace dat2vlb::detail
