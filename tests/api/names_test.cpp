// The names, places and moments of the public API as an outside program uses
// them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "dat2vlb/chart.h"
#include "dat2vlb/names.h"

namespace dat2vlb {
namespace {

// The Ascendant and the Midheaven share their points with cusps 1 and 10, so the cusp name is what
// comes back for them. Indices with no point of their own, 0 and 200 here, still get a name
// instead of an error.
TEST(ApiNames, PointsByTheirNames) {
  const struct {
    PointId point;
    std::string_view name;
  } cases[] = {
      {PointId::kSun, "Sun"},
      {PointId::kTrueNode, "True node"},
      {PointId::kMeanNode, "Mean node"},
      {PointId::kAscendant, "Cusp 1"},
      {PointId::kMidheaven, "Cusp 10"},
      {PointId::kVertex, "Vertex"},
      {PointId::kPoseidon, "Poseidon"},
      {PointId::kZeroPoint, "Zero point"},
      {PointId::kFirstUnused, "unused point"},
      {PointId::kLastUnused, "unused point"},
      {PointOfIndex(0), "unused point"},
      {PointOfIndex(200), "unused point"},
  };
  // Several rows expect the same text, "unused point", so a failure prints the index to tell them
  // apart.
  for (const auto& c : cases) EXPECT_EQ(Name(c.point), c.name) << PointIndex(c.point);
}

TEST(ApiNames, EveryPointAndBodyHasANameOfItsOwnAndABodyIsNamedAsItsPoint) {
  std::set<std::string_view> pointNames;
  // The loop stops at the zero point because the unused points after it share one name and would
  // break the uniqueness check.
  for (int index = 1; index <= PointIndex(PointId::kZeroPoint); ++index) {
    const std::string_view name = Name(PointOfIndex(index));
    EXPECT_FALSE(name.empty());
    EXPECT_NE(name, "unused point");
    // The insertion reports false when the name is already there, which is how a duplicate shows.
    // The set holds views, not copies, so the text behind each name has to outlive this loop.
    EXPECT_TRUE(pointNames.insert(name).second) << name;
  }
  std::set<std::string_view> bodyNames;
  // Bodies are numbered from 0 and points from 1, so this loop excludes its upper bound while the
  // one above includes it.
  for (int number = 0; number < kBodyCount; ++number) {
    const std::string_view name = Name(BodyOfNumber(number));
    EXPECT_TRUE(bodyNames.insert(name).second) << name;
    // The body numbering and the point numbering differ (the nodes are 10,
    // 11 as bodies and 12, 11 as points); the names are the same.
    EXPECT_EQ(pointNames.count(name), 1u) << name;
  }
  // The set lookup above would still pass if the two nodes had swapped names, so each is compared
  // with its own point.
  EXPECT_EQ(Name(Body::kMeanNode), Name(PointId::kMeanNode));
  EXPECT_EQ(Name(Body::kTrueNode), Name(PointId::kTrueNode));
  // The numbers just past either end of the body range give a fallback name and do not throw.
  EXPECT_EQ(Name(BodyOfNumber(kBodyCount)), "unknown body");
  EXPECT_EQ(Name(BodyOfNumber(-1)), "unknown body");
}

TEST(ApiNames, HouseSystemsAndReasons) {
  EXPECT_EQ(Name(HouseSystem::kNone), "none");
  EXPECT_EQ(Name(HouseSystem::kPlacidus), "Placidus");
  EXPECT_EQ(Name(HouseSystem::kEqualFromMidheaven), "Equal from the Midheaven");
  EXPECT_EQ(Name(HouseSystem::kEqualFromSun), "Equal from the Sun");
  EXPECT_EQ(Name(static_cast<HouseSystem>(42)), "unknown house system");
  std::set<std::string_view> systems;
  // This relies on the codes running from 0 to kEqualFromSun. A system added after that one is not
  // covered until the bound is moved.
  for (int code = 0; code <= static_cast<int>(HouseSystem::kEqualFromSun); ++code) {
    EXPECT_TRUE(systems.insert(Name(static_cast<HouseSystem>(code))).second) << code;
  }
  EXPECT_EQ(Name(NotComputedReason::kComputed), "computed");
  EXPECT_EQ(Name(NotComputedReason::kPolarLatitude), "polar latitude");
  std::set<std::string_view> reasons;
  for (int code = 0; code <= static_cast<int>(NotComputedReason::kNotComputable); ++code) {
    const std::string_view name = Name(static_cast<NotComputedReason>(code));
    // The fallback text would pass the uniqueness check once, so it is ruled out separately.
    EXPECT_NE(name, "unknown reason") << code;
    EXPECT_TRUE(reasons.insert(name).second) << code;
  }
}

TEST(ApiPlace, FromLatitudeLongitudeTakesTheLatitudeFirst) {
  const Place moscow = Place::FromLatitudeLongitude(55.75, 37.58);
  EXPECT_EQ(moscow.latitude, 55.75);
  EXPECT_EQ(moscow.longitude, 37.58);

  // The same chart as the aggregate with the longitude first.
  Calculator calculator;
  ChartRequest byName;
  byName.moment = Moment::FromUniversalTime(1956, 1, 17, 7.5);
  byName.place = Place::FromLatitudeLongitude(55.75, 37.58);
  ChartRequest byOrder = byName;
  // Both orders give valid coordinates here, so no range check would notice a swap; only comparing
  // the two charts does.
  byOrder.place = Place{37.58, 55.75};
  const ChartResult a = calculator.Chart(byName);
  const ChartResult b = calculator.Chart(byOrder);
  // Without this the comparisons below could pass on two points that were both left uncomputed.
  ASSERT_TRUE(a[PointId::kAscendant].Computed());
  EXPECT_EQ(a[PointId::kAscendant].longitude, b[PointId::kAscendant].longitude);
  EXPECT_EQ(a[PointId::kMidheaven].longitude, b[PointId::kMidheaven].longitude);
}

TEST(ApiMoment, JulianDayBothWays) {
  const struct {
    double julianDay;
    double modifiedJulianDate;
  } cases[] = {{2451545.0, 51544.5}, {2400000.5, 0.0}, {2415020.0, 15019.5}, {0.0, -2400000.5}};
  // The two scales differ by 2400000.5 days: 2451545.0 - 2400000.5 = 51544.5. All the values are
  // whole or half days, which a double holds exactly, so exact equality is fair in both
  // directions.
  for (const auto& c : cases) {
    const Moment moment = Moment::FromJulianDay(c.julianDay);
    EXPECT_EQ(moment.ModifiedJulianDate(), c.modifiedJulianDate) << c.julianDay;
    EXPECT_EQ(moment.JulianDay(), c.julianDay);
    EXPECT_EQ(Moment::FromModifiedJulianDate(c.modifiedJulianDate).JulianDay(), c.julianDay);
  }
  // 1 January 2000, 12h UT.
  EXPECT_EQ(Moment::FromUniversalTime(2000, 1, 1, 12.0).JulianDay(), 2451545.0);
}

TEST(ApiMoment, CalendarDateDeltaTAndTerrestrialTimeBack) {
  const struct {
    int year, month, day;
    double hours;
  } cases[] = {{1956, 1, 17, 7.5}, {2000, 2, 29, 23.75}, {1582, 10, 4, 0.0}, {1582, 10, 15, 12.0}, {-500, 3, 1, 6.0}};
  // Each date goes to a moment and back. The midnight row, 4 October 1582, would show a rounding
  // error as the day before, and the two 1582 rows stand on either side of the calendar change.
  for (const auto& c : cases) {
    const Moment::Date date = Moment::FromUniversalTime(c.year, c.month, c.day, c.hours).UniversalDate();
    EXPECT_EQ(date.year, c.year);
    EXPECT_EQ(date.month, c.month);
    EXPECT_EQ(date.day, c.day);
    EXPECT_NEAR(date.hours, c.hours, 1e-6) << c.year << "-" << c.month << "-" << c.day;
  }
  // 25.5 hours is 1:30 of the next day.
  const Moment::Date next = Moment::FromUniversalTime(1999, 12, 31, 25.5).UniversalDate();
  // The extra hour and a half carries through day, month and year at once.
  EXPECT_EQ(next.year, 2000);
  EXPECT_EQ(next.month, 1);
  EXPECT_EQ(next.day, 1);
  EXPECT_NEAR(next.hours, 1.5, 1e-6);

  // Delta-T of 2000.0 is about 63.8 s (TT - UT); TT is UT plus Delta-T.
  const Moment j2000 = Moment::FromJulianDay(2451545.0);
  EXPECT_NEAR(j2000.DeltaTSeconds(), 63.8, 0.5);
  // Delta-T is in seconds and the date in days, hence the division: 63.8 s is about 0.00074 day.
  EXPECT_DOUBLE_EQ(j2000.TerrestrialTimeModifiedJulianDate(), 51544.5 + j2000.DeltaTSeconds() / 86400.0);
  // Delta-T grows into the past: some 3 hours at the year 0.
  EXPECT_GT(Moment::FromUniversalTime(0, 1, 1, 0.0).DeltaTSeconds(), 3600.0);
}

TEST(ApiValidation, WhatNamesNoRealThingIsAnErrorNotAChart) {
  // Dates that do not exist.
  const struct {
    int year, month, day;
  } badDates[] = {{2000, 13, 1}, {2000, 0, 1}, {2001, 2, 29},  {2000, 2, 30}, {1900, 2, 29},
                  {2000, 4, 31}, {2000, 1, 0}, {1582, 10, 10}, {2000, 1, 32}};
  for (const auto& d : badDates) {
    // 1900 is refused as a century year that is not a Gregorian leap year, while 1500, below, is
    // accepted under the Julian rule. 10 October 1582 falls among the days dropped at the calendar
    // change.
    EXPECT_THROW(Moment::FromUniversalTime(d.year, d.month, d.day, 12.0), InvalidRequest)
        << d.year << "-" << d.month << "-" << d.day;
    EXPECT_THROW(Moment::FromCivilTime(d.year, d.month, d.day, 12, 0, 0.0, 3.0), InvalidRequest);
  }
  // Days that do exist, the leap days and the calendar change among them.
  EXPECT_NO_THROW(Moment::FromUniversalTime(2000, 2, 29, 0.0));
  EXPECT_NO_THROW(Moment::FromUniversalTime(1500, 2, 29, 0.0));  // a Julian leap year
  EXPECT_NO_THROW(Moment::FromUniversalTime(1582, 10, 4, 0.0));
  EXPECT_NO_THROW(Moment::FromUniversalTime(1582, 10, 15, 0.0));
  // Universal time may run past 24 hours and carry into the next day, but civil time refuses hour
  // 25, as the next check shows.
  EXPECT_NO_THROW(Moment::FromUniversalTime(-500, 12, 31, 25.5));
  EXPECT_THROW(Moment::FromCivilTime(2000, 1, 1, 25, 0, 0.0, 0.0), InvalidRequest);
  EXPECT_THROW(Moment::FromCivilTime(2000, 1, 1, 10, 60, 0.0, 0.0), InvalidRequest);
  EXPECT_THROW(Moment::FromCivilTime(2000, 1, 1, 10, 0, -1.0, 0.0), InvalidRequest);

  Calculator calculator;
  ChartRequest request;
  request.moment = Moment::FromUniversalTime(1990, 6, 1, 12.0);
  request.place = Place::FromLatitudeLongitude(95.0, 20.0);
  EXPECT_THROW(calculator.Chart(request), InvalidRequest);
  EXPECT_THROW(calculator.CuspsAt(request.moment, request.place, HouseSystem::kPlacidus), InvalidRequest);
  // The pole itself is still a valid latitude; the limit is inclusive.
  request.place = Place::FromLatitudeLongitude(90.0, 20.0);
  EXPECT_NO_THROW(calculator.Chart(request));
  // The place is valid again by now, so the error can only come from the house system.
  request.houseSystem = static_cast<HouseSystem>(42);
  EXPECT_THROW(calculator.Chart(request), InvalidRequest);
  EXPECT_THROW(calculator.BodyAt(BodyOfNumber(26), request.moment), InvalidRequest);
  EXPECT_THROW(calculator.BodyAt(BodyOfNumber(-1), request.moment), InvalidRequest);

  // An unused point is named in the message, not a vector's range check.
  request.houseSystem = HouseSystem::kPlacidus;
  // The valid house system has to be back by now, or this call would throw outside the try block
  // and end the test early.
  const ChartResult chart = calculator.Chart(request);
  // A plain EXPECT_THROW would check only the type, and the text matters here too. An exception of
  // another type is not caught below and fails the test.
  try {
    (void)chart[PointId::kFirstUnused];
    // Reached only if the lookup returned. A fresh result ends at point 47, so index 48 is the
    // first one past it.
    ADD_FAILURE() << "no error for point 48";
  } catch (const InvalidRequest& error) {
    EXPECT_NE(std::string(error.what()).find("point 48"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace dat2vlb
