#include "bodies/body_position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "bodies/body_angles.h"
#include "support/paths.h"
#include "support/temp_dir.h"

namespace dat2vlb::detail {
namespace {

constexpr double kJ2000Mjd = 51544.5;

// Body states that find the shipped ephemeris files, or none at all.
BodyState WithFiles() {
  BodyState state;
  state.ephemerisDirectorySetting = testing::SourcePath("data");
  return state;
}

BodyState WithoutFiles(const testing::TempDir& empty) {
  BodyState state;
  state.ephemerisDirectorySetting = empty.Path().string();
  return state;
}

TEST(BodyPosition, UnknownBodiesGiveTheFailureResult) {
  BodyState state = WithFiles();
  for (int body : {30, -1, 26, 1000}) {
    const BodyResult result = BodyPosition(state, 0, kJ2000Mjd, BodyOfNumber(body), true);
    EXPECT_FALSE(result.position) << body;
    EXPECT_EQ(result.source, BodySource::kUnknownBody);
  }
}

TEST(BodyPosition, TransneptunianPointsNeverTouchTheFiles) {
  BodyState state = WithFiles();
  for (int body = 18; body <= 25; ++body) {
    const BodyResult result = BodyPosition(state, 0, kJ2000Mjd, BodyOfNumber(body), true);
    ASSERT_TRUE(result.position) << body;
    EXPECT_GE(result.position->longitude, 0.0);
    EXPECT_LT(result.position->longitude, 360.0);
  }
  EXPECT_EQ(state.inner.ephemerisFiles.counters.fileOpens, 0);
  EXPECT_EQ(state.inner.ephemerisFiles.counters.blockReads, 0);
}

TEST(BodyPosition, WithoutThePlanetFileJupiterComesFromTheAnalyticTheory) {
  testing::TempDir empty;
  BodyState withFiles = WithFiles(), withoutFiles = WithoutFiles(empty);
  for (double mjd = 20000; mjd < 80000; mjd += 3217.7) {
    const std::optional<BodyCoordinates> tabulated = BodyPosition(withFiles, 0, mjd, BodyOfNumber(5), true).position;
    const std::optional<BodyCoordinates> analytic = BodyPosition(withoutFiles, 0, mjd, BodyOfNumber(5), true).position;
    ASSERT_TRUE(tabulated && analytic) << mjd;
    EXPECT_GE(analytic->longitude, 0.0);
    EXPECT_LT(analytic->longitude, 360.0);
    // Tens of arcseconds apart, not degrees: the same planet by two routes.
    EXPECT_LT(std::fabs(AngleDiff180(analytic->longitude, tabulated->longitude)) * 3600.0, 120.0) << mjd;
    EXPECT_NEAR(analytic->speed, tabulated->speed, 0.002) << mjd;
  }
  EXPECT_EQ(withoutFiles.inner.ephemerisFiles.counters.fileOpens, 0);
  EXPECT_GT(withFiles.inner.ephemerisFiles.counters.fileOpens, 0);
}

// A planet file written in the wrong byte order holds numbers that are no
// positions: the planets come from their theories, exactly as without it.
TEST(BodyPosition, APlanetFileOfTheWrongByteOrderIsNotUsed) {
  testing::TempDir swapped, empty;
  std::vector<unsigned char> bytes = testing::ReadBytes(testing::SourcePath("data/PLANET.EPH"));
  ASSERT_EQ(bytes.size(), 75000u);
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    std::swap(bytes[i], bytes[i + 3]);
    std::swap(bytes[i + 1], bytes[i + 2]);
  }
  swapped.Write("PLANET.EPH", std::string(bytes.begin(), bytes.end()));
  BodyState withSwapped = WithoutFiles(swapped), withoutFiles = WithoutFiles(empty);
  for (double mjd = 1000; mjd < 100000; mjd += 1234.5) {  // all within block 24
    for (int body = 5; body <= 9; ++body) {
      const std::optional<BodyCoordinates> fromSwapped =
          BodyPosition(withSwapped, 0, mjd, BodyOfNumber(body), true).position;
      const std::optional<BodyCoordinates> fromTheory =
          BodyPosition(withoutFiles, 0, mjd, BodyOfNumber(body), true).position;
      ASSERT_TRUE(fromSwapped && fromTheory) << body << " " << mjd;
      EXPECT_EQ(fromSwapped->longitude, fromTheory->longitude) << body << " " << mjd;
      EXPECT_EQ(fromSwapped->latitude, fromTheory->latitude) << body << " " << mjd;
      EXPECT_EQ(fromSwapped->distance, fromTheory->distance) << body << " " << mjd;
    }
  }
  EXPECT_GT(withSwapped.inner.ephemerisFiles.counters.fileOpens, 0);
  EXPECT_EQ(withSwapped.inner.ephemerisFiles.counters.stepReads, 0);
}

// Nothing knows Chiron before 675: it is not computed there, in either
// frame, instead of coming from orbital elements that are off by up to 180
// degrees. From that moment on it is computed; where no file answers (here:
// no files at all) the orbital elements stand in, and the result says so.
TEST(BodyPosition, ChironIsNotComputedBeforeItsKnownEra) {
  testing::TempDir empty;
  BodyState withFiles = WithFiles(), withoutFiles = WithoutFiles(empty);
  for (BodyState* state : {&withFiles, &withoutFiles}) {
    for (std::uint16_t options : {std::uint16_t{0}, kOptHeliocentric}) {
      for (double mjd : {-800000.0, kChironFirstKnownMjd - 0.0001}) {
        const BodyResult result = BodyPosition(*state, options, mjd, Body::kChiron, true);
        EXPECT_FALSE(result.position) << mjd;
        EXPECT_EQ(result.source, BodySource::kOutsideKnownEra);
      }
    }
  }
  EXPECT_EQ(withFiles.inner.ephemerisFiles.counters.blockReads, 0);
  // The first 239 days of the reference's era lie before the first window of
  // the file, where only the orbital elements (some 90 degrees off) would
  // answer: not computed either. From the first window on the file answers.
  BodyResult result = BodyPosition(withFiles, 0, 1967601.5 - 2400000.5 + 1.0, Body::kChiron, true);
  EXPECT_FALSE(result.position);
  EXPECT_EQ(result.source, BodySource::kOutsideKnownEra);
  result = BodyPosition(withFiles, 0, kChironFirstKnownMjd, Body::kChiron, true);
  EXPECT_TRUE(result.position);
  EXPECT_EQ(result.source, BodySource::kComputed);
  result = BodyPosition(withoutFiles, 0, kChironFirstKnownMjd, Body::kChiron, true);
  EXPECT_TRUE(result.position);
  EXPECT_EQ(result.source, BodySource::kTheoryForMissingFile);
  // Other bodies of that time are not affected.
  result = BodyPosition(withFiles, 0, -800000.0, BodyOfNumber(14), true);
  EXPECT_TRUE(result.position);
  EXPECT_EQ(result.source, BodySource::kComputed);
}

// Which bodies stood in for a missing file: Jupiter to Vesta when no file
// answers, never the bodies whose route has no file.
TEST(BodyPosition, TheResultSaysWhenATheoryStoodInForAMissingFile) {
  testing::TempDir empty;
  BodyState withFiles = WithFiles(), withoutFiles = WithoutFiles(empty);
  for (int body = 0; body < kBodyCount; ++body) {
    const BodyResult fromFiles = BodyPosition(withFiles, 0, kJ2000Mjd, BodyOfNumber(body), true);
    const BodyResult fromTheories = BodyPosition(withoutFiles, 0, kJ2000Mjd, BodyOfNumber(body), true);
    ASSERT_TRUE(fromFiles.position && fromTheories.position) << body;
    const bool hasFile = (body >= 5 && body <= 9) || BodyOfNumber(body) == Body::kChiron || (body >= 14 && body <= 17);
    EXPECT_EQ(fromFiles.source, BodySource::kComputed) << body;
    EXPECT_EQ(fromTheories.source, hasFile ? BodySource::kTheoryForMissingFile : BodySource::kComputed) << body;
  }
  const BodyResult unknown = BodyPosition(withFiles, 0, kJ2000Mjd, BodyOfNumber(30), true);
  EXPECT_FALSE(unknown.position);
  EXPECT_EQ(unknown.source, BodySource::kUnknownBody);
}

TEST(BodyPosition, TheMoonsSpeedIsAGuessUnlessAskedFor) {
  BodyState state = WithFiles();
  const std::optional<BodyCoordinates> guessed = BodyPosition(state, 0, kJ2000Mjd, Body::kMoon, false).position;
  ASSERT_TRUE(guessed);
  EXPECT_EQ(guessed->speed, 12.0);
  const std::optional<BodyCoordinates> computed = BodyPosition(state, 0, kJ2000Mjd, Body::kMoon, true).position;
  ASSERT_TRUE(computed);
  EXPECT_NE(computed->speed, 12.0);
  EXPECT_GT(computed->speed, 11.0);
  EXPECT_LT(computed->speed, 15.5);
  EXPECT_EQ(computed->longitude, guessed->longitude);
  // The mean elements belong to the requested moment again.
  EXPECT_EQ(state.elements.key, kJ2000Mjd - 33281.5);
}

TEST(BodyPosition, HeliocentricSunSlotHoldsTheEarth) {
  BodyState state = WithFiles();
  const std::optional<BodyCoordinates> geocentricSun = BodyPosition(state, 0, kJ2000Mjd, Body::kSun, true).position;
  const std::optional<BodyCoordinates> earth =
      BodyPosition(state, kOptHeliocentric, kJ2000Mjd, Body::kSun, true).position;
  ASSERT_TRUE(geocentricSun && earth);
  // No 180-degree turn: the Earth is opposite the Sun, light time aside.
  EXPECT_NEAR(std::fabs(AngleDiff180(earth->longitude, geocentricSun->longitude)), 180.0, 0.02);
  EXPECT_NEAR(earth->distance, geocentricSun->distance, 1e-12);
  EXPECT_NEAR(earth->distance, 0.98333, 1e-4);  // early January, near perihelion
  EXPECT_EQ(earth->latitude, 0.0);
  EXPECT_EQ(geocentricSun->latitude, 0.0);
}

TEST(BodyPosition, OneMomentComputesTheEarthOnce) {
  BodyState state = WithFiles();
  for (int body = 0; body < kBodyCount; ++body) BodyPosition(state, 0, kJ2000Mjd, BodyOfNumber(body), true);
  EXPECT_EQ(state.earth.computations, 1);
  // One read of six steps per kind of ephemeris file.
  EXPECT_EQ(state.inner.ephemerisFiles.counters.blockReads, 3);
  for (int body = 0; body < kBodyCount; ++body) BodyPosition(state, 0, kJ2000Mjd + 0.25, BodyOfNumber(body), true);
  EXPECT_EQ(state.earth.computations, 2);
  EXPECT_EQ(state.inner.ephemerisFiles.counters.blockReads, 3);  // the same 80- and 20-day windows
}

TEST(BodyPosition, PlutoBefore1825ComesFromOsculatingElementsAfterFromTheElementTable) {
  testing::TempDir empty;
  BodyState state = WithoutFiles(empty);
  const double lastDay = -12374.0;   // 31 Dec 1824, 0h
  const double firstDay = -12373.0;  // 1 Jan 1825, 0h
  const std::optional<BodyCoordinates> before = BodyPosition(state, 0, lastDay, Body::kPluto, true).position;
  const std::optional<BodyCoordinates> after = BodyPosition(state, 0, firstDay, Body::kPluto, true).position;
  ASSERT_TRUE(before && after);
  // The two routes are different models: their places a day apart disagree
  // by far more than Pluto's motion in a day.
  KeplerState kepler;
  KeplerResult elementTable;
  ASSERT_TRUE(KeplerPosition(kepler, BodyNumber(Body::kPluto), firstDay - 15019.5, false, elementTable));
  EXPECT_DOUBLE_EQ(after->longitude, elementTable.longitude);
  EXPECT_GT(std::fabs(AngleDiff180(before->longitude, after->longitude)), 0.1);
  // Both routes are geocentric: the yearly loop of the Earth shows in the speed.
  EXPECT_LT(std::fabs(before->speed), 0.05);
}

// A height above the ecliptic beyond the radius vector (odd tabulated
// numbers carried along their rates) is a body at the ecliptic pole.
TEST(ToGeocentric, AHeightBeyondTheRadiusIsTheEclipticPole) {
  const GeocentricPlace place = ToGeocentric(0.0, 1.0, 90.0, 5.0, 5.000001);
  EXPECT_NEAR(place.longitude, 180.0, 1e-9);  // straight away from the Earth
  EXPECT_NEAR(place.distance, std::sqrt(1.0 + 5.000001 * 5.000001), 1e-12);
}

TEST(ToGeocentric, BodyOppositeTheEarth) {
  // The Earth at 0 degrees, 1 AU; a body at 180 degrees, 2 AU, 0.5 AU above the ecliptic.
  const GeocentricPlace place = ToGeocentric(0.0, 1.0, 180.0, std::sqrt(4.0 + 0.25), 0.5);
  EXPECT_NEAR(place.longitude, 180.0, 1e-9);
  EXPECT_NEAR(place.distance, std::sqrt(9.0 + 0.25), 1e-12);
}

}  // namespace
}  // namespace dat2vlb::detail
