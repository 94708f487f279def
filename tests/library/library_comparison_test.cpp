// The comparison of two libraries of one input written on two systems: head
// bytes exactly, point values within the bounds of the systems' math libraries.
#include "support/library_comparison.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/library_image.h"

namespace dat2vlb {

using detail::ChartRecord;
using detail::kNotComputed;

namespace {

// The comparison takes whole files as strings. The title is fixed, so two images differ through
// their records alone.
std::string Image(const std::vector<ChartRecord>& records) {
  const std::vector<std::uint8_t> bytes = testing::LibraryBytes("Clients", records);
  return std::string(bytes.begin(), bytes.end());
}

TEST(LibraryComparison, SmallDifferencesPassAndLargeOnesAreNamed) {
  using Change = std::function<void(ChartRecord & expected, ChartRecord & actual)>;
  struct Case {
    const char* name;
    // Gets both sides, since the wrap-around cases must set the expected value too. Index 1 is
    // changed, which the messages call record 2; points keep their index from 0.
    Change change;           // of the second record of the two libraries
    std::string difference;  // empty: within the bounds
  };
  // The cases sit on both sides of the bounds: a speed off by 5e-8 passes and one off by 1e-6 does
  // not, while a latitude is already named at 1e-7.
  const Case cases[] = {
      {"nothing", [](ChartRecord&, ChartRecord&) {}, ""},
      {"a longitude by 1e-9", [](ChartRecord&, ChartRecord& r) { r.points[3].longitude += 1e-9; }, ""},
      {"a speed by 5e-8", [](ChartRecord&, ChartRecord& r) { r.points[11].speed += 5e-8; }, ""},
      {"a longitude across 0",
       [](ChartRecord& e, ChartRecord& r) {
         // Subtracted plainly these are almost 360 apart; round the circle the gap is 1e-9, which
         // has to pass.
         e.points[3].longitude = 359.999999999;
         r.points[3].longitude = 0.0;
       },
       ""},
      {"a house position across 1",
       [](ChartRecord& e, ChartRecord& r) {
         // House positions run round from 13 to 1, so 12.999999999 and 1.0 are also 1e-9 apart,
         // not nearly 12.
         e.points[4].housePosition = 12.999999999;
         r.points[4].housePosition = 1.0;
       },
       ""},
      {"a longitude by 1e-6", [](ChartRecord&, ChartRecord& r) { r.points[3].longitude += 1e-6; },
       "record 2, point 3: longitude differs by"},
      {"a latitude by 1e-7", [](ChartRecord&, ChartRecord& r) { r.points[5].latitude += 1e-7; },
       "point 5: latitude differs by"},
      {"a speed by 1e-6", [](ChartRecord&, ChartRecord& r) { r.points[11].speed += 1e-6; },
       "point 11: speed differs by"},
      {"a distance by 1e-6", [](ChartRecord&, ChartRecord& r) { r.points[7].distance += 1e-6; },
       "point 7: distance differs by"},
      {"a point not computed", [](ChartRecord&, ChartRecord& r) { r.points[9].longitude = kNotComputed; },
       "point 9: computed on one side only"},
      {"a head field", [](ChartRecord&, ChartRecord& r) { r.time += 1; }, "record 2: the heads differ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ChartRecord> expected = {testing::SampleRecord("Anna", 51000, 3600, 1.0),
                                         testing::SampleRecord("Ivan", 52000, 7200, 2.0)};
    std::vector<ChartRecord> actual = expected;
    c.change(expected[1], actual[1]);
    const std::string difference = testing::LibraryDifferenceBeyondBounds(Image(actual), Image(expected));
    if (c.difference.empty()) {
      EXPECT_EQ(difference, "");
    } else {
      // A fragment is searched for because the message goes on with the size of the difference.
      EXPECT_NE(difference.find(c.difference), std::string::npos) << difference;
    }
  }
  // An empty file has no head to compare; it must still give a difference rather than pass.
  EXPECT_NE(testing::LibraryDifferenceBeyondBounds(Image({testing::SampleRecord("Anna", 51000, 3600, 1.0)}), ""), "");
}

}  // namespace
}  // namespace dat2vlb
