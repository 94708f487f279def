#include "chart/chart_computation.h"

#include <array>
#include <bitset>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "chart/chart_points.h"
#include "dat2vlb/house_system.h"
#include "houses/sensitive_points.h"
#include "time/angles.h"
#include "time/deltat.h"
#include "units/units.h"

namespace dat2vlb::detail {
namespace {

using enum NotComputedReason;

constexpr int kSun = PointIndex(PointId::kSun);
constexpr int kMeanApogee = PointIndex(PointId::kMeanApogee);
constexpr int kFastUniform = PointIndex(PointId::kFastUniform);
constexpr int kSlowUniform = PointIndex(PointId::kSlowUniform);
constexpr int kFirstCusp = PointIndex(PointId::kCusp1);
constexpr int kFirstLot = PointIndex(PointId::kFirstLot);
constexpr int kVertex = PointIndex(PointId::kVertex);
constexpr int kFirstAsteroid = PointIndex(PointId::kCeres);
constexpr int kLastBodyPoint = PointIndex(PointId::kPoseidon);
constexpr int kFirstUnused = PointIndex(PointId::kFirstUnused);
// A chart kind above this is brought down by it; kind 15 gets only the Vertex.
constexpr int kVertexOnlyChartKind = 15;
// Point 15 is stored with this speed, point 16 with 43/30000 degree a day.
constexpr double kFastUniformSpeed = 0.1408;
constexpr double kSlowUniformSpeed = 0.0014333333333333;
// The slow point is shown retrograde while it is further than this from the Sun.
constexpr double kSlowRetrogradeSeparation = 100.0;
// A cusp that is absent counts as this longitude, beyond every other, when
// the house positions are found: no house that it bounds holds a point, as
// the converter has always had it.
constexpr double kAbsentCuspLongitude = 371.0;

// The bodies and own points of a chart, by point index, and those of a
// heliocentric chart: not the lunar points, the chart's own points, the houses
// and angles; Chiron, the asteroids and the transneptunian points stay.
std::bitset<256> FullPointSet() {
  std::bitset<256> set;
  for (int i = kSun; i <= kLastBodyPoint; ++i) set.set(static_cast<std::size_t>(i));
  return set;
}
std::bitset<256> HeliocentricPointSet() {
  std::bitset<256> set = FullPointSet();
  auto leaveOut = [&set](PointId from, PointId to) {
    for (int i = PointIndex(from); i <= PointIndex(to); ++i) set.reset(static_cast<std::size_t>(i));
  };
  leaveOut(PointId::kTrueNode, PointId::kMeanNode);
  leaveOut(PointId::kMeanApogee, PointId::kVertex);
  leaveOut(PointId::kInclinedOrbit, PointId::kLastUnused);
  return set;
}
const std::bitset<256>& PointSetOf(bool heliocentric) {
  static const std::bitset<256> kFull = FullPointSet();
  static const std::bitset<256> kHeliocentric = HeliocentricPointSet();
  return heliocentric ? kHeliocentric : kFull;
}

// What the computation of one chart meets, gathered as it goes and handed to
// the result at the end.
struct ChartFindings {
  bool polarHouseSystemReplaced = false;
  bool vertexInTropics = false;
  bool chironOutsideKnownEra = false;
  std::bitset<kBodyCount> bodiesFromTheory;
};

void MarkAbsent(PointPosition& p, NotComputedReason reason) { p.reason = reason; }

void SetLongitude(PointPosition& p, std::optional<double> longitude, NotComputedReason reasonIfNone) {
  if (longitude) {
    p.reason = kComputed;
    p.longitude = *longitude;
  } else {
    p.reason = reasonIfNone;
  }
}

class ChartComputation {
 public:
  ChartComputation(ChartContext& context, const ChartRequest& request, ChartResult& result)
      : ctx_(context),
        request_(request),
        result_(result),
        points_(result.points),
        lastPoint_(static_cast<int>(result.points.size())),
        computeHouses_(request.computeHouses),
        houseSystem_(static_cast<int>(request.houseSystem)),
        chartKind_(request.chartKind),
        pointSet_(PointSetOf(request.heliocentric || request.onlyHeliocentricPoints)) {}
  void Run();

