// Whole-chart accuracy of the body positions: every body as a chart shows it
// (geocentric, apparent, true equinox of date) against the reference extract
// of a JPL DE431-based numerically integrated ephemeris.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "bodies/body_angles.h"
#include "bodies/body_position.h"
#include "support/paths.h"
#include "support/reference_extract.h"
#include "support/temp_dir.h"

namespace dat2vlb::detail {
namespace {

const std::map<std::string, int> kBodyNumbers = {{"sun", 0},     {"moon", 1},    {"mercury", 2}, {"venus", 3},
                                                 {"mars", 4},    {"jupiter", 5}, {"saturn", 6},  {"uranus", 7},
                                                 {"neptune", 8}, {"pluto", 9},   {"chiron", 12}, {"ceres", 14},
                                                 {"pallas", 15}, {"juno", 16},   {"vesta", 17}};

struct Errors {
  double maxLongitude = 0, sumSquares = 0, maxLatitude = 0, maxSpeed = 0;
  int count = 0;
  double RmsLongitude() const { return std::sqrt(sumSquares / count); }
};

std::map<std::string, Errors> Measure(BodyState& state, double fromJd, double toJd) {
  std::map<std::string, Errors> errors;
  for (const auto& row : testing::GeocentricExtract()) {
    const auto body = kBodyNumbers.find(row.body);
    if (body == kBodyNumbers.end() || row.jd < fromJd || row.jd >= toJd) continue;
    const std::optional<BodyCoordinates> result =
        BodyPosition(state, 0, row.jd - 2400000.5, BodyOfNumber(body->second), true).position;
    // The reference holds only bodies that are known then: count an absent
    // one as an error no bound allows.
    if (!result) {
      errors[row.body].maxLongitude = HUGE_VAL;
      continue;
    }
    Errors& e = errors[row.body];
    const double longitude = std::fabs(AngleDiff180(result->longitude, row.longitude)) * 3600.0;
    e.maxLongitude = std::max(e.maxLongitude, longitude);
    e.sumSquares += longitude * longitude;
    e.maxLatitude = std::max(e.maxLatitude, std::fabs(result->latitude - row.latitude) * 3600.0);
    e.maxSpeed = std::max(e.maxSpeed, std::fabs(result->speed - row.speed) * 3600.0);
    ++e.count;
  }
  return errors;
}

struct Bound {
  double maxLongitude, rmsLongitude, maxLatitude, maxSpeed;  // arcseconds, arcseconds per day
};

void ExpectWithin(const std::map<std::string, Errors>& errors, const std::map<std::string, Bound>& bounds) {
  for (const auto& [body, bound] : bounds) {
    const Errors& e = errors.at(body);
    ASSERT_GT(e.count, 100) << body;
    EXPECT_LE(e.maxLongitude, bound.maxLongitude) << body;
    EXPECT_LE(e.RmsLongitude(), bound.rmsLongitude) << body;
    EXPECT_LE(e.maxLatitude, bound.maxLatitude) << body;
    EXPECT_LE(e.maxSpeed, bound.maxSpeed) << body;
  }
}

constexpr double kJd1800 = 2378496.5, kJd2200 = 2524593.5;

// With the shipped ephemeris files the outer bodies are as good as the
// Earth of the built-in theory allows; the Sun, the Moon and Mercury to Mars
// show that light time, nutation and frames are right end to end (leaving
// out the annual aberration would cost 20", the nutation up to 19").
TEST(BodyAccuracy, WithTheShippedEphemerisFiles) {
  BodyState state;
  state.ephemerisDirectorySetting = testing::SourcePath("data");
  // Bounds about 1.3 times the errors measured on the extract (RMS 1.15 times).
  // The latitudes take the light-time step too: without it Pluto is off by
  // up to 6", the asteroids by up to 15" (Pallas), Mercury by 6".
  const std::map<std::string, Bound> bounds = {
      {"sun", {2.1, 1.05, 1.35, 2.4}},     {"moon", {9.8, 3.45, 1.9, 1.2}},      {"mercury", {3.4, 1.45, 2.1, 12.0}},
      {"venus", {3.0, 1.25, 5.2, 7.0}},    {"mars", {6.3, 1.3, 7.6, 4.7}},       {"jupiter", {0.45, 0.16, 0.3, 0.9}},
      {"saturn", {0.84, 0.12, 0.3, 1.07}}, {"uranus", {0.37, 0.08, 0.1, 0.7}},   {"neptune", {1.09, 0.11, 0.17, 2.6}},
      {"pluto", {0.19, 0.07, 0.1, 0.67}},  {"chiron", {0.28, 0.09, 0.15, 0.69}}, {"ceres", {0.9, 0.3, 0.7, 1.37}},
      {"pallas", {6.8, 0.87, 1.7, 1.85}},  {"juno", {2.9, 0.56, 1.8, 2.2}},      {"vesta", {1.2, 0.36, 0.8, 1.75}},
  };
  ExpectWithin(Measure(state, kJd1800, kJd2200), bounds);
}

// Without ephemeris files Jupiter to Neptune come from the analytic theory
// (tens of arcseconds), the asteroids, Chiron and Pluto from mean orbital
// elements (degrees far from their epoch). The bounds catch a wrong term or
// a wrong frame, not the classical limits of these theories.
TEST(BodyAccuracy, FromTheBuiltInFallbacks) {
  testing::TempDir noFiles;
  BodyState state;
  state.ephemerisDirectorySetting = noFiles.Path().string();
  const std::map<std::string, Bound> bounds = {
      {"jupiter", {62.0, 23.0, 10.1, 11.3}},      {"saturn", {170.0, 46.0, 8.1, 5.1}},
      {"uranus", {65.0, 26.0, 7.7, 2.8}},         {"neptune", {68.0, 28.6, 5.9, 2.7}},
      {"pluto", {19000.0, 6500.0, 3600.0, 13.5}}, {"ceres", {23300.0, 5670.0, 2200.0, 90.0}},
  };
  ExpectWithin(Measure(state, kJd1800, kJd2200), bounds);
}

}  // namespace
}  // namespace dat2vlb::detail
