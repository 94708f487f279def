#include "bodies/inner_planets.h"

#include <gtest/gtest.h>

#include <cmath>

#include "bodies/body_angles.h"
#include "bodies/mean_elements.h"
#include "library/real6.h"
#include "support/paths.h"
#include "support/temp_dir.h"
#include "time/angles.h"

namespace dat2vlb::detail {
namespace {

constexpr double kRad = kPi / 180.0;

TEST(KeplerSolve, SolvesKeplersEquation) {
  struct Case {
    double M, e;
  };
  for (const Case& c : {Case{0.0, 0.2}, Case{10.0, 0.0}, Case{45.0, 0.0167}, Case{123.4, 0.2056}, Case{180.0, 0.0933},
                        Case{270.0, 0.2056}, Case{359.9, 0.0068}, Case{-0.003, 0.0167}}) {
    const double E = KeplerSolve(c.M, c.e, 0.0000003);
    // The last correction was below 3e-7 degrees and Newton's iteration
    // squares the error, so E is exact to rounding.
    EXPECT_NEAR(E - c.e * std::sin(E), c.M * kRad, 1e-13) << c.M << " " << c.e;
  }
  EXPECT_EQ(KeplerSolve(37.0, 0.0, 0.0000003), 37.0 * kRad);
}

TEST(ApplyPerturbations, AddsEveryRecordUpToTheEnd) {
  const PerturbationRecord table[] = {
      {2, -1, 3600.0, 30.0, 100000000, 60.0, 3},  // 1 degree, and 0.1 in log10 r
      {0, 1, 36.0, 0.0, 0, 0.0, 0},
      {kEndOfSeries, 0, 0.0, 0.0, 0, 0.0, 0},
      {1, 0, 1e6, 0.0, 1000000000, 0.0, 0},  // beyond the end: never read
  };
  std::array<double, 16> A{};
  A[3] = 50.0;
  const double M = 20.0;
  double longitude = 100.0;
  double radius = 2.0;
  ApplyPerturbations(table, A, longitude, radius, 7.2, 5e7, M);
  const double theta1 = 2 * 50.0 - 20.0;
  const double expectedArcsec = 7.2 + 3600.0 * CosDeg(30.0 - theta1) + 36.0 * CosDeg(0.0 - M);
  EXPECT_NEAR(longitude, 100.0 + expectedArcsec / 3600.0, 1e-12);
  EXPECT_NEAR(radius, 2.0 * std::pow(10.0, 0.05 + 0.1 * CosDeg(60.0 - theta1)), 1e-12);
}

TEST(HeliocentricPlanet, BodiesWithoutASourceHaveNoPosition) {
  testing::TempDir empty;  // no ephemeris file anywhere
  testing::CurrentDirectory inEmpty(empty.Path());
  MeanElements elements;
  ComputeMeanElements(elements, 1000.0);
  InnerPlanetState state;
  for (int body : {1, -1, -32768, 5, 9, 10, 11, 12, 13, 17, 18, 25, 26}) {
    HeliocentricResult out;
    EXPECT_FALSE(HeliocentricPlanet(state, elements, body, 1000.0, out)) << body;
  }
}

// Bodies 5 and above are the tabulated ephemeris files' (the shipped ones).
TEST(HeliocentricPlanet, OuterBodiesComeFromTheEphemerisFiles) {
  testing::CurrentDirectory inData(testing::SourcePath("data"));
  MeanElements elements;
  InnerPlanetState state;
  EphemerisFileState direct;
  for (int body : {5, 9, 12, 14, 17}) {
    const double daysSince1950 = 17000.25 + body;
    ComputeMeanElements(elements, daysSince1950);
    HeliocentricResult out;
    TabulatedResult expected{};
    ASSERT_TRUE(HeliocentricPlanet(state, elements, body, daysSince1950, out)) << body;
    ASSERT_TRUE(TabulatedPosition(direct, body, daysSince1950, expected)) << body;
    EXPECT_EQ(out.longitude, expected.longitude);
    EXPECT_EQ(out.radius, expected.radius);
    EXPECT_EQ(out.z, expected.z);
    EXPECT_EQ(out.longitudeRate, expected.longitudeRate);
    EXPECT_EQ(out.radiusRate, expected.radiusRate);
    EXPECT_EQ(out.zRate, expected.zRate);
  }
  EXPECT_EQ(state.handoff.daysSince1900, SolarHandoff{}.daysSince1900);  // only the Earth publishes
}

TEST(HeliocentricPlanet, EarthHasNoLatitudeAndPublishesTheSun) {
  MeanElements elements;
  InnerPlanetState state;
  for (double daysSince1950 : {-91000.0, -18262.0, 0.0, 18262.5, 91000.25}) {
    ComputeMeanElements(elements, daysSince1950);
    HeliocentricResult earth;
    ASSERT_TRUE(HeliocentricPlanet(state, elements, kBodyEarth, daysSince1950, earth));
    EXPECT_EQ(earth.z, 0.0);
    EXPECT_EQ(earth.zRate, 0.0);
    EXPECT_EQ(ArcSinDeg(earth.z / earth.radius), 0.0);

    EllipticState ellipse;
    ASSERT_TRUE(EllipticPlanet(elements, kBodyEarth, ellipse));
    EXPECT_EQ(state.handoff.daysSince1900, Real6::Round(daysSince1950 + 18262.0));
    EXPECT_EQ(state.handoff.sunLongitudeRad, (earth.longitude + 180.0) * kPi / 180.0);
    EXPECT_EQ(state.handoff.radius, earth.radius);
    EXPECT_EQ(state.handoff.meanAnomalyDeg, ellipse.correctedMeanAnomaly);

    const SolarHandoff before = state.handoff;
    HeliocentricResult mars;
    ASSERT_TRUE(HeliocentricPlanet(state, elements, kBodyMars, daysSince1950, mars));
    EXPECT_EQ(state.handoff.sunLongitudeRad, before.sunLongitudeRad);  // only the Earth publishes
  }
}

// Before 1900 the mean longitudes, perihelia, nodes and arguments are
// negative angles; the same angles brought into [0, 360) give the same
// positions.
TEST(HeliocentricPlanet, NegativeMeanLongitudesGiveTheSamePositions) {
  const double daysSince1950 = -60000.0;  // 1785, also before the epoch of the arguments
  MeanElements elements;
  ComputeMeanElements(elements, daysSince1950);
  MeanElements reduced = elements;
  int negatives = 0;
  for (OrbitalElements& el : reduced.body) {
    negatives += el.L < 0.0;
    el.L = Norm360(el.L);
    el.perihelion = Norm360(el.perihelion);
    el.node = Norm360(el.node);
  }
  for (double& a : reduced.perturbationArguments) {
    negatives += a < 0.0;
    a = Norm360(a);
  }
  EXPECT_GE(negatives, 10);
  InnerPlanetState state;
  for (int body : {kBodyEarth, kBodyMercury, kBodyVenus, kBodyMars}) {
    HeliocentricResult a, b;
    ASSERT_TRUE(HeliocentricPlanet(state, elements, body, daysSince1950, a));
    ASSERT_TRUE(HeliocentricPlanet(state, reduced, body, daysSince1950, b));
    EXPECT_NEAR(AngleDiff180(a.longitude, b.longitude), 0.0, 1e-9) << body;
    EXPECT_NEAR(a.radius, b.radius, 1e-13) << body;
    EXPECT_NEAR(a.z, b.z, 1e-13) << body;
    EXPECT_NEAR(a.longitudeRate, b.longitudeRate, 1e-12) << body;
  }
}

ElementBody ElementIndex(int body) {
  return body == kBodyEarth     ? kElementEarth
         : body == kBodyMercury ? kElementMercury
         : body == kBodyVenus   ? kElementVenus
                                : kElementMars;
}

// The rates are those of the unperturbed ellipse with the mean motion
// 360 / period: central differences along that ellipse (only the mean
// anomaly moves) agree with them.
TEST(HeliocentricPlanet, RatesAreThoseOfTheEllipse) {
  const double h = 0.001;
  for (int body : {kBodyEarth, kBodyMercury, kBodyVenus, kBodyMars}) {
    const double meanMotion = 360.0 / SiderealPeriod(ElementIndex(body));
    for (double daysSince1950 : {-50000.0, 123.4, 40000.0}) {
      MeanElements elements;
      ComputeMeanElements(elements, daysSince1950);
      auto along = [&](double dt) {
        MeanElements moved = elements;
        moved.body[ElementIndex(body)].M += meanMotion * dt;
        EllipticState state;
        EllipticPlanet(moved, body, state);
        return state.position;
      };
      const HeliocentricResult before = along(-h), after = along(h), p = along(0.0);
      EXPECT_NEAR(p.longitudeRate, AngleDiff180(after.longitude, before.longitude) / (2 * h), 1e-8)
          << body << " " << daysSince1950;
      EXPECT_NEAR(p.radiusRate, (after.radius - before.radius) / (2 * h), 1e-11) << body << " " << daysSince1950;
      EXPECT_NEAR(p.zRate, (after.z - before.z) / (2 * h), 1e-11) << body << " " << daysSince1950;

      HeliocentricResult full;
      InnerPlanetState state;
      ASSERT_TRUE(HeliocentricPlanet(state, elements, body, daysSince1950, full));
      EXPECT_EQ(full.longitudeRate, p.longitudeRate);
      EXPECT_EQ(full.radiusRate, p.radiusRate);
      EXPECT_EQ(full.zRate, p.zRate);
    }
  }
}

// Mercury's elements set by hand: mean anomaly M, and the argument of
// latitude at perihelion u0 = perihelion - node.
MeanElements HandMadeMercury(double M, double u0) {
  MeanElements elements;
  ComputeMeanElements(elements, 0.0);
  OrbitalElements& el = elements.body[kElementMercury];
  el.node = 48.0;
  el.perihelion = 48.0 + u0;
  el.M = M;
  return elements;
}

// At aphelion the half-angle formula of the true anomaly is useless; within
// 1e-10 of pi the anomaly is E itself and its rate n / f1. Just outside that
// margin the general formulas must still give the same values.
TEST(HeliocentricPlanet, AphelionIsContinuous) {
  InnerPlanetState state;
  HeliocentricResult at;
  const MeanElements exact = HandMadeMercury(180.0, 30.0);
  ASSERT_EQ(KeplerSolve(180.0, exact.body[kElementMercury].e, 0.0000003), kPi);
  ASSERT_TRUE(HeliocentricPlanet(state, exact, kBodyMercury, 0.0, at));
  const OrbitalElements& el = exact.body[kElementMercury];
  const double f1 = std::sqrt((1 + el.e) / (1 - el.e));
  const double n = 360.0 / (SiderealPeriod(kElementMercury) * (1 + el.e));
  const double c = CosDeg(el.inclination);
  const double s = SinDeg(el.inclination);
  const double u = 210.0;
  const double cosB2 = 1.0 - SinDeg(u) * SinDeg(u) * s * s;
  EXPECT_NEAR(at.longitudeRate, n / f1 * c / cosB2, 1e-15);
  EXPECT_NEAR(at.radiusRate, 0.0, 1e-15);

  // 1e-7 degrees of mean anomaly put E about 1.5e-9 from pi: outside the
  // margin, where 1 + cos E is no longer representable.
  for (double dM : {1e-9, -1e-9, 1e-7, -1e-7, 1e-5, -1e-5}) {
    // (The latitude factor of the longitude rate changes with the position:
    // 4e-4 deg/day per degree here.)
    HeliocentricResult near;
    ASSERT_TRUE(HeliocentricPlanet(state, HandMadeMercury(180.0 + dM, 30.0), kBodyMercury, 0.0, near));
    EXPECT_TRUE(std::isfinite(near.longitudeRate)) << dM;
    EXPECT_NEAR(near.longitudeRate, at.longitudeRate, 1e-9 * at.longitudeRate + 1e-3 * std::fabs(dM)) << dM;
    EXPECT_NEAR(AngleDiff180(near.longitude, at.longitude), 0.0, 2.0 * std::fabs(dM)) << dM;
    EXPECT_NEAR(near.radius, at.radius, 1e-12) << dM;
  }
}

// The projection onto the ecliptic in every quadrant and exactly at the
// quadrant angles, where the tangent is infinite.
TEST(HeliocentricPlanet, ProjectionOntoTheEclipticInEveryQuadrant) {
  InnerPlanetState state;
  for (double u : {0.0, 30.0, 89.9999999999, 90.0, 90.0000000001, 135.0, 180.0, 200.0, 269.9999999999, 270.0,
                   270.0000000001, 300.0, 359.999}) {
    const MeanElements elements = HandMadeMercury(0.0, u);  // at perihelion, so the argument of latitude is u
    const OrbitalElements& el = elements.body[kElementMercury];
    // The series shift the longitude; remove them by comparing with the
    // unperturbed ellipse.
    EllipticState ellipse;
    ASSERT_TRUE(EllipticPlanet(elements, kBodyMercury, ellipse));
    const double c = CosDeg(el.inclination);
    const double expected = Norm360(el.node + std::atan2(c * SinDeg(u), CosDeg(u)) / kRad);
    EXPECT_NEAR(AngleDiff180(ellipse.position.longitude, expected), 0.0, 1e-9) << u;
    EXPECT_NEAR(ellipse.position.z, ellipse.position.radius * SinDeg(u) * SinDeg(el.inclination), 1e-15) << u;
    HeliocentricResult full;
    ASSERT_TRUE(HeliocentricPlanet(state, elements, kBodyMercury, 0.0, full));
    EXPECT_TRUE(std::isfinite(full.longitude)) << u;
  }
}

}  // namespace
}  // namespace dat2vlb::detail
