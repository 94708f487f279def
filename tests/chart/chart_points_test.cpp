/*
 * Pins the chart's point longitudes and angle arithmetic to known numbers, with most cases placed
 * where a value wraps at 360 degrees or a boundary changes the answer. The tests share no state
 * and can run in any order. Computed positions get a tolerance, while whole and half degrees,
 * which binary doubles hold exactly, are mostly compared exactly.
 */
#include "chart/chart_points.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "time/angles.h"
#include "time/calendar.h"

namespace dat2vlb::detail {
namespace {

TEST(UniformPoints, FastPointAtItsEpochsAndAfterOneTurn) {
  EXPECT_NEAR(FastUniformPointLongitude(15020), 139.17, 1e-9);
  // 36524.5 days * 0.140813 + 139.17 = 5282.2944185, less 14 turns of 360.
  EXPECT_NEAR(FastUniformPointLongitude(51544.5), 242.2944185, 1e-7);
  EXPECT_NEAR(FastUniformPointLongitude(15020 + 360.0 / 0.140813), 139.17, 1e-9);  // 2556.582 days
}

TEST(UniformPoints, SlowPointFromTheCalendarDate) {
  EXPECT_NEAR(SlowUniformPointLongitude(15020), 171.08, 1e-9);
  EXPECT_NEAR(SlowUniformPointLongitude(51544), 218.03, 1e-9);
  // Beyond the daily motion of 0.039/30 degree, the 30-day months make small
  // jumps: +0.0026 from 28 February to 1 March, +0.0002 at a new year.
  const double daily = 0.039 / 30.0;
  // February 2001 ends two days short of 30, hence 2 * 0.0013 = 0.0026; a leap year would give
  // another jump.
  const double feb28 = DayNumberFromDate(28, 2, 2001, 0), mar1 = DayNumberFromDate(1, 3, 2001, 0);
  EXPECT_NEAR(SlowUniformPointLongitude(mar1) - SlowUniformPointLongitude(feb28), daily + 0.0026, 1e-9);
  // A year adds 46.95 / 100 = 0.4695, twelve months of 0.039 only 0.468; the missing 0.0015 is the
  // daily 0.0013 plus 0.0002.
  const double dec31 = DayNumberFromDate(31, 12, 2001, 0), jan1 = DayNumberFromDate(1, 1, 2002, 0);
  EXPECT_NEAR(SlowUniformPointLongitude(jan1) - SlowUniformPointLongitude(dec31), daily + 0.0002, 1e-9);
}

TEST(InclinedOrbitPoint, AtJ2000AndADayLater) {
  const InclinedOrbitPoint p = InclinedOrbitPointPosition(51544.5);
  EXPECT_NEAR(p.longitude, 270.797839, 1e-6);
  EXPECT_NEAR(p.latitude, 1.448469, 1e-6);
  EXPECT_NEAR(p.distance, 0.0027094202, 1e-10);
  const InclinedOrbitPoint later = InclinedOrbitPointPosition(51545.5);
  EXPECT_NEAR(later.longitude - p.longitude, 0.1418475, 1e-7);
}

TEST(InclinedOrbitPoint, ANegativeNodePolynomialStillGivesALongitudeInRange) {
  const InclinedOrbitPoint p = InclinedOrbitPointPosition(60000);
  EXPECT_NEAR(p.longitude, 30.781357, 1e-6);
  for (double tt = -100000; tt < 150000; tt += 997.3) {
    const InclinedOrbitPoint q = InclinedOrbitPointPosition(tt);
    EXPECT_GE(q.longitude, 0.0);
    EXPECT_LT(q.longitude, 360.0);
  }
}

TEST(DailyMotion, UnwrapsIntoTheAsymmetricWindow) {
  EXPECT_NEAR(UnwrapDailyMotion(-359.85), 0.15, 1e-12);
  // Both limits, -10 and 20, stay as they are. Beyond them one turn is added or taken off, and
  // 349.5 is not folded back for exceeding 20.
  EXPECT_EQ(UnwrapDailyMotion(-10), -10);
  EXPECT_EQ(UnwrapDailyMotion(20.5), -339.5);
  EXPECT_EQ(UnwrapDailyMotion(-10.5), 349.5);
  EXPECT_EQ(UnwrapDailyMotion(20), 20);
}

std::array<double, 12> Cusps(std::array<double, 12> longitudes) { return longitudes; }

TEST(HousePosition, ByTheCuspsIncludingTheHouseOverZeroDegrees) {
  const auto cusps = Cusps({20, 50, 80, 110, 140, 170, 200, 230, 260, 290, 320, 350});
  // House 12 runs from 350 to 20, so 5 lies 15 of its 30 degrees in.
  EXPECT_DOUBLE_EQ(HousePositionOf(cusps, 5).value(), 12.5);
  EXPECT_DOUBLE_EQ(HousePositionOf(cusps, 355).value(), 12.0 + 5.0 / 30.0);
  // A cusp belongs to the house it opens: 1.0, not 13.0.
  EXPECT_DOUBLE_EQ(HousePositionOf(cusps, 20).value(), 1.0);
  EXPECT_DOUBLE_EQ(HousePositionOf(cusps, 65).value(), 2.5);
  // Unequal houses spanning 0 degrees in the middle of the list.
  const auto shifted = Cusps({300, 340, 10, 40, 70, 100, 120, 160, 190, 220, 250, 280});
  EXPECT_DOUBLE_EQ(HousePositionOf(shifted, 0).value(), 2.0 + 20.0 / 30.0);
  EXPECT_DOUBLE_EQ(HousePositionOf(shifted, 290).value(), 12.5);
  // Degenerate cusps hold nothing.
  EXPECT_FALSE(HousePositionOf(Cusps({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}), 100).has_value());
}

TEST(Longitudes, SeparationAndNearerMidpoint) {
  EXPECT_EQ(AngularDistance(10, 350), 20);
  EXPECT_EQ(AngularDistance(0, 180), 180);
  EXPECT_EQ(NearerMidpoint(350, 10), 0);
  EXPECT_EQ(NearerMidpoint(10, 350), 0);
  // Opposite points have two equally near midpoints, 90 and 270; the expected one is 90.
  EXPECT_EQ(NearerMidpoint(0, 180), 90);
  EXPECT_EQ(NearerMidpoint(100, 200), 150);
  // The plain mean, 200, lies on the longer arc; the shorter is 160 degrees, so 300 + 80 wraps to
  // 20.
  EXPECT_EQ(NearerMidpoint(300, 100), 20);
}

}  // namespace
}  // namespace dat2vlb::detail
