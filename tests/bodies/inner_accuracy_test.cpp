// Accuracy of the inner-planet theory over 1800-2200 against an extract of a
// JPL DE431-based numerically integrated ephemeris (heliocentric, geometric,
// mean ecliptic and equinox of date; tests/fixtures/README.md).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bodies/body_angles.h"
#include "bodies/inner_planets.h"
#include "bodies/mean_elements.h"
#include "support/paths.h"
#include "time/angles.h"

namespace dat2vlb::detail {
namespace {

struct Errors {
  double maxLon = 0, sumLon = 0;        // arcseconds
  double maxLat = 0;                    // arcseconds
  double maxRadius = 0, sumRadius = 0;  // AU
  int n = 0;
  double RmsLon() const { return std::sqrt(sumLon / n); }
  double RmsRadius() const { return std::sqrt(sumRadius / n); }
};

std::map<std::string, Errors> MeasureExtract() {
  const std::map<std::string, int> bodies = {
      {"earth", kBodyEarth}, {"mercury", kBodyMercury}, {"venus", kBodyVenus}, {"mars", kBodyMars}};
  std::ifstream in(testing::FixturePath("inner_planets_extract.csv"));
  EXPECT_TRUE(in) << "missing fixture";
  std::string line;
  std::getline(in, line);
  MeanElements elements;
  InnerPlanetState state;
  std::map<std::string, Errors> errors;
  while (std::getline(in, line)) {
    std::stringstream cells(line);
    std::vector<std::string> f;
    for (std::string cell; std::getline(cells, cell, ',');) f.push_back(cell);
    const double daysSince1950 = std::stod(f[0]) - 2433282.0;
    ComputeMeanElements(elements, daysSince1950);
    HeliocentricResult p;
    EXPECT_TRUE(HeliocentricPlanet(state, elements, bodies.at(f[1]), daysSince1950, p));
    const double dLon = AngleDiff180(p.longitude, std::stod(f[2])) * 3600.0;
    const double dLat = (ArcSinDeg(p.z / p.radius) - std::stod(f[3])) * 3600.0;
    const double dRadius = p.radius - std::stod(f[4]);
    Errors& e = errors[f[1]];
    e.maxLon = std::max(e.maxLon, std::fabs(dLon));
    e.sumLon += dLon * dLon;
    e.maxLat = std::max(e.maxLat, std::fabs(dLat));
    e.maxRadius = std::max(e.maxRadius, std::fabs(dRadius));
    e.sumRadius += dRadius * dRadius;
    ++e.n;
  }
  return errors;
}

// Bounds 2-4 % above the errors measured on the extract. A wrong or missing
// term of the series of a few tenths of an arcsecond or a few 1e-7 AU breaks
// them; the rms bounds are the sharper ones. The errors left are mostly the
// secular drift of the fixed mean elements (tools/fit/README.md), which no
// term of the series can follow: hence Mercury's 9".
struct Bounds {
  const char* body;
  double maxLon, rmsLon, maxLat, maxRadius, rmsRadius;
};

TEST(InnerPlanetAccuracy, FollowsTheReferenceFrom1800To2200) {
  const std::map<std::string, Errors> errors = MeasureExtract();
  // Measured on the extract:     lon max   rms    lat max  r max     r rms
  //                       earth    1.599"  0.931"  0.991"  1.002e-6  4.32e-7 AU
  //                       mercury  9.361"  3.529"  3.676"  2.704e-6  8.57e-7
  //                       venus    4.048"  1.840"  1.384"  1.808e-6  6.29e-7
  //                       mars     2.375"  0.747"  2.452"  6.281e-6  1.85e-6
  const Bounds bounds[] = {
      {"earth", 1.65, 0.95, 1.02, 1.03e-6, 4.41e-7},
      {"mercury", 9.6, 3.60, 3.75, 2.78e-6, 8.74e-7},
      {"venus", 4.15, 1.88, 1.42, 1.86e-6, 6.42e-7},
      {"mars", 2.45, 0.762, 2.5, 6.45e-6, 1.89e-6},
  };
  for (const Bounds& b : bounds) {
    SCOPED_TRACE(b.body);
    const Errors& e = errors.at(b.body);
    EXPECT_EQ(e.n, 400);
    EXPECT_LT(e.maxLon, b.maxLon);
    EXPECT_LT(e.RmsLon(), b.rmsLon);
    EXPECT_LT(e.maxLat, b.maxLat);
    EXPECT_LT(e.maxRadius, b.maxRadius);
    EXPECT_LT(e.RmsRadius(), b.rmsRadius);
  }
}

}  // namespace
}  // namespace dat2vlb::detail
