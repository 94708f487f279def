// The analytic outer planets assembled: elements, perturbations, the Kepler
// ellipse, the light time through the mean anomaly and the reduction to the
// Earth against the theory's own Sun.
#include "bodies/outer_planets.h"

#include <cmath>
#include <span>

#include "bodies/body_angles.h"
#include "bodies/outer_common.h"
#include "time/angles.h"
#include "time/calendar.h"

namespace dat2vlb::detail {

using namespace outer_theory;

namespace {

// Passes of the light-time iteration through the mean anomaly.
constexpr int kLightTimeIterations = 3;

// The Sun of one pass: pass 1 straight from AnalyticSun, pass 2 through the
// one-day-later cache.
OuterSun SunOfPass(OuterState& state, const SolarHandoff& handoff, double daysSince1900, int pass) {
  if (pass == 2 && state.laterSunTB == daysSince1900) {
    return {state.laterSunLongitude, state.laterSunRadius, state.laterSunMeanAnomaly};
  }
  if (!HandoffApplies(handoff, daysSince1900)) ++state.sunComputations;
  const OuterSun sun = AnalyticSun(handoff, daysSince1900);
  if (pass == 2) {
    state.laterSunTB = daysSince1900;
    state.laterSunLongitude = sun.longitude;
    state.laterSunRadius = sun.radius;
    state.laterSunMeanAnomaly = sun.meanAnomaly;
  }
  return sun;
}

}  // namespace

OuterPlanetPosition AnalyticOuterPlanet(OuterState& state, const SolarHandoff& handoff, double daysSince1900, int k,
                                        bool withSpeed) {
  return AnalyticOuterPlanet(state, handoff, daysSince1900, k, withSpeed, OuterPerturbationTerms(PlanetOfIndex(k)));
}

OuterPlanetPosition AnalyticOuterPlanet(OuterState& state, const SolarHandoff& handoff, double daysSince1900, int k,
                                        bool withSpeed, std::span<const OuterTerm> terms) {
  if (state.elements.daysSince1900 != daysSince1900) {
    ComputeOuterElements(state.elements, daysSince1900);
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
    // moves (by n), the other elements stay those of daysSince1900.
    const double t = daysSince1900 + (pass - 1);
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

}  // namespace dat2vlb::detail
