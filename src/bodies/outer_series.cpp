// The periodic perturbations of Jupiter to Neptune, summed from the term
// lists of outer_perturbation_terms.cpp.
#include "bodies/outer_planets.h"

#include <array>
#include <cmath>
#include <span>

#include "bodies/outer_common.h"
#include "time/angles.h"

namespace dat2vlb::detail {

using namespace outer_theory;

namespace {

// The values of the argument names the term lists of `planet` use.
std::array<double, kOuterArgumentCount> ArgumentValues(OuterPlanet planet, double T) {
  const OuterArgumentSet common = OuterArguments(T);
  // Arguments not set below stay 0, as kH, kEta and kTheta do for Jupiter and Saturn; a factor on
  // such an argument alone would become sin 0 = 0 or cos 0 = 1, with no error.
  std::array<double, kOuterArgumentCount> value{};
  auto set = [&value](OuterArgument name, double x) { value[static_cast<int>(name)] = x; };
  set(OuterArgument::kV, common.V);
  set(OuterArgument::kW, common.W);
  set(OuterArgument::kQ, common.Q);
  set(OuterArgument::kS, common.S);
  const double G = TruncateTurns(1.46205 + 3.81337 * T);
  set(OuterArgument::kG, G);
  // One name stands for different angles: kZeta is Q - P for Jupiter and Saturn, S - P for Uranus
  // and G - P for Neptune, so a term list must be summed with its own planet.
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
  // A kOne factor drops out of the product, which lets a term have one trigonometric factor or
  // none.
  if (factor.function == TrigFunction::kOne) return 1.0;
  double x = factor.k * value[static_cast<int>(factor.a)];
  if (factor.m != 0) x += factor.m * value[static_cast<int>(factor.b)];
  return factor.function == TrigFunction::kSin ? std::sin(x) : std::cos(x);
}

}  // namespace

OuterPerturbations OuterPerturbationsFromTerms(OuterPlanet planet, double T, double e,
                                               std::span<const OuterTerm> terms) {
  const double nu = T / 5.0 + 0.1;
  const auto value = ArgumentValues(planet, T);
  std::array<double, kOuterOutputCount> sum{};
  for (const OuterTerm& term : terms) {
    // At T = 1, nu is 0.3, so coefficients 2, 1 and 10 give 2 + (1 + 3) * 0.3 = 3.2.
    const double amplitude = term.c0 + (term.c1 + term.c2 * nu) * nu;
    sum[static_cast<int>(term.output)] += amplitude * FactorValue(term.first, value) * FactorValue(term.second, value);
  }
  auto of = [&sum](OuterOutput output) { return sum[static_cast<int>(output)]; };
  OuterPerturbations p;
  // Mean anomaly is mean longitude minus perihelion, hence the difference in dM, which needs a
  // nonzero e. Sums of 0.3 and 0.01 with e = 0.05 give 0.3 - 0.2 = 0.1 degrees.
  p.dL = DegToRad(of(OuterOutput::kMeanLongitude));
  // The perihelion series is e times the shift of the perihelion.
  p.dM = DegToRad(of(OuterOutput::kMeanLongitude) - of(OuterOutput::kPerihelion) / e);
  // This sum counts units of 1e-7, so 2500 means 0.00025.
  p.de = of(OuterOutput::kEccentricity) * 1e-7;
  p.da = of(OuterOutput::kSemiMajorAxis) * 1e-6;
  p.dBeta = DegToRad(of(OuterOutput::kLatitude));
  // Stays in degrees, while dL, dM and dBeta are converted to radians.
  p.dLambda = of(OuterOutput::kLongitude);
  p.dr = of(OuterOutput::kRadius) * 1e-6;
  return p;
}

}  // namespace dat2vlb::detail
