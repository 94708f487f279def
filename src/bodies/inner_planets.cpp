#include "bodies/inner_planets.h"

#include <cmath>
#include <vector>

#include "bodies/angle_multiples.h"
#include "bodies/body_angles.h"
#include "time/angles.h"
#include "time/calendar.h"
#include "time/six_byte_rounding.h"

namespace dat2vlb::detail {
namespace {

// The cosines and sines of the two phases of a perturbation record.
struct PhaseCosSin {
  CosSin longitude;
  CosSin radius;
};

PhaseCosSin ComputePhases(const PerturbationRecord& term) {
  return {{CosDeg(term.Pl), SinDeg(term.Pl)}, {CosDeg(term.Pr), SinDeg(term.Pr)}};
}

// The phases of the records of the four built-in series, computed once.
class BuiltInSeriesPhases {
 public:
  BuiltInSeriesPhases() {
    for (const PerturbationRecord* table :
         {kEarthPerturbations, kMercuryPerturbations, kVenusPerturbations, kMarsPerturbations}) {
      Series series{table, {}};
      for (const PerturbationRecord* term = table; term->k1 != kEndOfSeries; ++term) {
        series.phases.push_back(ComputePhases(*term));
      }
      series_.push_back(std::move(series));
    }
  }

  // The phases of the records of `table`, or nullptr for a series of
  // another origin.
  const std::vector<PhaseCosSin>* Of(const PerturbationRecord* table) const {
    for (const Series& series : series_) {
      if (series.first == table) return &series.phases;
    }
    return nullptr;
  }

