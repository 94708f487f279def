// The record mapping: what a record asks the chart computation for, and how
// the computed points are stored (the longitude 371 of a point not computed,
// the speed 371 of the cusps, the values a six-byte real holds).
#include "mapping/chart_record_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "library/real6.h"
#include "time/calendar.h"

namespace dat2vlb {

using detail::ChartPoint;
using detail::ChartRecord;
using detail::DayNumberFromDayTime;
using detail::kNotComputed;
using detail::Real6;

namespace {

// The record holds Real6 values (39-bit mantissa): a longitude a little
// below 360, or a house position a little below 13, would be stored as 360
// or 13, which are outside their ranges; they are stored as 0 and 1.
TEST(KeepInRangeWhenStored, TheEndsOfTheRangesBecomeTheirStarts) {
  struct Case {
    double longitude, house;
    double storedLongitude, storedHouse;
  };
  const double belowFull = std::nextafter(360.0, 0.0), belowThirteen = std::nextafter(13.0, 0.0);
  const Case cases[] = {
      {belowFull, belowThirteen, 0.0, 1.0},
      {360.0 - 1e-10, 13.0 - 1e-12, 0.0, 1.0},
      {360.0 - 1e-9, 13.0 - 1e-10, 360.0 - 1e-9, 13.0 - 1e-10},  // distinct Real6 values below the ends
      {359.5, 12.5, 359.5, 12.5},
      {kNotComputed, kNotComputed, kNotComputed, kNotComputed},
      {0.0, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    ChartPoint point;
    point.longitude = c.longitude;
    point.housePosition = c.house;
    KeepInRangeWhenStored(point);
    EXPECT_EQ(point.longitude, c.storedLongitude) << c.longitude;
    EXPECT_EQ(point.housePosition, c.storedHouse) << c.house;
    EXPECT_LT(Real6::Round(point.longitude), c.longitude == kNotComputed ? 372.0 : 360.0);
  }
}

TEST(RecordMapping, AbsentValuesAreStoredAs371AndReadBackAsAbsent) {
  ChartRecord empty;
  std::vector<PointPosition> points;
  GivenPointsOfRecord(empty, points);
  ASSERT_EQ(points.size(), 55u);
  EXPECT_EQ(points[0].point, PointId::kSun);
  EXPECT_EQ(points[54].point, PointId::kLastUnused);
  PointPosition& absentBody = points[static_cast<std::size_t>(PointIndex(PointId::kChiron) - 1)];
  absentBody = PointPosition{PointId::kChiron, NotComputedReason::kOutsideKnownEra, 12.0, 0.5, 0.0, 1.0, 3.5};
  PointPosition& cusp = points[static_cast<std::size_t>(PointIndex(PointId::kCusp1) - 1)];
  cusp.longitude = 100.0;
  cusp.speed.reset();
  cusp.housePosition.reset();
  PointPosition& inNoHouse = points[static_cast<std::size_t>(PointIndex(PointId::kSunMoonMidpoint) - 1)];
  inNoHouse.longitude = 200.0;
  inNoHouse.housePosition.reset();

  ChartRecord record;
  StorePoints(points, record);
  const ChartPoint& storedBody = record.Point(PointId::kChiron);
  EXPECT_EQ(storedBody, (ChartPoint{kNotComputed, 0.5, 3.5, 0.0, 1.0})) << "only the longitude marks it";
  EXPECT_EQ(record.Point(PointId::kCusp1), (ChartPoint{100.0, 0.0, 0.0, kNotComputed, 0.0})) << "a cusp: house 0";
  EXPECT_EQ(record.Point(PointId::kSunMoonMidpoint), (ChartPoint{200.0, 0.0, kNotComputed, 0.0, 0.0}));

  std::vector<PointPosition> back;
  GivenPointsOfRecord(record, back);
  const PointPosition& readBody = back[static_cast<std::size_t>(PointIndex(PointId::kChiron) - 1)];
  EXPECT_FALSE(readBody.Computed());
  EXPECT_EQ(readBody.distance, 1.0);
  EXPECT_FALSE(back[static_cast<std::size_t>(PointIndex(PointId::kCusp1) - 1)].speed.has_value());
  EXPECT_FALSE(back[static_cast<std::size_t>(PointIndex(PointId::kSunMoonMidpoint) - 1)].housePosition.has_value());
  ChartRecord again;
  StorePoints(back, again);
  EXPECT_EQ(again, record) << "a record read and stored again is the same";
}

TEST(RecordMapping, TheRecordsMomentPlaceAndSwitches) {
  ChartRecord record;
  record.Day = 35489;
  record.time = 27000;
  record.deltaT = 43.2;
  record.longitude = 37.35f;
  record.latitude = -55.45f;
  record.houseSystem = 7;
  record.chartKind = 16;
  record.heliocentric = 1;
  record.midpointDay1 = record.midpointDay2 = -1;
  const std::optional<ChartRequest> request = ChartRequestOfRecord(record, false, true);
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->moment.ModifiedJulianDate(), DayNumberFromDayTime(35489, 27000));
  EXPECT_EQ(request->deltaTSeconds, 43.2) << "the record's own Delta-T, not the computation's";
  // The record packs the place in a float: within its step (4e-6 degree).
  EXPECT_NEAR(request->place.longitude, 37.0 + 35.0 / 60.0, 1e-5);
  EXPECT_NEAR(request->place.latitude, -(55.0 + 45.0 / 60.0), 1e-5);
  EXPECT_EQ(request->houseSystem, HouseSystem::kMeridian);
  EXPECT_EQ(request->chartKind, 16);
  EXPECT_TRUE(request->heliocentric);
  EXPECT_FALSE(request->computeBodies);
  EXPECT_TRUE(request->computeHouses);
  EXPECT_FALSE(request->midheaven.has_value());

  // Day -1: no date, unless the converter read 16 November 1858.
  record.Day = -1;
  EXPECT_FALSE(ChartRequestOfRecord(record, true, true).has_value());
  EXPECT_EQ(ChartRequestOfRecord(record, true, true, DayMinusOne::kSixteenNovember1858)->moment.ModifiedJulianDate(),
            DayNumberFromDayTime(-1, 27000));
  // Without a date, the midpoint of the two moments and the MC of the record.
  record.midpointDay1 = 40000;
  record.midpointTime1 = 0;
  record.midpointDay2 = 40002;
  record.midpointTime2 = 43200;
  record.Point(PointId::kMidheaven).longitude = 123.5;
  const std::optional<ChartRequest> midpoint = ChartRequestOfRecord(record, true, true);
  ASSERT_TRUE(midpoint.has_value());
  EXPECT_EQ(midpoint->moment.ModifiedJulianDate(), DayNumberFromDayTime(40001, 21600));
  EXPECT_EQ(midpoint->midheaven, 123.5);
  record.midpointDay2 = -1;
  EXPECT_EQ(ChartRequestOfRecord(record, true, true)->moment.ModifiedJulianDate(), DayNumberFromDayTime(40000, 0));
}

}  // namespace
}  // namespace dat2vlb
