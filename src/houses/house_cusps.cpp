#include "houses/house_cusps.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <variant>

#include "dat2vlb/house_system.h"
#include "houses/semi_arc.h"
#include "houses/sunrise.h"
#include "time/angles.h"

namespace dat2vlb::detail {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// RaToLongitude and LongitudeToRa turn the arctangent's result by 180 degrees
// when it lies farther than this from the angle it came from.
constexpr double kQuadrantTolerance = 25.0;

// The systems by name (the codes of the public HouseSystem).
using enum HouseSystem;

// Cusp longitudes indexed 1..12; NaN marks a cusp that is not computed.
using Cusps = std::array<double, 13>;

// The angle, or the angle turned by 180 degrees, whichever lies within the
// quadrant tolerance of `reference`.
double NearReference(double angle, double reference) {
  if (AngularDistance(angle, reference) > kQuadrantTolerance) return Norm360(angle - 180.0);
  return angle;
}

// Equal houses of 30 degrees from cusp 1; cusp 10 becomes cusp 1 + 270.
void EqualFromAscendant(Cusps& c) {
  for (int n : {10, 11, 12, 2, 3}) c[n] = Norm360((n - 1) * 30.0 + c[1]);
}

// The ecliptic arcs between the MC and the Ascendant, and between the
// Ascendant and the IC, divided into three.
void Porphyry(Cusps& c) {
  double a = std::fabs(c[10] - c[1]);
  if (a > 180.0) a = 360.0 - a;
  c[11] = Norm360(a / 3.0 + c[10]);
  c[12] = Norm360(2.0 * a / 3.0 + c[10]);
  const double b = 180.0 - a;
  c[2] = Norm360(b / 3.0 + c[1]);
  c[3] = Norm360(2.0 * b / 3.0 + c[1]);
}

// The cusp n in 11, 12, 1, 2, 3 as house index 11..15 of a system that steps
// from the MC.
int CuspOfStep(int i) { return i > 12 ? i - 12 : i; }

// The ecliptic point on the great circle through the north and south points
// of the horizon that meets the equator at `equatorAngle` from the meridian.
double CuspOnHorizonCircle(double ramc, double epsilon, double latitude, double equatorAngle) {
  const double m = ramc + equatorAngle;
  return Norm360(
      ArcTan2Deg(SinDeg(m), CosDeg(m) * CosDeg(epsilon) - SinDeg(equatorAngle) * TanDeg(latitude) * SinDeg(epsilon)));
}

void Placidus(const HouseState& state, double ramc, double latitude, Cusps& c) {
  c[11] = RaToLongitude(state, SemiArcCusp(state, ramc, ramc + 30.0, 3.0, false, latitude));
  c[12] = RaToLongitude(state, SemiArcCusp(state, ramc, ramc + 60.0, 1.5, false, latitude));
  c[2] = RaToLongitude(state, SemiArcCusp(state, ramc, ramc + 120.0, 1.5, true, latitude));
  c[3] = RaToLongitude(state, SemiArcCusp(state, ramc, ramc + 150.0, 3.0, true, latitude));
}

// Whether the angle lies on the arc that runs forward from `from` to `to`.
bool OnArc(double angle, double from, double to) { return Norm360(angle - from) < Norm360(to - from); }

// Koch cusps 11 and 12 lie on the arc from the MC forward to the Ascendant,
// cusps 2 and 3 on the arc from the Ascendant to the IC: each is the Ascendant
// of a sidereal time between those of the two angles, and the Ascendant moves
// forward with sidereal time. KochCusp gives the cusp up to a half turn; of
// the two candidates exactly one lies on its arc. (A test of nearness to one
// reference within 90 degrees picks the wrong one beyond about 60 degrees of
// latitude, where a quadrant can span more than 135 degrees.)
void Koch(const HouseState& state, double ramc, double latitude, Cusps& c) {
  if (!std::isfinite(c[1]) || !std::isfinite(c[10])) return;
  const double ic = Norm360(c[10] + 180.0);
  auto onQuadrant = [&](int n, double from, double to) {
    c[n] = KochCusp(state, ramc, n, latitude);
    if (!OnArc(c[n], from, to)) c[n] = Norm360(c[n] + 180.0);
  };
  onQuadrant(2, c[1], ic);
  onQuadrant(3, c[1], ic);
  onQuadrant(11, c[10], c[1]);
  onQuadrant(12, c[10], c[1]);
}

void Regiomontanus(const HouseState& state, double ramc, double latitude, Cusps& c) {
  for (int n : {11, 12, 1, 2, 3}) {
    c[n] = CuspOnHorizonCircle(ramc, state.obliquity, latitude, 30.0 * n + 60.0);
  }
}

// The house circles divide the prime vertical into 30-degree steps from the
// zenith; a circle at prime-vertical angle H meets the equator at the angle A
// from the meridian with tan A = tan H cos(latitude), in the half turn of H.
void Campanus(const HouseState& state, double ramc, double latitude, Cusps& c) {
  for (int n : {11, 12, 1, 2, 3}) {
    const double h = 30.0 * n + 60.0;
    const double a = Norm360(ArcTan2Deg(SinDeg(h) * CosDeg(latitude), CosDeg(h)));
    c[n] = CuspOnHorizonCircle(ramc, state.obliquity, latitude, a);
  }
}

void Morinus(const HouseState& state, double ramc, Cusps& c) {
  for (int n : {1, 2, 3, 10, 11, 12}) {
    const double m = ramc + 30.0 * n + 60.0;
    c[n] = Norm360(ArcTan2Deg(SinDeg(m) * CosDeg(state.obliquity), CosDeg(m)));
  }
}

void Topocentric(const HouseState& state, double ramc, double latitude, Cusps& c) {
  const double p1 = ArcTanDeg(TanDeg(latitude) / 3.0);
  const double p2 = ArcTanDeg(TanDeg(latitude) / 1.5);
  c[11] = PoleCusp(state, ramc, p1, 30.0);
  c[12] = PoleCusp(state, ramc, p2, 60.0);
  c[1] = PoleCusp(state, ramc, latitude, 90.0);
  c[2] = PoleCusp(state, ramc, p2, 120.0);
  c[3] = PoleCusp(state, ramc, p1, 150.0);
}

// Longitude of the ecliptic point with right ascension alpha, in the half
// turn of alpha.
double LongitudeInHalfOfRa(double alpha, double epsilon) {
  double lambda = ArcTanDeg(TanDeg(alpha) / CosDeg(epsilon));
  if (lambda < 0.0) lambda += 180.0;
  if (SinDeg(alpha) < 0.0) lambda += 180.0;
  return lambda;
}

// The semi-arcs of the Ascendant's degree divided into three on the equator.
void Alcabitius(const HouseState& state, double ramc, double latitude, Cusps& c) {
  const double epsilon = state.obliquity;
  const double declination = ArcSinDeg(SinDeg(epsilon) * SinDeg(c[1]));
  const double dsa = ArcCosDeg(-TanDeg(latitude) * TanDeg(declination));
  const double nsa = 180.0 - dsa;
  Cusps ra{};
  ra[1] = Norm360(ramc - nsa + 180.0);
  ra[2] = Norm360(ramc - 2.0 * nsa / 3.0 + 180.0);
  ra[3] = Norm360(ramc - nsa / 3.0 + 180.0);
  ra[10] = Norm360(ramc);
  ra[11] = Norm360(dsa / 3.0 + ramc);
  ra[12] = Norm360(2.0 * dsa / 3.0 + ramc);
  for (int n : {10, 11, 12, 1, 2, 3}) c[n] = LongitudeInHalfOfRa(ra[n], epsilon);
}

void Meridian(const HouseState& state, double ramc, Cusps& c) {
  for (int i = 11; i <= 15; ++i) {
    c[CuspOfStep(i)] = RaToLongitude(state, Norm360((i - 10) * 30.0 + ramc));
  }
}

void EqualFromMc(Cusps& c) {
  for (int i = 11; i <= 15; ++i) c[CuspOfStep(i)] = Norm360((i - 10) * 30.0 + c[10]);
}

void OppositeCusps(Cusps& c) {
  for (int n = 7; n <= 9; ++n) c[n] = Norm360(c[n - 6] + 180.0);
  for (int n = 4; n <= 6; ++n) c[n] = Norm360(c[n + 6] - 180.0);
}

double DayArcFirstCusp(HouseState& state, SunSource& sun, double moment, double latitude, double longitude) {
  return DayArcAscendant(sun, state.sidereal, moment, latitude, longitude).value_or(kNaN);
}

bool SystemHasMethod(int system) { return (system >= 1 && system <= 12) || system == 17 || system == 18; }

}  // namespace

