#include "bodies/outer_planets.h"

#include <gtest/gtest.h>

#include "support/error_figures.h"

#include <cmath>
#include <map>
#include <vector>

#include "bodies/body_angles.h"
#include "support/reference_extract.h"
#include "time/angles.h"

namespace dat2vlb::detail {
namespace {

using testing::GeocentricExtract;
using testing::HeliocentricExtract;
using testing::kJd1700;
using testing::kJd1800;
using testing::kJd1825;
using testing::kJd2200;
using testing::kJd2300;
using testing::NutationExtract;

constexpr double kJdOfTB0 = 2415020.0;

// --- Elements, arguments, Kepler's equation -------------------------------

TEST(OuterElements, AtTheEpochTheMeanLongitudesAreTheTableValues) {
  OuterElements elements;
  ComputeOuterElements(elements, 0.0);
  const double C0[] = {238.049257, 266.564377, 244.19747, 84.457994};
  const double C1[] = {8.434172183, 3.398638567, 1.194065406, 0.6107942056};
  const double c2plusC3[] = {0.0003347 - 0.00000165, 0.0003245 - 0.0000058, 0.000316 - 0.0000006,
                             0.0003205 - 0.0000006};
  const double e[] = {0.04833475, 0.05589232, 0.0463444, 0.00899704};
  const double a[] = {5.202561, 9.554747, 19.21814, 30.10957};
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(elements.planet[p].L, C0[p]);
    EXPECT_DOUBLE_EQ(elements.planet[p].n, C1[p] * 0.009856263 + c2plusC3[p] / 36525.0);
    EXPECT_EQ(elements.planet[p].e, e[p]);
    EXPECT_EQ(elements.planet[p].a, a[p]);
  }
  EXPECT_EQ(elements.planet[0].perihelion, 12.720972);
  EXPECT_EQ(elements.planet[3].node, 130.681389);
  EXPECT_EQ(OuterArguments(0.0).nu, 0.1);
}

TEST(OuterElements, MeanLongitudesStayInOneTurnAndAdvanceByTheMeanMotion) {
  OuterElements now, later;
  for (double daysSince1900 : {-73049.5, -1.0, 12345.678, 146097.0}) {
    ComputeOuterElements(now, daysSince1900);
    ComputeOuterElements(later, daysSince1900 + 10.0);
    for (int p = 0; p < 4; ++p) {
      EXPECT_GE(now.planet[p].L, 0.0);
      EXPECT_LT(now.planet[p].L, 360.0);
      EXPECT_NEAR(AngleDiff180(later.planet[p].L, now.planet[p].L), 10.0 * now.planet[p].n, 1e-6);
    }
  }
}

TEST(KeplerSolveRad, SolvesKeplersEquationForAnyMeanAnomaly) {
  for (double e : {0.0, 0.0167, 0.056, 0.249}) {
    for (double M : {-7.0, -0.3, 0.0, 1.0, 3.14159, 5.9, 40.0}) {
      const KeplerSolution s = KeplerSolveRad(M, e);
      const double m = M - 2.0 * kPi * std::trunc(M / (2.0 * kPi));
      EXPECT_NEAR(s.eccentricAnomaly - e * std::sin(s.eccentricAnomaly), m, 1e-6) << M << " " << e;
      // The true anomaly lies on the same side of the apsides as E and
      // fulfils tan(v/2) = sqrt((1 + e)/(1 - e)) tan(E/2).
      EXPECT_GE(std::sin(s.trueAnomaly) * std::sin(s.eccentricAnomaly), -1e-15);
      EXPECT_NEAR(std::cos(s.trueAnomaly),
                  (std::cos(s.eccentricAnomaly) - e) / (1.0 - e * std::cos(s.eccentricAnomaly)), 1e-12);
    }
  }
}

// --- The Sun --------------------------------------------------------------

TEST(AnalyticSun, TakesTheHandedOverSunWithinAMicrodayOnly) {
  SolarHandoff handoff;
  handoff.daysSince1900 = 40000.25;
  handoff.sunLongitudeRad = 7.25;  // not reduced into one turn, and kept so
  handoff.radius = 0.9876;
  handoff.meanAnomalyDeg = 123.5;

  const OuterSun near = AnalyticSun(handoff, 40000.25 + 0.9e-6);
  EXPECT_EQ(near.longitude, 7.25);
  EXPECT_EQ(near.radius, 0.9876);
  EXPECT_EQ(near.meanAnomaly, 123.5);

  const OuterSun away = AnalyticSun(handoff, 40000.25 + 2e-6);
  const OuterSun own = SolarTheory(40000.25 + 2e-6);
  EXPECT_EQ(away.longitude, own.longitude);
  EXPECT_EQ(away.radius, own.radius);
  EXPECT_GE(own.longitude, 0.0);
  EXPECT_LT(own.longitude, 2.0 * kPi);
}

// The theory's own Sun against the apparent Sun of the reference, its
// aberration (-20.5") and the nutation taken into account.
TEST(AnalyticSun, SolarTheoryAgreesWithTheReferenceSunWithinTwentyArcseconds) {
  const auto nutation = NutationExtract();
  double worst = 0.0, worstRadius = 0.0;
  for (const auto& row : GeocentricExtract("sun")) {
    const OuterSun sun = SolarTheory(row.jd - kJdOfTB0);
    const double longitude = RadToDeg(sun.longitude) + (nutation.at(row.jd).dpsi - 20.4955) / 3600.0;
    worst = std::fmax(worst, std::fabs(AngleDiff180(longitude, row.longitude)) * 3600.0);
    worstRadius = std::fmax(worstRadius, std::fabs(sun.radius - row.distance));
  }
  EXPECT_LT(worst, 18.0);
  EXPECT_LT(worstRadius, 3e-5);
}

// --- The planets: caches and the handoff ----------------------------------

TEST(AnalyticOuterPlanet, UsesTheHandedOverSunAndCachesTheOneDayLaterSun) {
  const double daysSince1900 = 45000.5;
  SolarHandoff handoff;
  const OuterSun sun = SolarTheory(daysSince1900);
  handoff.daysSince1900 = daysSince1900;
  handoff.sunLongitudeRad = sun.longitude + 2.0 * kPi;
  handoff.radius = sun.radius;
  handoff.meanAnomalyDeg = sun.meanAnomaly;

  OuterState state;
  const OuterPlanetPosition withHandoff = AnalyticOuterPlanet(state, handoff, daysSince1900, 5, false);
  EXPECT_EQ(state.sunComputations, 0);
  EXPECT_EQ(state.elementComputations, 1);

  OuterState fresh;
  const OuterPlanetPosition own = AnalyticOuterPlanet(fresh, SolarHandoff{}, daysSince1900, 5, false);
  EXPECT_EQ(fresh.sunComputations, 1);
  EXPECT_NEAR(withHandoff.geoLongitude, own.geoLongitude, 1e-12);

  // With speed: one more Sun for daysSince1900 + 1, then reused for every planet.
  for (int k = 3; k <= 6; ++k) AnalyticOuterPlanet(state, handoff, daysSince1900, k, true);
  EXPECT_EQ(state.sunComputations, 1);
  EXPECT_EQ(state.laterSunTB, daysSince1900 + 1.0);
  EXPECT_EQ(state.elementComputations, 1);
  AnalyticOuterPlanet(state, handoff, daysSince1900 + 0.5, 3, true);
  EXPECT_EQ(state.sunComputations, 3);
  EXPECT_EQ(state.elementComputations, 2);
}

TEST(AnalyticOuterPlanet, WithoutSpeedTheLaterLongitudesAreTheCurrentOnes) {
  OuterState state;
  const OuterPlanetPosition p = AnalyticOuterPlanet(state, SolarHandoff{}, 30000.0, 4, false);
  EXPECT_EQ(p.geoLongitudeLater, p.geoLongitude);
  EXPECT_EQ(p.helioLongitudeLater, p.helioLongitude);
  const OuterPlanetPosition q = AnalyticOuterPlanet(state, SolarHandoff{}, 30000.0, 4, true);
  EXPECT_EQ(q.geoLongitude, p.geoLongitude);
  EXPECT_NE(q.geoLongitudeLater, q.geoLongitude);
}

// At an exact opposition the latitude formula meets 0/0; the limit is taken
// there, so the latitude runs on smoothly through the opposition.
TEST(AnalyticOuterPlanet, GeocentricLatitudeIsContinuousThroughAnExactOpposition) {
  const double daysSince1900 = 40000.0;
  auto withSunAt = [daysSince1900](double sunLongitude) {
    SolarHandoff handoff;
    handoff.daysSince1900 = daysSince1900;
    handoff.sunLongitudeRad = sunLongitude;
    handoff.radius = 0.99;
    OuterState state;
    return AnalyticOuterPlanet(state, handoff, daysSince1900, 4, false);
  };
  // Opposition: the Earth (Sun + pi) on the planet's light-time-corrected
  // longitude, where the geocentric longitude equals the heliocentric one.
  double sun = withSunAt(0.0).helioLongitude - kPi;
  for (int i = 0; i < 40; ++i) sun = withSunAt(sun).geoLongitude - kPi;
  const OuterPlanetPosition at = withSunAt(sun);
  const OuterPlanetPosition before = withSunAt(sun - 1e-7);
  const OuterPlanetPosition after = withSunAt(sun + 1e-7);
  ASSERT_TRUE(std::isfinite(at.geoLatitude));
  EXPECT_NE(at.geoLatitude, 0.0);
  EXPECT_NEAR(at.geoLatitude, (before.geoLatitude + after.geoLatitude) / 2.0, 1e-12);
  EXPECT_NEAR(at.geoLatitude,
              std::atan(at.radius * std::sin(at.helioLatitude) / (at.radius * std::cos(at.helioLatitude) - 0.99)),
              1e-6);
}

// The heliocentric motion over one day follows Kepler's second law for the
// planet's mean orbit within the size of the perturbations.
TEST(AnalyticOuterPlanet, HeliocentricDailyMotionFollowsTheAreaLaw) {
  OuterState state;
  for (double daysSince1900 : {-60000.0, 0.0, 36525.0, 100000.0}) {
    for (int k = 3; k <= 6; ++k) {
      const OuterPlanetPosition p = AnalyticOuterPlanet(state, SolarHandoff{}, daysSince1900, k, true);
      const OuterPlanetElements& el = state.elements.planet[k - 3];
      const double expected = el.n * el.a * el.a * std::sqrt(1.0 - el.e * el.e) / (p.radius * p.radius);
      const double motion = AngleDiff180(RadToDeg(p.helioLongitudeLater), RadToDeg(p.helioLongitude));
      EXPECT_NEAR(motion, expected, 0.03 * el.n) << "k " << k << " daysSince1900 " << daysSince1900;
    }
  }
}

// --- Accuracy against the reference extracts ------------------------------

using Figures = testing::ErrorFigures;

struct Window {
  double first, last;
};
constexpr Window k1800To2200{kJd1800, kJd2200};
constexpr Window k1700To2300{kJd1700, kJd2300};

bool Inside(double jd, Window w) { return jd >= w.first && jd < w.last; }

struct HelioFigures {
  Figures longitude, latitude, radius;  // arcseconds, arcseconds, 1e-6 AU
};

HelioFigures Heliocentric(const char* body, int k, Window w, std::span<const OuterTerm> terms) {
  HelioFigures f;
  OuterState state;
  for (const auto& row : HeliocentricExtract(body)) {
    if (!Inside(row.jd, w)) continue;
    const OuterPlanetPosition p = AnalyticOuterPlanet(state, SolarHandoff{}, row.jd - kJdOfTB0, k, false, terms);
    f.longitude.Add(AngleDiff180(RadToDeg(p.helioLongitude), row.longitude) * 3600.0);
    f.latitude.Add((RadToDeg(p.helioLatitude) - RadToDeg(std::asin(row.z / row.radius))) * 3600.0);
    f.radius.Add((p.radius - row.radius) * 1e6);
  }
  return f;
}

struct GeoFigures {
  Figures longitude, latitude, speed;  // arcseconds, arcseconds, arcseconds per day
};

// The geocentric longitude as a chart gets it: the theory's (mean equinox)
// plus the nutation, against the apparent reference; the speed the one-day
// difference of pass 2 and pass 1.
GeoFigures Geocentric(const char* body, int k, Window w) {
  const auto nutation = NutationExtract();
  GeoFigures f;
  OuterState state;
  for (const auto& row : GeocentricExtract(body)) {
    if (!Inside(row.jd, w)) continue;
    const OuterPlanetPosition p = AnalyticOuterPlanet(state, SolarHandoff{}, row.jd - kJdOfTB0, k, true);
    const double longitude = Norm360(RadToDeg(p.geoLongitude));
    const double speed = AngleDiff180(Norm360(RadToDeg(p.geoLongitudeLater)), longitude);
    f.longitude.Add(AngleDiff180(longitude + nutation.at(row.jd).dpsi / 3600.0, row.longitude) * 3600.0);
    f.latitude.Add((RadToDeg(p.geoLatitude) - row.latitude) * 3600.0);
    f.speed.Add((speed - row.speed) * 3600.0);
  }
  return f;
}

// Bounds a little above what the theory reaches; a missing or wrong term of
// the size of the smallest published ones (0.002 deg) raises the RMS past them.
struct PlanetBounds {
  const char* body;
  int k;
  double helioMax1800, helioRms1800, helioMax1700, helioRms1700;  // arcseconds
  double helioLatitudeMax, helioLatitudeRms;                      // arcseconds
  double radiusRms;                                               // 1e-6 AU
  double geoMax1800, geoRms1800, geoMax1700, geoRms1700;          // arcseconds
  double geoLatitudeMax;                                          // arcseconds
  double speedMax;                                                // arcseconds per day
};

constexpr PlanetBounds kPlanetBounds[] = {
    {"jupiter", 3, 38, 16.0, 45, 17.5, 10, 4.4, 200, 55, 22.0, 65, 22.5, 10, 8.0},
    {"saturn", 4, 125, 39.5, 152, 45.5, 8, 2.3, 1100, 145, 44.0, 166, 47.5, 8, 6.0},
    {"uranus", 5, 41, 17.6, 50, 19.5, 8, 2.6, 980, 56, 25.0, 63, 26.0, 8, 3.5},
    {"neptune", 6, 39.5, 21.8, 46, 25.2, 8, 2.6, 600, 58, 27.4, 62, 28.6, 8, 3.0},
};

void PrintTo(const PlanetBounds& b, std::ostream* os) { *os << b.body; }
std::string NameOf(const ::testing::TestParamInfo<PlanetBounds>& param) { return param.param.body; }

class OuterPlanetAccuracy : public ::testing::TestWithParam<PlanetBounds> {};

TEST_P(OuterPlanetAccuracy, HeliocentricPositionsAgreeWithTheReference) {
  const PlanetBounds& b = GetParam();
  const auto terms = OuterPerturbationTerms(static_cast<OuterPlanet>(b.k - 3));
  const HelioFigures near = Heliocentric(b.body, b.k, k1800To2200, terms);
  const HelioFigures all = Heliocentric(b.body, b.k, k1700To2300, terms);
  EXPECT_GT(near.longitude.count, 100);
  EXPECT_LT(near.longitude.max, b.helioMax1800);
  EXPECT_LT(near.longitude.Rms(), b.helioRms1800);
  EXPECT_LT(all.longitude.max, b.helioMax1700);
  EXPECT_LT(all.longitude.Rms(), b.helioRms1700);
  EXPECT_LT(all.latitude.max, b.helioLatitudeMax);
  EXPECT_LT(all.latitude.Rms(), b.helioLatitudeRms);
  EXPECT_LT(all.radius.Rms(), b.radiusRms);
}

TEST_P(OuterPlanetAccuracy, GeocentricPositionsAgreeWithTheReference) {
  const PlanetBounds& b = GetParam();
  const GeoFigures near = Geocentric(b.body, b.k, k1800To2200);
  const GeoFigures all = Geocentric(b.body, b.k, k1700To2300);
  EXPECT_GT(near.longitude.count, 100);
  EXPECT_LT(near.longitude.max, b.geoMax1800);
  EXPECT_LT(near.longitude.Rms(), b.geoRms1800);
  EXPECT_LT(all.longitude.max, b.geoMax1700);
  EXPECT_LT(all.longitude.Rms(), b.geoRms1700);
  EXPECT_LT(all.latitude.max, b.geoLatitudeMax);
  EXPECT_LT(all.speed.max, b.speedMax);
}

// Without any periodic term the same comparison is worse by two orders of
// magnitude: the bounds above measure the terms, not the mean elements.
TEST_P(OuterPlanetAccuracy, TheTermsCarryTheAccuracy) {
  const PlanetBounds& b = GetParam();
  const HelioFigures bare = Heliocentric(b.body, b.k, k1800To2200, {});
  EXPECT_GT(bare.longitude.Rms(), 20.0 * b.helioRms1800);
}

INSTANTIATE_TEST_SUITE_P(JupiterToNeptune, OuterPlanetAccuracy, ::testing::ValuesIn(kPlanetBounds), NameOf);

// Saturn's mean-longitude term 10, sin(zeta) sin(Q), is printed with a +
// sign; with the sign reversed Saturn's residual drops by a third.
TEST(OuterPlanetAccuracy, SaturnFitsTheReferenceBetterWithRowTenReversed) {
  const auto builtIn = OuterPerturbationTerms(OuterPlanet::kSaturn);
  std::vector<OuterTerm> printed(builtIn.begin(), builtIn.end());
  for (OuterTerm& t : printed) {
    if (t.output == OuterOutput::kMeanLongitude && t.seq == 10) {
      t.c0 = -t.c0;
      t.c1 = -t.c1;
    }
  }
  const HelioFigures corrected = Heliocentric("saturn", 4, k1800To2200, builtIn);
  const HelioFigures asPrinted = Heliocentric("saturn", 4, k1800To2200, printed);
  EXPECT_GT(asPrinted.longitude.Rms(), corrected.longitude.Rms() + 12.0);
  EXPECT_GT(asPrinted.longitude.max, corrected.longitude.max + 30.0);
  EXPECT_NEAR(asPrinted.radius.Rms(), corrected.radius.Rms(), 20.0);
}

// --- Precession and the osculating Pluto ----------------------------------

TEST(PrecessElements, LeavesElementsOfTheirOwnEpochUnchanged) {
  const double i0 = DegToRad(17.14), w0 = DegToRad(113.768), n0 = DegToRad(110.307);
  for (double daysSince1900 : {36525.0, 36525.0 + 0.000009, 36525.0 - 0.000009}) {
    const OrbitOrientation o = PrecessElements(36525.0, daysSince1900, i0, w0, n0);
    EXPECT_EQ(o.inclination, i0);
    EXPECT_EQ(o.perihelion, w0);
    EXPECT_EQ(o.node, n0);
  }
}

// Carried back to 1900 the node of Pluto's J2000 orbit lands on the node of
// the mean-element table of 1900 (108.944 deg) within the difference of the
// two orbit models; the inclination hardly changes.
TEST(PrecessElements, CarriesPlutosNodeBackByTheGeneralPrecession) {
  const OrbitOrientation o = PrecessElements(36525.0, 0.0, DegToRad(17.14), DegToRad(113.768), DegToRad(110.307));
  EXPECT_NEAR(RadToDeg(o.node), 108.944, 0.02);
  EXPECT_NEAR(RadToDeg(o.inclination), 17.14, 0.01);
  EXPECT_NEAR(RadToDeg(o.perihelion), 113.768, 0.05);
}

TEST(PlutoOsculating, AtJ2000UsesTheOsculatingElementsAsTheyAre) {
  const double i = DegToRad(17.14), w = DegToRad(113.768), node = DegToRad(110.307);
  const double M = DegToRad((36525.0 - 33025.539) * 0.003968788501026694);
  const KeplerSolution k = KeplerSolveRad(M, 0.249);
  const double u = w + k.trueAnomaly;
  const PlutoPlace p = PlutoOsculating(36525.0, false);
  EXPECT_DOUBLE_EQ(p.latitude, RadToDeg(std::asin(std::sin(i) * std::sin(u))));
  EXPECT_DOUBLE_EQ(p.longitude, Norm360(RadToDeg(std::atan2(std::cos(i) * std::sin(u), std::cos(u)) + node)));
  EXPECT_DOUBLE_EQ(p.distance, 39.543 * (1.0 - 0.249 * std::cos(k.eccentricAnomaly)));
  EXPECT_EQ(p.speed, 0.0);
}

// The model serves dates before 1825 (its perihelion time fits that span:
// around 2000 it lags the reference by 1.6 deg); bounds as measured.
TEST(PlutoOsculating, HeliocentricAgreesWithTheReferenceWhereItIsUsed) {
  Figures early, later;
  for (const auto& row : HeliocentricExtract("pluto")) {
    const PlutoPlace p = PlutoOsculating(row.jd - kJdOfTB0, false);
    const double error = AngleDiff180(p.longitude, row.longitude);
    if (row.jd < kJd1825) early.Add(error);
    if (row.jd >= kJd1800 && row.jd < kJd2200) later.Add(error);
    EXPECT_NEAR(p.latitude, RadToDeg(std::asin(row.z / row.radius)), 0.7);
  }
  EXPECT_GT(early.count, 30);
  EXPECT_LT(early.max, 0.55);
  EXPECT_LT(early.Rms(), 0.45);
  EXPECT_LT(later.max, 1.85);
}

// Before 1825 the dispatcher shows the osculating Pluto geocentric: against
// the apparent reference it must be as good as the model is heliocentric; the
// heliocentric longitude itself is off by the Earth's parallax (up to 2 deg).
TEST(PlutoOsculating, GeocentricBefore1825AgreesWithTheReference) {
  Figures geo, helioAsGeo, speed;
  for (const auto& row : GeocentricExtract("pluto")) {
    if (row.jd >= kJd1825) continue;
    const double daysSince1900 = row.jd - kJdOfTB0;
    const PlutoPlace p =
        PlutoOsculatingGeocentric(daysSince1900, true, EarthFromAnalyticSun(SolarHandoff{}, daysSince1900));
    geo.Add(AngleDiff180(p.longitude, row.longitude));
    speed.Add(p.speed - row.speed);
    helioAsGeo.Add(AngleDiff180(PlutoOsculating(daysSince1900, false).longitude, row.longitude));
    EXPECT_NEAR(p.distance, row.distance, 0.15);
  }
  EXPECT_GT(geo.count, 20);
  EXPECT_LT(geo.max, 0.6);
  EXPECT_LT(geo.Rms(), 0.45);
  EXPECT_LT(speed.max, 0.001);
  EXPECT_GT(helioAsGeo.max, 1.5);
}

TEST(PlutoOsculating, GeocentricSpeedFollowsTheLongitude) {
  const double daysSince1900 = -30000.0;
  auto at = [](double t, bool withSpeed) {
    return PlutoOsculatingGeocentric(t, withSpeed, EarthFromAnalyticSun(SolarHandoff{}, t));
  };
  const PlutoPlace now = at(daysSince1900, true);
  EXPECT_EQ(at(daysSince1900, false).speed, 0.0);
  const double centred =
      AngleDiff180(at(daysSince1900 + 0.05, false).longitude, at(daysSince1900 - 0.05, false).longitude) / 0.1;
  EXPECT_NEAR(centred, now.speed, 1e-6);
  EXPECT_NEAR(EarthFromAnalyticSun(SolarHandoff{}, daysSince1900).longitudeRate, 0.9856, 0.04);
}

}  // namespace
}  // namespace dat2vlb::detail
