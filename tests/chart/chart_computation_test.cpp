#include "mapping/chart_record_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "api/calculator_access.h"
#include "bodies/body_angles.h"
#include "chart/chart_points.h"
#include "houses/sunrise.h"
#include "support/paths.h"
#include "support/sun_events.h"
#include "support/temp_dir.h"
#include "time/angles.h"
#include "time/calendar.h"

namespace dat2vlb::detail {
namespace {

// A natal record as the converter fills it: 17 Jan 1956, 7:30 UT.
ChartRecord NatalRecord(float latitude = 55.45f, std::uint8_t houseSystem = 1) {
  ChartRecord r;
  r.Day = 35489;
  r.time = 27000;
  r.longitude = 37.35f;
  r.latitude = latitude;
  r.deltaT = 31.36;
  r.chartKind = 1;
  r.houseSystem = houseSystem;
  r.midpointDay1 = -1;
  r.midpointDay2 = -1;
  return r;
}

class ChartComputationTest : public ::testing::Test {
 protected:
  ChartComputationTest() { UseEphemerisFolder(testing::SourcePath("data")); }
  void UseEphemerisFolder(const std::string& folder) {
    CalculatorOptions options;
    options.ephemerisDirectory = folder;
    calculator_ = std::make_unique<RecordCalculator>(options);
  }
  ChartContext& Context() { return detail::CalculatorAccess::Context(calculator_->calculator); }
  // Computes the chart; its warnings are kept in warnings_.
  void Compute(ChartRecord& r, bool bodies = true, bool houses = true) {
    warnings_ = ComputeChart(*calculator_, r, bodies, houses);
  }
  const ChartPoint& At(const ChartRecord& r, int i) { return r.points[static_cast<std::size_t>(i)]; }
  static std::array<double, 12> CuspLongitudes(const ChartRecord& r) {
    std::array<double, 12> cusps{};
    for (std::size_t n = 0; n < 12; ++n) cusps[n] = r.points[17 + n].longitude;
    return cusps;
  }
  bool NoWarnings() const {
    return !warnings_.polarHouseSystem && !warnings_.polarSystemWithoutCusps && !warnings_.vertexInTropics &&
           warnings_.bodiesFromTheory.none() && !warnings_.chironOutsideKnownEra;
  }

