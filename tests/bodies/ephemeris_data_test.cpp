// The shipped ephemeris files in data/, read as the converter reads them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bodies/ephemeris_coverage.h"
#include "bodies/ephemeris_files.h"
#include "bodycheck/eras.h"
#include "fit/csv.h"
#include "support/paths.h"
#include "support/temp_dir.h"

namespace dat2vlb::detail {
namespace {

namespace fs = std::filesystem;
using testing::CurrentDirectory;
using testing::FixturePath;
using testing::SourcePath;

constexpr double kEpoch1950JulianDate = 2433282.0;

// Blocks 13 to 31 cover the years -1153 to 4049, every year the input can
// name with room for the six-step windows on both sides.
TEST(ShippedEphemeris, EveryBlockIsThereWithItsSize) {
  std::map<std::string, std::uintmax_t> expected;
  for (int block = 13; block <= 31; ++block) {
    expected[BuildEphemerisFileNames(EphemerisKind::kPlanet, block).alias] = 75000;
    expected[BuildEphemerisFileNames(EphemerisKind::kAsteroid, block).alias] = 240000;
    // Chiron's ephemeris starts in the year 675, inside block 19.
    if (block >= 19) expected[BuildEphemerisFileNames(EphemerisKind::kChiron, block).alias] = 15000;
  }
  std::map<std::string, std::uintmax_t> shipped;
  for (const fs::directory_entry& entry : fs::directory_iterator(SourcePath("data"))) {
    if (entry.path().extension() == ".EPH") shipped[entry.path().filename().string()] = entry.file_size();
  }
  EXPECT_EQ(shipped, expected);
  EXPECT_EQ(shipped.count("PLANET.EPH"), 1u);
  EXPECT_EQ(shipped.count("EPLN_24.EPH"), 0u);
}

// Largest and RMS errors allowed against the reference, per body. The bounds
// are about 1.5 times the errors measured on the extract. With the other
// difference order Jupiter's longitude is off by 0.12" (RMS 0.05") and
// Saturn's by 0.019" (RMS 0.0073"), beyond their bounds; a slip in a unit
// or a step is off by degrees or whole AU.
struct Accuracy {
  const char* name;
  int body;
  double longitudeMax;  // arcseconds
  double longitudeRms;  // arcseconds
  double radiusMax;     // AU
  double zMax;          // AU
};
constexpr Accuracy kAccuracy[] = {
    {"jupiter", 5, 0.030, 0.012, 8e-7, 1.2e-7},  {"saturn", 6, 0.016, 0.0062, 8e-7, 1.2e-7},
    {"uranus", 7, 0.015, 0.005, 1.4e-6, 1.3e-7}, {"neptune", 8, 0.010, 0.0035, 1.4e-6, 1.3e-7},
    {"pluto", 9, 0.008, 0.003, 1.4e-6, 1.3e-7},  {"chiron", 12, 0.09, 0.02, 3e-6, 7.5e-7},
    {"ceres", 14, 0.11, 0.035, 4.5e-7, 1e-6},    {"pallas", 15, 4.0, 0.9, 4.5e-6, 1e-5},
    {"juno", 16, 1.8, 0.42, 7e-6, 6e-6},         {"vesta", 17, 0.2, 0.065, 1.2e-6, 1.4e-6},
};

struct Errors {
  double longitudeMax = 0, longitudeSquares = 0, radiusMax = 0, zMax = 0;
  int count = 0;
};

// Extract of the reference positions between the tabular steps, from a JPL
// DE431-based numerically integrated ephemeris (see tests/fixtures/README.md).
TEST(ShippedEphemeris, InterpolatedPositionsAgreeWithTheReferenceBetweenTheSteps) {
  const std::string extract = FixturePath("tabulated_check_extract.csv");
  ASSERT_TRUE(fs::exists(extract));
  CurrentDirectory inData(SourcePath("data"));
  std::map<std::string, const Accuracy*> byName;
  for (const Accuracy& a : kAccuracy) byName[a.name] = &a;

  EphemerisFileState state;
  std::map<int, Errors> errors;
  fit::ForEachCsvRow(extract, [&](const std::vector<std::string>& cells) {
    ASSERT_EQ(cells.size(), 5u);
    const Accuracy& accuracy = *byName.at(cells[1]);
    TabulatedResult result{};
    ASSERT_TRUE(TabulatedPosition(state, accuracy.body, std::stod(cells[0]) - kEpoch1950JulianDate, result))
        << cells[0];
    double dLongitude = std::remainder(result.longitude - std::stod(cells[2]), 360.0) * 3600.0;
    Errors& e = errors[accuracy.body];
    e.longitudeMax = std::max(e.longitudeMax, std::fabs(dLongitude));
    e.longitudeSquares += dLongitude * dLongitude;
    e.radiusMax = std::max(e.radiusMax, std::fabs(result.radius - std::stod(cells[3])));
    e.zMax = std::max(e.zMax, std::fabs(result.z - std::stod(cells[4])));
    ++e.count;
  });
  for (const Accuracy& a : kAccuracy) {
    const Errors& e = errors[a.body];
    EXPECT_EQ(e.count, 256) << a.name;
    EXPECT_LE(e.longitudeMax, a.longitudeMax) << a.name;
    EXPECT_LE(std::sqrt(e.longitudeSquares / std::max(e.count, 1)), a.longitudeRms) << a.name;
    EXPECT_LE(e.radiusMax, a.radiusMax) << a.name;
    EXPECT_LE(e.zMax, a.zMax) << a.name;
  }
}

// The interpolated files in every era, on an extract of the reference spread
// over all nineteen blocks. Bounds per body (arcseconds, and AU for the
// radius) are about 1.3 times the largest error measured on the extract in
// any era; Pallas, in its eccentric orbit, is interpolated from second
// differences only and is worse in the past (on the extract 0.8" after 2400,
// 4.3" before 1600; 11" in the whole table before the year 0). A file of the
// wrong block, or a block whose steps are shifted by one, is off by degrees.
TEST(ShippedEphemeris, InterpolatedPositionsAgreeWithTheReferenceInEveryEra) {
  struct Bound {
    int body;
    double longitude;  // arcseconds
    double radius;     // AU
  };
  const std::map<std::string, Bound> bounds = {
      {"jupiter", {5, 0.027, 6e-7}},    {"saturn", {6, 0.016, 7e-7}},   {"uranus", {7, 0.0135, 1.1e-6}},
      {"neptune", {8, 0.0075, 1.1e-6}}, {"pluto", {9, 0.0065, 1.2e-6}}, {"chiron", {12, 0.083, 1.6e-6}},
      {"ceres", {14, 0.09, 4e-7}},      {"pallas", {15, 5.5, 8e-6}},    {"juno", {16, 1.65, 5.6e-6}},
      {"vesta", {17, 0.2, 9e-7}},
  };
  CurrentDirectory inData(SourcePath("data"));
  EphemerisFileState state;
  std::map<std::pair<std::size_t, std::string>, Errors> errors;  // by era and body
  fit::ForEachCsvRow(FixturePath("tabulated_check_wide_extract.csv"), [&](const std::vector<std::string>& cells) {
    ASSERT_EQ(cells.size(), 5u);
    const double jd = std::stod(cells[0]);
    const auto era = eras::EraOf(jd);
    if (!era) return;
    TabulatedResult result{};
    ASSERT_TRUE(TabulatedPosition(state, bounds.at(cells[1]).body, jd - kEpoch1950JulianDate, result))
        << cells[0] << cells[1];
    Errors& e = errors[{*era, cells[1]}];
    e.longitudeMax =
        std::max(e.longitudeMax, std::fabs(std::remainder(result.longitude - std::stod(cells[2]), 360.0) * 3600.0));
    e.radiusMax = std::max(e.radiusMax, std::fabs(result.radius - std::stod(cells[3])));
    ++e.count;
  });
  for (std::size_t era = 0; era < eras::kEras.size(); ++era) {
    for (const auto& [name, bound] : bounds) {
      const Errors& e = errors[{era, name}];
      // No Chiron before 675.
      if (name == "chiron" && era == 0) {
        EXPECT_EQ(e.count, 0);
        continue;
      }
      EXPECT_GE(e.count, 10) << eras::kEras[era].name << " " << name;
      EXPECT_LE(e.longitudeMax, bound.longitude) << eras::kEras[era].name << " " << name;
      EXPECT_LE(e.radiusMax, bound.radius) << eras::kEras[era].name << " " << name;
    }
  }
}

// The years the converter names as covered are answered by the files from
// their first day to their last, for every tabulated body but Chiron.
TEST(ShippedEphemeris, AnswersEveryBodyThroughoutTheYearsItClaims) {
  static_assert(kEphemerisFirstYear == -999 && kEphemerisLastYear == 3999, "the dates below are those years");
  const double firstDay = 1356173.5;  // 1 January -999, 0h (Julian calendar)
  const double lastDay = 3182028.5;   // 31 December 3999, 0h (Gregorian calendar)
  CurrentDirectory inData(SourcePath("data"));
  EphemerisFileState state;
  for (double jd : {firstDay, firstDay + 0.999, lastDay, lastDay + 0.999}) {
    for (int body : {5, 6, 7, 8, 9, 14, 15, 16, 17}) {
      TabulatedResult result{};
      EXPECT_TRUE(TabulatedPosition(state, body, jd - kEpoch1950JulianDate, result)) << jd << " " << body;
    }
  }
}

// Chiron's block 19 holds data from step 846 (JD 1967680.5, in 675) on; the
// steps before are written with a radius vector of 0, which the reader
// refuses, so Chiron is not interpolated from them. From the first window
// that lies wholly in the data on, the file answers.
TEST(ShippedEphemeris, ChironFileAnswersOnlyWhereItHoldsData) {
  CurrentDirectory inData(SourcePath("data"));
  EphemerisFileState state;
  TabulatedResult result{};
  const double firstStep = 1967680.5;
  EXPECT_FALSE(TabulatedPosition(state, 12, 1900000.0 - kEpoch1950JulianDate, result));
  EXPECT_FALSE(TabulatedPosition(state, 12, firstStep + 2 * 80 - 0.001 - kEpoch1950JulianDate, result));
  ASSERT_TRUE(TabulatedPosition(state, 12, firstStep + 2 * 80 + 0.001 - kEpoch1950JulianDate, result));
  EXPECT_GT(result.radius, 8.0);
  EXPECT_LT(result.radius, 19.5);
  // The other kinds of block 19 are complete.
  EXPECT_TRUE(TabulatedPosition(state, 5, 1900000.0 - kEpoch1950JulianDate, result));
  EXPECT_TRUE(TabulatedPosition(state, 14, 1900000.0 - kEpoch1950JulianDate, result));
}

// Just before the first step of a block the window ends two steps into the
// new file, just after it starts two steps back in the old one. Both pass
// through the step itself, but their rates come from differences across the
// boundary: a block out of place or out of step would set them apart by
// degrees per day. The bounds are some 5 times the largest differences
// found (Pallas: 4.8e-4 degrees and 2.3e-6 AU per day).
TEST(ShippedEphemeris, RatesAgreeOnBothSidesOfEveryBlockBoundary) {
  CurrentDirectory inData(SourcePath("data"));
  EphemerisFileState state;
  for (int block = 14; block <= 31; ++block) {
    const double boundary = block * 100000.0 + 0.5;
    for (int body : {5, 6, 7, 8, 9, 12, 14, 15, 16, 17}) {
      if (body == 12 && block <= 19) continue;  // no Chiron before block 19 ends
      TabulatedResult before{}, after{};
      ASSERT_TRUE(TabulatedPosition(state, body, boundary - 0.001 - kEpoch1950JulianDate, before))
          << block << " " << body;
      ASSERT_TRUE(TabulatedPosition(state, body, boundary + 0.001 - kEpoch1950JulianDate, after))
          << block << " " << body;
      const bool asteroid = body >= 14;
      EXPECT_LT(std::fabs(after.longitudeRate - before.longitudeRate), asteroid ? 2.5e-3 : 1e-5)
          << block << " " << body;
      EXPECT_LT(std::fabs(after.radiusRate - before.radiusRate), asteroid ? 1.2e-5 : 5e-7) << block << " " << body;
    }
  }
}

}  // namespace
}  // namespace dat2vlb::detail
