// The record mapping: what a record asks the chart computation for, and how
// the computed points are stored (the longitude 371 of a point not computed,
// the speed 371 of the cusps, the values a six-byte real holds).
#include "mapping/chart_record_mapping.h"

#include <gtest/gtest.h>

#include <cmath>

#include "library/real6.h"
#include "time/calendar.h"

namespace dat2vlb {

using detail::ChartInput;
using detail::ChartPointTable;
using detail::ChartPointValues;
using detail::DayNumberFromDayTime;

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
  ChartPointTable points;
  ChartPointValues& absentBody = points[static_cast<std::size_t>(PointIndex(PointId::kChiron))];
  absentBody = ChartPointValues{NotComputedReason::kOutsideKnownEra, 12.0, 0.5, 3.5, 0.0, 1.0};
  ChartPointValues& cusp = points[static_cast<std::size_t>(PointIndex(PointId::kCusp1))];
  cusp.longitude = 100.0;
  cusp.speed.reset();
  ChartPointValues& inNoHouse = points[static_cast<std::size_t>(PointIndex(PointId::kSunMoonMidpoint))];
  inNoHouse.longitude = 200.0;
  inNoHouse.housePosition.reset();

  ChartRecord record;
  StorePointTable(points, record);
  const ChartPoint& storedBody = record.Point(PointId::kChiron);
  EXPECT_EQ(storedBody, (ChartPoint{kNotComputed, 0.5, 3.5, 0.0, 1.0})) << "only the longitude marks it";
  EXPECT_EQ(record.Point(PointId::kCusp1), (ChartPoint{100.0, 0.0, 0.0, kNotComputed, 0.0}));
  EXPECT_EQ(record.Point(PointId::kSunMoonMidpoint), (ChartPoint{200.0, 0.0, kNotComputed, 0.0, 0.0}));

  const ChartPointTable back = PointTableOfRecord(record);
  const ChartPointValues& readBody = back[static_cast<std::size_t>(PointIndex(PointId::kChiron))];
  EXPECT_FALSE(readBody.Computed());
  EXPECT_EQ(readBody.distance, 1.0);
  EXPECT_FALSE(back[static_cast<std::size_t>(PointIndex(PointId::kCusp1))].speed.has_value());
  EXPECT_FALSE(back[static_cast<std::size_t>(PointIndex(PointId::kSunMoonMidpoint))].housePosition.has_value());
  ChartRecord again;
  StorePointTable(back, again);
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
  const ChartInput input = ChartInputOfRecord(record, false, true);
  ASSERT_TRUE(input.ut.has_value());
  EXPECT_EQ(*input.ut, DayNumberFromDayTime(35489, 27000));
  EXPECT_DOUBLE_EQ(input.tt, *input.ut + 43.2 / 86400.0);
  // The record packs the place in a float: within its step (4e-6 degree).
  EXPECT_NEAR(input.longitude, 37.0 + 35.0 / 60.0, 1e-5);
  EXPECT_NEAR(input.latitude, -(55.0 + 45.0 / 60.0), 1e-5);
  EXPECT_EQ(input.houseSystem, 7);
  EXPECT_EQ(input.chartKind, 16);
  EXPECT_TRUE(input.heliocentric);
  EXPECT_FALSE(input.computeBodies);
  EXPECT_TRUE(input.computeHouses);
  EXPECT_FALSE(input.momentFromMidheaven);

  // Day -1: no date, unless the converter read 16 November 1858.
  record.Day = -1;
  EXPECT_FALSE(ChartInputOfRecord(record, true, true).ut.has_value());
  EXPECT_EQ(ChartInputOfRecord(record, true, true, DayMinusOne::kSixteenNovember1858).ut,
            DayNumberFromDayTime(-1, 27000));
  // Without a date, the midpoint of the two moments and the MC of the record.
  record.midpointDay1 = 40000;
  record.midpointTime1 = 0;
  record.midpointDay2 = 40002;
  record.midpointTime2 = 43200;
  const ChartInput midpoint = ChartInputOfRecord(record, true, true);
  EXPECT_EQ(midpoint.ut, DayNumberFromDayTime(40001, 21600));
  EXPECT_TRUE(midpoint.momentFromMidheaven);
  record.midpointDay2 = -1;
  EXPECT_EQ(ChartInputOfRecord(record, true, true).ut, DayNumberFromDayTime(40000, 0));
}

}  // namespace
}  // namespace dat2vlb
