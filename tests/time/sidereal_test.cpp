/*
 * Checks sidereal time, obliquity and equatorial coordinates against fixed values and expressions
 * written out here. Day numbers count from 17 November 1858, so 51544.5 is noon on 1 January 2000;
 * times are in hours, angles in degrees. The functions that take a SiderealState keep their last
 * day start or obliquity in it, so some tests alter the stored value by hand to see whether the
 * next call reads it or computes it anew.
 */
#include "time/sidereal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "time/angles.h"
#include "time/calendar.h"

namespace dat2vlb::detail {
namespace {

// Greenwich mean sidereal time in hours by the closed expression in days
// from J2000.0 (degrees: 280.46061837 + 360.98564736629 d + 0.000387933 T^2
// - T^3 / 38710000), independent of the code under test.
double ReferenceGmst(double moment) {
  const double d = moment - 51544.5;
  const double t = d / 36525.0;
  double degrees = 280.46061837 + 360.98564736629 * d + (0.000387933 - t / 38710000.0) * t * t;
  degrees = std::fmod(degrees, 360.0);
  // fmod keeps the sign of its first argument, so moments before 2000 can leave a negative angle
  // here.
  if (degrees < 0) degrees += 360.0;
  return degrees / 15.0;
}

// Difference of two times of day on the 24-hour circle, hours.
double HourDifference(double a, double b) {
  // fmod leaves a value between -24 and 24, and the corrections then take the shorter way round:
  // 23.9999 against 0.0001 gives 23.9998 and then -0.0002, not almost a day.
  double d = std::fmod(a - b, 24.0);
  if (d > 12.0) d -= 24.0;
  if (d < -12.0) d += 24.0;
  return d;
}

// The fraction counts upwards from the next lower whole number, so -0.25 gives 0.75. For -1e-17
// that sum would round to exactly 1.0; the table wants 0.0, which keeps the result below 1.
TEST(FracPositiveTest, Table) {
  const struct {
    double x, frac;
  } cases[] = {{1.25, 0.25}, {-0.25, 0.75}, {3.0, 0.0}, {-3.0, 0.0}, {-2.5, 0.5}, {-1e-17, 0.0}, {0.0, 0.0}};
  for (const auto& c : cases) EXPECT_EQ(FracPositive(c.x), c.frac) << c.x;
  EXPECT_TRUE(std::isnan(FracPositive(std::numeric_limits<double>::infinity())));
}

// East longitude adds an hour for every 15 degrees. At -105 degrees, 6.664519645 - 7 is below zero
// and wraps to 23.664519645.
TEST(LocalSiderealTimeTest, KnownValues) {
  const struct {
    double moment, longitude, hours;
  } cases[] = {
      {51544.5, 0, 18.697374557},    {51544.0, 0, 6.664519645}, {51544.0, 15, 7.664519645},
      {51544.0, -105, 23.664519645}, {-0.25, 0, 21.700953842},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(LocalSiderealTime(c.moment, c.longitude), c.hours, 1e-9) << c.moment << " " << c.longitude;
  }
}

TEST(LocalSiderealTimeTest, AgreesWithTheClosedExpressionOverCenturies) {
  // 1600 to 2400, at many times of day and longitudes.
  for (int i = 0; i < 2000; ++i) {
    const double moment = -94000.0 + i * 146.137 + 0.0071 * (i % 140);
    // 37 and 360 share no factor, so the longitudes pass through every whole degree from -180 to
    // 179.
    const double longitude = -180.0 + (i * 37) % 360;
    const double lst = LocalSiderealTime(moment, longitude);
    ASSERT_GE(lst, 0.0);
    ASSERT_LT(lst, 24.0);
    EXPECT_NEAR(HourDifference(lst, ReferenceGmst(moment) + longitude / 15.0), 0.0, 1e-7) << moment;
  }
}

TEST(LocalSiderealTimeTest, NonFiniteMomentGivesNaN) {
  EXPECT_TRUE(std::isnan(LocalSiderealTime(std::numeric_limits<double>::quiet_NaN(), 0)));
  EXPECT_TRUE(std::isnan(LocalSiderealTime(std::numeric_limits<double>::infinity(), 0)));
}

TEST(SiderealDayStartTest, IsTheSiderealTimeAtZeroHoursPlusTheDailyGain) {
  for (int year = 1700; year <= 2300; year += 7) {
    for (int month = 1; month <= 12; month += 5) {
      const double day = DayNumberFromDate(3 * month, month, year, 0.0);
      double start = SiderealDayStart(day);
      // Works in place on start. The last check below subtracts unreduced values instead, as a
      // wrap at 24 hours between them would spoil the difference.
      ReduceToPeriod(start, 24.0);
      // The 1900-based expression and the J2000 one drift apart by up to
      // 0.37 s of time at the ends of these centuries (0.19 s within
      // 1900-2100); a wrong term would put them minutes apart.
      EXPECT_NEAR(HourDifference(start, ReferenceGmst(day)), 0.0, 1.1e-4) << year << " " << month;
      // A fraction of a day adds 0.0657098 hours per day, nothing else.
      EXPECT_NEAR(SiderealDayStart(day + 0.75) - SiderealDayStart(day), 0.75 * 0.0657098, 1e-9);
    }
  }
}

TEST(UniversalTimeFromSiderealTest, IsTheMomentAtWhichTheSiderealTimeOccurs) {
  SiderealState state;
  for (int i = 0; i < 500; ++i) {
    const double date = 20000.0 + i * 137.0;  // 1913 to 2100, at 0h
    const double gst = 0.047 * i;
    const double ut = UniversalTimeFromSidereal(state, date, gst);
    ASSERT_GE(ut, 0.0);
    ASSERT_LT(ut, 24.0);
    // Turns the hours found back into a moment, whose sidereal time at longitude 0 must be the gst
    // asked for.
    const double moment = std::trunc(date) + ut / 24.0;
    // Within 0.22 s of time of each other between 1913 and 2100.
    EXPECT_NEAR(HourDifference(LocalSiderealTime(moment, 0.0), gst), 0.0, 6e-5) << date << " " << gst;
  }
}

// 0.6 days make the day start 0.0394259 sidereal hours later, so 12h comes that much sooner; the
// factor 0.9972695677 turns this into 0.0393182 hours of universal time.
TEST(UniversalTimeFromSiderealTest, AFractionOfTheDateShiftsTheDayStartByTheDailyGain) {
  SiderealState state;
  const double atZero = UniversalTimeFromSidereal(state, 51000.0, 12.0);
  const double withFraction = UniversalTimeFromSidereal(state, 51000.6, 12.0);
  EXPECT_NEAR(atZero - withFraction, 0.9972695677 * 0.0657098 * 0.6, 1e-9);
}

TEST(UniversalTimeFromSiderealTest, TheSameDateComputesTheDayStartOnce) {
  SiderealState state;
  const double first = UniversalTimeFromSidereal(state, 51544.25, 10.0);
  EXPECT_EQ(state.dayStartKey, 51544.25);
  double expected = SiderealDayStart(51544.25);
  ReduceToPeriod(expected, 24.0);
  EXPECT_EQ(state.dayStart, expected);
  // A changed cached value shows that the second call takes it from the cache.
  state.dayStart += 1.0;
  const double second = UniversalTimeFromSidereal(state, 51544.25, 10.0);
  // A day start one sidereal hour later leaves one sidereal hour less until 10h, which is
  // 0.9972695677 hours of universal time.
  EXPECT_NEAR(first - second, 0.9972695677, 1e-12);
  // Another date replaces the cache.
  UniversalTimeFromSidereal(state, 51545.0, 10.0);
  EXPECT_EQ(state.dayStartKey, 51545.0);
  double next = SiderealDayStart(51545.0);
  ReduceToPeriod(next, 24.0);
  EXPECT_EQ(state.dayStart, next);
}

TEST(ObliquityTest, KnownValuesAndCache) {
  SiderealState state;
  EXPECT_NEAR(Obliquity(state, 51544), 23.439291288, 1e-9);
  EXPECT_NEAR(Obliquity(state, 15020), 23.452294431, 1e-9);
  EXPECT_EQ(state.obliquityDay, 15020);
  state.obliquity = 1.0;
  EXPECT_EQ(Obliquity(state, 15020), 1.0);
  // Another day must drop the false 1.0. The obliquity changes by only about 3.6e-7 degrees a day,
  // so the value for 15020 serves here within 1e-6.
  EXPECT_NEAR(Obliquity(state, 15021), 23.452294, 1e-6);
}

TEST(EquatorialTest, EquinoxAndSolsticePoints) {
  for (std::int32_t day : {-100000, 15020, 51544, 70000}) {
    SiderealState state;
    const double epsilon = Obliquity(state, day);
    EXPECT_NEAR(RightAscensionOf(state, 90, 0, day), 90.0, 1e-10) << day;
    EXPECT_NEAR(DeclinationOf(state, 90, 0, day), epsilon, 1e-10) << day;
    EXPECT_EQ(RightAscensionOf(state, 0, 0, day), 0.0) << day;
    EXPECT_EQ(DeclinationOf(state, 0, 0, day), 0.0) << day;
    EXPECT_NEAR(RightAscensionOf(state, 270, 0, day), 270.0, 1e-10) << day;
    // 630 is 270 plus a full turn: longitudes beyond 360 must work without being reduced first.
    EXPECT_NEAR(DeclinationOf(state, 630, 0, day), -epsilon, 1e-10) << day;
  }
}

TEST(EquatorialTest, AgreesWithARotationOfTheEclipticVector) {
  SiderealState state;
  const std::int32_t day = 47000;
  const double e = Obliquity(state, day) * kPi / 180.0;
  for (int i = 0; i < 400; ++i) {
    const double lambda = -200.0 + i * 1.37;
    const double beta = -80.0 + (i * 7) % 161;
    const double l = lambda * kPi / 180.0;
    const double b = beta * kPi / 180.0;
    const double x = std::cos(b) * std::cos(l);
    // The ecliptic and the equator share the x axis, so the change between them is a turn about x
    // by the obliquity, which leaves x as it is.
    const double y = std::cos(b) * std::sin(l) * std::cos(e) - std::sin(b) * std::sin(e);
    const double z = std::cos(b) * std::sin(l) * std::sin(e) + std::sin(b) * std::cos(e);
    double alpha = std::atan2(y, x) * 180.0 / kPi;
    if (alpha < 0) alpha += 360.0;
    const double delta = std::asin(z) * 180.0 / kPi;
    const double ra = RightAscensionOf(state, lambda, beta, day);
    ASSERT_GE(ra, 0.0);
    ASSERT_LT(ra, 360.0);
    // Near 0 degrees one result may be just above 0 and the other just below 360, so the shorter
    // arc counts.
    double d = std::fabs(ra - alpha);
    if (d > 180) d = 360 - d;
    EXPECT_LT(d, 1e-9) << lambda << " " << beta;
    EXPECT_NEAR(DeclinationOf(state, lambda, beta, day), delta, 1e-9) << lambda << " " << beta;
  }
}

}  // namespace
}  // namespace dat2vlb::detail
