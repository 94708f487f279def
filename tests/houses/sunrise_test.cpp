#include "houses/sunrise.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

#include "support/sphere.h"
#include "support/sun_events.h"
#include "houses/house_cusps.h"
#include "houses/test_sun.h"
#include "time/calendar.h"

namespace dat2vlb::detail {
namespace {

using testing::Arc;
using testing::SunEvents;
using testing::SunRiseSet;
using testing::TestSun;

// Greenwich mean sidereal time in degrees by the closed expression in days
// from J2000.0.
double TestGmstDegrees(double moment) {
  const double d = moment - 51544.5;
  const double t = d / 36525.0;
  return std::fmod(280.46061837 + 360.98564736629 * d + 0.000387933 * t * t, 360.0);
}

// The Sun's altitude in degrees at a moment, by the test's own geometry.
double SunAltitude(double moment, double latitude, double longitude) {
  const double epsilon = testing::TestObliquity(moment);
  const testing::Vec sun = testing::EclipticPosition(TestSun::Longitude(moment), 0.0, epsilon);
  const testing::LocalSphere sphere(TestGmstDegrees(moment) + longitude, latitude);
  return testing::Deg(std::asin(testing::Dot(sun, sphere.zenith)));
}

struct ZerosCase {
  double yMinus, y0, yPlus;
  int nz;
  double z1, z2, xe, ye;
};

TEST(QuadraticZerosTest, Table) {
  const ZerosCase cases[] = {
      // y = x^2 + 0.5 x - 0.5: zeros -1 and 0.5, both in the window.
      {0.0, -0.5, 1.0, 2, -1.0, 0.5, -0.25, -0.5625},
      // y = x^2 + 2x - 1: zeros -1 - sqrt 2 (outside) and -1 + sqrt 2.
      {-2.0, -1.0, 2.0, 1, std::sqrt(2.0) - 1.0, std::sqrt(2.0) - 1.0, -1.0, -2.0},
      // y = -x^2 + 0.25: zeros -0.5 and 0.5, a maximum at 0.
      {-0.75, 0.25, -0.75, 2, -0.5, 0.5, 0.0, 0.25},
      // y = x^2 + 1: no zeros.
      {2.0, 1.0, 2.0, 0, 0.0, 0.0, 0.0, 1.0},
      // Collinear samples, y = x: a straight line with its zero at 0.
      {-1.0, 0.0, 1.0, 1, 0.0, 0.0, 0.0, 0.0},
      // y = 1 - x: its zero at the window's end.
      {2.0, 1.0, 0.0, 1, 1.0, 1.0, 0.0, 1.0},
      // y = 0.5 - 0.1 x: zero at 5, outside.
      {0.6, 0.5, 0.4, 0, 5.0, 5.0, 0.0, 0.5},
      // Three equal samples: neither zero nor extremum.
      {1.0, 1.0, 1.0, 0, 0.0, 0.0, 0.0, 1.0},
      {0.0, 0.0, 0.0, 0, 0.0, 0.0, 0.0, 0.0},
  };
  for (const ZerosCase& c : cases) {
    const QuadraticZerosResult r = QuadraticZeros(c.yMinus, c.y0, c.yPlus);
    EXPECT_EQ(r.nz, c.nz) << c.yMinus << " " << c.y0 << " " << c.yPlus;
    EXPECT_FALSE(std::isnan(r.z1) || std::isnan(r.z2) || std::isnan(r.xe) || std::isnan(r.ye));
    if (c.nz > 0 || c.z1 != 0.0) {
      EXPECT_NEAR(r.z1, c.z1, 1e-12) << c.yMinus << " " << c.y0 << " " << c.yPlus;
      EXPECT_NEAR(r.z2, c.z2, 1e-12) << c.yMinus << " " << c.y0 << " " << c.yPlus;
    }
    EXPECT_NEAR(r.xe, c.xe, 1e-12);
    EXPECT_NEAR(r.ye, c.ye, 1e-12);
  }
}

TEST(QuadraticZerosTest, NearlyStraightSamplesKeepTheirZeroPrecise) {
  // y = 1e-12 x^2 + x + 0.3: the zero near -0.3, the other at -1e12.
  const double a = 1e-12;
  const QuadraticZerosResult r = QuadraticZeros(a - 1.0 + 0.3, 0.3, a + 1.0 + 0.3);
  EXPECT_EQ(r.nz, 1);
  // -c/b - a c^2/b^3 + ...; the textbook form -b/2a + sqrt(...)/2|a| would
  // lose four digits to cancellation here.
  EXPECT_NEAR(r.z1, -0.3 - 0.09 * a, 1e-12);
}

TEST(SunRiseSetTest, TheSunStandsAtMinusFiftyArcminutesAtTheFoundTimes) {
  int events = 0;
  for (double latitude : {0.0, 15.0, 35.0, 52.0, 60.0, 65.0, -20.0, -45.0, -60.0}) {
    for (int i = 0; i < 24; ++i) {
      const std::int32_t day = 51544 + 15 * i + (i % 5);
      const double longitude = -170.0 + 14.5 * i;
      TestSun sun;
      SiderealState sidereal;
      const SunEvents e = SunRiseSet(sun, sidereal, day, 0.0, latitude, longitude);
      // At most 25 hourly samples, and at most five to refine each event.
      EXPECT_LE(sun.calls, 25 + 2 * 5);
      for (std::int32_t seconds : {e.rise, e.set}) {
        if (seconds == -1) continue;
        ASSERT_GE(seconds, 0);
        ASSERT_LE(seconds, 86400);
        // Within the second cut off by the truncation: the Sun climbs at most
        // a quarter of an arcminute per second.
        const double altitude = SunAltitude(DayNumberFromDayTime(day, seconds), latitude, longitude);
        EXPECT_NEAR(altitude * 60.0, -50.0, 0.26) << latitude << " " << day << " " << seconds;
        ++events;
      }
      // The event altitude is crossed within the second after the found time.
      const double margin = 0.002 / 60.0;
      if (e.rise != -1) {
        const double t = DayNumberFromDayTime(day, e.rise);
        EXPECT_LT(SunAltitude(t, latitude, longitude), -50.0 / 60.0 + margin) << latitude << " " << day;
        EXPECT_GT(SunAltitude(t + 1.0 / 86400.0, latitude, longitude), -50.0 / 60.0 - margin) << latitude << " " << day;
      }
      if (e.set != -1) {
        const double t = DayNumberFromDayTime(day, e.set);
        EXPECT_GT(SunAltitude(t, latitude, longitude), -50.0 / 60.0 - margin) << latitude << " " << day;
        EXPECT_LT(SunAltitude(t + 1.0 / 86400.0, latitude, longitude), -50.0 / 60.0 + margin) << latitude << " " << day;
      }
      EXPECT_EQ(e.aboveAtStart, SunAltitude(day, latitude, longitude) > -50.0 / 60.0) << latitude << " " << day;
    }
  }
  EXPECT_GT(events, 380);
}

TEST(SunRiseSetTest, AtTheEquatorAndGreenwichSunriseNearSixAndSunsetNearEighteen) {
  for (std::int32_t day : {51544, 51624, 51716, 51800, 51900}) {
    TestSun sun;
    SiderealState sidereal;
    const SunEvents e = SunRiseSet(sun, sidereal, day, 0.0, 0.0, 0.0);
    // The equation of time moves both by up to a quarter of an hour.
    EXPECT_NEAR(e.rise, 6 * 3600, 20 * 60) << day;
    EXPECT_NEAR(e.set, 18 * 3600, 20 * 60) << day;
  }
}

TEST(SunRiseSetTest, ZoneShiftsTheDayAndDiskCentreRaisesTheEventAltitude) {
  TestSun sun;
  SiderealState sidereal;
  const SunEvents utc = SunRiseSet(sun, sidereal, 51650, 0.0, 40.0, 30.0);
  const SunEvents zone = SunRiseSet(sun, sidereal, 51650, 2.0, 40.0, 30.0);
  EXPECT_NEAR(zone.rise - utc.rise, 7200, 2);
  const EventHours limb = FindEvents(sun, sidereal, 0, 51650, 0.0, 30.0, 40.0, kSunEventAltitude);
  const EventHours centre = FindEvents(sun, sidereal, 0, 51650, 0.0, 30.0, 40.0, kSunEventAltitude, true);
  EXPECT_GT(centre.riseHour, limb.riseHour + 0.02);
  EXPECT_LT(centre.setHour, limb.setHour - 0.02);
}

TEST(SunRiseSetTest, PolarDayHasNoSunset) {
  TestSun sun;
  SiderealState sidereal;
  const SunEvents e = SunRiseSet(sun, sidereal, 51716, 0.0, 70.0, 20.0);
  EXPECT_EQ(e.rise, -1);
  EXPECT_EQ(e.set, -1);
  EXPECT_TRUE(e.aboveAtStart);
  const SunEvents night = SunRiseSet(sun, sidereal, 51900, 0.0, 70.0, 20.0);
  EXPECT_EQ(night.set, -1);
  EXPECT_FALSE(night.aboveAtStart);
}

struct DayArc {
  double moment;
  double latitude;
  double longitude;
};

TEST(DayArcAscendantTest, ChartsAtSunriseAndSunsetTakeTheSunsLongitude) {
  for (const DayArc& c : {DayArc{51700.0, 45.0, 10.0}, DayArc{51800.0, -30.0, 100.0}, DayArc{51544.0, 0.0, 0.0}}) {
    TestSun sun;
    SiderealState sidereal;
    const SunEvents e = SunRiseSet(sun, sidereal, static_cast<std::int32_t>(c.moment), 0.0, c.latitude, c.longitude);
    ASSERT_NE(e.rise, -1);
    ASSERT_NE(e.set, -1);
    const double atRise = DayNumberFromDayTime(static_cast<std::int32_t>(c.moment), e.rise);
    const double atSet = DayNumberFromDayTime(static_cast<std::int32_t>(c.moment), e.set);
    EXPECT_NEAR(DayArcAscendant(sun, sidereal, atRise, c.latitude, c.longitude).value(), TestSun::Longitude(atRise),
                1e-9);
    EXPECT_NEAR(
        Arc(DayArcAscendant(sun, sidereal, atSet, c.latitude, c.longitude).value(), TestSun::Longitude(atSet) + 180.0),
        0.0, 1e-9);
  }
}

TEST(DayArcAscendantTest, RunsUniformlyThroughHalfTheZodiacByDayAndByNight) {
  const std::int32_t day = 51623;  // 20 March 2000, the equinox
  TestSun sun;
  SiderealState sidereal;
  const SunEvents e = SunRiseSet(sun, sidereal, day, 0.0, 48.0, 15.0);
  ASSERT_LT(e.rise, e.set);
  const double sunrise = TestSun::Longitude(DayNumberFromDayTime(day, e.rise));
  const double sunset = TestSun::Longitude(DayNumberFromDayTime(day, e.set));
  // Local noon, halfway between sunrise and sunset: 90 degrees past the Sun
  // (less the quarter degree the Sun moves in the morning).
  const double noon = DayNumberFromDayTime(day, (e.rise + e.set) / 2);
  EXPECT_NEAR(Arc(DayArcAscendant(sun, sidereal, noon, 48.0, 15.0).value(), TestSun::Longitude(noon) + 90.0), 0.0, 0.3);
  for (int k = 0; k < 10; ++k) {
    const std::int32_t s = e.rise + (e.set - e.rise) * k / 10;
    const double expected = sunrise + 180.0 * (s - e.rise) / (e.set - e.rise);
    EXPECT_NEAR(Arc(DayArcAscendant(sun, sidereal, DayNumberFromDayTime(day, s), 48.0, 15.0).value(), expected), 0.0,
                1e-9);
  }
  // After sunset: from the point opposite the setting Sun, 180 degrees until
  // the next day's sunrise.
  const SunEvents tomorrow = SunRiseSet(sun, sidereal, day + 1, 0.0, 48.0, 15.0);
  const std::int32_t night = tomorrow.rise + 86400 - e.set;
  for (std::int32_t s : {e.set + 1, e.set + 3600, 86399}) {
    const double expected = sunset + 180.0 + 180.0 * (s - e.set) / night;
    EXPECT_NEAR(Arc(DayArcAscendant(sun, sidereal, DayNumberFromDayTime(day, s), 48.0, 15.0).value(), expected), 0.0,
                1e-9);
  }
  // Before sunrise: from the point opposite the Sun at yesterday's sunset.
  const SunEvents yesterday = SunRiseSet(sun, sidereal, day - 1, 0.0, 48.0, 15.0);
  const double yesterdaySunset = TestSun::Longitude(DayNumberFromDayTime(day - 1, yesterday.set));
  const std::int32_t lastNight = e.rise + 86400 - yesterday.set;
  for (std::int32_t s : {0, e.rise - 1}) {
    const double expected = yesterdaySunset + 180.0 + 180.0 * (s + 86400 - yesterday.set) / lastNight;
    EXPECT_NEAR(Arc(DayArcAscendant(sun, sidereal, DayNumberFromDayTime(day, s), 48.0, 15.0).value(), expected), 0.0,
                1e-9);
  }
}

TEST(DayArcAscendantTest, NearTheDateLineSunsetComesBeforeSunriseInTheUtDay) {
  // At 170 degrees east the Sun sets about 6h UT and rises about 18h UT.
  const std::int32_t day = 51700;
  TestSun sun;
  SiderealState sidereal;
  const SunEvents e = SunRiseSet(sun, sidereal, day, 0.0, 35.0, 170.0);
  ASSERT_GE(e.rise, e.set);
  const double sunrise = TestSun::Longitude(DayNumberFromDayTime(day, e.rise));
  // After the day's sunrise: that same sunrise, until the next day's sunset.
  const SunEvents tomorrow = SunRiseSet(sun, sidereal, day + 1, 0.0, 35.0, 170.0);
  const std::int32_t s = e.rise + 1800;
  const double expected = sunrise + 180.0 * 1800.0 / (tomorrow.set + 86400 - e.rise);
  EXPECT_NEAR(Arc(DayArcAscendant(sun, sidereal, DayNumberFromDayTime(day, s), 35.0, 170.0).value(), expected), 0.0,
              1e-9);
  // Before the day's sunset: still the daylight since yesterday's sunrise.
  const SunEvents before = SunRiseSet(sun, sidereal, day - 1, 0.0, 35.0, 170.0);
  const double yesterday = TestSun::Longitude(DayNumberFromDayTime(day - 1, before.rise));
  const std::int32_t early = e.set - 600;
  const double expectedEarly = yesterday + 180.0 * (early + 86400.0 - before.rise) / (e.set + 86400 - before.rise);
  EXPECT_NEAR(Arc(DayArcAscendant(sun, sidereal, DayNumberFromDayTime(day, early), 35.0, 170.0).value(), expectedEarly),
              0.0, 1e-9);
}

// At 40 N, 90 W on 9 March 2000 the Sun sets at 23:59:56 UT of the day before
// and at 0:01:00 UT of the day after: the UT day itself has no sunset. The
// events that bound the chart still give its day arc (this once left every
// cusp of systems 17 and 18 not computed).
TEST(DayArcAscendantTest, EventsJustAcrossMidnightUtStillBoundTheChart) {
  const std::int32_t day = 51612;
  TestSun sun;
  SiderealState sidereal;
  const SunEvents today = SunRiseSet(sun, sidereal, day, 0.0, 40.0, -90.0);
  const SunEvents before = SunRiseSet(sun, sidereal, day - 1, 0.0, 40.0, -90.0);
  const SunEvents after = SunRiseSet(sun, sidereal, day + 1, 0.0, 40.0, -90.0);
  ASSERT_EQ(today.set, -1);
  ASSERT_NE(today.rise, -1);
  ASSERT_GT(before.set, 86300);
  ASSERT_LT(after.set, 100);

  // Night since the sunset of the day before, until the day's sunrise.
  const double sunset = TestSun::Longitude(DayNumberFromDayTime(day - 1, before.set));
  for (std::int32_t s : {0, 3 * 3600, today.rise - 1}) {
    const double expected = sunset + 180.0 + 180.0 * (s + 86400.0 - before.set) / (today.rise + 86400.0 - before.set);
    const std::optional<double> dayArc = DayArcAscendant(sun, sidereal, DayNumberFromDayTime(day, s), 40.0, -90.0);
    ASSERT_TRUE(dayArc.has_value()) << s;
    const double ascendant = *dayArc;
    EXPECT_NEAR(Arc(ascendant, expected), 0.0, 1e-9) << s;
  }
  // Daylight since the day's sunrise, until the sunset after 0h UT.
  const double sunrise = TestSun::Longitude(DayNumberFromDayTime(day, today.rise));
  for (std::int32_t s : {today.rise, today.rise + 7200, 86399}) {
    const double expected = sunrise + 180.0 * (s - today.rise) / (after.set + 86400.0 - today.rise);
    const std::optional<double> dayArc = DayArcAscendant(sun, sidereal, DayNumberFromDayTime(day, s), 40.0, -90.0);
    ASSERT_TRUE(dayArc.has_value()) << s;
    const double ascendant = *dayArc;
    EXPECT_NEAR(Arc(ascendant, expected), 0.0, 1e-9) << s;
  }
  // The two day-arc house systems have all their cusps at such a moment.
  HouseState state;
  for (HouseSystem system : {HouseSystem::kBrahmagupta, HouseSystem::kMedical}) {
    const HouseCuspResult result = HouseCusps(
        state, sun, HouseCuspRequest{DayNumberFromDayTime(day, 86399), 40.0, SystemAtLongitude{system, -90.0}});
    ASSERT_EQ(result.status, HouseCuspsStatus::kComputed);
    for (const auto& cusp : result.cusps) EXPECT_TRUE(cusp.has_value()) << static_cast<int>(system);
  }
}

TEST(DayArcAscendantTest, NoSunsetInTheDayGivesNone) {
  TestSun sun;
  SiderealState sidereal;
  EXPECT_FALSE(DayArcAscendant(sun, sidereal, 51716.5, 70.0, 20.0).has_value());
  EXPECT_FALSE(DayArcAscendant(sun, sidereal, 51900.5, -70.0, 20.0).has_value());
}

}  // namespace
}  // namespace dat2vlb::detail
