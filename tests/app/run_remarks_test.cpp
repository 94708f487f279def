// The remarks after the run: one line per kind, the first lines listed and
// the rest counted.
#include "app/run_remarks.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "app/input_parser.h"
#include "support/captured_stream.h"

namespace dat2vlb {
namespace {

// Report writes to a C stream, so the text is caught in a temporary one and read back for
// comparison.
std::string Reported(const RunRemarks& remarks) {
  testing::CapturedStream file;
  remarks.Report(file.get());
  return file.Text();
}

// Exactly twenty lines are listed without a tail. From the twenty-first on they are counted: 23
// lines give twenty numbers "and 3 more".
TEST(LineList, ListsTwentyLinesAndCountsTheRest) {
  struct Case {
    unsigned long lines;
    std::string text;
  };
  const Case cases[] = {
      {0, ""},
      {1, "1"},
      {3, "1, 2, 3"},
      {20, "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20"},
      {23, "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 and 3 more"},
  };
  for (const Case& c : cases) {
    LineList list;
    for (unsigned long line = 1; line <= c.lines; ++line) list.Add(line);
    // Count covers the lines that Text leaves out, so it is 23 where twenty are listed.
    EXPECT_EQ(list.Count(), c.lines);
    EXPECT_EQ(list.Text(), c.text);
  }
}

TEST(RunRemarks, OneLinePerKindInTheirOrder) {
  // The year is given here because one remark quotes it; a fixed one keeps the expected text the
  // same in any year.
  RunRemarks remarks(2026);
  EXPECT_TRUE(remarks.empty());
  EXPECT_EQ(Reported(remarks), "");
  LineProblems coordinate;
  coordinate.unreadableCoordinate = true;
  LineProblems dateAndTime;
  dateAndTime.unreadableDate = true;
  dateAndTime.unreadableTime = true;
  remarks.NoteLine(4, coordinate);
  // A line with two problems is named under both kinds, so 7 appears twice in the report.
  remarks.NoteLine(7, dateAndTime);
  remarks.NoteLine(9, coordinate);
  // A line without problems leaves no trace: 10 stands nowhere in the expected text.
  remarks.NoteLine(10, LineProblems{});
  // Designated initializers must follow the order in which LineProblems declares its members, or
  // the test does not compile.
  remarks.NoteLine(12, LineProblems{.unreadableZone = true, .currentYearTaken = true});
  remarks.NoteLine(13, LineProblems{.packedDecimalCoordinate = true});
  remarks.NoteLine(14, LineProblems{.zoneFarFromLongitude = true, .unknownPlaceWithCoordinates = true});
  remarks.NoteLine(15, LineProblems{.unsignedZone = true,
                                    .lmtOffsetDisagrees = true,
                                    .lmtNotInCapitals = true,
                                    .dateOutsideBothCalendars = true});
  remarks.NoteLine(16, LineProblems{.notUtf8ReadAsCp866 = true});
  remarks.NoteLine(17, LineProblems{.notUtf8ReadAsCp1251 = true});
  // A remark about the whole run has no count and no line numbers, and comes after the remarks
  // about lines.
  remarks.NoteRun("the rest of the file was not read");
  EXPECT_FALSE(remarks.empty());
  EXPECT_EQ(remarks.Lines(LineRemark::kUnreadableCoordinate).Count(), 2u);
  // The whole report is compared, so a new kind, a changed order or a reworded remark has to be
  // carried over here. Kinds without lines, such as the cut names, print nothing.
  EXPECT_EQ(Reported(remarks),
            "dat2vlb: 1 line with an unreadable date (no chart): 7\n"
            "dat2vlb: 1 line with an unreadable time (computed as an unknown time: for noon, without houses): 7\n"
            "dat2vlb: 2 lines with an unreadable coordinate (computed without houses): 4, 9\n"
            "dat2vlb: 1 line with an unknown place (empty or \"Adelaide\") but coordinates or a zone (computed at "
            "Greenwich in Universal Time without houses; the coordinates and the zone are not used): 14\n"
            "dat2vlb: 1 line with an unreadable zone (the clock time taken as Universal Time, zone 0): 12\n"
            "dat2vlb: 1 line with a zone more than 3.5 hours from the mean time of its longitude (its sign may be "
            "reversed: \"-\" is east of Greenwich, Moscow -03:00; \"+\" west, New York +05:00): 14\n"
            "dat2vlb: 1 line with a zone without a sign, read as east of Greenwich (\"-\" is east, \"+\" west): 15\n"
            "dat2vlb: 1 line with LMT whose offset is more than a minute from the mean time of its longitude (the "
            "time computed from the offset, the zone stored from the longitude): 15\n"
            "dat2vlb: 1 line with a zone kind lmt not in capitals, read as a standard zone (only LMT is local mean "
            "time): 15\n"
            "dat2vlb: 1 line with a coordinate without a hemisphere letter, read as degrees and minutes "
            "(37.58 as 37 deg 58 min, not 37.58 deg): 13\n"
            "dat2vlb: 1 line with a year that reads as 0, taken as the current year 2026 (the library depends on "
            "the day of the run): 12\n"
            "dat2vlb: 1 line with a date from 5 to 14 October 1582, days that neither calendar has (read in the "
            "Gregorian calendar: 25 September to 4 October in the Julian): 15\n"
            "dat2vlb: 1 line with bytes that are not UTF-8 in a UTF-8 file (the line read as CP866): 16\n"
            "dat2vlb: 1 line with bytes that are not UTF-8 in a UTF-8 file (the line read as CP1251): 17\n"
            "dat2vlb: the rest of the file was not read\n");
}

TEST(RunRemarks, NamesAndPlacesCutToTheirFieldAreNamedLikeTheOtherLines) {
  RunRemarks remarks;
  for (unsigned long line = 1; line <= 23; ++line) remarks.NoteLine(line, LineProblems{.nameCut = true});
  // The place is cut in this line alone, so 30 is named in the second remark although the first
  // hides it in its count. Each kind keeps its own list and its own limit of twenty.
  remarks.NoteLine(30, LineProblems{.nameCut = true, .placeCut = true});
  EXPECT_EQ(Reported(remarks),
            "dat2vlb: 24 lines with a name longer than 40 characters, cut to that length: 1, 2, 3, 4, 5, 6, 7, 8, 9, "
            "10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 and 4 more\n"
            "dat2vlb: 1 line with a place longer than 15 characters, cut to that length: 30\n");
}

}  // namespace
}  // namespace dat2vlb
