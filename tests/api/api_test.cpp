// The public API: the same charts as the converter computes, the moments it
// builds, the reasons of the points it does not compute, its warnings, and
// the day-arc house systems at ordinary places.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "mapping/chart_record_mapping.h"
#include "dat2vlb/chart.h"
#include "dat2vlb/vlb.h"
#include "library/chart_record.h"
#include "time/deltat.h"

namespace dat2vlb {

using detail::ChartPoint;
using detail::ChartRecord;
using detail::DeltaTForDayNumber;
using detail::kNotComputed;

namespace {

const std::string kData = std::string(DAT2VLB_SOURCE_DIR) + "/data";

Calculator WithShippedData() {
  CalculatorOptions options;
  options.ephemerisDirectory = kData;
  return Calculator(options);
}

double Arc(double a, double b) {
  // The remainder lies in -180..180, so the distance is taken the short way round: 359.9 and 0.1
  // are 0.2 apart, not 359.8.
  const double d = std::fabs(std::remainder(a - b, 360.0));
  return d;
}

// The day number carries the time as its fraction, in UT, and the place is given longitude first.
// Tests that name no house system get Placidus.
ChartRequest Request(double mjdUt, double longitude, double latitude, HouseSystem system = HouseSystem::kPlacidus) {
  ChartRequest request;
  request.moment = Moment::FromModifiedJulianDate(mjdUt);
  request.place = {longitude, latitude};
  request.houseSystem = system;
  return request;
}

TEST(ApiMoment, CivilTimeIsTheClockMinusItsOffsetFromUt) {
  // 10:30 on a clock three hours ahead of UT is 7:30 UT, and 7.5 / 24 gives the fraction .3125.
  const Moment moscow = Moment::FromCivilTime(1956, 1, 17, 10, 30, 0.0, +3.0);
  EXPECT_DOUBLE_EQ(moscow.ModifiedJulianDate(), 35489.3125);
  EXPECT_DOUBLE_EQ(Moment::FromUniversalTime(1956, 1, 17, 7.5).ModifiedJulianDate(), 35489.3125);
  // An offset west of Greenwich is negative, so subtracting it adds: 13:05:30 becomes 18:05:30 UT,
  // written below as 18 + 5.5 / 60 hours.
  const Moment newYork = Moment::FromCivilTime(1963, 11, 22, 13, 5, 30.0, -5.0);
  EXPECT_NEAR(newYork.ModifiedJulianDate(),
              Moment::FromUniversalTime(1963, 11, 22, 18.0 + 5.5 / 60).ModifiedJulianDate(), 1e-9);
  // The Julian calendar up to 4 October 1582: the next day is 15 October.
  EXPECT_DOUBLE_EQ(Moment::FromUniversalTime(1582, 10, 15, 0.0).ModifiedJulianDate() -
                       Moment::FromUniversalTime(1582, 10, 4, 0.0).ModifiedJulianDate(),
                   1.0);
  // A Modified Julian Date begins at midnight, so noon has the fraction .5.
  EXPECT_DOUBLE_EQ(Moment::FromUniversalTime(2000, 1, 1, 12.0).ModifiedJulianDate(), 51544.5);
}

// The converter's chart of a record and the API's chart of the same moment
// and place agree: the record path packs the place as degrees.minutes in a
// float and takes Delta-T at 0h, which moves nothing by more than 1e-4 degree.
TEST(ApiChart, EqualsTheConvertersChartOfTheSameMomentAndPlace) {
  Calculator calculator = WithShippedData();
  struct Case {
    std::int32_t day;
    std::int32_t seconds;
    // The degrees alone carry the sign and the minutes are written without one. A place less than
    // one degree south or west cannot be written this way, since -0 is 0.
    int lonDegrees, lonMinutes, latDegrees, latMinutes;
  };
  // The cases cover both signs of longitude and latitude, a day number below zero, and a place on
  // the zero meridian within a degree of the equator.
  for (const Case& c : {Case{35489, 27000, 37, 35, 55, 45}, Case{-40000, 3600, -73, 57, 40, 45},
                        Case{80000, 80000, 151, 12, -33, 52}, Case{51544, 43200, 0, 0, 0, 30}}) {
    ChartRecord record;
    record.Day = c.day;
    record.time = c.seconds;
    // The minutes go into the two decimals after the degrees, with the sign of the degrees: -73
    // and 57 become -73.57. This is not a decimal fraction of a degree; the API's value for the
    // same place is -73.95.
    record.longitude = static_cast<float>(c.lonDegrees + (c.lonDegrees < 0 ? -c.lonMinutes : c.lonMinutes) / 100.0);
    record.latitude = static_cast<float>(c.latDegrees + (c.latDegrees < 0 ? -c.latMinutes : c.latMinutes) / 100.0);
    // Delta-T is taken for the whole day number, without the seconds, as the comment above the
    // test says of the record path.
    record.deltaT = DeltaTForDayNumber(c.day);
    record.chartKind = 1;
    record.houseSystem = 1;
    record.midpointDay1 = record.midpointDay2 = -1;
    CalculatorOptions options;
    options.ephemerisDirectory = kData;
    RecordCalculator converter(options);
    ComputeChart(converter, record, true, true);

    // Here the minutes are true sixtieths, as the API takes decimal degrees: -73 and 57 become
    // -73.95.
    const double longitude = c.lonDegrees + (c.lonDegrees < 0 ? -c.lonMinutes : c.lonMinutes) / 60.0;
    const double latitude = c.latDegrees + (c.latDegrees < 0 ? -c.latMinutes : c.latMinutes) / 60.0;
    // Dividing by 86400.0 keeps the fraction: 27000 seconds are 0.3125 of a day. An integer
    // divisor would drop the time altogether.
    const ChartResult chart = calculator.Chart(Request(c.day + c.seconds / 86400.0, longitude, latitude));
    ASSERT_EQ(chart.points.size(), 47u);
    for (int i = 1; i <= 47; ++i) {
      const PointPosition& p = chart[PointOfIndex(i)];
      // Points are counted from 1 on both sides, and the record is indexed with the point number
      // itself.
      const ChartPoint& stored = record.points[static_cast<std::size_t>(i)];
      // The two paths must agree on which points are missing before their values are compared. The
      // record marks a missing point by a special longitude, the API by its reason.
      ASSERT_EQ(p.Computed(), stored.longitude != kNotComputed) << c.day << " point " << i;
      if (!p.Computed()) continue;
      EXPECT_LT(Arc(p.longitude, stored.longitude), 1e-4) << c.day << " point " << i;
      EXPECT_NEAR(p.latitude, stored.latitude, 1e-4) << c.day << " point " << i;
      // The record holds 0 for what the API has none of: the speed of the
      // lots and angles, the house position of a cusp.
      const bool cusp = i >= 17 && i <= 28;
      // Speeds belong to points 1..16 and 34..46. The cusps 17..28, the points 29..33 and point 47
      // have none.
      EXPECT_EQ(p.speed.has_value(), i <= 16 || (i >= 34 && i <= 46)) << c.day << " point " << i;
      if (!cusp) {
        // A speed the API lacks counts as 0 here, so for points outside the cusps this also checks
        // that the record holds 0 in its place.
        EXPECT_NEAR(p.speed.value_or(0.0), stored.speed, 1e-4) << c.day << " point " << i;
      }
      EXPECT_NEAR(p.distance, stored.distance, 1e-6) << c.day << " point " << i;
      EXPECT_EQ(p.housePosition.has_value(), !cusp) << c.day << " point " << i;
      // For a cusp this checks that the record holds 0, since the API gives no house position
      // there.
      EXPECT_NEAR(p.housePosition.value_or(0.0), stored.housePosition, 1e-3) << c.day << " point " << i;
    }
  }
}

TEST(ApiChart, SingleBodiesAndCuspsAreThoseOfTheChart) {
  Calculator calculator = WithShippedData();
  const ChartRequest request = Request(44000.25, 13.4, 52.5, HouseSystem::kKoch);
  const ChartResult chart = calculator.Chart(request);
  for (int b = 0; b < kBodyCount; ++b) {
    const PointPosition body = calculator.BodyAt(BodyOfNumber(b), request.moment);
    // The chart is searched by the point the body itself reports, so a body that reported another
    // body's point would fail on its longitude.
    const PointPosition& inChart = chart[body.point];
    ASSERT_TRUE(body.Computed()) << b;
    EXPECT_DOUBLE_EQ(body.longitude, inChart.longitude) << b;
    ASSERT_TRUE(body.speed.has_value() && inChart.speed.has_value()) << b;
    EXPECT_DOUBLE_EQ(*body.speed, *inChart.speed) << b;
    EXPECT_FALSE(body.housePosition.has_value()) << "a single body lies in no house";
  }
  const HouseCuspSet koch = calculator.CuspsAt(request.moment, request.place, HouseSystem::kKoch);
  ASSERT_TRUE(koch.Computed());
  for (int n = 1; n <= 12; ++n) {
    // The cusp array counts from 0 and CuspPoint from 1. The comparison is exact: the cusps alone
    // must be the same number as in the chart, not merely close to it.
    EXPECT_EQ(koch.cusps[static_cast<std::size_t>(n - 1)], chart[CuspPoint(n)].longitude) << n;
    EXPECT_FALSE(chart[CuspPoint(n)].speed.has_value()) << "a cusp has no speed";
  }
  // These pin the link from body to point by name for a planet, an asteroid and a node, which the
  // loop above checks only through equal positions.
  EXPECT_EQ(calculator.BodyAt(Body::kMars, request.moment).point, PointId::kMars);
  EXPECT_EQ(calculator.BodyAt(Body::kCeres, request.moment).point, PointId::kCeres);
  EXPECT_EQ(calculator.BodyAt(Body::kTrueNode, request.moment).point, PointId::kTrueNode);
}

TEST(ApiChart, ResultsDoNotDependOnTheCallsBefore) {
  Calculator calculator = WithShippedData();
  const ChartRequest first = Request(50000.7, -120.0, 37.0);
  const ChartResult before = calculator.Chart(first);
  ChartRequest helio = Request(20000.1, 10.0, 70.0);
  helio.heliocentric = true;
  // The results of these two calls are dropped; what matters is the state they may leave in the
  // shared calculator. They differ from the first request in centre, house system, place and date.
  calculator.Chart(helio);
  calculator.Chart(Request(90000.2, 170.0, -80.0, HouseSystem::kBrahmagupta));
  const ChartResult after = calculator.Chart(first);
  for (int i = 1; i <= 47; ++i) {
    // Exact equality, without a tolerance, so that even a last-digit effect of the calls between
    // would show.
    EXPECT_EQ(before[PointOfIndex(i)].longitude, after[PointOfIndex(i)].longitude) << i;
    EXPECT_EQ(before[PointOfIndex(i)].reason, after[PointOfIndex(i)].reason) << i;
  }
}

TEST(ApiChart, PolarAndTropicalLatitudesGiveWarningsAndReasons) {
  Calculator calculator = WithShippedData();
  // At latitude 70 the default Placidus houses give way to equal houses from the Midheaven. The
  // chart reports this as a warning and by the system used, and the Ascendant is still computed.
  const ChartResult polar = calculator.Chart(Request(45000.5, 20.0, 70.0));
  EXPECT_TRUE(polar.Has(ChartWarning::kPolarHouseSystemReplaced));
  EXPECT_EQ(polar.houseSystemUsed, HouseSystem::kEqualFromMidheaven);
  EXPECT_TRUE(polar[PointId::kAscendant].Computed());

  const ChartResult tropical = calculator.Chart(Request(45000.5, 20.0, 10.0));
  EXPECT_TRUE(tropical.Has(ChartWarning::kVertexInTropics));
  // Latitude 10 costs the chart its Vertex only: the reason stands on that point, and the East
  // Point beside it is computed.
  EXPECT_EQ(tropical[PointId::kVertex].reason, NotComputedReason::kTropicalLatitude);
  EXPECT_TRUE(tropical[PointId::kEastPoint].Computed());

  const HouseCuspSet refused =
      calculator.CuspsAt(Moment::FromModifiedJulianDate(45000.5), {20.0, 70.0}, HouseSystem::kKoch);
  // A replacement counts as computed in the cusps-only call too. Callers that need the system they
  // asked for must compare it with houseSystemUsed.
  EXPECT_TRUE(refused.Computed()) << "replaced by equal houses from the MC, as in a chart";
  EXPECT_EQ(refused.houseSystemUsed, HouseSystem::kEqualFromMidheaven);
}

TEST(ApiChart, WithoutHousesAndHeliocentricTheReasonsSayWhy) {
  Calculator calculator = WithShippedData();
  const ChartResult none = calculator.Chart(Request(45000.5, 20.0, 45.0, HouseSystem::kNone));
  // Without a house system the angles, the first lot, the East Point and the Vertex are missing,
  // but the chart itself is valid: the midpoint of Sun and Moon needs no houses and is still
  // there.
  for (PointId p :
       {PointId::kAscendant, PointId::kMidheaven, PointId::kFirstLot, PointId::kEastPoint, PointId::kVertex}) {
    EXPECT_EQ(none[p].reason, NotComputedReason::kNoHouseSystem) << PointIndex(p);
  }
  EXPECT_TRUE(none[PointId::kSunMoonMidpoint].Computed());
  EXPECT_FALSE(none[PointId::kSun].housePosition.has_value());
  // A code that names no system, 60 as much as 20, is an error: not a chart
  // computed for a RAMC of the place's longitude, nor one without houses.
  for (int code : {20, 42, 60, 75, -1}) {
    EXPECT_THROW(calculator.Chart(Request(45000.5, 20.0, 45.0, static_cast<HouseSystem>(code))), InvalidRequest)
        << code;
  }
  // The lookup in the result throws here, not the calculation: an unused point is a wrong question
  // rather than a point left uncomputed.
  EXPECT_THROW(none[PointId::kFirstUnused], InvalidRequest);

  ChartRequest request = Request(45000.5, 20.0, 45.0);
  request.heliocentric = true;
  const ChartResult helio = calculator.Chart(request);
  // The request still asks for Placidus, the default of the helper; a heliocentric chart sets it
  // aside and reports that no system was used.
  EXPECT_EQ(helio.houseSystemUsed, HouseSystem::kNone);
  for (PointId p :
       {PointId::kTrueNode, PointId::kMeanNode, PointId::kMeanApogee, PointId::kAscendant, PointId::kInclinedOrbit}) {
    EXPECT_EQ(helio[p].reason, NotComputedReason::kNotInHeliocentricChart) << PointIndex(p);
  }
  // The Sun's place in a heliocentric chart holds the Earth. Its distance runs from about 0.983 to
  // 1.017 astronomical units over the year, which the tolerance of 0.02 just covers.
  EXPECT_NEAR(helio[PointId::kSun].distance, 1.0, 0.02);  // the Earth
  EXPECT_TRUE(helio[PointId::kChiron].Computed());
  // The last argument asks for the heliocentric position, and the single-body call must give the
  // same reason as the chart.
  EXPECT_EQ(calculator.BodyAt(Body::kTrueNode, request.moment, true).reason,
            NotComputedReason::kNotInHeliocentricChart);
  EXPECT_NEAR(calculator.BodyAt(Body::kMars, request.moment, true).longitude, helio[PointId::kMars].longitude, 1e-12);
}

TEST(ApiChart, ChironBeforeItsEraAndMomentsThatAreNoNumbers) {
  Calculator calculator = WithShippedData();
  const Moment early = Moment::FromUniversalTime(600, 6, 1, 0.0);
  // A date before Chiron's known era is answered with a reason, not with an exception, although
  // the year 600 is within the years covered.
  EXPECT_EQ(calculator.BodyAt(Body::kChiron, early).reason, NotComputedReason::kOutsideKnownEra);
  ChartRequest request;
  request.moment = early;
  request.place = {10.0, 50.0};
  const ChartResult chart = calculator.Chart(request);
  EXPECT_TRUE(chart.Has(ChartWarning::kChironOutsideKnownEra));
  EXPECT_EQ(chart[PointId::kChiron].reason, NotComputedReason::kOutsideKnownEra);
  // One body outside its era does not spoil the chart: the others are computed, and the warning
  // tells of the gap.
  EXPECT_TRUE(chart[PointId::kSun].Computed());

  // A moment that is not a number is answered too: the chart has its full 47 points, each with the
  // reason. A finite moment outside the years covered is refused with an exception instead.
  const ChartResult nan = calculator.Chart(Request(std::nan(""), 0.0, 0.0));
  ASSERT_EQ(nan.points.size(), 47u);
  for (const PointPosition& p : nan.points) EXPECT_EQ(p.reason, NotComputedReason::kNotComputable);
  EXPECT_EQ(calculator.BodyAt(Body::kSun, Moment::FromModifiedJulianDate(INFINITY)).reason,
            NotComputedReason::kNotComputable);
}

// The years covered are -999..3999 of the calendar date in UT: the first and
// the last moment of them are answered, the moments just outside refused by
// every call that takes a moment, with the year in the message.
TEST(ApiMoment, OnlyTheYearsCoveredAreComputed) {
  Calculator calculator = WithShippedData();
  // This factory takes the latitude first, while the braces used for a Place elsewhere in these
  // tests take the longitude first.
  const Place place = Place::FromLatitudeLongitude(50.0, 10.0);
  const struct {
    Moment moment;
    bool covered;
    const char* named;  // in the message of a moment refused
  } cases[] = {
      {Moment::FromUniversalTime(-999, 1, 1, 0.0), true, ""},
      {Moment::FromUniversalTime(3999, 12, 31, 23.999), true, ""},
      {Moment::FromUniversalTime(-1000, 12, 31, 23.999), false, "year -1000"},
      {Moment::FromUniversalTime(4000, 1, 1, 0.0), false, "year 4000"},
      {Moment::FromModifiedJulianDate(1e12), false, "Modified Julian Date"},
  };
  for (const auto& c : cases) {
    const Moment::Date date = c.moment.UniversalDate();
    SCOPED_TRACE(std::to_string(date.year) + "-" + std::to_string(date.month) + "-" + std::to_string(date.day));
    ChartRequest request;
    request.moment = c.moment;
    request.place = place;
    if (c.covered) {
      EXPECT_TRUE(calculator.Chart(request)[PointId::kMoon].Computed());
      EXPECT_TRUE(calculator.BodyAt(Body::kSun, c.moment).Computed());
      EXPECT_EQ(calculator.CuspsAt(c.moment, place, HouseSystem::kPlacidus).reason, NotComputedReason::kComputed);
      // Equal houses from a given cusp use no place, yet the moment is still checked, as the
      // refusals below show.
      EXPECT_EQ(calculator.CuspsAt(c.moment, EqualHousesFromFirstCusp{10.0}).reason, NotComputedReason::kComputed);
      continue;
    }
    // The exception is caught by hand because its text is checked: it must name both the moment
    // refused and the range covered. The calls after it are checked for the type alone.
    try {
      (void)calculator.Chart(request);
      ADD_FAILURE() << "no error from Chart";
    } catch (const InvalidRequest& error) {
      EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("-999..3999"), std::string::npos) << error.what();
    }
    EXPECT_THROW(calculator.BodyAt(Body::kSun, c.moment), InvalidRequest);
    EXPECT_THROW(calculator.BodyAt(Body::kPluto, c.moment, true), InvalidRequest);
    EXPECT_THROW(calculator.CuspsAt(c.moment, place, HouseSystem::kPlacidus), InvalidRequest);
    EXPECT_THROW(calculator.CuspsAt(c.moment, EqualHousesFromFirstCusp{10.0}), InvalidRequest);
    EXPECT_THROW(calculator.CuspsAt(c.moment, SystemAtRamc{HouseSystem::kKoch, 100.0, 50.0}), InvalidRequest);
  }
}

TEST(ApiChart, WithoutEphemerisFilesTheTheoriesAnswerAndSaySo) {
  CalculatorOptions options;
  // The folder does not exist, and the calculator must still be constructed and answer. The chart
  // says so by a warning and by the list of bodies taken from theory.
  options.ephemerisDirectory = std::string(DAT2VLB_SOURCE_DIR) + "/no-such-folder";
  Calculator calculator(options);
  const ChartResult chart = calculator.Chart(Request(45000.5, 20.0, 45.0));
  EXPECT_TRUE(chart.Has(ChartWarning::kBodyFromTheory));
  EXPECT_FALSE(chart.bodiesFromTheory.empty());
  EXPECT_TRUE(chart[PointId::kJupiter].Computed());
}

// The day-arc systems at 2,000 ordinary places and moments: every cusp is
// computed, also when a sunrise or sunset falls just across 0h UT.
TEST(ApiChart, DayArcSystemsHaveTheirCuspsAtOrdinaryLatitudes) {
  Calculator calculator = WithShippedData();
  int checked = 0;
  for (int i = 0; i < 1000; ++i) {
    // The square term makes each step longer than the last, so the time of day keeps shifting. The
    // moments run from 30000 to about 74271.
    const Moment moment = Moment::FromModifiedJulianDate(30000.0 + 37.0131 * i + 0.00731 * i * i);
    // The remainders keep longitude within -179.5..179.5 and latitude from -60 to just under 60,
    // clear of the polar regions. For i = 10 they are 114 and 17, which gives longitude -65.5 and
    // latitude -43.
    const Place place{-179.5 + std::fmod(47.3 * i, 359.0), -60.0 + std::fmod(13.7 * i, 120.0)};
    for (HouseSystem system : {HouseSystem::kBrahmagupta, HouseSystem::kMedical}) {
      const HouseCuspSet cusps = calculator.CuspsAt(moment, place, system);
      ASSERT_TRUE(cusps.Computed()) << moment.ModifiedJulianDate() << " " << place.longitude << " " << place.latitude;
      ++checked;
    }
  }
  // A thousand moments with two systems each. A failed assertion leaves the test before this line,
  // so the count guards against loops that ran short.
  EXPECT_EQ(checked, 2000);
}

// The cusps alone are those of a chart of the same moment, place and system,
// and so are the angles that come with them, for every system.
TEST(ApiCusps, AreTheChartsCuspsAndAnglesForEverySystem) {
  Calculator calculator = WithShippedData();
  struct Case {
    double mjd, longitude, latitude;
  };
  // Latitude 70 brings in the replacement of polar systems and latitude 5 the missing Vertex, so
  // the two calls are compared in their special cases as well.
  for (const Case& c : {Case{44000.25, 13.4, 52.5}, Case{51544.9, -73.9, 40.7}, Case{30000.1, 151.2, -33.9},
                        Case{45000.5, 20.0, 70.0}, Case{47000.3, 10.0, 5.0}}) {
    for (int code = 0; code <= 19; ++code) {
      const HouseSystem system = static_cast<HouseSystem>(code);
      const ChartResult chart = calculator.Chart(Request(c.mjd, c.longitude, c.latitude, system));
      const HouseCuspSet cusps =
          calculator.CuspsAt(Moment::FromModifiedJulianDate(c.mjd), {c.longitude, c.latitude}, system);
      const std::string where = std::to_string(code) + " at " + std::to_string(c.latitude);
      EXPECT_EQ(cusps.houseSystemUsed, chart.houseSystemUsed) << where;
      for (int n = 1; n <= 12; ++n) {
        const PointPosition& inChart = chart[CuspPoint(n)];
        // Whether a cusp was computed is kept per cusp and compared first; the longitude is
        // compared only where there is one.
        ASSERT_EQ(cusps.cuspComputed[static_cast<std::size_t>(n - 1)], inChart.Computed()) << where << " cusp " << n;
        if (inChart.Computed()) {
          EXPECT_EQ(cusps.cusps[static_cast<std::size_t>(n - 1)], inChart.longitude) << where;
        }
      }
      // With no house system only the reason is left to check, so the angles and warnings below
      // are skipped.
      if (system == HouseSystem::kNone) {
        EXPECT_EQ(cusps.reason, NotComputedReason::kNoHouseSystem);
        continue;
      }
      for (const PointPosition* angle : {&cusps.ascendant, &cusps.midheaven, &cusps.eastPoint, &cusps.vertex}) {
        // Each angle carries its own point, which finds its counterpart in the chart.
        const PointPosition& inChart = chart[angle->point];
        EXPECT_EQ(angle->reason, inChart.reason) << where << " point " << PointIndex(angle->point);
        if (inChart.Computed()) {
          EXPECT_EQ(angle->longitude, inChart.longitude) << where;
        }
      }
      EXPECT_EQ(cusps.Has(ChartWarning::kPolarHouseSystemReplaced), chart.Has(ChartWarning::kPolarHouseSystemReplaced));
      EXPECT_EQ(cusps.Has(ChartWarning::kVertexInTropics), chart.Has(ChartWarning::kVertexInTropics)) << where;
    }
  }
}

TEST(ApiCusps, BeyondThePolarLimitTheReplacementIsSaid) {
  Calculator calculator = WithShippedData();
  const HouseCuspSet polar =
      calculator.CuspsAt(Moment::FromModifiedJulianDate(45000.5), {20.0, 70.0}, HouseSystem::kPlacidus);
  EXPECT_TRUE(polar.Computed());
  EXPECT_EQ(polar.houseSystemUsed, HouseSystem::kEqualFromMidheaven);
  // The cause of the replacement has a field of its own, because the cusps themselves are computed
  // and their reason says so.
  EXPECT_EQ(polar.replacedBecause, NotComputedReason::kPolarLatitude);
  EXPECT_TRUE(polar.Has(ChartWarning::kPolarHouseSystemReplaced));
  const HouseCuspSet ordinary =
      calculator.CuspsAt(Moment::FromModifiedJulianDate(45000.5), {20.0, 60.0}, HouseSystem::kPlacidus);
  // Latitude 60 is still within the limit for Placidus and outside the tropics, so neither the
  // polar nor the Vertex warning applies and the list is empty.
  EXPECT_EQ(ordinary.houseSystemUsed, HouseSystem::kPlacidus);
  EXPECT_EQ(ordinary.replacedBecause, NotComputedReason::kComputed);
  EXPECT_TRUE(ordinary.warnings.empty());
}

// A system at the RAMC of a place gives that place's cusps; equal houses from
// a first cusp need no place and have no RAMC, East Point or Vertex.
TEST(ApiCusps, ByRamcAndByFirstCusp) {
  Calculator calculator = WithShippedData();
  const Moment moment = Moment::FromModifiedJulianDate(48000.37);
  for (HouseSystem system : {HouseSystem::kPlacidus, HouseSystem::kKoch, HouseSystem::kRegiomontanus,
                             HouseSystem::kMeridian, HouseSystem::kBrahmagupta}) {
    const HouseCuspSet atPlace = calculator.CuspsAt(moment, SystemAtPlace{system, {30.3, 59.9}});
    ASSERT_TRUE(atPlace.Computed());
    ASSERT_TRUE(atPlace.armc.has_value());
    // The RAMC already contains the longitude, so only the latitude is passed with it, and it must
    // be that of the same place. Brahmagupta is among the systems, so a day-arc system is covered
    // too.
    const HouseCuspSet atRamc = calculator.CuspsAt(moment, SystemAtRamc{system, *atPlace.armc, 59.9});
    ASSERT_TRUE(atRamc.Computed()) << static_cast<int>(system);
    // The RAMC given is handed back unchanged, hence exact equality here and a tolerance for what
    // is computed from it.
    EXPECT_EQ(atRamc.armc, atPlace.armc);
    for (std::size_t i = 0; i < 12; ++i) EXPECT_NEAR(Arc(atRamc.cusps[i], atPlace.cusps[i]), 0.0, 1e-8) << i;
    EXPECT_NEAR(Arc(atRamc.eastPoint.longitude, atPlace.eastPoint.longitude), 0.0, 1e-8);
    EXPECT_NEAR(Arc(atRamc.vertex.longitude, atPlace.vertex.longitude), 0.0, 1e-8);
  }
  const HouseCuspSet equal = calculator.CuspsAt(moment, EqualHousesFromFirstCusp{350.0});
  ASSERT_TRUE(equal.Computed());
  EXPECT_EQ(equal.houseSystemUsed, HouseSystem::kEqualFromAscendant);
  for (std::size_t i = 0; i < 12; ++i)
    EXPECT_NEAR(Arc(equal.cusps[i], 350.0 + 30.0 * static_cast<double>(i)), 0.0, 1e-12);
  EXPECT_EQ(equal.ascendant.longitude, 350.0);
  // The Midheaven stands 90 degrees before the first cusp, 350 - 90 = 260, which is also the tenth
  // cusp.
  EXPECT_NEAR(equal.midheaven.longitude, 260.0, 1e-12);
  EXPECT_FALSE(equal.armc.has_value());
  // The East Point and the Vertex need more than a first cusp, so they are reported as missing
  // input and not as a failed calculation.
  EXPECT_EQ(equal.eastPoint.reason, NotComputedReason::kMissingInput);
  EXPECT_EQ(equal.vertex.reason, NotComputedReason::kMissingInput);
}

TEST(ApiCusps, UnknownSystemsAndArgumentsThatAreNoNumbers) {
  Calculator calculator = WithShippedData();
  const Moment moment = Moment::FromModifiedJulianDate(48000.37);
  // A house system that does not exist is an error of the caller and throws; the values below that
  // are no numbers come back as a result with a reason.
  EXPECT_THROW(calculator.CuspsAt(moment, {30.0, 50.0}, static_cast<HouseSystem>(42)), InvalidRequest);
  EXPECT_EQ(calculator.CuspsAt(moment, {std::nan(""), 50.0}, HouseSystem::kPlacidus).reason,
            NotComputedReason::kNotComputable);
  EXPECT_EQ(calculator.CuspsAt(Moment::FromModifiedJulianDate(std::nan("")), EqualHousesFromFirstCusp{10.0}).reason,
            NotComputedReason::kNotComputable);
  EXPECT_EQ(calculator.CuspsAt(moment, SystemAtRamc{HouseSystem::kKoch, INFINITY, 10.0}).reason,
            NotComputedReason::kNotComputable);
}

// A program computes charts through the Calculator and keeps them in a
// library: what the library gives back is the chart, at the precision of its
// six-byte reals.
TEST(ApiLibrary, ComputedChartsAreStoredAndReadBack) {
  Calculator calculator = WithShippedData();
  std::random_device seed;
  const std::string path =
      (std::filesystem::temp_directory_path() / ("dat2vlb-api-library-" + std::to_string(seed()) + ".vlb")).string();
  std::string problem;
  std::optional<VlbWriter> writer = VlbWriter::Create(path, "Computed", problem);
  ASSERT_TRUE(writer.has_value()) << problem;
  std::vector<ChartResult> charts;
  std::vector<ChartRequest> requests = {Request(35489.3125, 37.5833, 55.75), Request(51544.5, -73.9, 40.7),
                                        Request(45000.5, 20.0, 70.0, HouseSystem::kKoch)};
  requests.push_back(Request(20000.1, 10.0, 45.0));
  requests.back().heliocentric = true;
  for (const ChartRequest& request : requests) {
    charts.push_back(calculator.Chart(request));
    // The stored chart is built from both request and result: the result holds the positions, the
    // request the moment and place. The name is in neither and is set afterwards.
    StoredChart stored = StoredChartOf(request, charts.back());
    stored.name = "Chart " + std::to_string(charts.size());
    ASSERT_TRUE(writer->Append(stored, problem)) << problem;
  }
  // Destroying the writer ends the writing before the same path is opened for reading.
  writer.reset();

  VlbReader reader = VlbReader::Open(path);
  ASSERT_EQ(reader.ChartCount(), requests.size());
  // Charts in a library are counted from 1, the two vectors from 0.
  for (std::size_t n = 1; n <= requests.size(); ++n) {
    const StoredChart back = *reader.Chart(n);
    const ChartResult& chart = charts[n - 1];
    EXPECT_EQ(back.name, "Chart " + std::to_string(n));
    // Half a second of tolerance: the moments requested fall on whole seconds, such as 20000.1,
    // which is 8640 seconds into its day.
    EXPECT_NEAR(back.ModifiedJulianDate().value(), requests[n - 1].moment.ModifiedJulianDate(), 0.5 / 86400.0);
    EXPECT_NEAR(back.latitude, requests[n - 1].place.latitude, 1e-4);
    // The library holds the system used, not the one requested; for the polar chart these differ.
    EXPECT_EQ(back.houseSystem, static_cast<int>(chart.houseSystemUsed));
    EXPECT_EQ(back.heliocentric, requests[n - 1].heliocentric);
    EXPECT_NEAR(back.deltaT, chart.deltaT, 1e-9);
    for (const PointPosition& position : chart.points) {
      const StoredPoint& p = back[position.point];
      // A point left uncomputed must come back as uncomputed, and its values are then not
      // compared.
      ASSERT_EQ(p.computed, position.Computed()) << n << " " << PointIndex(position.point);
      if (!position.Computed()) continue;
      EXPECT_NEAR(p.longitude, position.longitude, 1e-9) << n << " " << PointIndex(position.point);
      ASSERT_EQ(p.housePosition.has_value(), position.housePosition.has_value());
      if (p.housePosition) {
        EXPECT_NEAR(*p.housePosition, *position.housePosition, 1e-9);
      }
      // The cusps, the lots and the angles have no speed, and keep none.
      ASSERT_EQ(p.speed.has_value(), position.speed.has_value()) << n << " " << PointIndex(position.point);
      if (p.speed) {
        EXPECT_NEAR(*p.speed, *position.speed, 1e-9);
      }
    }
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace dat2vlb
