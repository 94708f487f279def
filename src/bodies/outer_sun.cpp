// The analytic theory's own Sun (and the Earth opposite it), or the Sun that
// the inner-planet theory hands over for the same moment.
#include "bodies/outer_planets.h"

#include <cmath>

#include "bodies/body_angles.h"
#include "bodies/outer_common.h"
#include "time/angles.h"
#include "time/calendar.h"

namespace dat2vlb::detail {

using namespace outer_theory;

OuterSun SolarTheory(double daysSince1900) {
  const double T = daysSince1900 / kDaysPerCentury;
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
  const double dL =
      0.00134 * CosDeg(A) + 0.00154 * CosDeg(B) + 0.002 * CosDeg(C) + 0.00179 * SinDeg(D) + 0.00178 * SinDeg(E2);
  const double dr = 0.00000543 * SinDeg(A) + 0.00001575 * SinDeg(B) + 0.00001627 * SinDeg(C) + 0.00003076 * CosDeg(D) +
                    0.00000927 * SinDeg(H);
  OuterSun sun;
  sun.longitude = ReduceRad(DegToRad(L - M + dL) + kepler.trueAnomaly);
  sun.radius = 1.0000002 * (1.0 - e * std::cos(kepler.eccentricAnomaly)) + dr;
  sun.meanAnomaly = M;
  return sun;
}

OuterSun AnalyticSun(const SolarHandoff& handoff, double daysSince1900) {
  if (HandoffApplies(handoff, daysSince1900)) return {handoff.sunLongitudeRad, handoff.radius, handoff.meanAnomalyDeg};
  return SolarTheory(daysSince1900);
}

EarthPlace EarthFromAnalyticSun(const SolarHandoff& handoff, double daysSince1900) {
  const OuterSun sun = AnalyticSun(handoff, daysSince1900);
  // Rates from the solar theory alone: the handed-over Sun is another theory.
  const OuterSun now = SolarTheory(daysSince1900);
  const OuterSun later = SolarTheory(daysSince1900 + kSpeedStep);
  EarthPlace earth;
  earth.longitude = Norm360(RadToDeg(sun.longitude) + 180.0);
  earth.radius = sun.radius;
  earth.longitudeRate = AngleDiff180(RadToDeg(later.longitude), RadToDeg(now.longitude)) / kSpeedStep;
  earth.radiusRate = (later.radius - now.radius) / kSpeedStep;
  return earth;
}

}  // namespace dat2vlb::detail
