// The remarks on where the positions came from: which bodies a built-in
// theory gave for how many charts and where the files were looked for, and
// the charts before Chiron's known era.
#include "app/data_remarks.h"

#include <gtest/gtest.h>

namespace dat2vlb {

namespace {

// Makes the warnings of one chart, with a bit set for each body number given. By the remarks
// expected below, 5 to 9 are Jupiter to Pluto, 12 is Chiron and 14 to 17 are Ceres to Vesta.
ChartWarnings FromTheory(std::initializer_list<int> bodies) {
  ChartWarnings warnings;
  for (int body : bodies) warnings.bodiesFromTheory.set(static_cast<std::size_t>(body));
  return warnings;
}

// The second chart does carry a warning, but one that does not concern where positions came from,
// so it must give no remark.
TEST(DataSourceRemarks, NothingToSayWhenEveryFileAnswered) {
  DataSourceRemarks remarks("data");
  remarks.Note(1, ChartWarnings{});
  ChartWarnings tropical;
  tropical.vertexInTropics = true;
  remarks.Note(2, tropical);
  EXPECT_TRUE(remarks.Remarks().empty());
}

TEST(DataSourceRemarks, NameTheBodiesTheChartsAndThePlacesLookedIn) {
  DataSourceRemarks remarks("..\\data");
  remarks.Note(2, FromTheory({9}));
  remarks.Note(3, ChartWarnings{});
  remarks.Note(5, FromTheory({9, 12, 17}));
  ChartWarnings early = FromTheory({5, 6, 7, 8, 9, 14, 15, 16, 17});
  early.chironOutsideKnownEra = true;
  remarks.Note(9, early);
  const std::vector<std::string> expected = {
      "3 lines with bodies from a built-in theory, as no ephemeris file answered (Jupiter in 1, Saturn in 1, "
      "Uranus in 1, Neptune in 1, Pluto in 3, Chiron in 1, Ceres in 1, Pallas in 1, Juno in 1, Vesta in 2; "
      "looked for in the current directory and in \"../data/\"): 2, 5, 9",
      "1 line with Chiron not computed (before 28 August 675, outside its known era): 9",
  };
  EXPECT_EQ(remarks.Remarks(), expected);
}

// The text searched for includes the closing quote and bracket, so a "./" left at the end would
// fail as one in the middle would.
TEST(DataSourceRemarks, APlaceIsNamedWithoutItsCurrentDirectorySteps) {
  DataSourceRemarks remarks("/opt/dat2vlb/./ephem/./");
  remarks.Note(1, FromTheory({9}));
  ASSERT_EQ(remarks.Remarks().size(), 1u);
  EXPECT_NE(remarks.Remarks()[0].find("in \"/opt/dat2vlb/ephem/\")"), std::string::npos) << remarks.Remarks()[0];
}

// Twenty line numbers are written out and the rest counted: 22 - 20 gives "2 more", while the body
// count stays at 22.
TEST(DataSourceRemarks, WithoutADirectorySettingOnlyTheCurrentDirectoryWasSearched) {
  DataSourceRemarks remarks("");
  for (unsigned long line = 1; line <= 22; ++line) remarks.Note(line, FromTheory({12}));
  ASSERT_EQ(remarks.Remarks().size(), 1u);
  EXPECT_EQ(remarks.Remarks()[0],
            "22 lines with bodies from a built-in theory, as no ephemeris file answered (Chiron in 22; looked for "
            "in the current directory): 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 and "
            "2 more");
}

}  // namespace
}  // namespace dat2vlb
