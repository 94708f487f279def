#include "bodies/kepler_bodies.h"

#include <gtest/gtest.h>

#include "support/error_figures.h"

#include <cmath>

#include "bodies/body_angles.h"
#include "support/reference_extract.h"
#include "time/angles.h"

namespace dat2vlb::detail {
namespace {

using testing::GeocentricExtract;
using testing::HeliocentricExtract;
using testing::kJd1700;
using testing::kJd1800;
using testing::kJd2200;
using testing::kJd2300;

constexpr double kJdOfTB0 = 2415020.0;

TEST(KeplerPosition, OnlyTheTableBodiesAreComputed) {
  KeplerState state;
  for (int body : {-1, 0, 1, 8, 10, 11, 13, 26, 30}) {
    KeplerResult out{1.0, 2.0, 3.0, 4.0};
    EXPECT_FALSE(KeplerPosition(state, body, 1000.0, false, out)) << body;
    EXPECT_EQ(out.longitude, 1.0);
    EXPECT_EQ(out.distance, 2.0);
    EXPECT_EQ(out.latitude, 3.0);
    EXPECT_EQ(out.speed, 4.0);
  }
  for (int body : {9, 12, 14, 15, 16, 17, 18, 25}) {
    KeplerResult out;
    EXPECT_TRUE(KeplerPosition(state, body, 1000.0, false, out)) << body;
    EXPECT_GE(out.longitude, 0.0);
    EXPECT_LT(out.longitude, 360.0);
  }
}

// The eight transneptunian points move on circles in the ecliptic from the
// equinox: longitude M0 + M1 T, latitude 0 (up to the substitute angle that
// keeps the polar operations off the axes), speed k / a^1.5.
TEST(KeplerPosition, TransneptunianPointsMoveOnCirclesInTheEcliptic) {
  struct Circle {
    int body;
    double M0, M1, a;
  };
  constexpr Circle kCircles[] = {
      {18, 104.5959, 138.5369, 40.99837}, {19, 337.4517, 101.2176, 50.667443}, {20, 104.0904, 80.4057, 59.214362},
      {21, 17.7346, 70.3863, 64.816896},  {22, 138.0354, 62.5, 70.361652},     {23, -8.678, 58.3468, 73.736476},
      {24, 55.9826, 54.2986, 77.445895},  {25, 165.3595, 48.6486, 83.493733},
  };
  KeplerState state;
  for (const Circle& c : kCircles) {
    for (double t : {-73000.0, 0.0, 21915.25, 109575.0}) {
      const double T = t / 36525.0;
      KeplerResult out;
      ASSERT_TRUE(KeplerPosition(state, c.body, t, true, out));
      EXPECT_NEAR(AngleDiff180(out.longitude, Norm360(c.M0 + c.M1 * T)), 0.0, 1e-7) << c.body << " " << t;
      EXPECT_NEAR(out.latitude, 0.0, 1e-7);
      EXPECT_NEAR(out.distance, c.a, 1e-9);
      EXPECT_NEAR(out.speed, RadToDeg(0.01720209 / std::pow(c.a, 1.5)), 1e-12);
    }
  }
}

TEST(KeplerPosition, TwoGeocentricRequestsForOneMomentSolveTheEarthOnce) {
  KeplerState state;
  KeplerResult a, b, c;
  KeplerPosition(state, 14, 30000.0, false, a);
  KeplerPosition(state, 14, 30000.0, false, b);
  EXPECT_EQ(state.earthComputations, 1);
  EXPECT_EQ(a.longitude, b.longitude);
  KeplerPosition(state, 20, 30000.0, false, c);
  EXPECT_EQ(state.earthComputations, 1);
  KeplerPosition(state, 14, 30000.5, false, c);
  EXPECT_EQ(state.earthComputations, 2);
  EXPECT_EQ(state.earthT, 30000.5 / 36525.0);
}

// At T = 0 the Earth's heliocentric longitude is its true anomaly for
// M = 358.4758 deg, e = 0.01675, plus the argument of perihelion 101.2208 deg.
TEST(KeplerOrbit, TheEarthAtTheEpochFollowsFromItsMeanAnomalyAndPerihelion) {
  const double e = 0.01675;
  const double M = DegToRad(358.4758);
  double E = M;
  for (int i = 0; i < 30; ++i) E -= (E - e * std::sin(E) - M) / (1.0 - e * std::cos(E));
  const double v = 2.0 * std::atan(std::sqrt((1.0 + e) / (1.0 - e)) * std::tan(E / 2.0));
  const KeplerOrbitSlot earth = KeplerOrbit(0, 0.0);
  EXPECT_NEAR(AngleDiff180(earth.longitude, Norm360(RadToDeg(v) + 101.2208)), 0.0, 1e-7);
  EXPECT_NEAR(earth.rho, 1.0 - e * std::cos(E), 1e-9);
  // The substitute angle of the polar operations lifts the orbit by 1.7e-9 AU.
  EXPECT_NEAR(earth.latitude, 0.0, 2e-7);
}

// Heliocentric values are the orbit's own: no light time, the heliocentric
// rate as speed. Geocentric values are moved back along the geocentric
// motion by the light time of the distance.
TEST(KeplerPosition, LightTimeOnlyForGeocentricRequests) {
  const double t = 40000.0;
  const double T = t / 36525.0;
  for (int body : {9, 12, 15}) {
    const int entry = KeplerEntryOf(body).value();
    const KeplerOrbitSlot orbit = KeplerOrbit(entry, T);
    const KeplerOrbitSlot earth = KeplerOrbit(0, T);
    KeplerState state;
    KeplerResult helio, geo;
    KeplerPosition(state, body, t, true, helio);
    KeplerPosition(state, body, t, false, geo);
    EXPECT_EQ(helio.longitude, orbit.longitude);
    EXPECT_EQ(helio.latitude, orbit.latitude);
    EXPECT_EQ(helio.speed, RadToDeg(orbit.rate));

    const double x = orbit.x - earth.x, y = orbit.y - earth.y, z = orbit.z - earth.z;
    const double geometric = Norm360(RadToDeg(std::atan2(y, x)));
    const double lightTime = std::sqrt(x * x + y * y + z * z) * 0.0057756;
    EXPECT_NEAR(AngleDiff180(geo.longitude, geometric - lightTime * geo.speed), 0.0, 1e-9) << body;
    EXPECT_GT(std::fabs(AngleDiff180(geo.longitude, geometric)), 1e-5) << body;
    EXPECT_NEAR(geo.distance, std::hypot(x, y), 1e-12);
  }
}

// The distance is the radius vector projected on the ecliptic.
TEST(KeplerPosition, DistanceIsShortenedByTheCosineOfTheLatitude) {
  KeplerState state;
  KeplerResult out;
  KeplerPosition(state, 15, 12345.0, true, out);  // Pallas, inclined 35 deg
  const KeplerOrbitSlot orbit = KeplerOrbit(KeplerEntryOf(15).value(), 12345.0 / 36525.0);
  const double r = std::sqrt(orbit.x * orbit.x + orbit.y * orbit.y + orbit.z * orbit.z);
  ASSERT_GT(std::fabs(out.latitude), 1.0);
  EXPECT_NEAR(out.distance, r * CosDeg(out.latitude), 1e-9);
}

// --- Accuracy against the reference extracts (degrees) --------------------

using Figures = testing::ErrorFigures;

struct BodyBounds {
  const char* name;
  int body;
  // Heliocentric longitude max / RMS for 1800-2200 and 1700-2300, then the
  // same for the geocentric longitude, and the geocentric latitude max.
  double helio[4];
  double geo[4];
  double latitudeMax;
};

// The orbits are mean elements of one epoch: errors of degrees far from it
// are what they give. The bounds are there to catch a broken element or step.
constexpr BodyBounds kBodyBounds[] = {
    {"pluto", 9, {4.5, 1.8, 10.6, 3.6}, {4.6, 1.8, 10.5, 3.4}, 2.1},
    {"chiron", 12, {33, 7.9, 105, 23.1}, {36.5, 8.3, 108, 22.4}, 11.2},
    {"ceres", 14, {3.8, 1.45, 5.5, 1.9}, {5.5, 1.5, 7.1, 2.1}, 0.7},
    {"pallas", 15, {13.8, 4.7, 19.5, 6.6}, {19, 5.3, 25, 7.4}, 13},
    {"juno", 16, {16.8, 5.0, 20.2, 6.8}, {24.5, 5.6, 37, 7.2}, 4.0},
    {"vesta", 17, {19.8, 8.8, 29.1, 12.7}, {24.5, 8.6, 40, 12.2}, 4.1},
};

void PrintTo(const BodyBounds& b, std::ostream* os) { *os << b.name; }
std::string NameOf(const ::testing::TestParamInfo<BodyBounds>& param) { return param.param.name; }

class KeplerAccuracy : public ::testing::TestWithParam<BodyBounds> {};

TEST_P(KeplerAccuracy, AgreesWithTheReferenceAsFarAsMeanElementsGo) {
  const BodyBounds& b = GetParam();
  Figures helio1800, helio1700, geo1800, geo1700, latitude;
  KeplerState state;
  for (const auto& row : HeliocentricExtract(b.name)) {
    KeplerResult out;
    KeplerPosition(state, b.body, row.jd - kJdOfTB0, true, out);
    const double error = AngleDiff180(out.longitude, row.longitude);
    if (row.jd >= kJd1800 && row.jd < kJd2200) helio1800.Add(error);
    if (row.jd >= kJd1700 && row.jd < kJd2300) helio1700.Add(error);
  }
  for (const auto& row : GeocentricExtract(b.name)) {
    KeplerResult out;
    KeplerPosition(state, b.body, row.jd - kJdOfTB0, false, out);
    const double error = AngleDiff180(out.longitude, row.longitude);
    if (row.jd >= kJd1800 && row.jd < kJd2200) geo1800.Add(error);
    if (row.jd >= kJd1700 && row.jd < kJd2300) geo1700.Add(error);
    latitude.Add(out.latitude - row.latitude);
  }
  EXPECT_GT(helio1800.count, 100);
  EXPECT_LT(helio1800.max, b.helio[0]);
  EXPECT_LT(helio1800.Rms(), b.helio[1]);
  EXPECT_LT(helio1700.max, b.helio[2]);
  EXPECT_LT(helio1700.Rms(), b.helio[3]);
  EXPECT_LT(geo1800.max, b.geo[0]);
  EXPECT_LT(geo1800.Rms(), b.geo[1]);
  EXPECT_LT(geo1700.max, b.geo[2]);
  EXPECT_LT(geo1700.Rms(), b.geo[3]);
  EXPECT_LT(latitude.max, b.latitudeMax);
}

INSTANTIATE_TEST_SUITE_P(PlutoChironAsteroids, KeplerAccuracy, ::testing::ValuesIn(kBodyBounds), NameOf);

// Pluto's periodic corrections fit its orbit about 1850-1950: there the model
// is good to a fraction of a degree, where the bare ellipse is not.
TEST(KeplerAccuracy, PlutosCorrectionsHoldItCloseAroundTheirEpoch) {
  Figures figures;
  KeplerState state;
  for (const auto& row : HeliocentricExtract("pluto")) {
    if (row.jd < 2396758.5 || row.jd >= 2433282.5) continue;  // 1850-1950
    KeplerResult out;
    KeplerPosition(state, 9, row.jd - kJdOfTB0, true, out);
    figures.Add(AngleDiff180(out.longitude, row.longitude));
  }
  EXPECT_GT(figures.count, 20);
  EXPECT_LT(figures.max, 0.2);
}

}  // namespace
}  // namespace dat2vlb::detail
