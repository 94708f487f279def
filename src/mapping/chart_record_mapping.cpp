#include "mapping/chart_record_mapping.h"

#include <cmath>

#include "library/packed_degrees.h"
#include "library/real6.h"
#include "time/calendar.h"
#include "units/units.h"

namespace dat2vlb {

using detail::ChartContext;
using detail::ChartInput;
using detail::ChartOutcome;
using detail::ChartPointTable;
using detail::ChartPointValues;
using detail::ChartWarnings;
using detail::ComputeChartPoints;
using detail::DayNumberFromDayTime;
using detail::kChartPointCount;

namespace {

static_assert(kChartPointCount == kPointCount, "the computation's point table is the record's");

// The moment of a record without a date: the midpoint of its two moments, or
// its one moment, taken with the MC of its point table. None without any.
std::optional<double> MidpointMoment(const ChartRecord& record) {
  if (record.midpointDay1 == -1) return std::nullopt;
  const double first = DayNumberFromDayTime(record.midpointDay1, record.midpointTime1);
  if (record.midpointDay2 == -1) return first;
  const double second = DayNumberFromDayTime(record.midpointDay2, record.midpointTime2);
  return first + (second - first) / 2.0;
}

ChartPointValues ValuesOf(const ChartPoint& stored) {
  ChartPointValues p;
  p.reason = stored.longitude == kNotComputed ? NotComputedReason::kNotComputable : NotComputedReason::kComputed;
  p.longitude = stored.longitude;
  p.latitude = stored.latitude;
  p.housePosition = stored.housePosition == kNotComputed ? std::nullopt : std::optional(stored.housePosition);
  p.speed = stored.speed == kNotComputed ? std::nullopt : std::optional(stored.speed);
  p.distance = stored.distance;
  return p;
}

ChartPoint StoredFormOf(const ChartPointValues& p) {
  ChartPoint stored;
  stored.longitude = p.Computed() ? p.longitude : kNotComputed;
  stored.latitude = p.latitude;
  stored.housePosition = p.housePosition.value_or(kNotComputed);
  stored.speed = p.speed.value_or(kNotComputed);
  stored.distance = p.distance;
  return stored;
}

}  // namespace

ChartInput ChartInputOfRecord(const ChartRecord& record, bool computeBodies, bool computeHouses,
                              DayMinusOne dayMinusOne) {
  ChartInput input;
  if (record.Day != -1 || dayMinusOne == DayMinusOne::kSixteenNovember1858) {
    const double ut = DayNumberFromDayTime(record.Day, record.time);
    input.ut = ut;
    input.tt = ut + record.deltaT / kSecondsPerDay;
  } else {
    input.ut = MidpointMoment(record);
    input.momentFromMidheaven = input.ut.has_value();
  }
  input.longitude = UnpackedDegrees(record.longitude);
  input.latitude = UnpackedDegrees(record.latitude);
  input.houseSystem = record.houseSystem;
  input.chartKind = record.chartKind;
  input.heliocentric = record.heliocentric == 1;
  input.computeBodies = computeBodies;
  input.computeHouses = computeHouses;
  return input;
}

ChartPointTable PointTableOfRecord(const ChartRecord& record) {
  ChartPointTable points;
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = ValuesOf(record.points[i]);
  return points;
}

void StorePointTable(const ChartPointTable& points, ChartRecord& record) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    record.points[i] = StoredFormOf(points[i]);
    KeepInRangeWhenStored(record.points[i]);
  }
}

void KeepInRangeWhenStored(ChartPoint& point) {
  // Rounding moves a value by at most a part in 2^40, so only values this
  // close to the ends can reach them (the test saves two roundings a point).
  constexpr double kNearTheEnd = 1e-6;
  if (point.longitude < 360.0 && point.longitude > 360.0 - kNearTheEnd && Real6::Round(point.longitude) >= 360.0) {
    point.longitude = 0.0;
  }
  if (point.housePosition < 13.0 && point.housePosition > 13.0 - kNearTheEnd &&
      Real6::Round(point.housePosition) >= 13.0) {
    point.housePosition = 1.0;
  }
}

ChartWarnings ComputeChart(ChartContext& context, ChartRecord& record, bool computeBodies, bool computeHouses,
                           DayMinusOne dayMinusOne) {
  const ChartInput input = ChartInputOfRecord(record, computeBodies, computeHouses, dayMinusOne);
  ChartPointTable points = PointTableOfRecord(record);
  const ChartOutcome outcome = ComputeChartPoints(context, input, points);
  StorePointTable(points, record);
  record.houseSystem = static_cast<std::uint8_t>(outcome.houseSystem);
  record.chartKind = static_cast<std::uint8_t>(outcome.chartKind);
  return outcome.warnings;
}

}  // namespace dat2vlb
