#include "bodies/outer_planets.h"

#include <cmath>

#include "bodies/body_angles.h"
#include "time/angles.h"
#include "time/calendar.h"

namespace dat2vlb {
namespace {

constexpr double kTwoPi = 2.0 * kPi;
constexpr double kArcsecond = kPi / (180.0 * 3600.0);
// Light time of one astronomical unit, days.
// The light time per AU of the analytic outer planets, days: one of three
// deliberate variants (see kLightTimePerAu in body_position.cpp).
// Reference: IAU (1976) system of astronomical constants.
constexpr double kLightTimePerAu = 0.005775518;
constexpr int kLightTimeIterations = 3;

// One row per planet (Jupiter, Saturn, Uranus, Neptune): C0 mean longitude at
// epoch (degrees), C1 revolutions per Julian century, C2, C3 the T^2 and T^3
// terms of the mean longitude (degrees), then the cubics of the longitude of
// perihelion (C4-C7, degrees), eccentricity (C8-C11), inclination (C12-C15,
// degrees) and node (C16-C19, degrees), and C20 the semi-major axis (AU).
using OuterElementRow = std::array<double, 21>;
constexpr std::array<OuterElementRow, 4> kOuterElementTable = {{
    {238.049257, 8.434172183, 0.0003347, -0.00000165, 12.720972, 1.6099617, 0.00105627, -0.00000343, 0.04833475,
     0.00016418, -0.0000004676, -0.0000000017, 1.308736, -0.0056961, 0.0000039, 0, 99.443414, 1.01053, 0.00035222,
     -0.00000851, 5.202561},
    {266.564377, 3.398638567, 0.0003245, -0.0000058, 91.098214, 1.9584158, 0.00082636, 0.00000461, 0.05589232,
     -0.0003455, -0.000000728, 0.00000000074, 2.492519, -0.0039189, -0.00001549, 0.00000004, 112.790414, 0.8731951,
     -0.00015218, -0.00000531, 9.554747},
    {244.19747, 1.194065406, 0.000316, -0.0000006, 171.548692, 1.4844328, 0.0002372, -0.00000061, 0.0463444,
     -0.00002658, 0.000000077, 0, 0.772464, 0.0006253, 0.0000395, 0, 73.477111, 0.4986678, 0.0013117, 0, 19.21814},
    {84.457994, 0.6107942056, 0.0003205, -0.0000006, 46.727364, 1.4245744, 0.00039082, -0.000000605, 0.00899704,
     0.00000633, -0.000000002, 0, 1.779242, -0.0095436, -0.0000091, 0, 130.681389, 1.098935, 0.00024987,
     -0.000004718, 30.10957},
}};

double Cubic(const OuterElementRow& row, int first, double T) {
  return row[first] + (row[first + 1] + (row[first + 2] + row[first + 3] * T) * T) * T;
}

// x minus whole turns counted toward zero (a negative x stays negative).
double TruncateTurns(double x) { return x - kTwoPi * std::trunc(x / kTwoPi); }

double Frac(double x) { return x - std::trunc(x); }

double ReduceRad(double x) {
  ReduceToPeriod(x, kTwoPi);
  return x;
}

OuterPlanet PlanetOfIndex(int k) { return static_cast<OuterPlanet>(k - kFirstOuterPlanet); }

// The values of the argument names the term lists of `planet` use.
std::array<double, kOuterArgumentCount> ArgumentValues(OuterPlanet planet, double T) {
  const OuterArgumentSet common = OuterArguments(T);
  std::array<double, kOuterArgumentCount> value{};
  auto set = [&value](OuterArgument name, double x) { value[static_cast<int>(name)] = x; };
  set(OuterArgument::kV, common.V);
  set(OuterArgument::kW, common.W);
  set(OuterArgument::kQ, common.Q);
  set(OuterArgument::kS, common.S);
  const double G = TruncateTurns(1.46205 + 3.81337 * T);
  set(OuterArgument::kG, G);
  switch (planet) {
    case OuterPlanet::kJupiter:
    case OuterPlanet::kSaturn:
      set(OuterArgument::kZeta, common.Q - common.P);
      set(OuterArgument::kPsi, common.S - common.Q);
      break;
    case OuterPlanet::kUranus:
      set(OuterArgument::kH, 2.0 * G - common.S);
      set(OuterArgument::kZeta, common.S - common.P);
      set(OuterArgument::kEta, common.S - common.Q);
      set(OuterArgument::kTheta, G - common.S);
      break;
    case OuterPlanet::kNeptune:
      set(OuterArgument::kH, 2.0 * G - common.S);
      set(OuterArgument::kZeta, G - common.P);
      set(OuterArgument::kEta, G - common.Q);
      set(OuterArgument::kTheta, G - common.S);
      break;
  }
  return value;
}

double FactorValue(const OuterFactor& factor, const std::array<double, kOuterArgumentCount>& value) {
  if (factor.function == TrigFunction::kOne) return 1.0;
  double x = factor.k * value[static_cast<int>(factor.a)];
  if (factor.m != 0) x += factor.m * value[static_cast<int>(factor.b)];
  return factor.function == TrigFunction::kSin ? std::sin(x) : std::cos(x);
}

bool HandoffApplies(const SolarHandoff& handoff, double tB) { return std::fabs(tB - handoff.tB) <= 1e-6; }

}  // namespace

void ComputeOuterElements(OuterElements& elements, double tB) {
  const double T = tB / kDaysPerCentury;
  for (std::size_t p = 0; p < kOuterElementTable.size(); ++p) {
    const OuterElementRow& c = kOuterElementTable[p];
    OuterPlanetElements& el = elements.planet[p];
    const double x = c[1] * T;
    double L = (x - std::trunc(x)) * 360.0 + c[0] + (c[2] + c[3] * T) * T * T;
    while (L >= 360.0) L -= 360.0;
    while (L < 0.0) L += 360.0;
    el.L = L;
    el.n = c[1] * 0.009856263 + (c[2] + c[3]) / kDaysPerCentury;
    el.perihelion = Cubic(c, 4, T);
    el.e = Cubic(c, 8, T);
    el.inclination = Cubic(c, 12, T);
    el.node = Cubic(c, 16, T);
    el.a = c[20];
  }
  elements.tB = tB;
}

OuterArgumentSet OuterArguments(double T) {
  OuterArgumentSet a;
  a.nu = T / 5.0 + 0.1;
  a.P = TruncateTurns(4.14473 + 52.9691 * T);
  a.Q = TruncateTurns(4.641118 + 21.32991 * T);
  a.S = TruncateTurns(4.250177 + 7.478172 * T);
  a.V = TruncateTurns(5.0 * a.Q - 2.0 * a.P);
  a.W = TruncateTurns(2.0 * a.P - 6.0 * a.Q + 3.0 * a.S);
  return a;
}

OuterPerturbations OuterPerturbationsFromTerms(OuterPlanet planet, double T, double e,
                                               std::span<const OuterTerm> terms) {
  const double nu = T / 5.0 + 0.1;
  const auto value = ArgumentValues(planet, T);
  std::array<double, kOuterOutputCount> sum{};
  for (const OuterTerm& term : terms) {
    const double amplitude = term.c0 + (term.c1 + term.c2 * nu) * nu;
    sum[static_cast<int>(term.output)] += amplitude * FactorValue(term.first, value) * FactorValue(term.second, value);
  }
  auto of = [&sum](OuterOutput output) { return sum[static_cast<int>(output)]; };
  OuterPerturbations p;
  p.dL = DegToRad(of(OuterOutput::kMeanLongitude));
  // The perihelion series is e times the shift of the perihelion.
  p.dM = DegToRad(of(OuterOutput::kMeanLongitude) - of(OuterOutput::kPerihelion) / e);
  p.de = of(OuterOutput::kEccentricity) * 1e-7;
  p.da = of(OuterOutput::kSemiMajorAxis) * 1e-6;
  p.dBeta = DegToRad(of(OuterOutput::kLatitude));
  p.dLambda = of(OuterOutput::kLongitude);
  p.dr = of(OuterOutput::kRadius) * 1e-6;
  return p;
}

OuterPerturbations JupiterPerturbations(double T, double e) {
  return OuterPerturbationsFromTerms(OuterPlanet::kJupiter, T, e, OuterPerturbationTerms(OuterPlanet::kJupiter));
}
OuterPerturbations SaturnPerturbations(double T, double e) {
  return OuterPerturbationsFromTerms(OuterPlanet::kSaturn, T, e, OuterPerturbationTerms(OuterPlanet::kSaturn));
}
OuterPerturbations UranusPerturbations(double T, double e) {
  return OuterPerturbationsFromTerms(OuterPlanet::kUranus, T, e, OuterPerturbationTerms(OuterPlanet::kUranus));
}
OuterPerturbations NeptunePerturbations(double T, double e) {
  return OuterPerturbationsFromTerms(OuterPlanet::kNeptune, T, e, OuterPerturbationTerms(OuterPlanet::kNeptune));
}

KeplerSolution KeplerSolveRad(double M, double e) {
  // Newton's method converges in a handful of steps for these eccentricities;
  // the cap only keeps a non-finite input from looping for ever. One of three
  // Kepler solvers on purpose (see kKeplerIterations in kepler_bodies.cpp).
  constexpr int kMaxIterations = 50;
  const double m = TruncateTurns(M);
  double E = m;
  for (int i = 0; i < kMaxIterations; ++i) {
    const double g = E - e * std::sin(E) - m;
    if (std::fabs(g) < 1e-6) break;
    E -= g / (1.0 - e * std::cos(E));
  }
  KeplerSolution s;
  s.eccentricAnomaly = E;
  s.trueAnomaly = 2.0 * std::atan(std::sqrt((1.0 + e) / (1.0 - e)) * std::tan(E / 2.0));
  return s;
}

OuterSun SolarTheory(double tB) {
  const double T = tB / kDaysPerCentury;
  const double L = 279.69668 + 360.0 * Frac(100.0021359 * T) + 0.0003025 * T * T;
  const double M = 358.47583 + 360.0 * Frac(99.99736042000039 * T) - (0.00015 + 0.0000033 * T) * T * T;
  const double e = 0.016751 - 0.0000418 * T - 0.000000126 * T * T;
  const KeplerSolution kepler = KeplerSolveRad(DegToRad(M), e);
  // Perturbations by Venus (A, B), Jupiter (C), the Moon (D) and a long-period term (E2, H).
  const double A = 153.23 + 360.0 * Frac(62.55209472000015 * T);
  const double B = 216.57 + 360.0 * Frac(125.1041894 * T);
  const double C = 312.69 + 360.0 * Frac(91.56766028 * T);
  const double D = 350.74 + 360.0 * Frac(1236.853095 * T) - 0.00144 * T * T;
  const double E2 = 231.19 + 20.2 * T;
  const double H = 353.4 + 360.0 * Frac(183.1353208 * T);
  const double dL = 0.00134 * CosDeg(A) + 0.00154 * CosDeg(B) + 0.002 * CosDeg(C) + 0.00179 * SinDeg(D) +
                    0.00178 * SinDeg(E2);
  const double dr = 0.00000543 * SinDeg(A) + 0.00001575 * SinDeg(B) + 0.00001627 * SinDeg(C) +
                    0.00003076 * CosDeg(D) + 0.00000927 * SinDeg(H);
  OuterSun sun;
  sun.longitude = ReduceRad(DegToRad(L - M + dL) + kepler.trueAnomaly);
  sun.radius = 1.0000002 * (1.0 - e * std::cos(kepler.eccentricAnomaly)) + dr;
  sun.meanAnomaly = M;
  return sun;
}

OuterSun AnalyticSun(const SolarHandoff& handoff, double tB) {
  if (HandoffApplies(handoff, tB)) return {handoff.sunLongitudeRad, handoff.radius, handoff.meanAnomalyDeg};
  return SolarTheory(tB);
}

namespace {

// The Sun of one pass: pass 1 straight from AnalyticSun, pass 2 through the
// one-day-later cache.
OuterSun SunOfPass(OuterState& state, const SolarHandoff& handoff, double tB, int pass) {
  if (pass == 2 && state.laterSunTB == tB) {
    return {state.laterSunLongitude, state.laterSunRadius, state.laterSunMeanAnomaly};
  }
  if (!HandoffApplies(handoff, tB)) ++state.sunComputations;
  const OuterSun sun = AnalyticSun(handoff, tB);
  if (pass == 2) {
    state.laterSunTB = tB;
    state.laterSunLongitude = sun.longitude;
    state.laterSunRadius = sun.radius;
    state.laterSunMeanAnomaly = sun.meanAnomaly;
  }
  return sun;
}

}  // namespace

OuterPlanetPosition AnalyticOuterPlanet(OuterState& state, const SolarHandoff& handoff, double tB, int k,
                                        bool withSpeed) {
  return AnalyticOuterPlanet(state, handoff, tB, k, withSpeed, OuterPerturbationTerms(PlanetOfIndex(k)));
}

OuterPlanetPosition AnalyticOuterPlanet(OuterState& state, const SolarHandoff& handoff, double tB, int k,
                                        bool withSpeed, std::span<const OuterTerm> terms) {
  if (state.elements.tB != tB) {
    ComputeOuterElements(state.elements, tB);
    ++state.elementComputations;
  }
  const OuterPlanetElements& el = state.elements.planet[k - kFirstOuterPlanet];
  const OuterPlanet planet = PlanetOfIndex(k);
  const double sinI = SinDeg(el.inclination);
  const double cosI = CosDeg(el.inclination);
  const double perihelion = DegToRad(el.perihelion);
  const double node = DegToRad(el.node);

  OuterPlanetPosition out;
  const int passes = withSpeed ? 2 : 1;
  for (int pass = 1; pass <= passes; ++pass) {
    // Pass 2 is the same reduction one day later; only the mean longitude
    // moves (by n), the other elements stay those of tB.
    const double t = tB + (pass - 1);
    const double T = t / kDaysPerCentury;
    const OuterSun sun = SunOfPass(state, handoff, t, pass);
    const double R = sun.radius;
    const double earthLongitude = sun.longitude + kPi;
    const OuterPerturbations p = OuterPerturbationsFromTerms(planet, T, el.e, terms);
    const double e = el.e + p.de;

    double tau = 0.0;
    double lambda = 0.0;
    double beta = 0.0;
    double r = 0.0;
    double rho = 0.0;
    for (int iteration = 0; iteration < kLightTimeIterations; ++iteration) {
      const double M = DegToRad(el.L + (pass - 1) * el.n - el.perihelion - tau * el.n);
      const KeplerSolution kepler = KeplerSolveRad(M + p.dM, e);
      r = (el.a + p.da) * (1.0 - e * e) / (1.0 + e * std::cos(kepler.trueAnomaly)) + p.dr;
      const double orbitalLongitude = kepler.trueAnomaly + perihelion + (p.dL - p.dM);
      const double u = orbitalLongitude - node;
      beta = ArcSinRad(sinI * std::sin(u)) + p.dBeta;
      lambda = std::atan(cosI * std::sin(u) / TinyGuard(std::cos(u))) + node + DegToRad(p.dLambda);
      if (std::cos(u) < 0.0) lambda += kPi;
      lambda = ReduceRad(lambda);
      rho = r * std::cos(beta);
      const double distance =
          std::sqrt(R * R + r * r - 2.0 * R * r * std::cos(beta) * std::cos(lambda - earthLongitude));
      tau = kLightTimePerAu * distance;
      if (iteration == 0 && pass == 1) {
        out.helioLongitude = lambda;
        out.helioLatitude = beta;
        out.radius = r;
        out.geoDistance = distance;
      }
      if (iteration == 0 && pass == 2) out.helioLongitudeLater = lambda;
    }

    // Elongation of the Earth from the planet's direction, and the shift of
    // the planet's longitude seen from the Earth.
    const double across = R * std::sin(lambda - earthLongitude);
    const double shift = std::atan(across / (rho - R * std::cos(lambda - earthLongitude)));
    const double geoLongitude = ReduceRad(lambda + shift);
    if (pass == 1) {
      out.geoLongitude = geoLongitude;
      // At an exact conjunction or opposition the ratio below is 0/0; its
      // limit is the height over the distance along the line of sight.
      if (std::fabs(across) > 1e-12) {
        out.geoLatitude = std::atan(rho * std::sin(beta) * std::sin(shift) / (std::cos(beta) * across));
      } else {
        out.geoLatitude = std::atan(r * std::sin(beta) / (rho - R * std::cos(lambda - earthLongitude)));
      }
    } else {
      out.geoLongitudeLater = geoLongitude;
    }
  }
  if (!withSpeed) {
    out.geoLongitudeLater = out.geoLongitude;
    out.helioLongitudeLater = out.helioLongitude;
  }
  return out;
}

OrbitOrientation PrecessElements(double tB0, double tB, double i0, double omega0, double node0) {
  if (std::fabs(tB - tB0) < 0.00001) return {i0, omega0, node0};
  const double T = tB0 / 365250.0;
  const double t = tB / 365250.0 - T;
  const double eta =
      ((471.07 - 6.75 * T + 0.57 * T * T) * t + (0.57 * T - 3.37) * t * t + 0.05 * t * t * t) * kArcsecond;
  const double Pi = DegToRad(173.950833) + (32869.0 * T + 56.0 * T * T - (8694.0 + 55.0 * T) * t + 3.0 * t * t) *
                                               kArcsecond;
  const double psi =
      Pi + ((50256.41 + 222.29 * T + 0.26 * T * T) * t + (111.15 + 0.26 * T) * t * t + 0.1 * t * t * t) * kArcsecond;

  const double sinI0 = std::sin(i0);
  const double cosI0 = std::cos(i0);
  const double sinEta = std::sin(eta);
  const double cosEta = std::cos(eta);
  const double sinNode = std::sin(node0 - Pi);
  const double cosNode = std::cos(node0 - Pi);

  OrbitOrientation o;
  const double a = sinI0 * sinNode;
  const double b = cosEta * sinI0 * cosNode - sinEta * cosI0;
  double x = std::atan(a / TinyGuard(b));
  if (b < 0.0) x += kPi;
  o.node = ReduceRad(x + psi);

  const double b2 = sinI0 * cosEta - cosI0 * sinEta * cosNode;
  const double a2 = -sinEta * sinNode;
  double delta = std::atan(a2 / TinyGuard(b2));
  if (b2 < 0.0) delta += kPi;
  o.perihelion = ReduceRad(omega0 + delta);

  o.inclination = kPi / 2.0 - ArcSinRad(cosI0 * cosEta + sinI0 * sinEta * cosNode);
  return o;
}

namespace {

// Pluto's osculating elements of J2000 (referred to the equinox of tB 36525.0).
constexpr double kPlutoEpoch = 36525.0;
constexpr double kPlutoA = 39.543;
constexpr double kPlutoE = 0.249;
constexpr double kPlutoInclination = 17.14;
constexpr double kPlutoPerihelion = 113.768;
constexpr double kPlutoNode = 110.307;
constexpr double kPlutoPerihelionPassage = 33025.539;
constexpr double kPlutoMeanMotion = 0.003968788501026694;  // degrees per day
constexpr double kSpeedStep = 0.0001;                     // days

struct PlutoHelio {
  double longitude;  // degrees
  double latitude;   // degrees
  double radius;     // AU
};

PlutoHelio PlutoAt(double tB) {
  const OrbitOrientation o = PrecessElements(kPlutoEpoch, tB, DegToRad(kPlutoInclination),
                                             DegToRad(kPlutoPerihelion), DegToRad(kPlutoNode));
  const double M = DegToRad((tB - kPlutoPerihelionPassage) * kPlutoMeanMotion);
  const KeplerSolution kepler = KeplerSolveRad(M, kPlutoE);
  const double u = o.perihelion + kepler.trueAnomaly;
  PlutoHelio p;
  p.radius = kPlutoA * (1.0 - kPlutoE * std::cos(kepler.eccentricAnomaly));
  p.latitude = RadToDeg(ArcSinRad(std::sin(o.inclination) * std::sin(u)));
  p.longitude = Norm360(RadToDeg(ArcTan2Rad(std::cos(o.inclination) * std::sin(u), std::cos(u)) + o.node));
  return p;
}

struct GeocentricPlace {
  double longitude;  // degrees
  double latitude;   // degrees
  double distance;   // AU
};

// Pluto seen from the Earth (heliocentric longitude in degrees, radius) at
// tB, the light time found by iteration on Pluto's own motion.
GeocentricPlace PlutoFromEarth(double tB, double earthLongitude, double earthRadius) {
  constexpr int kIterations = 3;
  const double ex = earthRadius * CosDeg(earthLongitude);
  const double ey = earthRadius * SinDeg(earthLongitude);
  double tau = 0.0;
  GeocentricPlace g{};
  for (int i = 0; i < kIterations; ++i) {
    const PlutoHelio p = PlutoAt(tB - tau);
    const double rho = p.radius * CosDeg(p.latitude);
    const double x = rho * CosDeg(p.longitude) - ex;
    const double y = rho * SinDeg(p.longitude) - ey;
    const double z = p.radius * SinDeg(p.latitude);
    const double horizontal = std::sqrt(x * x + y * y);
    g.distance = std::sqrt(horizontal * horizontal + z * z);
    g.longitude = Norm360(RadToDeg(ArcTan2Rad(y, x)));
    g.latitude = RadToDeg(ArcTan2Rad(z, horizontal));
    tau = kLightTimePerAu * g.distance;
  }
  return g;
}

}  // namespace

PlutoPlace PlutoOsculating(double tB, bool withSpeed) {
  const PlutoHelio p = PlutoAt(tB);
  PlutoPlace out{p.longitude, p.latitude, p.radius, 0.0};
  if (withSpeed) out.speed = AngleDiff180(PlutoAt(tB + kSpeedStep).longitude, p.longitude) / kSpeedStep;
  return out;
}

EarthPlace EarthFromAnalyticSun(const SolarHandoff& handoff, double tB) {
  const OuterSun sun = AnalyticSun(handoff, tB);
  // Rates from the solar theory alone: the handed-over Sun is another theory.
  const OuterSun now = SolarTheory(tB);
  const OuterSun later = SolarTheory(tB + kSpeedStep);
  EarthPlace earth;
  earth.longitude = Norm360(RadToDeg(sun.longitude) + 180.0);
  earth.radius = sun.radius;
  earth.longitudeRate = AngleDiff180(RadToDeg(later.longitude), RadToDeg(now.longitude)) / kSpeedStep;
  earth.radiusRate = (later.radius - now.radius) / kSpeedStep;
  return earth;
}

PlutoPlace PlutoOsculatingGeocentric(double tB, bool withSpeed, const EarthPlace& earth) {
  const GeocentricPlace now = PlutoFromEarth(tB, earth.longitude, earth.radius);
  PlutoPlace out{now.longitude, now.latitude, now.distance, 0.0};
  if (withSpeed) {
    const GeocentricPlace later =
        PlutoFromEarth(tB + kSpeedStep, earth.longitude + kSpeedStep * earth.longitudeRate,
                       earth.radius + kSpeedStep * earth.radiusRate);
    out.speed = AngleDiff180(later.longitude, now.longitude) / kSpeedStep;
  }
  return out;
}

}  // namespace dat2vlb