 private:
  struct Series {
    const PerturbationRecord* first;
    std::vector<PhaseCosSin> phases;
  };
  std::vector<Series> series_;
};

const std::vector<PhaseCosSin>* BuiltInPhasesOf(const PerturbationRecord* table) {
  static const BuiltInSeriesPhases kPhases;
  return kPhases.Of(table);
}

// Below this distance from pi the eccentric anomaly counts as pi (the
// half-angle tangent is useless there); the same margin marks the quadrant
// angles of the argument of latitude.
constexpr double kSingularMargin = 1e-10;
constexpr double kKeplerToleranceDeg = 0.0000003;

// Days from daysSince1950 to daysSince1900 (JD 2433282.0 - JD 2415020.0).
constexpr double kEpoch1950Since1900 = kEpoch1950 - kEpoch1900;

// Long-period corrections of the mean anomaly, arcseconds.
double EarthMeanAnomalyCorrection(double T) {
  return 0.266 * SinDeg(31.8 + 119.0 * T) + 6.4 * SinDeg(231.19 + 20.2 * T) +
         (1.882 - 0.016 * T) * SinDeg(57.24 + 150.27 * T);
}

double MarsMeanAnomalyCorrection(double T) {
  return 0.606 * SinDeg(212.87 + 119.051 * T) + 52.49 * SinDeg(47.48 + 19.771 * T) +
         0.319 * SinDeg(116.88 + 773.444 * T) + 0.13 * SinDeg(74.0 + 163.0 * T) + 0.28 * SinDeg(300.0 + 40.8 * T) -
         (37.05 + 13.5 * T);
}

// The Earth's centre about the Earth-Moon barycentre, in longitude
// (arcseconds) and in log10 r (1e-9).
void EarthLunarTerms(const MeanElements& elements, double& dl0, double& dr0) {
  const OrbitalElements& earth = elements.body[kElementEarth];
  const OrbitalElements& moon = elements.body[kElementMoon];
  const double D = Norm360(moon.L - earth.L + 180.0);
  const double Mm = moon.M;
  const double Me = earth.M;
  const double F2 = 2.0 * (earth.L - 180.0 - moon.node);
  dl0 = 6.454 * SinDeg(D) + 0.013 * SinDeg(3.0 * D) + 0.177 * SinDeg(D + Mm) - 0.424 * SinDeg(D - Mm) +
        0.039 * SinDeg(3.0 * D - Mm) - 0.064 * SinDeg(D + Me) + 0.172 * SinDeg(D - Me) - 0.013 * SinDeg(D - Mm - Me) -
        0.013 * SinDeg(F2) + 0.202 * SinDeg(315.6 + 893.3 * earth.T);
  dr0 = 13360.0 * CosDeg(D) + 30.0 * CosDeg(3.0 * D) + 370.0 * CosDeg(D + Mm) - 1330.0 * CosDeg(D - Mm) +
        80.0 * CosDeg(3.0 * D - Mm) - 140.0 * CosDeg(D + Me) + 360.0 * CosDeg(D - Me) - 30.0 * CosDeg(D - Mm - Me) +
        30.0 * CosDeg(F2);
}

// Venus's own long-period terms in longitude, arcseconds.
double VenusExtraLongitude(double T) {
  return (2.761 - 0.22 * T) * SinDeg(237.24 + 150.27 * T) + 0.269 * SinDeg(212.2 + 119.05 * T) -
         0.208 * SinDeg(175.8 + 1223.5 * T);
}

// The element index of body 0, 2, 3 or 4.
bool ElementIndexOf(int body, ElementBody& index) {
  switch (body) {
    case kBodyEarth: index = kElementEarth; return true;
    case kBodyMercury: index = kElementMercury; return true;
    case kBodyVenus: index = kElementVenus; return true;
    case kBodyMars: index = kElementMars; return true;
    default: return false;
  }
}

// Ecliptic longitude (degrees) of the point at argument of latitude u
// (degrees, [0, 360)) on an orbit with the given sine and cosine of its
// inclination and ascending node `node`. At the quadrant angles the tangent
// is infinite and the longitude on the orbit is the ecliptic one.
double LongitudeOnOrbit(double u, double sinIncl, double cosIncl, double node) {
  double projected = u;
  const bool atQuadrant = std::fabs(u - 90.0) < kSingularMargin || std::fabs(u - 270.0) < kSingularMargin;
  if (sinIncl != 0.0 && !atQuadrant) {
    projected = ArcTanDeg(TanDeg(u) * cosIncl);
    if (u > 90.0 && u < 270.0) projected += 180.0;
  }
  return Norm360(projected + node);
}

}  // namespace

const PerturbationRecord* PerturbationSeriesOf(int body) {
  switch (body) {
    case kBodyEarth: return kEarthPerturbations;
    case kBodyMercury: return kMercuryPerturbations;
    case kBodyVenus: return kVenusPerturbations;
    case kBodyMars: return kMarsPerturbations;
    default: return nullptr;
  }
}

// Newton's method until the step is below the tolerance. One of three Kepler
// solvers on purpose (see kKeplerIterations in kepler_bodies.cpp).
double KeplerSolve(double meanAnomalyDeg, double e, double toleranceDeg) {
  const double m = meanAnomalyDeg * kPi / 180.0;
  const double tolerance = toleranceDeg * kPi / 180.0;
  double E = m;
  double delta = 1.0;
  while (std::fabs(delta) >= tolerance) {
    delta = (m + e * std::sin(E) - E) / (1.0 - e * std::cos(E));
    E += delta;
  }
  return E;
}

void ApplyPerturbations(const PerturbationRecord* table, const std::array<double, 16>& arguments, double& longitude,
                        double& radius, double dl0, double dr0, double meanAnomalyDeg) {
  // Each term is Al cos(Pl - theta) = Al (cos Pl cos theta + sin Pl sin theta),
  // theta = k1 A[idx] + k2 M', with the multiples of the arguments at hand.
  std::array<AngleMultiples, 16> argumentMultiples;
  std::array<bool, 16> prepared{};
  const AngleMultiples anomaly(DegToRad(meanAnomalyDeg));  // the series reach 24 M'
  const std::vector<PhaseCosSin>* builtInPhases = BuiltInPhasesOf(table);
  double sumLongitude = dl0;
  double sumRadius = dr0;
  for (const PerturbationRecord* term = table; term->k1 != kEndOfSeries; ++term) {
    const auto idx = static_cast<std::size_t>(term->idx);
    if (!prepared[idx]) {
      argumentMultiples[idx].Set(DegToRad(arguments[idx]), 20);  // the series reach 19 A
      prepared[idx] = true;
    }
    const CosSin theta = Add(argumentMultiples[idx].Of(term->k1), anomaly.Of(term->k2));
    const PhaseCosSin phases =
        builtInPhases ? (*builtInPhases)[static_cast<std::size_t>(term - table)] : ComputePhases(*term);
    sumLongitude += term->Al * (phases.longitude.cos * theta.cos + phases.longitude.sin * theta.sin);
    sumRadius += term->Ar * (phases.radius.cos * theta.cos + phases.radius.sin * theta.sin);
  }
  radius *= std::pow(10.0, sumRadius * 1e-9);
  longitude += sumLongitude / 3600.0;
}

bool EllipticPlanet(const MeanElements& elements, int body, EllipticState& out) {
  ElementBody index = kElementEarth;
  if (!ElementIndexOf(body, index)) return false;
  const OrbitalElements& el = elements.body[index];
  const double axis = SemiMajorAxis(index);

  const double s = SinDeg(el.inclination);
  const double c = CosDeg(el.inclination);
  const double f1 = std::sqrt((1.0 + el.e) / (1.0 - el.e));

  double M = el.M;
  if (body == kBodyEarth) M += EarthMeanAnomalyCorrection(el.T) / 3600.0;
  if (body == kBodyMars) M += MarsMeanAnomalyCorrection(el.T) / 3600.0;

  const double E = KeplerSolve(M, el.e, kKeplerToleranceDeg);
  const double f = 1.0 - el.e * std::cos(E);
  const double r = axis * f;
  const bool atAphelion = std::fabs(kPi - E) < kSingularMargin;
  const double nu = atAphelion ? E : 2.0 * std::atan(f1 * std::tan(E / 2.0));

  const double u = Norm360(RadToDeg(nu) + el.perihelion - el.node);
  const double sinU = SinDeg(u);
  const double cosU = CosDeg(u);
  const double longitude = LongitudeOnOrbit(u, s, c, el.node);
  const double z = r * sinU * s;
  const double cosB = std::cos(ArcSinRad(sinU * s));
  const double k = cosU * s / cosB;

  const double n = 360.0 / (SiderealPeriod(index) * f);
  // With tan(nu/2) = f1 tan(E/2), (1 + cos nu) / (1 + cos E) equals
  // 1 / (cos^2(E/2) + f1^2 sin^2(E/2)). Evaluated so, the rate stays exact up
  // to aphelion; the sums 1 + cos x themselves vanish in double precision
  // well before E comes within the margin of pi.
  const double halfECos = std::cos(E / 2.0);
  const double halfESin = std::sin(E / 2.0);
  const double nuRate = atAphelion ? n / f1 : n * f1 / (halfECos * halfECos + f1 * f1 * halfESin * halfESin);
  const double radiusRate = axis * n * (kPi / 180.0) * std::sin(E) * el.e;

  HeliocentricResult& p = out.position;
  p.longitude = longitude;
  p.radius = r;
  p.z = z;
  p.radiusRate = radiusRate;
  p.zRate = radiusRate * sinU * s + r * nuRate * (kPi / 180.0) * cosU * s;
  p.longitudeRate = nuRate / c * (1.0 - k * k);

  out.correctedMeanAnomaly = M;
  out.dl0 = 0.0;
  out.dr0 = 0.0;
  if (body == kBodyEarth) EarthLunarTerms(elements, out.dl0, out.dr0);
  if (body == kBodyVenus) out.dl0 = VenusExtraLongitude(el.T);
  return true;
}

bool HeliocentricPlanet(InnerPlanetState& state, const MeanElements& elements, int body, double daysSince1950,
                        HeliocentricResult& out) {
  if (body >= 5) {
    TabulatedResult tabulated{};
    if (!TabulatedPosition(state.ephemerisFiles, body, daysSince1950, tabulated)) return false;
    out = {tabulated.longitude,     tabulated.radius,     tabulated.z,
           tabulated.longitudeRate, tabulated.radiusRate, tabulated.zRate};
    return true;
  }
  EllipticState ellipse;
  if (!EllipticPlanet(elements, body, ellipse)) return false;
  out = ellipse.position;
  ApplyPerturbations(PerturbationSeriesOf(body), elements.perturbationArguments, out.longitude, out.radius, ellipse.dl0,
                     ellipse.dr0, ellipse.correctedMeanAnomaly);
  if (body == kBodyEarth) {
    state.handoff.daysSince1900 = RoundToSixByteReal(daysSince1950 + kEpoch1950Since1900);
    state.handoff.sunLongitudeRad = DegToRad(out.longitude + 180.0);
    state.handoff.radius = out.radius;
    state.handoff.meanAnomalyDeg = ellipse.correctedMeanAnomaly;
  }
  return true;
}

}  // namespace dat2vlb::detail