double LongitudeOfRamc(double ramc, double moment) {
  return Norm360(ramc - 15.0 * LocalSiderealTime(moment, 0.0) + 180.0) - 180.0;
}

HouseSystem SystemOf(const CuspMethod& method) {
  if (const auto* atLongitude = std::get_if<SystemAtLongitude>(&method)) return atLongitude->system;
  if (const auto* atRamc = std::get_if<SystemAtGivenRamc>(&method)) return atRamc->system;
  return kEqualFromAscendant;
}

std::optional<double> HouseRamc(const HouseCuspRequest& request) {
  if (const auto* atLongitude = std::get_if<SystemAtLongitude>(&request.method)) {
    return 15.0 * LocalSiderealTime(request.moment, atLongitude->longitude);
  }
  if (const auto* atRamc = std::get_if<SystemAtGivenRamc>(&request.method)) return atRamc->ramc;
  return std::nullopt;
}

bool SystemNeedsAscendant(int system) {
  switch (static_cast<HouseSystem>(system)) {
    case kPlacidus:
    case kKoch:
    case kEqualFromAscendant:
    case kSignHouses:
    case kPorphyry:
    case kRegiomontanus:
    case kCampanus:
    case kTopocentric:
    case kAlcabitius:
    case kBrahmagupta:
    case kMedical: return true;
    default: return false;
  }
}

