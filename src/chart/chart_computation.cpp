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
constexpr int kGivenFirstCuspCode = 72;
// A chart kind above this is brought down by it; kind 15 gets only the Vertex.
constexpr int kVertexOnlyChartKind = 15;
// Point 15 is stored with this speed, point 16 with 43/30000 degree a day.
constexpr double kFastUniformSpeed = 0.1408;
constexpr double kSlowUniformSpeed = 0.0014333333333333;
// The slow point is shown retrograde while it is further than this from the Sun.
constexpr double kSlowRetrogradeSeparation = 100.0;

ChartPoint& Point(ChartRecord& record, int index) { return record.points[static_cast<std::size_t>(index)]; }

std::span<ChartPoint, 12> Cusps(ChartRecord& record) {
  return std::span<ChartPoint, 12>(&record.points[point::kFirstCusp], 12);
}

bool Computed(double longitude) { return longitude != kNotComputed; }

// Only the longitude marks a point that was not computed; its other values
// stay as they are.
void MarkNotComputed(ChartPoint& p) { p.longitude = kNotComputed; }

class ChartComputation {
 public:
  ChartComputation(ChartContext& context, ChartRecord& record, bool computeBodies, bool computeHouses,
                   DayMinusOne dayMinusOne)
      : ctx_(context),
        record_(record),
        computeBodies_(computeBodies),
        computeHouses_(computeHouses),
        dayMinusOne_(dayMinusOne),
        pointSet_(context.chart.pointSet) {}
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
  void CuspsOf(double latitude, double third, std::uint8_t code);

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
  const std::uint16_t savedOptions = ctx_.chart.positionOptions;
  const std::uint8_t savedHouseSystem = record_.houseSystem;

  if (!DetermineMoment()) {
    NoChart();
    return warnings_;
  }
  if (record_.heliocentric == 1) PrepareHeliocentric();
  if (computeBodies_ && !midpointMode_) ComputeBodiesAndOwnPoints();

  bool anyCuspInSet = false;
  for (int i = point::kFirstCusp; i < point::kFirstCusp + 12; ++i) anyCuspInSet = anyCuspInSet || InPointSet(i);
  if (!anyCuspInSet) record_.houseSystem = 0;

  if (computeHouses_) {
    ComputeHouses();
  } else {
    HousePositions(point::kSun, point::kSlowUniform);
  }

  if (record_.houseSystem == 0 && record_.heliocentric == 0) record_.houseSystem = savedHouseSystem;
  ctx_.chart.positionOptions = savedOptions;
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
    ut_ = DayNumberFromDayTime(record_.Day, record_.time);
    tt_ = ut_ + record_.deltaT / kSecondsPerDay;
    return true;
  }
  if (record_.midpointDay1 == -1) return false;
  midpointMode_ = true;
  const double first = DayNumberFromDayTime(record_.midpointDay1, record_.midpointTime1);
  if (record_.midpointDay2 == -1) {
    ut_ = first;
  } else {
    const double second = DayNumberFromDayTime(record_.midpointDay2, record_.midpointTime2);
    ut_ = first + (second - first) / 2.0;
  }
  return true;
}

void ChartComputation::PrepareHeliocentric() {
  ctx_.chart.positionOptions |= kOptHeliocentric;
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
  if (ctx_.chart.heliocentricPolicy == HeliocentricPolicy::kReducesTheRestOfTheRun) ctx_.chart.pointSet = set;
  computeHouses_ = true;
  record_.houseSystem = 0;
}

void ChartComputation::ComputeBody(int pointIndex) {
  ChartPoint& p = Point(record_, pointIndex);
  if (!InPointSet(pointIndex)) {
    MarkNotComputed(p);
    return;
  }
  BodyResult body;
  const Body bodyOfPoint = BodyOfPoint(PointOfIndex(pointIndex));
  BodyPosition(ctx_.bodies, ctx_.chart.positionOptions, tt_, bodyOfPoint, body, true);
  if (body.source == BodySource::kTheoryForMissingFile) {
    warnings_.bodiesFromTheory.set(static_cast<std::size_t>(BodyNumber(bodyOfPoint)));
  }
  if (body.source == BodySource::kOutsideKnownEra && bodyOfPoint == Body::kChiron) {
    warnings_.chironOutsideKnownEra = true;
  }
  p.longitude = body.longitude;
  p.latitude = body.latitude;
  p.distance = body.distance;
  p.speed = body.speed;
}

void ChartComputation::ComputeBodiesAndOwnPoints() {
  for (int i = point::kSun; i <= point::kMeanApogee; ++i) ComputeBody(i);
  ComputeUniformPoints();
  for (int i = point::kFirstAsteroid; i <= kLastBodyPoint; ++i) ComputeBody(i);
  record_.Point(PointId::kZeroPoint).longitude = 0.0;
  for (int i = point::kFirstUnused; i < static_cast<int>(kPointCount); ++i) MarkNotComputed(Point(record_, i));
}

