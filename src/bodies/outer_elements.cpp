// The mean elements of Jupiter to Neptune as polynomials of time, and the
// arguments of their perturbation series.
#include "bodies/outer_planets.h"

#include <array>
#include <cmath>

#include "bodies/outer_common.h"
#include "time/calendar.h"

namespace dat2vlb::detail {

using namespace outer_theory;

namespace {

// One row per planet (Jupiter, Saturn, Uranus, Neptune): C0 mean longitude at
// epoch (degrees), C1 revolutions per Julian century, C2, C3 the T^2 and T^3
// terms of the mean longitude (degrees), then the cubics of the longitude of
// perihelion (C4-C7, degrees), eccentricity (C8-C11), inclination (C12-C15,
// degrees) and node (C16-C19, degrees), and C20 the semi-major axis (AU).
using OuterElementRow = std::array<double, 21>;
constexpr std::array<OuterElementRow, 4> kOuterElementTable = {{
    {238.049257,  8.434172183, 0.0003347,  -0.00000165,   12.720972,     1.6099617,   0.00105627,
     -0.00000343, 0.04833475,  0.00016418, -0.0000004676, -0.0000000017, 1.308736,    -0.0056961,
     0.0000039,   0,           99.443414,  1.01053,       0.00035222,    -0.00000851, 5.202561},
    {266.564377,  3.398638567, 0.0003245,  -0.0000058,   91.098214,     1.9584158,   0.00082636,
     0.00000461,  0.05589232,  -0.0003455, -0.000000728, 0.00000000074, 2.492519,    -0.0039189,
     -0.00001549, 0.00000004,  112.790414, 0.8731951,    -0.00015218,   -0.00000531, 9.554747},
    {244.19747,   1.194065406, 0.000316,    -0.0000006,  171.548692, 1.4844328, 0.0002372,
     -0.00000061, 0.0463444,   -0.00002658, 0.000000077, 0,          0.772464,  0.0006253,
     0.0000395,   0,           73.477111,   0.4986678,   0.0013117,  0,         19.21814},
    {84.457994,  0.6107942056, 0.0003205, -0.0000006, 46.727364,  1.4245744,  0.00039082, -0.000000605, 0.00899704,
     0.00000633, -0.000000002, 0,         1.779242,   -0.0095436, -0.0000091, 0,          130.681389,   1.098935,
     0.00024987, -0.000004718, 30.10957},
}};

double Cubic(const OuterElementRow& row, int first, double T) {
  return row[first] + (row[first + 1] + (row[first + 2] + row[first + 3] * T) * T) * T;
}

}  // namespace

void ComputeOuterElements(OuterElements& elements, double daysSince1900) {
  const double T = daysSince1900 / kDaysPerCentury;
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
  elements.daysSince1900 = daysSince1900;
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

}  // namespace dat2vlb::detail
