#include "chart/chart_computation.h"

#include <cmath>
#include <span>

#include "chart/chart_points.h"
#include "dat2vlb/house_system.h"
#include "houses/sensitive_points.h"
#include "library/packed_degrees.h"
#include "time/angles.h"
#include "time/calendar.h"

namespace dat2vlb {
namespace {

constexpr int kLastBodyPoint = PointIndex(PointId::kPoseidon);
constexpr double kSecondsPerDay = 86400.0;
// A chart kind above this is brought down by it; kind 15 gets only the Vertex.
constexpr int kVertexOnlyChartKind = 15;
// Point 15 is stored with this speed, point 16 with 43/30000 degree a day.
constexpr double kFastUniformSpeed = 0.1408;
constexpr double kSlowUniformSpeed = 0.0014333333333333;
// The slow point is shown retrograde while it is further than this from the Sun.
constexpr double kSlowRetrogradeSeparation = 100.0;

ChartPoint& Point(ChartRecord& record, int index) { return record.Points[static_cast<std::size_t>(index)]; }

std::span<ChartPoint, 12> Cusps(ChartRecord& record) {
  return std::span<ChartPoint, 12>(&record.Points[point::kFirstCusp], 12);
}

bool Computed(double longitude) { return longitude != NotComputed; }

// Only the longitude marks a point that was not computed; its other values
// stay as they are.
void MarkNotComputed(ChartPoint& p) { p.Longitude = NotComputed; }

class ChartComputation {
 public:
  ChartComputation(ChartContext& context, ChartRecord& record, bool computeBodies, bool computeHouses,
                   DayMinusOne dayMinusOne)
      : ctx_(context),
        record_(record),
        computeBodies_(computeBodies),
        computeHouses_(computeHouses),
        dayMinusOne_(dayMinusOne),
        pointSet_(context.chart.PointSet) {}
  ChartWarnings Run();
  // Takes the moment and place from `given` instead of the record.
  void Give(const ChartMomentAndPlace& given) { given_ = &given; }

 private:
  bool DetermineMoment();
  void PrepareHeliocentric();
  void ComputeBodiesAndOwnPoints();
  void ComputeBody(int pointIndex);
  void ComputeUniformPoints();
  void ComputeHouses();
  void ComputeCusps(double longitude, double latitude);
  void CuspsFromGivenFirstCusp(double latitude, PointId referencePoint, double offset);
  void HousePositions(int from, int to);
  void LotsMidpointAndAngles(double longitude, double latitude);
  void NoHouses();
  void NoChart();
  bool InPointSet(int index) const { return pointSet_.test(static_cast<std::size_t>(index)); }
  void Sanitise();
  double VertexOfChart(double latitude, double longitude);
  void CuspsBy(double latitude, const CuspMethod& method);