void ChartComputation::ComputeUniformPoints() {
  ChartPoint& fast = record_.Point(PointId::kFastUniform);
  ChartPoint& inclined = record_.Point(PointId::kInclinedOrbit);
  if (InPointSet(point::kFastUniform)) {
    fast.longitude = FastUniformPointLongitude(tt_);
    fast.latitude = 0.0;
    fast.speed = kFastUniformSpeed;
    // The inclined-orbit point moves with the fast point; its speed is its
    // change of longitude over one day.
    const InclinedOrbitPoint later = InclinedOrbitPointPosition(tt_ + 1.0);
    const InclinedOrbitPoint now = InclinedOrbitPointPosition(tt_);
    inclined.longitude = now.longitude;
    inclined.latitude = now.latitude;
    inclined.distance = now.distance;
    inclined.speed = UnwrapDailyMotion(later.longitude - now.longitude);
  } else {
    MarkNotComputed(fast);
    MarkNotComputed(inclined);
  }

  ChartPoint& slow = record_.Point(PointId::kSlowUniform);
  if (InPointSet(point::kSlowUniform)) {
    slow.longitude = SlowUniformPointLongitude(tt_);
    slow.latitude = 0.0;
    slow.speed = kSlowUniformSpeed;
  } else {
    MarkNotComputed(slow);
  }
  const ChartPoint& sun = record_.Point(PointId::kSun);
  if (Computed(slow.longitude) && Computed(sun.longitude) &&
      AngularDistance(slow.longitude, sun.longitude) > kSlowRetrogradeSeparation) {
    slow.speed = -slow.speed;
  }
}

void ChartComputation::ComputeHouses() {
  if (record_.chartKind > kVertexOnlyChartKind) record_.chartKind = static_cast<std::uint8_t>(record_.chartKind - 15);
  if (record_.houseSystem == 0) {
    NoHouses();
    return;
  }
  const double longitude = given_ != nullptr ? given_->longitude : UnpackedDegrees(record_.longitude);
  const double latitude = given_ != nullptr ? given_->latitude : UnpackedDegrees(record_.latitude);
  if (SystemNeedsAscendant(record_.houseSystem) && std::fabs(latitude) > kPolarLimit) {
    warnings_.polarHouseSystem = record_.houseSystem;
    record_.houseSystem = static_cast<std::uint8_t>(HouseSystem::kEqualFromMidheaven);
  }
  ComputeCusps(longitude, latitude);
  HousePositions(point::kSun, point::kSlowUniform);
  HousePositions(point::kFirstAsteroid, static_cast<int>(kPointCount) - 1);
  if (record_.chartKind < kVertexOnlyChartKind) {
    LotsMidpointAndAngles(longitude, latitude);
  } else if (record_.chartKind == kVertexOnlyChartKind) {
    ChartPoint& vertex = record_.Point(PointId::kVertex);
    vertex.longitude = VertexOfChart(latitude, longitude);
    vertex.housePosition = HousePositionOf(Cusps(record_), vertex.longitude);
  }
}

// Systems 14, 15, 16 and 19: equal houses from a first cusp taken from a body
// of the chart; without that body there are no cusps.
void ChartComputation::CuspsFromGivenFirstCusp(double latitude, PointId referencePoint, double offset) {
  const double reference = record_.Point(referencePoint).longitude;
  if (!Computed(reference)) {
    CuspsOf(latitude, 0.0, 0);
    return;
  }
  CuspsOf(latitude, Norm360(reference + offset), kGivenFirstCuspCode);
}

void ChartComputation::ComputeCusps(double longitude, double latitude) {
  const int system = record_.houseSystem;
  if (midpointMode_) {
    // The MC of the record gives the RAMC, and the RAMC the moment of the day.
    const double ramc = RamcFromMc(ctx_.houses, record_.Point(PointId::kMidheaven).longitude, ut_);
    ut_ = MomentFromRamc(ctx_.houses, ramc, longitude, ut_);
    CuspsOf(latitude, ramc, static_cast<std::uint8_t>(system + kRamcCodeOffset));
    return;
  }
  // The equal-house systems whose first cusp is a fixed degree or a body of
  // the chart; the others compute their cusps from the sphere.
  switch (static_cast<HouseSystem>(system)) {
    case HouseSystem::kEarthWitte:
      CuspsOf(latitude, 180.0, kGivenFirstCuspCode);
      break;
    case HouseSystem::kSolarWitte: CuspsFromGivenFirstCusp(latitude, PointId::kSun, -90.0); break;
    case HouseSystem::kLunarWitte: CuspsFromGivenFirstCusp(latitude, PointId::kMoon, 90.0); break;
    case HouseSystem::kDraconic: CuspsFromGivenFirstCusp(latitude, PointId::kTrueNode, 0.0); break;
    case HouseSystem::kEqualFromSun: CuspsFromGivenFirstCusp(latitude, PointId::kSun, 0.0); break;
    default:
      CuspsOf(latitude, longitude, static_cast<std::uint8_t>(system));
      break;
  }
}

