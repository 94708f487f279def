// The public API over the chart computation: a request becomes a chart
// record in memory, the chart computation fills it, and the points come back
// in decimal degrees with the reason for each point that was not computed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "bodies/body_position.h"
#include "chart/chart_computation.h"
#include "chart/chart_points.h"
#include "dat2vlb/chart.h"
#include "library/chart_record.h"
#include "time/calendar.h"
#include "time/deltat.h"

namespace dat2vlb {
namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kMinutesPerHour = 60.0;
constexpr double kSecondsPerHour = 3600.0;
constexpr int kReturnedPoints = PointIndex(PointId::kZeroPoint);
// The chart kind of a natal chart: every point, lots and angles included.
constexpr std::uint8_t kNatalChartKind = 1;

bool IsCusp(PointId point) { return point >= PointId::kCusp1 && point <= PointId::kCusp12; }

// The points that need the houses: the cusps, the lots, the East Point and the
// Vertex.
bool NeedsHouses(PointId point) {
  return IsCusp(point) || point == PointId::kFirstLot || point == PointId::kSecondLot ||
         point == PointId::kEastPoint || point == PointId::kVertex;
}

// The points a heliocentric chart leaves out.
bool LeftOutOfHeliocentricChart(PointId point) {
  return point == PointId::kTrueNode || point == PointId::kMeanNode ||
         (point >= PointId::kMeanApogee && point <= PointId::kVertex) || point >= PointId::kInclinedOrbit;
}

bool IsLunarPoint(Body body) {
  return body == Body::kMeanNode || body == Body::kTrueNode || body == Body::kMeanApogee;
}

// Why `point` of a computed chart is NotComputed.
NotComputedReason ReasonNotComputed(PointId point, const ChartRequest& request, const ChartWarnings& warnings,
                                    HouseSystem used) {
  if (request.heliocentric && LeftOutOfHeliocentricChart(point)) return NotComputedReason::kNotInHeliocentricChart;
  if (point == PointId::kChiron && warnings.chironOutsideKnownEra) return NotComputedReason::kOutsideKnownEra;
  if (point == PointId::kVertex && warnings.vertexInTropics) return NotComputedReason::kTropicalLatitude;
  if (NeedsHouses(point)) {
    if (used == HouseSystem::kNone) return NotComputedReason::kNoHouseSystem;
    if (warnings.polarSystemWithoutCusps != 0) return NotComputedReason::kPolarLatitude;
    if (IsCusp(point) && (used == HouseSystem::kBrahmagupta || used == HouseSystem::kMedical)) {
      return NotComputedReason::kNoSunriseOrSunset;
    }
    if (!IsCusp(point)) return NotComputedReason::kMissingInput;
  }
  if (point == PointId::kSunMoonMidpoint) return NotComputedReason::kMissingInput;
  return NotComputedReason::kNotComputable;
}

PointPosition PositionOf(PointId point, const ChartPoint& stored) {
  PointPosition p;
  p.point = point;
  p.longitude = stored.longitude;
  p.latitude = stored.latitude;
  p.speed = stored.speed == kNotComputed ? 0.0 : stored.speed;  // the cusps have no speed
  p.distance = stored.distance;
  p.housePosition = stored.housePosition == kNotComputed ? 0.0 : stored.housePosition;
  return p;
}

PointPosition NotComputedPosition(PointId point, NotComputedReason reason) {
  PointPosition p;
  p.point = point;
  p.reason = reason;
  return p;
}

}  // namespace

Moment Moment::FromUniversalTime(int year, int month, int day, double hours) {
  return Moment(DayNumberFromDate(day, month, year, hours));
}

Moment Moment::FromCivilTime(int year, int month, int day, int hour, int minute, double second,
                             double utcOffsetHours) {
  const double clock = hour + minute / kMinutesPerHour + second / kSecondsPerHour;
  return FromUniversalTime(year, month, day, clock - utcOffsetHours);
}

const PointPosition& ChartResult::operator[](PointId point) const {
  return points.at(static_cast<std::size_t>(PointIndex(point) - 1));
}

bool ChartResult::Has(ChartWarning warning) const {
  return std::find(warnings.begin(), warnings.end(), warning) != warnings.end();
}

struct Calculator::State {
  ChartContext charts;  // the chart computation's caches, with the body state
};

Calculator::Calculator(CalculatorOptions options) : state_(std::make_unique<State>()) {
  state_->charts.bodies.ephemerisDirectorySetting = options.ephemerisDirectory;
}
Calculator::~Calculator() = default;
Calculator::Calculator(Calculator&&) noexcept = default;
Calculator& Calculator::operator=(Calculator&&) noexcept = default;