  ChartContext& ctx_;
  ChartRecord& record_;
  bool computeBodies_;
  bool computeHouses_;
  DayMinusOne dayMinusOne_;
  bool midpointMode_ = false;
  // The points of this chart: the run's set, reduced for a heliocentric record.
  std::bitset<256> pointSet_;
  ChartWarnings warnings_;
  double ut_ = 0.0;
  double tt_ = 0.0;
  const ChartMomentAndPlace* given_ = nullptr;
};

ChartWarnings ChartComputation::Run() {
  const std::uint16_t savedOptions = ctx_.chart.PositionOptions;
  const std::uint8_t savedHouseSystem = record_.HouseSystem;

  if (!DetermineMoment()) {
    NoChart();
    return warnings_;
  }
  if (record_.Heliocentric == 1) PrepareHeliocentric();
  if (computeBodies_ && !midpointMode_) ComputeBodiesAndOwnPoints();

  bool anyCuspInSet = false;
  for (int i = point::kFirstCusp; i < point::kFirstCusp + 12; ++i) anyCuspInSet = anyCuspInSet || InPointSet(i);
  if (!anyCuspInSet) record_.HouseSystem = 0;

  if (computeHouses_) {
    ComputeHouses();
  } else {
    HousePositions(point::kSun, point::kSlowUniform);
  }

  if (record_.HouseSystem == 0 && record_.Heliocentric == 0) record_.HouseSystem = savedHouseSystem;
  ctx_.chart.PositionOptions = savedOptions;
  Sanitise();
  return warnings_;
}

// UT and TT of the chart. A record without a date takes the midpoint of its
// two moments, or its one moment; a record without any moment has no chart.
bool ChartComputation::DetermineMoment() {
  if (given_ != nullptr) {
    ut_ = given_->ut;
    tt_ = given_->tt;
    return std::isfinite(ut_) && std::isfinite(tt_);
  }
  if (record_.Day != -1 || dayMinusOne_ == DayMinusOne::kSixteenNovember1858) {
    ut_ = DayNumberFromDayTime(record_.Day, record_.Time);
    tt_ = ut_ + record_.DeltaT / kSecondsPerDay;
    return true;
  }
  if (record_.MidpointDay1 == -1) return false;
  midpointMode_ = true;
  const double first = DayNumberFromDayTime(record_.MidpointDay1, record_.MidpointTime1);
  if (record_.MidpointDay2 == -1) {
    ut_ = first;
  } else {
    const double second = DayNumberFromDayTime(record_.MidpointDay2, record_.MidpointTime2);
    ut_ = first + (second - first) / 2.0;
  }
  return true;
}

void ChartComputation::PrepareHeliocentric() {
  ctx_.chart.PositionOptions |= OptHeliocentric;
  auto& set = pointSet_;
  // The lunar points, the chart's own points, the houses and angles have no
  // heliocentric meaning; Chiron, the asteroids and the transneptunian
  // points stay.
  auto leaveOut = [&set](PointId from, PointId to) {
    for (int i = PointIndex(from); i <= PointIndex(to); ++i) set.reset(static_cast<std::size_t>(i));
  };
  leaveOut(PointId::kTrueNode, PointId::kMeanNode);
  leaveOut(PointId::kMeanApogee, PointId::kVertex);
  leaveOut(PointId::kInclinedOrbit, PointId::kLastUnused);
  if (ctx_.chart.heliocentricPolicy == HeliocentricPolicy::kReducesTheRestOfTheRun) ctx_.chart.PointSet = set;
  computeHouses_ = true;
  record_.HouseSystem = 0;
}

void ChartComputation::ComputeBody(int pointIndex) {
  ChartPoint& p = Point(record_, pointIndex);
  if (!InPointSet(pointIndex)) {
    MarkNotComputed(p);
    return;
  }
  BodyResult body;
  const Body bodyOfPoint = BodyOfPoint(PointOfIndex(pointIndex));
  const bool found = BodyPosition(ctx_.bodies, ctx_.chart.PositionOptions, tt_, bodyOfPoint, body, true);
  if (body.source == BodySource::TheoryForMissingFile) {
    warnings_.bodiesFromTheory.set(static_cast<std::size_t>(BodyNumber(bodyOfPoint)));
  }
  if (body.source == BodySource::OutsideKnownEra && bodyOfPoint == Body::kChiron) {
    warnings_.chironOutsideKnownEra = true;
  }
  if (!found) {
    // A body that was not computed is stored with distance 1.
    p = ChartPoint{NotComputed, 0.0, p.HousePosition, 0.0, 1.0};
    return;
  }
  p.Longitude = body.Longitude;
  p.Latitude = body.Latitude;
  p.Distance = body.Distance;
  p.Speed = body.Speed;
}

void ChartComputation::ComputeBodiesAndOwnPoints() {
  for (int i = point::kSun; i <= point::kMeanApogee; ++i) ComputeBody(i);
  ComputeUniformPoints();
  for (int i = point::kFirstAsteroid; i <= kLastBodyPoint; ++i) ComputeBody(i);
  record_.Point(PointId::kZeroPoint).Longitude = 0.0;
  for (int i = point::kFirstUnused; i < static_cast<int>(kPointCount); ++i) MarkNotComputed(Point(record_, i));
}

void ChartComputation::ComputeUniformPoints() {
  ChartPoint& fast = record_.Point(PointId::kFastUniform);
  ChartPoint& inclined = record_.Point(PointId::kInclinedOrbit);
  if (InPointSet(point::kFastUniform)) {
    fast.Longitude = FastUniformPointLongitude(tt_);
    fast.Latitude = 0.0;
    fast.Speed = kFastUniformSpeed;
    // The inclined-orbit point moves with the fast point; its speed is its
    // change of longitude over one day.
    const InclinedOrbitPoint later = InclinedOrbitPointPosition(tt_ + 1.0);
    const InclinedOrbitPoint now = InclinedOrbitPointPosition(tt_);
    inclined.Longitude = now.longitude;
    inclined.Latitude = now.latitude;
    inclined.Distance = now.distance;
    inclined.Speed = UnwrapDailyMotion(later.longitude - now.longitude);
  } else {
    MarkNotComputed(fast);
    MarkNotComputed(inclined);
  }

  ChartPoint& slow = record_.Point(PointId::kSlowUniform);
  if (InPointSet(point::kSlowUniform)) {
    slow.Longitude = SlowUniformPointLongitude(tt_);
    slow.Latitude = 0.0;
    slow.Speed = kSlowUniformSpeed;
  } else {
    MarkNotComputed(slow);
  }
  const ChartPoint& sun = record_.Point(PointId::kSun);
  if (Computed(slow.Longitude) && Computed(sun.Longitude) &&
      AngularDistance(slow.Longitude, sun.Longitude) > kSlowRetrogradeSeparation) {
    slow.Speed = -slow.Speed;
  }
}

void ChartComputation::ComputeHouses() {
  if (record_.ChartKind > kVertexOnlyChartKind) record_.ChartKind = static_cast<std::uint8_t>(record_.ChartKind - 15);
  if (record_.HouseSystem == 0) {
    NoHouses();
    return;
  }
  const double longitude = given_ != nullptr ? given_->longitude : UnpackedDegrees(record_.Longitude);
  const double latitude = given_ != nullptr ? given_->latitude : UnpackedDegrees(record_.Latitude);
  if (SystemNeedsAscendant(record_.HouseSystem) && std::fabs(latitude) > kPolarLimit) {
    warnings_.polarHouseSystem = record_.HouseSystem;
    record_.HouseSystem = static_cast<std::uint8_t>(HouseSystem::kEqualFromMidheaven);
  }
  ComputeCusps(longitude, latitude);
  HousePositions(point::kSun, point::kSlowUniform);
  HousePositions(point::kFirstAsteroid, static_cast<int>(kPointCount) - 1);
  if (record_.ChartKind < kVertexOnlyChartKind) {
    LotsMidpointAndAngles(longitude, latitude);
  } else if (record_.ChartKind == kVertexOnlyChartKind) {
    ChartPoint& vertex = record_.Point(PointId::kVertex);
    vertex.Longitude = VertexOfChart(latitude, longitude);
    vertex.HousePosition = HousePositionOf(Cusps(record_), vertex.Longitude);
  }
}

// Systems 14, 15, 16 and 19: equal houses from a first cusp taken from a body
// of the chart; without that body there are no cusps.
void ChartComputation::CuspsFromGivenFirstCusp(double latitude, PointId referencePoint, double offset) {
  const double reference = record_.Point(referencePoint).Longitude;
  if (!Computed(reference)) {
    CuspsBy(latitude, SystemAtLongitude{HouseSystem::kNone, 0.0});
    return;
  }
  CuspsBy(latitude, EqualFromFirstCusp{Norm360(reference + offset)});
}

void ChartComputation::ComputeCusps(double longitude, double latitude) {
  const int system = record_.HouseSystem;
  if (midpointMode_) {
    // The MC of the record gives the RAMC, and the RAMC the moment of the day.
    const double ramc = RamcFromMc(ctx_.houses, record_.Point(PointId::kMidheaven).Longitude, ut_);
    ut_ = MomentFromRamc(ctx_.houses, ramc, longitude, ut_);
    CuspsBy(latitude, SystemAtRamc{static_cast<HouseSystem>(system), ramc});
    return;
  }
  // The equal-house systems whose first cusp is a fixed degree or a body of
  // the chart; the others compute their cusps from the sphere.
  switch (static_cast<HouseSystem>(system)) {
    case HouseSystem::kEarthWitte:
      CuspsBy(latitude, EqualFromFirstCusp{180.0});
      break;
    case HouseSystem::kSolarWitte: CuspsFromGivenFirstCusp(latitude, PointId::kSun, -90.0); break;
    case HouseSystem::kLunarWitte: CuspsFromGivenFirstCusp(latitude, PointId::kMoon, 90.0); break;
    case HouseSystem::kDraconic: CuspsFromGivenFirstCusp(latitude, PointId::kTrueNode, 0.0); break;
    case HouseSystem::kEqualFromSun: CuspsFromGivenFirstCusp(latitude, PointId::kSun, 0.0); break;
    default:
      CuspsBy(latitude, SystemAtLongitude{static_cast<HouseSystem>(system), longitude});
      break;
  }
}

// The cusps by `method` at the chart's UT, into the twelve cusp entries:
// Latitude, HousePosition and Distance 0, Speed NotComputed, and the cusp or
// NotComputed as the longitude.
void ChartComputation::CuspsBy(double latitude, const CuspMethod& method) {
  const HouseCuspResult result = HouseCusps(ctx_.houses, ctx_.sun, HouseCuspRequest{ut_, latitude, method});
  if (result.status == HouseCuspsStatus::kPolarLatitude) {
    warnings_.polarSystemWithoutCusps = static_cast<int>(SystemOf(method));
  }
  std::span<ChartPoint, 12> cusps = Cusps(record_);
  for (std::size_t i = 0; i < cusps.size(); ++i) {
    cusps[i] = ChartPoint{};
    cusps[i].Longitude = result.cusps[i].value_or(NotComputed);
    cusps[i].Speed = NotComputed;
  }
}

double ChartComputation::VertexOfChart(double latitude, double longitude) {
  const VertexResult vertex = Vertex(ctx_.houses, ut_, latitude, longitude);
  if (vertex.tropicalLatitude) warnings_.vertexInTropics = true;
  return vertex.longitude.value_or(NotComputed);
}

void ChartComputation::HousePositions(int from, int to) {
  for (int i = from; i <= to; ++i) {
    ChartPoint& p = Point(record_, i);
    if (Computed(p.Longitude)) p.HousePosition = HousePositionOf(Cusps(record_), p.Longitude);
  }
}

void ChartComputation::LotsMidpointAndAngles(double longitude, double latitude) {
  const double sun = record_.Point(PointId::kSun).Longitude;
  const double moon = record_.Point(PointId::kMoon).Longitude;
  const double mars = record_.Point(PointId::kMars).Longitude;
  const double saturn = record_.Point(PointId::kSaturn).Longitude;
  const double ascendant = record_.Point(PointId::kAscendant).Longitude;
  // A day chart has the Sun in houses 7 to 12.
  const bool dayChart = record_.Point(PointId::kSun).HousePosition >= 7.0;

  // A lot, or the midpoint, of points that were not all computed is not computed.
  auto lot = [&](double plus, double minus) {
    if (!Computed(ascendant) || !Computed(plus) || !Computed(minus)) return NotComputed;
    return Norm360(ascendant + plus - minus);
  };
  record_.Point(PointId::kFirstLot).Longitude = dayChart ? lot(moon, sun) : lot(sun, moon);
  record_.Point(PointId::kSecondLot).Longitude = dayChart ? lot(mars, saturn) : lot(saturn, mars);
  record_.Point(PointId::kSunMoonMidpoint).Longitude =
      Computed(sun) && Computed(moon) ? NearerMidpoint(sun, moon) : NotComputed;
  record_.Point(PointId::kEastPoint).Longitude = EastPoint(ctx_.houses, ut_, longitude).value_or(NotComputed);
  record_.Point(PointId::kVertex).Longitude = VertexOfChart(latitude, longitude);
  for (int i = point::kFirstLot; i <= point::kVertex; ++i) {
    ChartPoint& p = Point(record_, i);
    p.HousePosition = HousePositionOf(Cusps(record_), p.Longitude);
  }
}

void ChartComputation::NoHouses() {
  for (int i = point::kFirstCusp; i <= point::kVertex; ++i) Point(record_, i).Longitude = NotComputed;
  ChartPoint& midpoint = record_.Point(PointId::kSunMoonMidpoint);
  const double sun = record_.Point(PointId::kSun).Longitude;
  const double moon = record_.Point(PointId::kMoon).Longitude;
  midpoint.Longitude =
      record_.Heliocentric == 0 && Computed(sun) && Computed(moon) ? NearerMidpoint(sun, moon) : NotComputed;
  midpoint.HousePosition = NotComputed;
}

// A record without any moment (a line whose date could not be read) gets no
// chart at all.
void ChartComputation::NoChart() {
  for (std::size_t i = 1; i < kPointCount; ++i) {
    record_.Points[i] = ChartPoint{};
    record_.Points[i].Longitude = NotComputed;
  }
}

// No value that is not a finite number may reach the record: a point with
// one is stored as not computed, and counted, so that the tests see it. The
// others are kept within their ranges at the precision of the record.
void ChartComputation::Sanitise() {
  for (ChartPoint& p : record_.Points) {
    if (std::isfinite(p.Longitude) && std::isfinite(p.Latitude) && std::isfinite(p.HousePosition) &&
        std::isfinite(p.Speed) && std::isfinite(p.Distance)) {
      KeepInRangeWhenStored(p);
      continue;
    }
    p = ChartPoint{};
    p.Longitude = NotComputed;
    ++ctx_.chart.nonFinitePoints;
  }
}

}  // namespace

std::bitset<256> ChartState::InitialPointSet() {
  std::bitset<256> set;
  for (int i = point::kSun; i <= kLastBodyPoint; ++i) set.set(static_cast<std::size_t>(i));
  return set;
}

void BodySunSource::SunPosition(double mjd, double& longitude, double& latitude) {
  BodyResult sun;
  BodyPosition(bodies_, chart_.PositionOptions, mjd, Body::kSun, sun, false);
  longitude = sun.Longitude;
  latitude = sun.Latitude;
}

ChartWarnings ComputeChart(ChartContext& context, ChartRecord& record, bool computeBodies, bool computeHouses,
                           DayMinusOne dayMinusOne) {
  return ChartComputation(context, record, computeBodies, computeHouses, dayMinusOne).Run();
}

ChartWarnings ComputeChartAt(ChartContext& context, ChartRecord& record, const ChartMomentAndPlace& given) {
  ChartComputation computation(context, record, true, true, DayMinusOne::kNoDate);
  computation.Give(given);
  return computation.Run();
}

}  // namespace dat2vlb