double MeanObliquity(HouseState& state, double moment) {
  if (!state.obliquityCached || moment != state.obliquityMoment) {
    state.obliquity = MeanObliquityAt(moment);
    state.obliquityMoment = moment;
    state.obliquityCached = true;
  }
  return state.obliquity;
}

double RaToLongitude(const HouseState& state, double rightAscension) {
  const double lambda = Norm360(ArcTan2Deg(TanDeg(rightAscension), CosDeg(state.obliquity)));
  return NearReference(lambda, rightAscension);
}

double LongitudeToRa(HouseState& state, double longitude, double moment) {
  const double epsilon = MeanObliquity(state, moment);
  const double alpha = Norm360(ArcTanDeg(TanDeg(longitude) * CosDeg(epsilon)));
  return NearReference(alpha, longitude);
}

double SemiArcCusp(const HouseState& state, double ramc, double start, double divisor, bool lowerHalf,
                   double latitude) {
  return SolveSemiArc(ramc, state.obliquity, start, divisor, lowerHalf, latitude).rightAscension;
}

double KochCusp(const HouseState& state, double ramc, int cusp, double latitude) {
  double f = 0.0;
  switch (cusp) {
    case 2: f = 1.0 / 3.0; break;
    case 3: f = 2.0 / 3.0; break;
    case 11: f = -2.0 / 3.0; break;
    case 12: f = -1.0 / 3.0; break;
    default: return kNaN;
  }
  const double epsilon = state.obliquity;
  const double mcSemiArc = ArcCosDeg(-TanDeg(epsilon) * SinDeg(ramc) * TanDeg(latitude));
  const double l = mcSemiArc * f + ramc;
  return Norm360(ArcTan2Deg(-CosDeg(l), SinDeg(l) * CosDeg(epsilon) + SinDeg(epsilon) * TanDeg(latitude)));
}