// The cusps of house-system code `code` (see HouseCusps) at the chart's UT.
void ChartComputation::CuspsOf(double latitude, double third, std::uint8_t code) {
  if (HouseCusps(ctx_.houses, ctx_.sun, ut_, latitude, third, code, Cusps(record_)) ==
      HouseCuspsResult::kPolarLatitude) {
    warnings_.polarSystemWithoutCusps = code > kRamcCodeOffset ? code - kRamcCodeOffset : code;
  }
}

double ChartComputation::VertexOfChart(double latitude, double longitude) {
  const VertexResult vertex = Vertex(ctx_.houses, ut_, latitude, longitude);
  if (vertex.tropicalLatitude) warnings_.vertexInTropics = true;
  return vertex.longitude;
}

void ChartComputation::HousePositions(int from, int to) {
  for (int i = from; i <= to; ++i) {
    ChartPoint& p = Point(record_, i);
    if (Computed(p.longitude)) p.housePosition = HousePositionOf(Cusps(record_), p.longitude);
  }
}

void ChartComputation::LotsMidpointAndAngles(double longitude, double latitude) {
  const double sun = record_.Point(PointId::kSun).longitude;
  const double moon = record_.Point(PointId::kMoon).longitude;
  const double mars = record_.Point(PointId::kMars).longitude;
  const double saturn = record_.Point(PointId::kSaturn).longitude;
  const double ascendant = record_.Point(PointId::kAscendant).longitude;
  // A day chart has the Sun in houses 7 to 12.
  const bool dayChart = record_.Point(PointId::kSun).housePosition >= 7.0;

  // A lot, or the midpoint, of points that were not all computed is not computed.
  auto lot = [&](double plus, double minus) {
    if (!Computed(ascendant) || !Computed(plus) || !Computed(minus)) return kNotComputed;
    return Norm360(ascendant + plus - minus);
  };
  record_.Point(PointId::kFirstLot).longitude = dayChart ? lot(moon, sun) : lot(sun, moon);
  record_.Point(PointId::kSecondLot).longitude = dayChart ? lot(mars, saturn) : lot(saturn, mars);
  record_.Point(PointId::kSunMoonMidpoint).longitude =
      Computed(sun) && Computed(moon) ? NearerMidpoint(sun, moon) : kNotComputed;
  record_.Point(PointId::kEastPoint).longitude = EastPoint(ctx_.houses, ut_, longitude);
  record_.Point(PointId::kVertex).longitude = VertexOfChart(latitude, longitude);
  for (int i = point::kFirstLot; i <= point::kVertex; ++i) {
    ChartPoint& p = Point(record_, i);
    p.housePosition = HousePositionOf(Cusps(record_), p.longitude);
  }
}

void ChartComputation::NoHouses() {
  for (int i = point::kFirstCusp; i <= point::kVertex; ++i) Point(record_, i).longitude = kNotComputed;
  ChartPoint& midpoint = record_.Point(PointId::kSunMoonMidpoint);
  const double sun = record_.Point(PointId::kSun).longitude;
  const double moon = record_.Point(PointId::kMoon).longitude;
  midpoint.longitude =
      record_.heliocentric == 0 && Computed(sun) && Computed(moon) ? NearerMidpoint(sun, moon) : kNotComputed;
  midpoint.housePosition = kNotComputed;
}

// A record without any moment (a line whose date could not be read) gets no
// chart at all.
void ChartComputation::NoChart() {
  for (std::size_t i = 1; i < kPointCount; ++i) {
    record_.points[i] = ChartPoint{};
    record_.points[i].longitude = kNotComputed;
  }
}

// No value that is not a finite number may reach the record: a point with
// one is stored as not computed, and counted, so that the tests see it. The
// others are kept within their ranges at the precision of the record.
void ChartComputation::Sanitise() {
  for (ChartPoint& p : record_.points) {
    if (std::isfinite(p.longitude) && std::isfinite(p.latitude) && std::isfinite(p.housePosition) &&
        std::isfinite(p.speed) && std::isfinite(p.distance)) {
      KeepInRangeWhenStored(p);
      continue;
    }
    p = ChartPoint{};
    p.longitude = kNotComputed;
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
  BodyPosition(bodies_, chart_.positionOptions, mjd, Body::kSun, sun, false);
  longitude = sun.longitude;
  latitude = sun.latitude;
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
