// The public API over the chart computation: a request becomes the
// computation's input, the computation fills its point table, and the points
// come back with the reason the computation gave for each point that is
// absent.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "bodies/body_position.h"
#include "chart/chart_computation.h"
#include "chart/chart_points.h"
#include "dat2vlb/chart.h"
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

bool IsLunarPoint(Body body) {
  return body == Body::kMeanNode || body == Body::kTrueNode || body == Body::kMeanApogee;
}

PointPosition PositionOf(PointId point, const ChartPointValues& computed) {
  PointPosition p;
  p.point = point;
  p.reason = computed.reason;
  if (!computed.computed()) return p;
  p.longitude = computed.longitude;
  p.latitude = computed.latitude;
  p.speed = computed.speed.value_or(0.0);  // the cusps have no speed
  p.distance = computed.distance;
  p.housePosition = computed.housePosition.value_or(0.0);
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

  ChartInput input;
  const int system = static_cast<int>(request.houseSystem);
  const bool knownSystem = system >= 0 && system <= static_cast<int>(HouseSystem::kEqualFromSun);
  input.ut = ut;
  input.tt = ut + DeltaTForDayNumber(ut) / kSecondsPerDay;
  input.longitude = request.place.longitude;
  input.latitude = request.place.latitude;
  input.houseSystem = knownSystem ? system : 0;
  input.chartKind = kNatalChartKind;
  input.heliocentric = request.heliocentric;
  ChartPointTable points;
  const ChartOutcome outcome = ComputeChartPoints(state_->charts, input, points);
  const ChartWarnings& warnings = outcome.warnings;

  result.houseSystemUsed = request.heliocentric ? HouseSystem::kNone : static_cast<HouseSystem>(outcome.houseSystem);
  for (int i = PointIndex(PointId::kSun); i <= kReturnedPoints; ++i) {
    const PointId point = PointOfIndex(i);
    result.points.push_back(PositionOf(point, points[static_cast<std::size_t>(i)]));
    if (result.houseSystemUsed == HouseSystem::kNone) result.points.back().housePosition = 0.0;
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
      BodyPosition(state_->charts.bodies, heliocentric ? OptHeliocentric : 0, tt, body, computed, true);
  if (!found || !std::isfinite(computed.Longitude) || !std::isfinite(computed.Speed)) {
    return NotComputedPosition(point, computed.source == BodySource::OutsideKnownEra
                                          ? NotComputedReason::kOutsideKnownEra
                                          : NotComputedReason::kNotComputable);
  }
  PointPosition p;
  p.point = point;
  p.longitude = computed.Longitude;
  p.latitude = computed.Latitude;
  p.speed = computed.Speed;
  p.distance = computed.Distance;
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
    set.cuspComputed[static_cast<std::size_t>(n - 1)] = cusp.computed();
    set.cusps[static_cast<std::size_t>(n - 1)] = cusp.computed() ? cusp.longitude : 0.0;
    if (!cusp.computed() && set.computed()) set.reason = cusp.reason;
  }
  return set;
}

}  // namespace dat2vlb
