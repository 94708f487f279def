// What a chart request carries beyond the moment, the place and the house
// system: its own Delta-T, the MC of a chart without a time of day, the chart
// kind, the parts computed with the points taken as given, the points of a
// heliocentric chart only, and the years outside those covered.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dat2vlb/chart.h"
#include "dat2vlb/names.h"

namespace dat2vlb {
namespace {

const std::string kData = std::string(DAT2VLB_SOURCE_DIR) + "/data";

Calculator WithShippedData(bool everyYear = false) {
  CalculatorOptions options;
  options.ephemerisDirectory = kData;
  options.computeOutsideCoveredYears = everyYear;
  return Calculator(options);
}

ChartRequest Request(double mjdUt, double latitude = 55.75, double longitude = 37.58) {
  ChartRequest request;
  request.moment = Moment::FromModifiedJulianDate(mjdUt);
  request.place = Place::FromLatitudeLongitude(latitude, longitude);
  request.houseSystem = HouseSystem::kPlacidus;
  return request;
}

double Arc(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

constexpr double kMoment = 35489.3125;  // 17 January 1956, 7:30 UT

TEST(ApiChartRequest, ItsDeltaTIsTheOneTheBodiesAreComputedWith) {
  Calculator calculator = WithShippedData();
  const ChartResult own = calculator.Chart(Request(kMoment));
  ChartRequest same = Request(kMoment);
  same.deltaTSeconds = own.deltaT;
  const ChartResult again = calculator.Chart(same);
  for (int i = 1; i <= 47; ++i) EXPECT_EQ(again[PointOfIndex(i)], own[PointOfIndex(i)]) << i;

  // An hour more of Delta-T puts the bodies where they are an hour later;
  // the houses stay at the moment's UT.
  ChartRequest later = Request(kMoment);
  later.deltaTSeconds = own.deltaT + 3600.0;
  const ChartResult shifted = calculator.Chart(later);
  EXPECT_EQ(shifted.deltaT, own.deltaT + 3600.0);
  const Moment hourLater = Moment::FromModifiedJulianDate(kMoment + 1.0 / 24.0);
  for (Body body : {Body::kMoon, Body::kSun, Body::kMars}) {
    const PointPosition alone = calculator.BodyAt(body, hourLater);
    EXPECT_LT(Arc(shifted[alone.point].longitude, alone.longitude), 1e-6) << Name(body);
  }
  EXPECT_GT(Arc(shifted[PointId::kMoon].longitude, own[PointId::kMoon].longitude), 0.4);
  EXPECT_EQ(shifted[PointId::kCusp1], own[PointId::kCusp1]);
  EXPECT_EQ(shifted[PointId::kEastPoint], own[PointId::kEastPoint]);
}

TEST(ApiChartRequest, AChartFromItsMidheavenTakesItsTimeOfDayFromTheMc) {
  Calculator calculator = WithShippedData();
  const ChartResult natal = calculator.Chart(Request(kMoment));
  ChartRequest byMc = Request(std::floor(kMoment));  // the day only
  byMc.midheaven = natal[PointId::kMidheaven].longitude;
  const ChartResult chart = calculator.Chart(byMc);
  for (int n = 1; n <= 12; ++n) {
    EXPECT_LT(Arc(chart[CuspPoint(n)].longitude, natal[CuspPoint(n)].longitude), 1e-6) << n;
  }
  // The East Point and the Vertex are computed for the moment the RAMC gives
  // back, within a second of the natal one.
  EXPECT_LT(Arc(chart[PointId::kEastPoint].longitude, natal[PointId::kEastPoint].longitude), 1e-3);
  EXPECT_LT(Arc(chart[PointId::kVertex].longitude, natal[PointId::kVertex].longitude), 1e-3);
  // The bodies are not computed from a day alone: taken as given (none here),
  // and the lots that need them are missing.
  EXPECT_FALSE(chart[PointId::kSun].Computed());
  EXPECT_EQ(chart[PointId::kFirstLot].reason, NotComputedReason::kMissingInput);
}

TEST(ApiChartRequest, TheChartKindSaysWhichLotsAndAnglesAreComputed) {
  Calculator calculator = WithShippedData();
  const struct {
    int kind;
    bool computeHouses;
    bool lotsAndEastPoint;  // the lots, the midpoint and the East Point computed
    int storedKind;
  } cases[] = {
      {1, true, true, 1},  {14, true, true, 14},  {15, true, false, 15},
      {16, true, true, 1}, {30, true, false, 15}, {16, false, false, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    ChartRequest request = Request(kMoment);
    request.chartKind = c.kind;
    request.computeHouses = c.computeHouses;
    const ChartResult chart = calculator.Chart(request);
    EXPECT_EQ(chart.chartKind, c.storedKind);
    for (PointId p : {PointId::kFirstLot, PointId::kSecondLot, PointId::kSunMoonMidpoint, PointId::kEastPoint}) {
      EXPECT_EQ(chart[p].Computed(), c.lotsAndEastPoint) << Name(p);
    }
    EXPECT_EQ(chart[PointId::kVertex].Computed(), c.computeHouses);
    EXPECT_TRUE(chart[PointId::kMars].Computed());
  }
}

TEST(ApiChartRequest, WhatAChartDoesNotComputeIsTakenFromTheResultGiven) {
  Calculator calculator = WithShippedData();
  ChartResult given;
  calculator.Chart(Request(kMoment), given);
  ASSERT_EQ(given.points.size(), 47u);
  const ChartResult first = given;

  // Without the bodies: the given bodies stay, the houses are those of the
  // new moment, and the bodies' house positions follow the new cusps.
  ChartRequest withoutBodies = Request(kMoment + 0.25);
  withoutBodies.computeBodies = false;
  ChartResult result = first;
  calculator.Chart(withoutBodies, result);
  const ChartResult fresh = calculator.Chart(Request(kMoment + 0.25));
  EXPECT_EQ(result[PointId::kMars].longitude, first[PointId::kMars].longitude);
  EXPECT_EQ(result[PointId::kMars].speed, first[PointId::kMars].speed);
  EXPECT_EQ(result[PointId::kCusp1], fresh[PointId::kCusp1]);
  EXPECT_NE(result[PointId::kMars].housePosition, first[PointId::kMars].housePosition);

  // Without the houses: the given cusps stay, the bodies are the new moment's.
  ChartRequest withoutHouses = Request(kMoment + 0.25);
  withoutHouses.computeHouses = false;
  result = first;
  calculator.Chart(withoutHouses, result);
  EXPECT_EQ(result[PointId::kCusp1], first[PointId::kCusp1]);
  EXPECT_EQ(result[PointId::kMoon].longitude, fresh[PointId::kMoon].longitude);

  // A result of another size starts with every point not computed.
  ChartResult odd;
  odd.points.resize(3);
  calculator.Chart(withoutBodies, odd);
  ASSERT_EQ(odd.points.size(), 47u);
  EXPECT_EQ(odd[PointId::kMars].reason, NotComputedReason::kNotComputable);
  EXPECT_TRUE(odd[PointId::kCusp1].Computed());
}

TEST(ApiChartRequest, TheUnusedPointsOfALibraryRecordBecomeNotComputedWithTheBodies) {
  Calculator calculator = WithShippedData();
  ChartResult result;
  result.points.resize(PointIndex(PointId::kLastUnused));
  for (PointPosition& p : result.points) p.longitude = 123.0;  // computed, as a record may hold them
  ChartRequest request = Request(kMoment);
  request.computeBodies = false;
  calculator.Chart(request, result);
  ASSERT_EQ(result.points.size(), 55u);
  EXPECT_TRUE(result[PointId::kFirstUnused].Computed()) << "kept without the bodies";
  EXPECT_TRUE(result[PointId::kFirstUnused].housePosition.has_value());
  calculator.Chart(Request(kMoment), result);
  for (int i = PointIndex(PointId::kFirstUnused); i <= PointIndex(PointId::kLastUnused); ++i) {
    EXPECT_EQ(result[PointOfIndex(i)].reason, NotComputedReason::kNotComputable) << i;
  }
}

TEST(ApiChartRequest, OnlyHeliocentricPointsLeavesAGeocentricChartTheBodiesOfAHeliocentricOne) {
  Calculator calculator = WithShippedData();
  ChartRequest request = Request(kMoment);
  request.onlyHeliocentricPoints = true;
  const ChartResult reduced = calculator.Chart(request);
  const ChartResult full = calculator.Chart(Request(kMoment));
  EXPECT_EQ(reduced.houseSystemUsed, HouseSystem::kNone);
  for (PointId p : {PointId::kTrueNode, PointId::kMeanApogee, PointId::kFastUniform, PointId::kCusp1, PointId::kVertex,
                    PointId::kInclinedOrbit}) {
    EXPECT_EQ(reduced[p].reason, NotComputedReason::kNotInHeliocentricChart) << Name(p);
  }
  for (PointId p : {PointId::kSun, PointId::kMars, PointId::kChiron, PointId::kCeres}) {
    EXPECT_EQ(reduced[p].longitude, full[p].longitude) << Name(p) << " geocentric still";
    EXPECT_FALSE(reduced[p].housePosition.has_value()) << Name(p);
  }
}

TEST(ApiChartRequest, TheYearsOutsideThoseCoveredOnRequest) {
  ChartRequest request = Request(-1200000.0);  // the year -1427
  Calculator strict = WithShippedData();
  EXPECT_THROW(strict.Chart(request), InvalidRequest);
  Calculator everyYear = WithShippedData(true);
  const ChartResult chart = everyYear.Chart(request);
  EXPECT_TRUE(chart[PointId::kSun].Computed());
  EXPECT_TRUE(chart[PointId::kMidheaven].Computed());
  EXPECT_TRUE(everyYear.BodyAt(Body::kMars, request.moment).Computed());
}

}  // namespace
}  // namespace dat2vlb
