#include "mapping/chart_record_mapping.h"

#include <cmath>

#include "library/packed_degrees.h"
#include "library/real6.h"
#include "time/calendar.h"

namespace dat2vlb {
namespace {

constexpr double kSecondsPerDay = 86400.0;
static_assert(kChartPointCount == kPointCount, "the computation's point table is the record's");

// The moment of a record without a date: the midpoint of its two moments, or
// its one moment, taken with the MC of its point table. None without any.
std::optional<double> MidpointMoment(const ChartRecord& record) {
  if (record.MidpointDay1 == -1) return std::nullopt;
  const double first = DayNumberFromDayTime(record.MidpointDay1, record.MidpointTime1);
  if (record.MidpointDay2 == -1) return first;
  const double second = DayNumberFromDayTime(record.MidpointDay2, record.MidpointTime2);
  return first + (second - first) / 2.0;
}

ChartPointValues ValuesOf(const ChartPoint& stored) {
  ChartPointValues p;
  p.reason = stored.Longitude == NotComputed ? NotComputedReason::kNotComputable : NotComputedReason::kComputed;
  p.longitude = stored.Longitude;
  p.latitude = stored.Latitude;
  p.housePosition = stored.HousePosition == NotComputed ? std::nullopt : std::optional(stored.HousePosition);
  p.speed = stored.Speed == NotComputed ? std::nullopt : std::optional(stored.Speed);
  p.distance = stored.Distance;
  return p;
}

ChartPoint StoredFormOf(const ChartPointValues& p) {
  ChartPoint stored;
  stored.Longitude = p.computed() ? p.longitude : NotComputed;
  stored.Latitude = p.latitude;
  stored.HousePosition = p.housePosition.value_or(NotComputed);
  stored.Speed = p.speed.value_or(NotComputed);
  stored.Distance = p.distance;
  return stored;
}

}  // namespace

ChartInput ChartInputOfRecord(const ChartRecord& record, bool computeBodies, bool computeHouses,
                              DayMinusOne dayMinusOne) {
  ChartInput input;
  if (record.Day != -1 || dayMinusOne == DayMinusOne::kSixteenNovember1858) {
    const double ut = DayNumberFromDayTime(record.Day, record.Time);
    input.ut = ut;
    input.tt = ut + record.DeltaT / kSecondsPerDay;
  } else {
    input.ut = MidpointMoment(record);
    input.momentFromMidheaven = input.ut.has_value();
  }
  input.longitude = UnpackedDegrees(record.Longitude);
  input.latitude = UnpackedDegrees(record.Latitude);
  input.houseSystem = record.HouseSystem;
  input.chartKind = record.ChartKind;
  input.heliocentric = record.Heliocentric == 1;
  input.computeBodies = computeBodies;
  input.computeHouses = computeHouses;
  return input;
}

ChartPointTable PointTableOfRecord(const ChartRecord& record) {
  ChartPointTable points;
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = ValuesOf(record.Points[i]);
  return points;
}

void StorePointTable(const ChartPointTable& points, ChartRecord& record) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    record.Points[i] = StoredFormOf(points[i]);
    KeepInRangeWhenStored(record.Points[i]);
  }
}

void KeepInRangeWhenStored(ChartPoint& point) {
  // Rounding moves a value by at most a part in 2^40, so only values this
  // close to the ends can reach them (the test saves two roundings a point).
  constexpr double kNearTheEnd = 1e-6;
  if (point.Longitude < 360.0 && point.Longitude > 360.0 - kNearTheEnd && Real6::Round(point.Longitude) >= 360.0) {
    point.Longitude = 0.0;
  }
  if (point.HousePosition < 13.0 && point.HousePosition > 13.0 - kNearTheEnd &&
      Real6::Round(point.HousePosition) >= 13.0) {
    point.HousePosition = 1.0;
  }
}

ChartWarnings ComputeChart(ChartContext& context, ChartRecord& record, bool computeBodies, bool computeHouses,
                           DayMinusOne dayMinusOne) {
  const ChartInput input = ChartInputOfRecord(record, computeBodies, computeHouses, dayMinusOne);
  ChartPointTable points = PointTableOfRecord(record);
  const ChartOutcome outcome = ComputeChartPoints(context, input, points);
  StorePointTable(points, record);
  record.HouseSystem = static_cast<std::uint8_t>(outcome.houseSystem);
  record.ChartKind = static_cast<std::uint8_t>(outcome.chartKind);
  return outcome.warnings;
}

}  // namespace dat2vlb