  std::unique_ptr<RecordCalculator> calculator_;
  ChartWarnings warnings_;
};

TEST_F(ChartComputationTest, ANatalChartFillsPoints1To47) {
  ChartRecord r = NatalRecord();
  Compute(r);
  for (int i = 1; i <= 46; ++i) {
    EXPECT_NE(At(r, i).longitude, kNotComputed) << i;
    EXPECT_GE(At(r, i).longitude, 0.0) << i;
    EXPECT_LT(At(r, i).longitude, 360.0) << i;
  }
  EXPECT_EQ(At(r, 47).longitude, 0.0);
  for (int i = 48; i <= 55; ++i) EXPECT_EQ(At(r, i).longitude, kNotComputed) << i;
  EXPECT_EQ(r.houseSystem, 1);
  EXPECT_TRUE(NoWarnings());
  EXPECT_EQ(calculator_->NonFinitePoints(), 0);
  // Points 11..14 hold bodies 11, 10, 12, 13 in that order.
  BodyState bodies;
  bodies.ephemerisDirectorySetting = testing::SourcePath("data");
  const double tt = 35489 + 27000 / 86400.0 + 31.36 / 86400.0;
  const int bodyOf[] = {11, 10, 12, 13};
  for (int i = 0; i < 4; ++i) {
    const std::optional<BodyCoordinates> expected = BodyPosition(bodies, 0, tt, BodyOfNumber(bodyOf[i]), true).position;
    ASSERT_TRUE(expected) << 11 + i;
    EXPECT_DOUBLE_EQ(At(r, 11 + i).longitude, expected->longitude) << 11 + i;
  }
  EXPECT_EQ(At(r, 12).speed, -0.053);  // the mean node
  // The uniform points carry their fixed speeds.
  EXPECT_EQ(At(r, 15).speed, 0.1408);
  EXPECT_EQ(std::fabs(At(r, 16).speed), 0.0014333333333333);
}

// Nothing knows Chiron before 675: its point is not computed and has no
// house position, the chart says so, and every other point is there, from
// the files (they reach back to -1153).
TEST_F(ChartComputationTest, BeforeTheYear675ChironIsNotComputed) {
  ChartRecord r = NatalRecord();
  r.Day = -496318;  // 1 January 500 (Julian calendar)
  r.deltaT = 5700.0;
  Compute(r);
  EXPECT_TRUE(warnings_.chironOutsideKnownEra);
  EXPECT_TRUE(warnings_.bodiesFromTheory.none());
  EXPECT_EQ(At(r, point::kChiron).longitude, kNotComputed);
  for (int i = 1; i <= 46; ++i) {
    if (i == point::kChiron) continue;
    EXPECT_NE(At(r, i).longitude, kNotComputed) << i;
  }
  // The next chart, in 1956, has Chiron again and says nothing.
  ChartRecord modern = NatalRecord();
  Compute(modern);
  EXPECT_TRUE(NoWarnings());
  EXPECT_NE(At(modern, point::kChiron).longitude, kNotComputed);
}

// Without ephemeris files Jupiter to Pluto, Chiron and the asteroids come
// from the built-in theories, and the chart names them by body number.
TEST_F(ChartComputationTest, TheChartNamesTheBodiesThatCameFromATheory) {
  testing::TempDir empty;
  UseEphemerisFolder(empty.Path().string());
  ChartRecord r = NatalRecord();
  Compute(r);
  std::bitset<kBodyCount> expected;
  for (int body : {5, 6, 7, 8, 9, 12, 14, 15, 16, 17}) expected.set(static_cast<std::size_t>(body));
  EXPECT_EQ(warnings_.bodiesFromTheory, expected);
  EXPECT_FALSE(warnings_.chironOutsideKnownEra);
}

TEST_F(ChartComputationTest, BeyondThePolarCircleEqualHousesFromTheMidheaven) {
  ChartRecord polar = NatalRecord(70.30f);
  Compute(polar);
  EXPECT_EQ(warnings_.polarHouseSystem, 1);
  EXPECT_FALSE(warnings_.polarSystemWithoutCusps.has_value());
  EXPECT_FALSE(warnings_.vertexInTropics);
  EXPECT_EQ(polar.houseSystem, 4);
  for (int n = 0; n < 12; ++n) {
    EXPECT_NEAR(std::fabs(AngleDiff180(At(polar, 17 + n).longitude, Norm360(At(polar, 26).longitude + (n - 9) * 30.0))),
                0.0, 1e-9);
  }
  // Every chart at such a latitude says so again; 66.56 exactly does not.
  ChartRecord again = NatalRecord(70.30f);
  Compute(again);
  EXPECT_EQ(warnings_.polarHouseSystem, 1);
  ChartRecord limit = NatalRecord(66.3360f);  // 66 deg 33.6' = 66.56
  Compute(limit);
  EXPECT_TRUE(NoWarnings());
  EXPECT_EQ(limit.houseSystem, 1);
}

TEST_F(ChartComputationTest, InTheTropicsEveryChartSaysThatItHasNoVertex) {
  for (float latitude : {23.25f, 0.0f, -10.30f}) {
    ChartRecord r = NatalRecord(latitude);
    Compute(r);
    EXPECT_TRUE(warnings_.vertexInTropics) << latitude;
    EXPECT_FALSE(warnings_.polarHouseSystem.has_value());
    EXPECT_EQ(At(r, point::kVertex).longitude, kNotComputed);
    EXPECT_NE(At(r, point::kEastPoint).longitude, kNotComputed);
  }
  ChartRecord outside = NatalRecord(23.27f);  // 23 deg 27' is beyond 23 deg 26'
  Compute(outside);
  EXPECT_TRUE(NoWarnings());
  EXPECT_NE(At(outside, point::kVertex).longitude, kNotComputed);
}

TEST_F(ChartComputationTest, MeridianAndMorinusWorkAtEightyDegrees) {
  for (std::uint8_t system : {7, 10}) {
    ChartRecord r = NatalRecord(80.0f, system);
    Compute(r);
    EXPECT_EQ(r.houseSystem, system);
    EXPECT_NE(At(r, 17).longitude, kNotComputed);
  }
  EXPECT_TRUE(NoWarnings());
}

TEST_F(ChartComputationTest, LotsByDayAndByNight) {
  ChartRecord r = NatalRecord();
  Compute(r);
  // Put the Sun on cusp 7 (house position 7.0, a day chart) and just before it
  // (6.99..., a night chart), then compute the houses again.
  auto lotsWithSunAt = [&](double sun) {
    ChartRecord copy = r;
    copy.points[1].longitude = sun;
    Compute(copy, false, true);
    return copy;
  };
  const ChartRecord day = lotsWithSunAt(At(r, 23).longitude);
  EXPECT_DOUBLE_EQ(day.points[1].housePosition, 7.0);
  const double asc = At(day, 17).longitude, sun = At(day, 1).longitude, moon = At(day, 2).longitude;
  EXPECT_NEAR(At(day, 29).longitude, Norm360(asc + moon - sun), 1e-9);
  EXPECT_NEAR(At(day, 30).longitude, Norm360(asc + At(day, 5).longitude - At(day, 7).longitude), 1e-9);

  const ChartRecord night = lotsWithSunAt(Norm360(At(r, 23).longitude - 0.01));
  EXPECT_LT(night.points[1].housePosition, 7.0);
  const double nsun = At(night, 1).longitude;
  EXPECT_NEAR(At(night, 29).longitude, Norm360(asc + nsun - moon), 1e-9);
  EXPECT_NEAR(At(night, 30).longitude, Norm360(asc + At(night, 7).longitude - At(night, 5).longitude), 1e-9);
}

TEST_F(ChartComputationTest, TheSlowPointIsRetrogradeFurtherThan100DegreesFromTheSun) {
  // The separation grows by about a degree a day; find the day it passes 100.
  int checked = 0;
  for (std::int32_t day = 50000; day < 51000 && checked < 2; ++day) {
    ChartRecord r = NatalRecord();
    r.Day = day;
    r.time = 0;
    Compute(r, true, false);
    const double separation = AngularDistance(At(r, 16).longitude, At(r, 1).longitude);
    if (std::fabs(separation - 100.0) > 0.6) continue;
    EXPECT_EQ(At(r, 16).speed > 0, separation <= 100.0) << separation;
    ++checked;
  }
  EXPECT_EQ(checked, 2);
}

TEST_F(ChartComputationTest, UnderTheConvertersPolicyAHeliocentricRecordReducesThePointsForTheRestOfTheRun) {
  calculator_->heliocentricPolicy = HeliocentricPolicy::kReducesTheRestOfTheRun;
  ChartRecord helio = NatalRecord();
  helio.heliocentric = 1;
  Compute(helio);
  EXPECT_EQ(helio.houseSystem, 0);
  for (int i : {11, 12, 14, 15, 16, 17, 26, 28, 29, 31, 32, 33, 46, 48, 55}) {
    EXPECT_EQ(At(helio, i).longitude, kNotComputed) << i;
  }
  EXPECT_EQ(At(helio, 47).longitude, 0.0);
  EXPECT_NE(At(helio, 13).longitude, kNotComputed);  // Chiron stays
  EXPECT_NE(At(helio, 34).longitude, kNotComputed);
  // Bodies are heliocentric: the Sun's slot holds the Earth, about 1 AU away
  // and moving about a degree a day; Mercury is never more than 0.47 AU from the Sun.
  EXPECT_NEAR(At(helio, 1).distance, 0.9837, 1e-3);
  EXPECT_LT(At(helio, 3).distance, 0.47);
  EXPECT_EQ(Context().chart.positionOptions, 0);

  ChartRecord later = NatalRecord();
  Compute(later);
  for (int i : {11, 12, 14, 17, 29, 33, 46}) EXPECT_EQ(At(later, i).longitude, kNotComputed) << i;
  EXPECT_GT(At(later, 3).distance, 0.5);  // geocentric again
  EXPECT_EQ(later.houseSystem, 1);        // houses skipped, code kept
}

// A heliocentric record whose date could not be read has no chart at all:
// every point NotComputed, its codes kept, and the rule of the run untouched.
TEST_F(ChartComputationTest, AHeliocentricRecordWithoutADateHasNoChartAndReducesNothing) {
  calculator_->heliocentricPolicy = HeliocentricPolicy::kReducesTheRestOfTheRun;
  ChartRecord undated = NatalRecord();
  undated.Day = -1;
  undated.heliocentric = 1;
  undated.points[point::kSun].speed = 5.0;  // what the record held before
  Compute(undated);
  for (std::size_t i = 1; i < kPointCount; ++i) {
    EXPECT_EQ(undated.points[i], (ChartPoint{kNotComputed, 0.0, 0.0, 0.0, 0.0})) << i;
  }
  EXPECT_EQ(undated.houseSystem, 1);
  EXPECT_EQ(undated.chartKind, 1);
  EXPECT_TRUE(NoWarnings());
  EXPECT_FALSE(calculator_->runWide.onlyHeliocentricPoints);

  ChartRecord later = NatalRecord();
  Compute(later);
  for (int i : {11, 12, 14, 17, 29, 33, 46}) EXPECT_NE(At(later, i).longitude, kNotComputed) << i;
}

TEST_F(ChartComputationTest, ByDefaultAHeliocentricRecordReducesItsOwnPointsOnly) {
  ChartRecord before = NatalRecord();
  Compute(before);
  ChartRecord helio = NatalRecord();
  helio.heliocentric = 1;
  Compute(helio);
  for (int i : {11, 12, 14, 17, 29, 33, 46}) EXPECT_EQ(At(helio, i).longitude, kNotComputed) << i;
  ChartRecord later = NatalRecord();
  Compute(later);
  EXPECT_EQ(later, before);  // the whole chart again, as before the heliocentric one
}

TEST_F(ChartComputationTest, WithoutHousesOnlyTheBodiesHousePositionsAreRefreshed) {
  ChartRecord r = NatalRecord();
  Compute(r);
  ChartRecord moved = r;
  for (int i = 17; i <= 28; ++i)
    moved.points[static_cast<std::size_t>(i)].longitude = Norm360(At(r, i).longitude + 5.0);
  moved.points[29].housePosition = 99.0;
  Compute(moved, false, false);
  for (int i = 1; i <= 16; ++i) {
    EXPECT_DOUBLE_EQ(At(moved, i).housePosition, HousePositionOf(CuspLongitudes(moved), At(moved, i).longitude).value())
        << i;
  }
  EXPECT_EQ(At(moved, 29).housePosition, 99.0);
  EXPECT_EQ(At(moved, 17).longitude, Norm360(At(r, 17).longitude + 5.0));
}

TEST_F(ChartComputationTest, ChartKindsAbove15AndKind15) {
  ChartRecord r = NatalRecord();
  r.chartKind = 16;
  Compute(r);
  EXPECT_EQ(r.chartKind, 1);

  ChartRecord vertexOnly = NatalRecord();
  vertexOnly.chartKind = 15;
  for (int i = 29; i <= 32; ++i) vertexOnly.points[static_cast<std::size_t>(i)].longitude = 123.0;
  Compute(vertexOnly);
  for (int i = 29; i <= 32; ++i) EXPECT_EQ(At(vertexOnly, i).longitude, 123.0) << i;
  EXPECT_NEAR(At(vertexOnly, 33).longitude, At(r, 33).longitude, 1e-9);
}

TEST_F(ChartComputationTest, ALineWithoutADateGetsNoChart) {
  ChartRecord r = NatalRecord();
  r.Day = -1;  // what the converter stores for an unreadable date
  Compute(r);
  for (int i = 1; i < 56; ++i) EXPECT_EQ(At(r, i).longitude, kNotComputed) << i;
  EXPECT_TRUE(NoWarnings());
}

TEST_F(ChartComputationTest, RecordsOfOtherOriginTakeTheirMomentsFromTheMidpointFields) {
  // A chart computed normally gives the MC that a record without a date carries.
  ChartRecord natal = NatalRecord();
  Compute(natal);
  ChartRecord midpoint = natal;
  midpoint.Day = -1;
  midpoint.midpointDay1 = 35489;
  midpoint.midpointTime1 = 27000 - 3600;
  midpoint.midpointDay2 = 35489;
  midpoint.midpointTime2 = 27000 + 3600;
  Compute(midpoint);
  // The houses come from the stored MC, on the day of the midpoint moment.
  EXPECT_NEAR(std::fabs(AngleDiff180(At(midpoint, 26).longitude, At(natal, 26).longitude)), 0.0, 1e-6);
  EXPECT_NEAR(std::fabs(AngleDiff180(At(midpoint, 17).longitude, At(natal, 17).longitude)), 0.0, 0.01);
  // Bodies are not computed again in this mode: they keep what the record held.
  EXPECT_EQ(At(midpoint, 2).longitude, At(natal, 2).longitude);

  // With only the first moment given, that moment alone counts (not its
  // midpoint with day 0).
  ChartRecord single = natal;
  single.Day = -1;
  single.midpointDay1 = 35489;
  single.midpointTime1 = 27000;
  single.midpointDay2 = -1;
  Compute(single);
  EXPECT_NEAR(std::fabs(AngleDiff180(At(single, 17).longitude, At(natal, 17).longitude)), 0.0, 0.01);
}

TEST_F(ChartComputationTest, AnUnknownTimeOrPlaceGivesNoHousesButTheMidpoint) {
  ChartRecord r = NatalRecord(55.45f, 0);
  Compute(r);
  for (int i = 17; i <= 33; ++i) {
    if (i != 31) {
      EXPECT_EQ(At(r, i).longitude, kNotComputed) << i;
    }
  }
  EXPECT_NEAR(At(r, 31).longitude, NearerMidpoint(At(r, 1).longitude, At(r, 2).longitude), 1e-12);
  EXPECT_EQ(At(r, 31).housePosition, kNotComputed);
  EXPECT_EQ(r.houseSystem, 0);
}

TEST_F(ChartComputationTest, DayArcSystemsTakeTheSunOfTheBodyComputation) {
  // Moscow, 17 Jan 1956: find sunrise with the chart's own Sun, then compute
  // Brahmagupta and Medical houses for a chart at that moment.
  SiderealState sidereal;
  const double longitude = 37.0 + 35.0 / 60.0, latitude = 55.75;
  const testing::SunEvents events = testing::SunRiseSet(Context().sun, sidereal, 35489, 0.0, latitude, longitude);
  ASSERT_GE(events.rise, 0);
  ASSERT_GT(events.set, events.rise);
  for (std::uint8_t system : {17, 18}) {
    ChartRecord r = NatalRecord(55.45f, system);
    r.time = events.rise;
    r.deltaT = 0.0;  // the search asks for the Sun at the UT moment itself
    Compute(r);
    ASSERT_EQ(r.houseSystem, system);
    // At sunrise the first cusp is the Sun's own longitude.
    EXPECT_NEAR(std::fabs(AngleDiff180(At(r, 17).longitude, At(r, 1).longitude)), 0.0, 0.01) << int{system};
    for (int n = 0; n < 12; ++n) EXPECT_NE(At(r, 17 + n).longitude, kNotComputed) << int{system} << " cusp " << n + 1;
  }
  // Medical houses are equal houses from that first cusp.
  ChartRecord medical = NatalRecord(55.45f, 18);
  medical.time = events.rise + 3600;
  Compute(medical);
  EXPECT_NEAR(std::fabs(AngleDiff180(At(medical, 18).longitude, At(medical, 17).longitude + 30.0)), 0.0, 1e-9);
}

}  // namespace
}  // namespace dat2vlb::detail
