#include "mapping/chart_record_mapping.h"

#include <cmath>
#include <cstddef>

#include "api/calculator_access.h"
#include "bodies/ephemeris_files.h"
#include "library/packed_degrees.h"
#include "library/real6.h"
#include "time/calendar.h"

namespace dat2vlb {

using detail::ChartPoint;
using detail::ChartRecord;
using detail::DayNumberFromDayTime;
using detail::EphemerisFileState;
using detail::kNotComputed;
using detail::kPointCount;
using detail::Real6;
using detail::SharedEphemerisFiles;
using detail::UnpackedDegrees;

namespace {

// Entries 1..55 of the record's point table (0 is unused), as the result
// holds them from index 0.
constexpr std::size_t kStoredPoints = kPointCount - 1;
constexpr int kFirstCusp = PointIndex(PointId::kCusp1);
constexpr int kLastCusp = PointIndex(PointId::kCusp12);

// The moment of a record without a date: the midpoint of its two moments, or
// its one moment, taken with the MC of its point table. None without any.
std::optional<double> MidpointMoment(const ChartRecord& record) {
  if (record.midpointDay1 == -1) return std::nullopt;
  const double first = DayNumberFromDayTime(record.midpointDay1, record.midpointTime1);
  if (record.midpointDay2 == -1) return first;
  const double second = DayNumberFromDayTime(record.midpointDay2, record.midpointTime2);
  return first + (second - first) / 2.0;
}

PointPosition GivenPointOf(const ChartPoint& stored, PointId id) {
  PointPosition p;
  p.point = id;
  p.reason = stored.longitude == kNotComputed ? NotComputedReason::kNotComputable : NotComputedReason::kComputed;
  p.longitude = stored.longitude;
  p.latitude = stored.latitude;
  p.housePosition = stored.housePosition == kNotComputed ? std::nullopt : std::optional(stored.housePosition);
  p.speed = stored.speed == kNotComputed ? std::nullopt : std::optional(stored.speed);
  p.distance = stored.distance;
  return p;
}

// A cusp lies in no house; the record has always held 0 there.
ChartPoint StoredFormOf(const PointPosition& p, bool cusp) {
  ChartPoint stored;
  stored.longitude = p.Computed() ? p.longitude : kNotComputed;
  stored.latitude = p.latitude;
  stored.housePosition = p.housePosition.value_or(cusp ? 0.0 : kNotComputed);
  stored.speed = p.speed.value_or(kNotComputed);
  stored.distance = p.distance;
  return stored;
}

// The house system a record of the chart stores: the one the cusps were
// computed with, and the record's own where a geocentric chart had none to
// compute (its point set held no cusps).
std::uint8_t StoredHouseSystem(const ChartResult& result, const ChartRecord& record) {
  if (result.houseSystemUsed == HouseSystem::kNone && record.heliocentric != 1) return record.houseSystem;
  return static_cast<std::uint8_t>(result.houseSystemUsed);
}

// A record without a moment gets no point at all: NotComputed in every
// longitude, 0 in every other value.
void StoreNoChart(ChartRecord& record) {
  for (std::size_t i = 1; i < record.points.size(); ++i) record.points[i] = ChartPoint{kNotComputed};
}

// A record is computed whatever its year: the converter reads dates back to
// -4710, which the built-in theories answer.
CalculatorOptions ForEveryYear(CalculatorOptions options) {
  options.computeOutsideCoveredYears = true;
  return options;
}

}  // namespace

RecordCalculator::RecordCalculator(const CalculatorOptions& options,
                                   const std::shared_ptr<SharedEphemerisFiles>& sharedFiles, int momentsPerFileCheck)
    : calculator(ForEveryYear(options)) {
  EphemerisFileState& files = detail::CalculatorAccess::Context(calculator).bodies.inner.ephemerisFiles;
  files.sharedFiles = sharedFiles;
  files.momentsPerFileCheck = momentsPerFileCheck;
}

long RecordCalculator::NonFinitePoints() { return detail::CalculatorAccess::Context(calculator).chart.nonFinitePoints; }

std::optional<ChartRequest> ChartRequestOfRecord(const ChartRecord& record, bool computeBodies, bool computeHouses,
                                                 DayMinusOne dayMinusOne) {
  ChartRequest request;
  if (record.Day != -1 || dayMinusOne == DayMinusOne::kSixteenNovember1858) {
    request.moment = Moment::FromModifiedJulianDate(DayNumberFromDayTime(record.Day, record.time));
    request.deltaTSeconds = record.deltaT;
  } else if (const std::optional<double> midpoint = MidpointMoment(record)) {
    request.moment = Moment::FromModifiedJulianDate(*midpoint);
    request.midheaven = record.Point(PointId::kMidheaven).longitude;
  } else {
    return std::nullopt;
  }
  request.place.longitude = UnpackedDegrees(record.longitude);
  request.place.latitude = UnpackedDegrees(record.latitude);
  request.houseSystem = static_cast<HouseSystem>(record.houseSystem);
  request.chartKind = record.chartKind;
  request.heliocentric = record.heliocentric == 1;
  request.computeBodies = computeBodies;
  request.computeHouses = computeHouses;
  return request;
}

void GivenPointsOfRecord(const ChartRecord& record, std::vector<PointPosition>& points) {
  points.resize(kStoredPoints);
  for (std::size_t i = 0; i < kStoredPoints; ++i) {
    points[i] = GivenPointOf(record.points[i + 1], PointOfIndex(static_cast<int>(i) + 1));
  }
}

void StorePoints(const std::vector<PointPosition>& points, ChartRecord& record) {
  for (std::size_t i = 0; i < points.size() && i < kStoredPoints; ++i) {
    const int index = static_cast<int>(i) + 1;
    ChartPoint& stored = record.points[i + 1];
    stored = StoredFormOf(points[i], index >= kFirstCusp && index <= kLastCusp);
    KeepInRangeWhenStored(stored);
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

ChartWarnings WarningsOf(const ChartResult& result, int requestedSystem) {
  ChartWarnings warnings;
  if (result.Has(ChartWarning::kPolarHouseSystemReplaced)) warnings.polarHouseSystem = requestedSystem;
  // Cusps absent for a polar latitude: the system itself refused them.
  if (result[PointId::kCusp1].reason == NotComputedReason::kPolarLatitude) {
    warnings.polarSystemWithoutCusps = static_cast<int>(result.houseSystemUsed);
  }
  warnings.vertexInTropics = result.Has(ChartWarning::kVertexInTropics);
  for (const Body body : result.bodiesFromTheory)
    warnings.bodiesFromTheory.set(static_cast<std::size_t>(BodyNumber(body)));
  warnings.chironOutsideKnownEra = result.Has(ChartWarning::kChironOutsideKnownEra);
  return warnings;
}

ChartWarnings ComputeChart(RecordCalculator& calculator, ChartRecord& record, bool computeBodies, bool computeHouses,
                           DayMinusOne dayMinusOne) {
  std::optional<ChartRequest> request = ChartRequestOfRecord(record, computeBodies, computeHouses, dayMinusOne);
  if (!request) {
    StoreNoChart(record);
    return {};
  }
  request->onlyHeliocentricPoints = calculator.runWide.onlyHeliocentricPoints;
  ChartResult& result = calculator.result;
  GivenPointsOfRecord(record, result.points);
  calculator.calculator.Chart(*request, result);
  StorePoints(result.points, record);
  const int requestedSystem = record.houseSystem;
  record.houseSystem = StoredHouseSystem(result, record);
  record.chartKind = static_cast<std::uint8_t>(result.chartKind);
  if (request->heliocentric && calculator.heliocentricPolicy == HeliocentricPolicy::kReducesTheRestOfTheRun) {
    calculator.runWide.onlyHeliocentricPoints = true;
  }
  return WarningsOf(result, requestedSystem);
}

}  // namespace dat2vlb
