// The wheel's title block says the time as astrologers write it: the zone's
// side where the longitude makes it plain, local mean time by name, a noon
// chart without houses for what it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/chart_title.h"
#include "library/library_reader.h"
#include "support/library_image.h"
#include "support/paths.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/whole_library.h"

namespace dat2vlb {

using detail::ChartRecord;

using testing::LibraryContents;
using testing::ReadLibrary;

namespace {

std::string ValueOf(const std::vector<TitleLine>& lines, const std::string& label) {
  for (const TitleLine& line : lines) {
    if (line.label == label) return line.value;
  }
  return "(no " + label + ")";
}

TEST(ChartTitle, TheTimeInAstrologersWordsForTheSampleCharts) {
  const testing::TempDir dir;
  const auto convert =
      testing::RunProgram(DAT2VLB_PROGRAM, {testing::SourcePath("examples/sample.dat")}, dir.Path().string());
  ASSERT_EQ(convert.exitCode, 0) << convert.err;
  const LibraryContents library = ReadLibrary(dir.File("sample.vlb"));
  ASSERT_EQ(library.records.size(), 20u);
  struct Case {
    std::size_t record;  // counted from 1
    const char* time;
    const char* ut;
    const char* houses;
  };
  const Case cases[] = {
      {1, "10:30 (UT+3)", "07:30", "Placidus"},  // Moscow: east, UT+3
      {2, "11:00 local mean time (UT+2:30:28)", "08:29:32", "Placidus"},
      {4, "time unknown — noon chart, no houses", "10:00", "none"},           // Madrid, time unknown
      {5, "13:05 (UT-5)", "18:05", "Placidus"},                               // New York: west
      {6, "06:45 (UT+11)", "19:45 on 8 Feb 1990", "Placidus"},                // Sydney, the day before in UT
      {8, "20:15 (UT+3)", "17:15", "equal from the MC (cusp 1 = MC + 90°)"},  // Murmansk, above the polar circle
      {9, "05:30 (UT+5:30)", "00:00", "Placidus"},
      {13, "00:00 UT", "00:00", "Placidus"},
      {14, "07:45 (UT-7)", "14:45", "Placidus"},
  };
  for (const Case& c : cases) {
    const std::vector<TitleLine> lines = ChartTitleLines(library.records[c.record - 1]);
    EXPECT_EQ(ValueOf(lines, "Time"), c.time) << "record " << c.record;
    EXPECT_EQ(ValueOf(lines, "UT"), c.ut) << "record " << c.record;
    EXPECT_EQ(ValueOf(lines, "Houses"), c.houses) << "record " << c.record;
  }
}

TEST(ChartTitle, AZoneWhoseSideIsNotPlainGivesBothAndNoDateNoTime) {
  // 3°42' W with a zone of 1 hour: UT+1 (as Spain keeps) and UT-1 both lie
  // within 3.5 hours of the place's mean time.
  ChartRecord spain = testing::SampleRecord("Ana", 35489, 27000, 0.1);
  spain.longitude = -3.42f;
  spain.zone = 1.0;
  EXPECT_EQ(ValueOf(ChartTitleLines(spain), "Time"), "06:30 (UT-1) or 08:30 (UT+1)");
  ChartRecord undated = testing::SampleRecord("Nobody", -1, 43200, 0.2);
  EXPECT_EQ(ValueOf(ChartTitleLines(undated), "Time"), "unknown (no valid date)");
  EXPECT_EQ(ValueOf(ChartTitleLines(undated), "Date"), "none (not a valid date)");
  EXPECT_EQ(ShortOffsetText(3 * 3600), "UT+3");
  EXPECT_EQ(ShortOffsetText(-(5 * 3600 + 1800)), "UT-5:30");
  EXPECT_EQ(ShortOffsetText(9028), "UT+2:30:28");
}

}  // namespace
}  // namespace dat2vlb
