// The notices the driver shows for the codes of the library file and of the
// chart computation: their texts, their order and the once-per-run rule.
#include "app/run_notices.h"

#include <gtest/gtest.h>

#include "houses/house_system_names.h"
#include "text/cp866.h"
#include "support/recording_notices.h"

namespace dat2vlb {

using detail::Cp866;
using detail::HouseSystemNames;

namespace {

using testing::RecordingNotices;

// Checks notice texts, their order and their limits against a recorder that stands in for the user
// interface. The tests pass ChartWarnings to ChartNotices as the driver would, one chart at a
// time, and then look at the recorded messages. Polar notices that were not shown must turn up
// with their line numbers in RunRemarks, which the test owns and ChartNotices fills. The expected
// strings are in CP866, like the notices.
const std::string kPlacidusPolar = Cp866("Система домов (ПЛАЦИДУС) не работает на данной широте!");
// Starts with a blank because it is joined directly to the sentence above.
const std::string kEqualFromMc = Cp866(" Будет использована равнодомная система от MC.");
const std::string kVertex = Cp866("Невозможно вычислить ВЕРТЕКС для широты < 23°26' !");

TEST(RunNotices, TheLibraryCreatedStatusStaysForASecond) {
  RecordingNotices notices;
  ShowLibraryCreated(notices);
  ASSERT_EQ(notices.statuses.size(), 1u);
  EXPECT_EQ(notices.statuses[0].title, Cp866("Библиотека создана"));
  EXPECT_EQ(notices.statuses[0].text, " ");
  EXPECT_EQ(notices.pausedMilliseconds, 1000);
  // The status must be taken down again after the pause.
  EXPECT_FALSE(notices.statusShown);
  EXPECT_TRUE(notices.messages.empty());
}

TEST(RunNotices, AMissingLibraryIsOneMessageBox) {
  RecordingNotices notices;
  ShowLibraryNotFound(notices);
  ASSERT_EQ(notices.messages.size(), 1u);
  EXPECT_EQ(notices.messages[0],
            Cp866("Вы изменили путь к файлам библиотек!      Библиотека не найдена в текущем каталоге"));
}

ChartWarnings Polar() {
  ChartWarnings polar;
  polar.polarHouseSystem = 1;
  return polar;
}

// Builds the label with ChartLabel, the function under test; its own text is checked against
// literals in the next test.
std::string PolarLine(unsigned long lineNumber, const std::string& name) {
  return ChartLabel(lineNumber, name) + ": " + kPlacidusPolar + kEqualFromMc;
}

TEST(RunNotices, PolarNoticesNameTheirChartTheVertexNoticeComesOnlyOnce) {
  RecordingNotices notices;
  RunRemarks remarks;
  ChartNotices charts(notices, NoticeForm::kBoxes, remarks);
  charts.Show(ChartWarnings{}, 1, "Nobody");
  EXPECT_TRUE(notices.messages.empty());

  ChartWarnings tropical;
  tropical.vertexInTropics = true;
  ChartWarnings refusedCusps;
  refusedCusps.polarSystemWithoutCusps = 2;

  charts.Show(tropical, 2, "Ana");
  charts.Show(Polar(), 3, "Ivan");
  charts.Show(tropical, 4, "Ana");
  charts.Show(Polar(), 5, "");
  charts.Show(refusedCusps, 6, "Olga");
  const std::vector<std::string> expected = {
      kVertex, PolarLine(3, "Ivan"), PolarLine(5, ""),
      Cp866("Строка 6 (Olga): Система домов (") + HouseSystemNames(2) + Cp866(") не работает на данной широте!")};
  EXPECT_EQ(notices.messages, expected);
  EXPECT_EQ(ChartLabel(3, "Ivan"), Cp866("Строка 3 (Ivan)"));
  EXPECT_EQ(ChartLabel(5, ""), Cp866("Строка 5"));
  EXPECT_EQ(PolarNoticeText(1), kPlacidusPolar);
  EXPECT_EQ(VertexNoticeText(), kVertex);
  // Everything was shown or was a repeat, so nothing is left to count.
  EXPECT_TRUE(remarks.empty());
}

// MayShow tells which charts may show a notice (the converter writes the
// records before them first): none for a chart without warnings, every polar
// one, a tropical one until the Vertex notice was shown.
TEST(RunNotices, MayShowIsTrueExactlyForTheChartsWithANotice) {
  RecordingNotices notices;
  RunRemarks remarks;
  ChartNotices charts(notices, NoticeForm::kLines, remarks);
  ChartWarnings tropical;
  tropical.vertexInTropics = true;
  ChartWarnings refusedCusps;
  refusedCusps.polarSystemWithoutCusps = 2;
  EXPECT_FALSE(charts.MayShow(ChartWarnings{}));
  EXPECT_TRUE(charts.MayShow(Polar()));
  EXPECT_TRUE(charts.MayShow(refusedCusps));
  EXPECT_TRUE(charts.MayShow(tropical));
  for (const ChartWarnings& warnings : {ChartWarnings{}, Polar(), refusedCusps, tropical}) {
    const std::size_t before = notices.messages.size();
    const bool mayShow = charts.MayShow(warnings);
    charts.Show(warnings, 1, "Ana");
    if (!mayShow) {
      EXPECT_EQ(notices.messages.size(), before);
    }
  }
  EXPECT_FALSE(charts.MayShow(tropical));  // the Vertex notice was shown
  EXPECT_FALSE(charts.MayShow(ChartWarnings{}));
  EXPECT_TRUE(charts.MayShow(Polar()));
}

TEST(RunNotices, OneChartsWarningsComeInTheOrderOfTheComputation) {
  RecordingNotices notices;
  RunRemarks remarks;
  ChartNotices charts(notices, NoticeForm::kBoxes, remarks);
  ChartWarnings all;
  all.polarHouseSystem = 1;
  all.polarSystemWithoutCusps = 1;
  all.vertexInTropics = true;
  charts.Show(all, 7, "X");
  // The vertex notice comes last and carries no chart label.
  const std::vector<std::string> expected = {PolarLine(7, "X"), ChartLabel(7, "X") + ": " + kPlacidusPolar, kVertex};
  EXPECT_EQ(notices.messages, expected);
}

// As boxes, every polar notice is shown until the user takes the second
// choice; the rest are counted with their line numbers, and other notices
// still come.
TEST(RunNotices, TheSecondChoiceStopsThePolarBoxesForTheRestOfTheRun) {
  RecordingNotices notices;
  notices.noMoreOfTheseAtBox = 3;
  RunRemarks remarks;
  ChartNotices charts(notices, NoticeForm::kBoxes, remarks);
  for (unsigned long line = 1; line <= 30; ++line) charts.Show(Polar(), line, "P");
  ChartWarnings tropical;
  tropical.vertexInTropics = true;
  charts.Show(tropical, 31, "T");
  ASSERT_EQ(notices.messages.size(), 4u);
  EXPECT_EQ(notices.messages[2], PolarLine(3, "P"));
  EXPECT_EQ(notices.messages[3], kVertex);
  const LineList& notShown = remarks.Lines(LineRemark::kPolarNoticeNotShown);
  EXPECT_EQ(notShown.Count(), 27u);
  EXPECT_EQ(notShown.Text(), "4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23 and 7 more");
}

// As lines, the first twenty polar notices are printed; the second choice
// does not exist there.
TEST(RunNotices, OffATerminalTheFirstTwentyPolarNoticesAreLines) {
  RecordingNotices notices;
  RunRemarks remarks;
  ChartNotices charts(notices, NoticeForm::kLines, remarks);
  for (unsigned long line = 1; line <= 25; ++line) {
    if (line != 2) charts.Show(Polar(), line, "L" + std::to_string(line));
  }
  ASSERT_EQ(notices.messages.size(), 20u);
  EXPECT_EQ(notices.messages.front(), PolarLine(1, "L1"));
  EXPECT_EQ(notices.messages.back(), PolarLine(21, "L21"));
  EXPECT_EQ(remarks.Lines(LineRemark::kPolarNoticeNotShown).Text(), "22, 23, 24, 25");
}

}  // namespace
}  // namespace dat2vlb
