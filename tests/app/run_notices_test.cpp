// The notices the driver shows for the codes of the library file and of the
// chart computation: their texts, their order and the once-per-run rule.
#include "app/run_notices.h"

#include <gtest/gtest.h>

#include "houses/house_system_names.h"
#include "library/cp866.h"
#include "support/recording_notices.h"

namespace dat2vlb {
namespace {

using testing::RecordingNotices;

const std::string kPlacidusPolar = Cp866("Система домов (ПЛАЦИДУС) не работает на данной широте!");
const std::string kEqualFromMc = Cp866(" Будет использована равнодомная система от MC.");
const std::string kVertex = Cp866("Невозможно вычислить ВЕРТЕКС для широты < 23°26' !");

TEST(RunNotices, TheLibraryCreatedStatusStaysForASecond) {
  RecordingNotices notices;
  ShowLibraryCreated(notices);
  ASSERT_EQ(notices.statuses.size(), 1u);
  EXPECT_EQ(notices.statuses[0].title, Cp866("Библиотека создана"));
  EXPECT_EQ(notices.statuses[0].text, " ");
  EXPECT_EQ(notices.pausedMilliseconds, 1000);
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

TEST(RunNotices, PolarNoticesComeForEveryChartTheVertexNoticeOnlyOnce) {
  RecordingNotices notices;
  ChartNotices charts(notices);
  charts.Show(ChartWarnings{});
  EXPECT_TRUE(notices.messages.empty());

  ChartWarnings polar;
  polar.polarHouseSystem = 1;
  ChartWarnings tropical;
  tropical.vertexInTropics = true;
  ChartWarnings refusedCusps;
  refusedCusps.polarSystemWithoutCusps = 2;

  charts.Show(tropical);
  charts.Show(polar);
  charts.Show(tropical);
  charts.Show(polar);
  charts.Show(refusedCusps);
  const std::vector<std::string> expected = {
      kVertex, kPlacidusPolar + kEqualFromMc, kPlacidusPolar + kEqualFromMc,
      Cp866("Система домов (") + HouseSystemNames(2) + Cp866(") не работает на данной широте!")};
  EXPECT_EQ(notices.messages, expected);
  EXPECT_EQ(PolarNoticeText(1), kPlacidusPolar);
  EXPECT_EQ(VertexNoticeText(), kVertex);
}

TEST(RunNotices, OneChartsWarningsComeInTheOrderOfTheComputation) {
  RecordingNotices notices;
  ChartNotices charts(notices);
  ChartWarnings all;
  all.polarHouseSystem = 1;
  all.polarSystemWithoutCusps = 1;
  all.vertexInTropics = true;
  charts.Show(all);
  const std::vector<std::string> expected = {kPlacidusPolar + kEqualFromMc, kPlacidusPolar, kVertex};
  EXPECT_EQ(notices.messages, expected);
}

}  // namespace
}  // namespace dat2vlb