ChartResult Calculator::Chart(const ChartRequest& request) {
  ChartResult result;
  const double ut = request.moment.ModifiedJulianDate();
  if (!std::isfinite(ut) || !std::isfinite(request.place.longitude) || !std::isfinite(request.place.latitude)) {
    for (int i = PointIndex(PointId::kSun); i <= kReturnedPoints; ++i) {
      result.points.push_back(NotComputedPosition(PointOfIndex(i), NotComputedReason::kNotComputable));
    }
    return result;
  }

  ChartRecord record;
  const int system = static_cast<int>(request.houseSystem);
  const bool knownSystem = system >= 0 && system <= static_cast<int>(HouseSystem::kEqualFromSun);
  record.houseSystem = static_cast<std::uint8_t>(knownSystem ? system : 0);
  record.chartKind = kNatalChartKind;
  record.heliocentric = request.heliocentric ? 1 : 0;
  ChartMomentAndPlace given;
  given.ut = ut;
  given.tt = ut + DeltaTForDayNumber(ut) / kSecondsPerDay;
  given.longitude = request.place.longitude;
  given.latitude = request.place.latitude;
  const ChartWarnings warnings = ComputeChartAt(state_->charts, record, given);

  result.houseSystemUsed = request.heliocentric ? HouseSystem::kNone : static_cast<HouseSystem>(record.houseSystem);
  for (int i = PointIndex(PointId::kSun); i <= kReturnedPoints; ++i) {
    const PointId point = PointOfIndex(i);
    const ChartPoint& stored = record.Point(point);
    if (stored.longitude != kNotComputed) {
      result.points.push_back(PositionOf(point, stored));
      if (result.houseSystemUsed == HouseSystem::kNone) result.points.back().housePosition = 0.0;
    } else {
      result.points.push_back(NotComputedPosition(point, ReasonNotComputed(point, request, warnings,
                                                                           result.houseSystemUsed)));
    }
  }

  if (warnings.polarHouseSystem != 0) result.warnings.push_back(ChartWarning::kPolarHouseSystemReplaced);
  if (warnings.vertexInTropics) result.warnings.push_back(ChartWarning::kVertexInTropics);
  if (warnings.chironOutsideKnownEra) result.warnings.push_back(ChartWarning::kChironOutsideKnownEra);
  for (int b = 0; b < kBodyCount; ++b) {
    if (warnings.bodiesFromTheory.test(static_cast<std::size_t>(b))) result.bodiesFromTheory.push_back(BodyOfNumber(b));
  }
  if (!result.bodiesFromTheory.empty()) result.warnings.push_back(ChartWarning::kBodyFromTheory);
  return result;
}

PointPosition Calculator::BodyAt(Body body, const Moment& moment, bool heliocentric) {
  const PointId point = PointOfBody(body);
  if (heliocentric && IsLunarPoint(body)) return NotComputedPosition(point, NotComputedReason::kNotInHeliocentricChart);
  const double ut = moment.ModifiedJulianDate();
  if (!std::isfinite(ut)) return NotComputedPosition(point, NotComputedReason::kNotComputable);
  const double tt = ut + DeltaTForDayNumber(ut) / kSecondsPerDay;
  BodyResult computed;
  const bool found =
      BodyPosition(state_->charts.bodies, heliocentric ? kOptHeliocentric : 0, tt, body, computed, true);
  if (!found || !std::isfinite(computed.longitude) || !std::isfinite(computed.speed)) {
    return NotComputedPosition(point, computed.source == BodySource::kOutsideKnownEra
                                          ? NotComputedReason::kOutsideKnownEra
                                          : NotComputedReason::kNotComputable);
  }
  PointPosition p;
  p.point = point;
  p.longitude = computed.longitude;
  p.latitude = computed.latitude;
  p.speed = computed.speed;
  p.distance = computed.distance;
  return p;
}

HouseCuspSet Calculator::CuspsAt(const Moment& moment, const Place& place, HouseSystem system) {
  ChartRequest request;
  request.moment = moment;
  request.place = place;
  request.houseSystem = system;
  const ChartResult chart = Chart(request);
  HouseCuspSet set;
  set.houseSystemUsed = chart.houseSystemUsed;
  for (int n = 1; n <= 12; ++n) {
    const PointPosition& cusp = chart[CuspPoint(n)];
    set.cuspComputed[static_cast<std::size_t>(n - 1)] = cusp.Computed();
    set.cusps[static_cast<std::size_t>(n - 1)] = cusp.Computed() ? cusp.longitude : 0.0;
    if (!cusp.Computed() && set.Computed()) set.reason = cusp.reason;
  }
  return set;
}

}  // namespace dat2vlb
