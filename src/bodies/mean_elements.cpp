#include "bodies/mean_elements.h"

#include <cmath>

#include "bodies/body_angles.h"
#include "time/angles.h"
#include "time/calendar.h"

namespace dat2vlb::detail {
namespace {

// One row of the element table: C0 semi-major axis (AU), C1 sidereal period
// (days), C2 epoch in daysSince1950, C3..C6 mean longitude, C7..C10 longitude of
// perihelion, C11..C13 eccentricity, C14..C17 node, C18..C20 inclination.
// C3, C7, C14, C18 in degrees, C4 in degrees per day, the higher terms in
// arcseconds (or pure numbers for the eccentricity) per power of T.
using ElementRow = std::array<double, 21>;

constexpr std::array<ElementRow, 5> kElementTable = {{
    // Earth
    {1.00000023,
     365.25636042,
     -18262.0,
     99.696678,
     0.9856473354,
     1.089,
     0,
     101.220833,
     6189.03,
     1.63,
     0.012,
     0.01675104,
     -0.0000418,
     -0.000000126,
     0,
     0,
     0,
     0,
     0,
     0,
     0},
    // Moon
    {0.0025955307, 27.321661,   -18262.0, 270.4337361, 13.1763965445281, -5.86, 0.0068,
     334.329556,   14648522.52, -37.17,   -0.045,      0.054900489,      0,     0,
     259.183275,   -6962911.23, 7.48,     0.008,       5.145388889,      0,     0},
    // Mercury
    {0.3870986,  87.969252,  -18262.0,    178.179078,   4.0923770233, 1.084, 0, 75.89969722,  5599.76, 1.061, 0,
     0.20561421, 0.00002046, -0.00000003, 47.145944444, 4266.75,      0.626, 0, 7.0028805555, 6.699,   -0.066},
    // Venus
    {0.72333162, 224.700726,  -18262.0,    342.767053,    1.6021687039, 1.1148, 0, 130.16383333, 5068.93, -3.515, 0,
     0.00682069, -0.00004774, 0.000000091, 75.7796472223, 3239.46,      1.476,  0, 3.3936305555, 3.621,   0.0035},
    // Mars
    {1.523691462,  686.9296097, -18262.0, 293.74762778, 0.524071163814, 1.1184,      0,
     334.21820278, 6626.73,     0.4675,   -0.0043,      0.0933129,      0.000092064, -0.000000077,
     48.786441667, 2775.57,     -0.005,   -0.0192,      1.85033333,     -2.43,       0.0454},
}};

// Phase (degrees, at JD 2396758.0) and rate (degrees per Julian year) of the
// sixteen arguments of the planetary perturbation series.
struct ArgumentRow {
  double phase;
  double rate;
};
constexpr std::array<ArgumentRow, 16> kArgumentTable = {{
    {114.5, 585.17493},     // Earth series: Venus
    {109.856, 191.39977},   // Earth series: Mars
    {148.031, 30.34583},    // Earth series: Jupiter
    {284.716, 12.21794},    // Earth series: Saturn
    {114.508, 585.17656},   // Mercury series: Venus
    {-0.56, 359.99213},     // Mercury series: Earth
    {148.03, 30.34743},     // Mercury series: Jupiter
    {284.72, 12.2196},      // Mercury series: Saturn
    {248.07, 1494.726615},  // Venus and Earth series: Mercury
    {359.44, 359.993595},   // Venus series: Earth
    {109.86, 191.402867},   // Venus series: Mars
    {148.02, 30.34893},     // Venus series: Jupiter
    {114.503, 585.173715},  // Mars series: Venus
    {359.444, 359.989285},  // Mars series: Earth
    {148.021, 30.34462},    // Mars series: Jupiter
    {284.716, 12.21669},    // Mars series: Saturn
}};

OrbitalElements ElementsOf(const ElementRow& c, double daysSince1950) {
  const double d = daysSince1950 - c[2];
  const double T = d / kDaysPerCentury;
  const double T2 = T * T;
  const double T3 = T2 * T;
  OrbitalElements el;
  el.T = T;
  el.L = Reduce360(c[3] + c[4] * d + (c[5] * T2 + c[6] * T3) / 3600.0);
  el.perihelion = Reduce360(c[7] + (c[8] * T + c[9] * T2 + c[10] * T3) / 3600.0);
  el.e = c[11] + c[12] * T + c[13] * T2;
  el.node = Reduce360(c[14] + (c[15] * T + c[16] * T2 + c[17] * T3) / 3600.0);
  el.inclination = c[18] + (c[19] * T + c[20] * T2) / 3600.0;
  el.M = Norm360(el.L - el.perihelion);
  return el;
}

// Nutation in longitude (degrees) from the Moon's and the Earth's elements.
double NutationInLongitude(const OrbitalElements& moon, const OrbitalElements& earth) {
  const double node = moon.node;
  const double L2 = 2.0 * moon.L;
  const double moonAnomaly = moon.M;
  const double S2 = 2.0 * earth.L;
  const double sunAnomaly = earth.M;
  const double D2 = L2 - S2;
  const double T = moon.T;
  const double arcseconds = -(17.2327 + 0.01737 * T) * SinDeg(node) + 0.2088 * SinDeg(2.0 * node) +
                            0.0675 * SinDeg(moonAnomaly) - 0.0149 * SinDeg(moonAnomaly - D2) -
                            0.0342 * SinDeg(L2 - node) + 0.0114 * SinDeg(L2 - moonAnomaly) - 0.2037 * SinDeg(L2) -
                            0.0261 * SinDeg(L2 + moonAnomaly) + 0.0124 * SinDeg(S2 - node) +
                            0.0214 * SinDeg(S2 - sunAnomaly) - 1.2729 * SinDeg(S2) - 0.0497 * SinDeg(S2 + sunAnomaly) +
                            0.1261 * SinDeg(sunAnomaly);
  return arcseconds / 3600.0;
}

}  // namespace

double SemiMajorAxis(ElementBody body) { return kElementTable[body][0]; }
double SiderealPeriod(ElementBody body) { return kElementTable[body][1]; }

void ComputeMeanElements(MeanElements& elements, double daysSince1950) {
  if (daysSince1950 == elements.key) return;
  for (std::size_t i = 0; i < kElementTable.size(); ++i) elements.body[i] = ElementsOf(kElementTable[i], daysSince1950);
  elements.nutationLongitude = NutationInLongitude(elements.body[kElementMoon], elements.body[kElementEarth]);
  const double years = (daysSince1950 + 36524.0) / 365.25;
  for (std::size_t j = 0; j < kArgumentTable.size(); ++j) {
    elements.perturbationArguments[j] = Reduce360(kArgumentTable[j].phase + kArgumentTable[j].rate * years);
  }
  elements.key = daysSince1950;
  ++elements.computations;
}

void ComputeLunarElements(MeanElements& elements, double daysSince1950) {
  for (const ElementBody body : {kElementEarth, kElementMoon})
    elements.body[body] = ElementsOf(kElementTable[body], daysSince1950);
  elements.key.reset();
}

}  // namespace dat2vlb::detail