double PoleCusp(const HouseState& state, double ramc, double poleHeight, double houseAngle) {
  // The point where the ecliptic meets the horizon of a place at latitude P
  // for the sidereal angle RAMC + H - 90: tan(lambda) = sin M / (cos M cos e -
  // tan P sin e), in the half turn of M. Written with the two-argument
  // arctangent, which stays exact where cos M vanishes (the form through the
  // auxiliary angle N = arctan(tan P / cos M) loses up to a minute of arc
  // there).
  const double epsilon = state.obliquity;
  const double m = Norm360(ramc + houseAngle);
  return Norm360(ArcTan2Deg(SinDeg(m), CosDeg(m) * CosDeg(epsilon) - TanDeg(poleHeight) * SinDeg(epsilon)));
}

HouseCuspResult HouseCusps(HouseState& state, SunSource& sun, const HouseCuspRequest& request) {
  HouseCuspResult result;
  const double moment = request.moment;
  const double latitude = request.latitude;
  Cusps c;
  c.fill(kNaN);

  const bool givenFirstCusp = std::holds_alternative<EqualFromFirstCusp>(request.method);
  const HouseSystem system = SystemOf(request.method);
  result.ramc = HouseRamc(request);
  const double ramc = result.ramc.value_or(kNaN);
  // The geographic longitude, needed by the day-arc systems 17 and 18.
  double longitude = kNaN;
  if (const auto* atLongitude = std::get_if<SystemAtLongitude>(&request.method)) {
    longitude = atLongitude->longitude;
  } else if (!givenFirstCusp) {
    longitude = LongitudeOfRamc(ramc, moment);
  } else {
    c[1] = Norm360(std::get<EqualFromFirstCusp>(request.method).firstCusp);
  }

  const bool needsAscendant = SystemNeedsAscendant(static_cast<int>(system));
  if (!givenFirstCusp && needsAscendant && std::fabs(latitude) > kPolarLimit) {
    result.status = HouseCuspsStatus::kPolarLatitude;
    return result;
  }

  // Always recomputed for the chart's own moment.
  state.obliquityCached = false;
  MeanObliquity(state, moment);

  if (!givenFirstCusp) {
    if (!SystemHasMethod(static_cast<int>(system))) return result;
    c[10] = RaToLongitude(state, ramc);
    if (needsAscendant) c[1] = RaToLongitude(state, SemiArcCusp(state, ramc, ramc + 90.0, 1.0, true, latitude));
  }

  switch (system) {
    case kPlacidus: Placidus(state, ramc, latitude, c); break;
    case kKoch: Koch(state, ramc, latitude, c); break;
    case kEqualFromAscendant: EqualFromAscendant(c); break;
    case kEqualFromMidheaven: EqualFromMc(c); break;
    case kSignHouses:
      c[1] = std::trunc(c[1] / 30.0) * 30.0;
      EqualFromAscendant(c);
      break;
    case kPorphyry: Porphyry(c); break;
    case kMeridian: Meridian(state, ramc, c); break;
    case kRegiomontanus: Regiomontanus(state, ramc, latitude, c); break;
    case kCampanus: Campanus(state, ramc, latitude, c); break;
    case kMorinus: Morinus(state, ramc, c); break;
    case kTopocentric: Topocentric(state, ramc, latitude, c); break;
    case kAlcabitius: Alcabitius(state, ramc, latitude, c); break;
    case kBrahmagupta:
      c[1] = DayArcFirstCusp(state, sun, moment, latitude, longitude);
      Porphyry(c);
      break;
    case kMedical:
      c[1] = DayArcFirstCusp(state, sun, moment, latitude, longitude);
      EqualFromAscendant(c);
      break;
    default: break;
  }
  OppositeCusps(c);
  for (int n = 1; n <= 12; ++n) {
    if (std::isfinite(c[n])) result.cusps[static_cast<std::size_t>(n - 1)] = c[n];
  }
  return result;
}

}  // namespace dat2vlb::detail
