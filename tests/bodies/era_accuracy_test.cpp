// The positions of a whole chart in every era the input can name: every body
// as a chart shows it (geocentric, apparent, true equinox of date) against an
// extract of the reference of a JPL DE431-based numerically integrated
// ephemeris spread over the years -1150 to 4048 (see
// tests/fixtures/reference/README.md).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "bodies/body_angles.h"
#include "bodies/body_position.h"
#include "bodycheck/eras.h"
#include "fit/csv.h"
#include "support/paths.h"

namespace dat2vlb::detail {
namespace {

using eras::kEras;

const std::map<std::string, int> kBodyNumbers = {{"sun", 0},     {"moon", 1},    {"mercury", 2}, {"venus", 3},
                                                 {"mars", 4},    {"jupiter", 5}, {"saturn", 6},  {"uranus", 7},
                                                 {"neptune", 8}, {"pluto", 9},   {"chiron", 12}, {"ceres", 14},
                                                 {"pallas", 15}, {"juno", 16},   {"vesta", 17}};

struct LargestErrors {
  double longitude = 0.0, latitude = 0.0;  // arcseconds
  int count = 0;
};
using ErrorsByEra = std::map<std::string, std::array<LargestErrors, kEras.size()>>;

ErrorsByEra Measure(BodyState& state) {
  ErrorsByEra errors;
  const auto measureRow = [&](const std::vector<std::string>& c) {
    const auto body = kBodyNumbers.find(c[1]);
    const auto era = eras::EraOf(std::stod(c[0]));
    if (body == kBodyNumbers.end() || !era) return;
    const std::optional<BodyCoordinates> result =
        BodyPosition(state, 0, std::stod(c[0]) - 2400000.5, BodyOfNumber(body->second), true).position;
    ASSERT_TRUE(result) << c[0] << " " << c[1];  // the reference holds only bodies that are known then
    LargestErrors& e = errors[c[1]][*era];
    e.longitude = std::max(e.longitude, std::fabs(AngleDiff180(result->longitude, std::stod(c[2]))) * 3600.0);
    e.latitude = std::max(e.latitude, std::fabs(result->latitude - std::stod(c[3])) * 3600.0);
    ++e.count;
  };
  fit::ForEachCsvRow(testing::FixturePath("reference/geocentric_wide_extract.csv"), measureRow);
  return errors;
}

// Largest longitude and latitude errors allowed per era (arcseconds), about
// 1.3 times those measured on the extract (at least 0.1"). The Sun, the Moon
// and Mercury to Mars come from series fitted to 1700-2300 and drift away
// from it (the Sun by a minute of arc before the year 0, Mars by three);
// the outer bodies come from the files and inherit the Earth's drift, scaled
// down by their distance. In 1600-2400 a missing light-time step (up to 30" in
// longitude, 6" in latitude for Pluto), a missing nutation (up to 19"), a
// file of the wrong block or a frame of another equinox (50" a year) breaks
// the bounds; a wrong block or frame breaks them in every era.
struct EraBound {
  double longitude, latitude;
};
using Bounds = std::array<EraBound, kEras.size()>;
const std::map<std::string, Bounds> kBounds = {
    {"sun", {{{78, 2}, {38, 1.4}, {11, 1.3}, {4.2, 1.3}, {21, 1.4}}}},
    {"moon", {{{67, 27}, {27, 14}, {16, 5.3}, {17, 2.3}, {99, 4.7}}}},
    {"mercury", {{{91, 4}, {47, 3.8}, {17, 1.1}, {7.1, 3.1}, {29, 4.9}}}},
    {"venus", {{{76, 18}, {38, 8.8}, {15, 5.7}, {5.6, 4.1}, {30, 6.3}}}},
    {"mars", {{{210, 79}, {130, 23}, {66, 8.8}, {6.8, 4}, {76, 28}}}},
    {"jupiter", {{{17, 0.38}, {5.9, 0.5}, {2.1, 0.26}, {0.98, 0.3}, {4.3, 2.1}}}},
    {"saturn", {{{9.1, 0.25}, {3.2, 0.25}, {1.3, 0.13}, {0.42, 0.15}, {2.1, 0.19}}}},
    {"uranus", {{{3.9, 0.1}, {2, 0.1}, {0.67, 0.1}, {0.52, 0.72}, {1.2, 0.12}}}},
    {"neptune", {{{2.5, 0.38}, {1.3, 0.1}, {0.46, 0.28}, {0.28, 0.11}, {0.63, 0.2}}}},
    {"pluto", {{{2.2, 0.59}, {1.1, 0.3}, {0.36, 0.1}, {0.21, 0.1}, {0.62, 0.19}}}},
    // No Chiron before 675: the reference has none.
    {"chiron", {{{0, 0}, {1.5, 0.26}, {1.4, 0.19}, {0.43, 0.11}, {1.7, 0.25}}}},
    {"ceres", {{{25, 5.1}, {23, 2.3}, {5.2, 0.81}, {2.2, 0.67}, {11, 1.6}}}},
    {"pallas", {{{65, 21}, {12, 9.6}, {5.2, 3.8}, {2.8, 1.4}, {19, 6.7}}}},
    {"juno", {{{29, 5.2}, {23, 3.3}, {8.1, 3.1}, {3.3, 0.69}, {12, 3.7}}}},
    {"vesta", {{{41, 5}, {16, 1.8}, {6.7, 1.1}, {2.4, 0.73}, {11, 1.6}}}},
};

TEST(EraAccuracy, EveryBodyWithinItsBoundsInEveryEra) {
  BodyState state;
  state.ephemerisDirectorySetting = testing::SourcePath("data");
  const ErrorsByEra errors = Measure(state);
  ASSERT_EQ(errors.size(), kBounds.size());
  for (const auto& [name, bounds] : kBounds) {
    for (std::size_t era = 0; era < kEras.size(); ++era) {
      const LargestErrors& e = errors.at(name)[era];
      const EraBound& bound = bounds[era];
      if (bound.longitude == 0) {
        EXPECT_EQ(e.count, 0) << name << " " << kEras[era].name;
        continue;
      }
      EXPECT_GE(e.count, 25) << name << " " << kEras[era].name;
      EXPECT_LE(e.longitude, bound.longitude) << name << " " << kEras[era].name;
      EXPECT_LE(e.latitude, bound.latitude) << name << " " << kEras[era].name;
    }
  }
}

// Every tabulated body in every era is answered by its file, not by a
// theory standing in for a missing one.
TEST(EraAccuracy, TheFilesAnswerInEveryEra) {
  BodyState state;
  state.ephemerisDirectorySetting = testing::SourcePath("data");
  for (const eras::Era& era : kEras) {
    for (int body : {5, 6, 7, 8, 9, 12, 14, 15, 16, 17}) {
      const double mjd = (era.firstJd + era.endJd) / 2.0 - 2400000.5;
      const BodyResult result = BodyPosition(state, 0, mjd, BodyOfNumber(body), true);
      if (BodyOfNumber(body) == Body::kChiron && mjd < kChironFirstKnownMjd) {
        EXPECT_FALSE(result.position) << era.name;
        EXPECT_EQ(result.source, BodySource::kOutsideKnownEra) << era.name;
        continue;
      }
      EXPECT_TRUE(result.position) << era.name << " " << body;
      EXPECT_EQ(result.source, BodySource::kComputed) << era.name << " " << body;
    }
  }
}

}  // namespace
}  // namespace dat2vlb::detail