 private:
  void PrepareHeliocentric();
  void ComputeBodiesAndOwnPoints();
  void ComputeBody(int pointIndex);
  void ComputeUniformPoints();
  void ComputeHouses();
  void ComputeCusps(double longitude, double latitude);
  void CuspsFromGivenFirstCusp(double latitude, PointId referencePoint, double offset);
  // The cusp longitudes the house positions are found with, taken from the
  // table when the cusps are computed or kept.
  void TakeCuspLongitudes();
  std::optional<double> HousePosition(double longitude) const { return HousePositionOf(cuspLongitudes_, longitude); }
  // The entry of point `index` (1..lastPoint_): the result has none for
  // index 0.
  PointPosition& Point(int index) { return points_[static_cast<std::size_t>(index - 1)]; }
  PointPosition& Point(PointId id) { return Point(PointIndex(id)); }
  void HousePositions(int from, int to);
  void LotsMidpointAndAngles(double longitude, double latitude);
  void NoHouses();
  void NoChart();
  bool InPointSet(int index) const { return pointSet_.test(static_cast<std::size_t>(index)); }
  void Sanitise();
  void TellResult();
  void ComputeVertex(double latitude, double longitude);
  void CuspsBy(double latitude, const CuspMethod& method);

  ChartContext& ctx_;
  const ChartRequest& request_;
  ChartResult& result_;
  std::vector<PointPosition>& points_;
  int lastPoint_;  // 47, or 55 with the unused points
  bool computeHouses_;
  int houseSystem_;
  int chartKind_;
  // The bodies and own points of this chart.
  const std::bitset<256>& pointSet_;
  std::array<double, 12> cuspLongitudes_{};
  ChartFindings findings_;
  double ut_ = 0.0;
  double tt_ = 0.0;
};

void ChartComputation::Run() {
  const std::uint16_t savedOptions = ctx_.chart.positionOptions;
  for (int i = 1; i <= lastPoint_; ++i) Point(i).point = PointOfIndex(i);

  ut_ = request_.moment.ModifiedJulianDate();
  result_.deltaT = request_.deltaTSeconds ? *request_.deltaTSeconds : DeltaTForDayNumber(ut_);
  tt_ = ut_ + result_.deltaT / kSecondsPerDay;
  if (!std::isfinite(ut_) || !std::isfinite(tt_)) {
    NoChart();
    TellResult();
    return;
  }
  if (request_.heliocentric) PrepareHeliocentric();
  if (request_.computeBodies && !request_.midheaven) ComputeBodiesAndOwnPoints();

  bool anyCuspInSet = false;
  for (int i = kFirstCusp; i < kFirstCusp + 12; ++i) anyCuspInSet = anyCuspInSet || InPointSet(i);
  if (!anyCuspInSet) houseSystem_ = 0;

  if (computeHouses_) {
    ComputeHouses();
  } else {
    TakeCuspLongitudes();
    HousePositions(kSun, kSlowUniform);
  }

  ctx_.chart.positionOptions = savedOptions;
  Sanitise();
  TellResult();
}

void ChartComputation::TellResult() {
  result_.houseSystemUsed = static_cast<HouseSystem>(houseSystem_);
  result_.chartKind = chartKind_;
  result_.warnings.clear();
  if (findings_.polarHouseSystemReplaced) result_.warnings.push_back(ChartWarning::kPolarHouseSystemReplaced);
  if (findings_.vertexInTropics) result_.warnings.push_back(ChartWarning::kVertexInTropics);
  if (findings_.chironOutsideKnownEra) result_.warnings.push_back(ChartWarning::kChironOutsideKnownEra);
  result_.bodiesFromTheory.clear();
  for (int b = 0; b < kBodyCount; ++b) {
    if (findings_.bodiesFromTheory.test(static_cast<std::size_t>(b)))
      result_.bodiesFromTheory.push_back(BodyOfNumber(b));
  }
  if (!result_.bodiesFromTheory.empty()) result_.warnings.push_back(ChartWarning::kBodyFromTheory);
}

// The bodies seen from the Sun, and no houses (the point set of a
// heliocentric chart was chosen when the computation was made).
void ChartComputation::PrepareHeliocentric() {
  ctx_.chart.positionOptions |= kOptHeliocentric;
  computeHouses_ = true;
  houseSystem_ = 0;
}

void ChartComputation::ComputeBody(int pointIndex) {
  PointPosition& p = Point(pointIndex);
  if (!InPointSet(pointIndex)) {
    MarkAbsent(p, kNotInHeliocentricChart);
    return;
  }
  const Body bodyOfPoint = BodyOfPoint(PointOfIndex(pointIndex));
  const BodyResult body = BodyPosition(ctx_.bodies, ctx_.chart.positionOptions, tt_, bodyOfPoint, true);
  if (body.source == BodySource::kTheoryForMissingFile) {
    findings_.bodiesFromTheory.set(static_cast<std::size_t>(BodyNumber(bodyOfPoint)));
  }
  if (body.source == BodySource::kOutsideKnownEra && bodyOfPoint == Body::kChiron) {
    findings_.chironOutsideKnownEra = true;
  }
  if (!body.position) {
    // A body without a position has no latitude and no speed, and the unit
    // distance that the converter has always stored for it; its house
    // position stays.
    p.reason = body.source == BodySource::kOutsideKnownEra ? kOutsideKnownEra : kNotComputable;
    p.longitude = 0.0;
    p.latitude = 0.0;
    p.speed = 0.0;
    p.distance = 1.0;
    return;
  }
  p.reason = kComputed;
  p.longitude = body.position->longitude;
  p.latitude = body.position->latitude;
  p.distance = body.position->distance;
  p.speed = body.position->speed;
}

void ChartComputation::ComputeBodiesAndOwnPoints() {
  for (int i = kSun; i <= kMeanApogee; ++i) ComputeBody(i);
  ComputeUniformPoints();
  for (int i = kFirstAsteroid; i <= kLastBodyPoint; ++i) ComputeBody(i);
  SetLongitude(Point(PointId::kZeroPoint), 0.0, kComputed);
  for (int i = kFirstUnused; i <= lastPoint_; ++i) MarkAbsent(Point(i), kNotComputable);
}

void ChartComputation::ComputeUniformPoints() {
  PointPosition& fast = Point(PointId::kFastUniform);
  PointPosition& inclined = Point(PointId::kInclinedOrbit);
  if (InPointSet(kFastUniform)) {
    SetLongitude(fast, FastUniformPointLongitude(tt_), kComputed);
    fast.latitude = 0.0;
    fast.speed = kFastUniformSpeed;
    // The inclined-orbit point moves with the fast point; its speed is its
    // change of longitude over one day.
    const InclinedOrbitPoint later = InclinedOrbitPointPosition(tt_ + 1.0);
    const InclinedOrbitPoint now = InclinedOrbitPointPosition(tt_);
    SetLongitude(inclined, now.longitude, kComputed);
    inclined.latitude = now.latitude;
    inclined.distance = now.distance;
    inclined.speed = UnwrapDailyMotion(later.longitude - now.longitude);
  } else {
    MarkAbsent(fast, kNotInHeliocentricChart);
    MarkAbsent(inclined, kNotInHeliocentricChart);
  }

  PointPosition& slow = Point(PointId::kSlowUniform);
  if (InPointSet(kSlowUniform)) {
    SetLongitude(slow, SlowUniformPointLongitude(tt_), kComputed);
    slow.latitude = 0.0;
    slow.speed = kSlowUniformSpeed;
  } else {
    MarkAbsent(slow, kNotInHeliocentricChart);
  }
  const PointPosition& sun = Point(PointId::kSun);
  if (slow.Computed() && sun.Computed() && AngularDistance(slow.longitude, sun.longitude) > kSlowRetrogradeSeparation &&
      slow.speed) {
    slow.speed = -*slow.speed;
  }
}

void ChartComputation::ComputeHouses() {
  if (chartKind_ > kVertexOnlyChartKind) chartKind_ -= kVertexOnlyChartKind;
  if (houseSystem_ == 0) {
    NoHouses();
    return;
  }
  const double longitude = request_.place.longitude;
  const double latitude = request_.place.latitude;
  if (SystemNeedsAscendant(houseSystem_) && std::fabs(latitude) > kPolarLimit) {
    findings_.polarHouseSystemReplaced = true;
    houseSystem_ = static_cast<int>(HouseSystem::kEqualFromMidheaven);
  }
  ComputeCusps(longitude, latitude);
  TakeCuspLongitudes();
  HousePositions(kSun, kSlowUniform);
  HousePositions(kFirstAsteroid, lastPoint_);
  if (chartKind_ < kVertexOnlyChartKind) {
    LotsMidpointAndAngles(longitude, latitude);
  } else if (chartKind_ == kVertexOnlyChartKind) {
    ComputeVertex(latitude, longitude);
    PointPosition& vertex = Point(PointId::kVertex);
    vertex.housePosition = vertex.Computed() ? HousePosition(vertex.longitude) : std::nullopt;
  }
}

// Systems 14, 15, 16 and 19: equal houses from a first cusp taken from a body
// of the chart; without that body there are no cusps.
void ChartComputation::CuspsFromGivenFirstCusp(double latitude, PointId referencePoint, double offset) {
  const PointPosition& reference = Point(referencePoint);
  if (!reference.Computed()) {
    CuspsBy(latitude, SystemAtLongitude{HouseSystem::kNone, 0.0});
    for (int n = 0; n < 12; ++n) MarkAbsent(Point(kFirstCusp + n), kMissingInput);
    return;
  }
  CuspsBy(latitude, EqualFromFirstCusp{Norm360(reference.longitude + offset)});
}

void ChartComputation::ComputeCusps(double longitude, double latitude) {
  const int system = houseSystem_;
  if (request_.midheaven) {
    // The MC gives the RAMC, and the RAMC the moment of the day.
    const double ramc = RamcFromMc(ctx_.houses, *request_.midheaven, ut_);
    ut_ = MomentFromRamc(ctx_.houses, ramc, longitude, ut_);
    CuspsBy(latitude, SystemAtGivenRamc{static_cast<HouseSystem>(system), ramc});
    return;
  }
  // The equal-house systems whose first cusp is a fixed degree or a body of
  // the chart; the others compute their cusps from the sphere.
  switch (static_cast<HouseSystem>(system)) {
    case HouseSystem::kEarthWitte: CuspsBy(latitude, EqualFromFirstCusp{180.0}); break;
    case HouseSystem::kSolarWitte: CuspsFromGivenFirstCusp(latitude, PointId::kSun, -90.0); break;
    case HouseSystem::kLunarWitte: CuspsFromGivenFirstCusp(latitude, PointId::kMoon, 90.0); break;
    case HouseSystem::kDraconic: CuspsFromGivenFirstCusp(latitude, PointId::kTrueNode, 0.0); break;
    case HouseSystem::kEqualFromSun: CuspsFromGivenFirstCusp(latitude, PointId::kSun, 0.0); break;
    default: CuspsBy(latitude, SystemAtLongitude{static_cast<HouseSystem>(system), longitude}); break;
  }
}

// The cusps by `method` at the chart's UT, into the twelve cusp entries:
// latitude and distance 0, no speed, no house position.
void ChartComputation::CuspsBy(double latitude, const CuspMethod& method) {
  const HouseCuspResult result = HouseCusps(ctx_.houses, ctx_.sun, HouseCuspRequest{ut_, latitude, method});
  NotComputedReason reasonIfNone = kNotComputable;
  if (result.status == HouseCuspsStatus::kPolarLatitude) {
    reasonIfNone = kPolarLatitude;
  } else if (SystemOf(method) == HouseSystem::kBrahmagupta || SystemOf(method) == HouseSystem::kMedical) {
    reasonIfNone = kNoSunriseOrSunset;
  }
  for (int n = 1; n <= 12; ++n) {
    PointPosition& cusp = Point(kFirstCusp + n - 1);
    cusp = PointPosition{cusp.point};
    SetLongitude(cusp, result.Cusp(n), reasonIfNone);
  }
}

void ChartComputation::TakeCuspLongitudes() {
  for (std::size_t n = 0; n < cuspLongitudes_.size(); ++n) {
    const PointPosition& cusp = Point(kFirstCusp + static_cast<int>(n));
    cuspLongitudes_[n] = cusp.Computed() ? cusp.longitude : kAbsentCuspLongitude;
  }
}

void ChartComputation::ComputeVertex(double latitude, double longitude) {
  const VertexResult vertex = Vertex(ctx_.houses, ut_, latitude, longitude);
  if (vertex.tropicalLatitude) findings_.vertexInTropics = true;
  SetLongitude(Point(PointId::kVertex), vertex.longitude, vertex.tropicalLatitude ? kTropicalLatitude : kNotComputable);
}

void ChartComputation::HousePositions(int from, int to) {
  for (int i = from; i <= to; ++i) {
    PointPosition& p = Point(i);
    if (p.Computed()) p.housePosition = HousePosition(p.longitude);
  }
}

void ChartComputation::LotsMidpointAndAngles(double longitude, double latitude) {
  const PointPosition sun = Point(PointId::kSun);
  const PointPosition moon = Point(PointId::kMoon);
  const PointPosition mars = Point(PointId::kMars);
  const PointPosition saturn = Point(PointId::kSaturn);
  const PointPosition ascendant = Point(PointId::kAscendant);
  // A day chart has the Sun in houses 7 to 12; a Sun in no house counts as
  // one, as the converter has always had it.
  const bool dayChart = !sun.housePosition || *sun.housePosition >= 7.0;

  // A lot, or the midpoint, of points that were not all computed is not
  // computed; without the Ascendant for the reason the cusps have none.
  const NotComputedReason lotReason = ascendant.reason == kPolarLatitude ? kPolarLatitude : kMissingInput;
  auto lot = [&](const PointPosition& plus, const PointPosition& minus) -> std::optional<double> {
    if (!ascendant.Computed() || !plus.Computed() || !minus.Computed()) return std::nullopt;
    return Norm360(ascendant.longitude + plus.longitude - minus.longitude);
  };
  SetLongitude(Point(PointId::kFirstLot), dayChart ? lot(moon, sun) : lot(sun, moon), lotReason);
  SetLongitude(Point(PointId::kSecondLot), dayChart ? lot(mars, saturn) : lot(saturn, mars), lotReason);
  SetLongitude(
      Point(PointId::kSunMoonMidpoint),
      sun.Computed() && moon.Computed() ? std::optional(NearerMidpoint(sun.longitude, moon.longitude)) : std::nullopt,
      kMissingInput);
  SetLongitude(Point(PointId::kEastPoint), EastPoint(ctx_.houses, ut_, longitude), kNotComputable);
  ComputeVertex(latitude, longitude);
  for (int i = kFirstLot; i <= kVertex; ++i) {
    PointPosition& p = Point(i);
    p.housePosition = p.Computed() ? HousePosition(p.longitude) : std::nullopt;
  }
}

void ChartComputation::NoHouses() {
  // A chart with the points of a heliocentric one has no houses for that
  // reason, whatever its house system.
  const NotComputedReason reason =
      request_.heliocentric || request_.onlyHeliocentricPoints ? kNotInHeliocentricChart : kNoHouseSystem;
  for (int i = kFirstCusp; i <= kVertex; ++i) MarkAbsent(Point(i), reason);
  PointPosition& midpoint = Point(PointId::kSunMoonMidpoint);
  const PointPosition& sun = Point(PointId::kSun);
  const PointPosition& moon = Point(PointId::kMoon);
  if (!request_.heliocentric && sun.Computed() && moon.Computed()) {
    SetLongitude(midpoint, NearerMidpoint(sun.longitude, moon.longitude), kComputed);
  } else {
    MarkAbsent(midpoint, request_.heliocentric ? kNotInHeliocentricChart : kMissingInput);
  }
  midpoint.housePosition.reset();
}

// A chart without a moment that is a number gets no point at all.
void ChartComputation::NoChart() {
  for (PointPosition& p : points_) p = PointPosition{p.point, kNotComputable};
}

// No value that is not a finite number may leave the computation: a point
// with one becomes absent, and is counted, so that the tests see it.
void ChartComputation::Sanitise() {
  const auto finite = [](const std::optional<double>& value) { return !value || std::isfinite(*value); };
  for (PointPosition& p : points_) {
    if ((!p.Computed() || std::isfinite(p.longitude)) && std::isfinite(p.latitude) && finite(p.housePosition) &&
        finite(p.speed) && std::isfinite(p.distance)) {
      continue;
    }
    p = PointPosition{p.point, kNotComputable};
    ++ctx_.chart.nonFinitePoints;
  }
}

}  // namespace

void BodySunSource::SunPosition(double mjd, double& longitude, double& latitude) {
  // The Sun always has a position: its route needs no file.
  const BodyCoordinates sun = BodyPosition(bodies_, chart_.positionOptions, mjd, Body::kSun, false).position.value();
  longitude = sun.longitude;
  latitude = sun.latitude;
}

void ComputeChartPoints(ChartContext& context, const ChartRequest& request, ChartResult& result) {
  ChartComputation(context, request, result).Run();
}

}  // namespace dat2vlb::detail
