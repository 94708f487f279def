// vlbdump's own texts in the user's language: the tables hold the same
// places in every language and only characters a CP866 console can show; the
// help, the errors of the command line and of the run come in Russian where
// the user's language is Russian, and the built program takes the language
// from LANG and LC_*.
#include "app/vlbdump_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "app/vlbdump.h"
#include "support/library_image.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "text/cp866.h"

namespace dat2vlb {

using detail::Cp866;
using detail::Cp866FromUtf8;
using detail::Utf8FromCp866;

namespace {

using testing::LibraryBytes;
using testing::SampleRecord;

std::set<std::string> PlacesOf(std::string_view text) {
  std::set<std::string> places;
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    if (text[i] == '{' && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}') {
      places.insert(std::string(text.substr(i, 3)));
    }
  }
  return places;
}

TEST(VlbdumpTexts, EveryLanguageHoldsTheSamePlacesInTextsACp866ConsoleCanShow) {
  const VlbdumpTextTable& english = EnglishVlbdumpTexts();
  const VlbdumpTextTable& russian = RussianVlbdumpTexts();
  for (std::size_t i = 0; i < kVlbdumpTextCount; ++i) {
    const std::string_view ru = russian[i].text;
    EXPECT_FALSE(ru.empty()) << i;
    EXPECT_NE(ru, english[i].text) << "not translated: " << english[i].text;
    EXPECT_EQ(PlacesOf(ru), PlacesOf(english[i].text)) << english[i].text;
    EXPECT_EQ(Utf8FromCp866(Cp866FromUtf8(ru)), ru) << "a character CP866 does not hold: " << ru;
  }
}

TEST(VlbdumpTexts, CountedChartsAndRecordsTakeTheirRussianForms) {
  const VlbdumpTexts russian(Language::kRussian);
  const VlbdumpTexts english(Language::kEnglish);
  struct Case {
    unsigned long long number;
    const char* charts;
    const char* ofRecords;
    const char* englishCharts;
  };
  const Case cases[] = {
      {1, "1 карта", "1 записи", "1 chart"},      {3, "3 карты", "3 записей", "3 charts"},
      {5, "5 карт", "5 записей", "5 charts"},     {11, "11 карт", "11 записей", "11 charts"},
      {21, "21 карта", "21 записи", "21 charts"}, {0, "0 карт", "0 записей", "0 charts"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(russian.Count(VlbdumpTextId::kCountCharts, c.number), c.charts);
    EXPECT_EQ(russian.Count(VlbdumpTextId::kCountOfRecords, c.number), c.ofRecords);
    EXPECT_EQ(english.Count(VlbdumpTextId::kCountCharts, c.number), c.englishCharts);
  }
}

struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

Outcome Vlbdump(const std::vector<std::string>& arguments, Language language,
                ConsoleEncoding console = ConsoleEncoding::kUtf8) {
  std::ostringstream out, err;
  Outcome run;
  run.code = RunVlbdump(arguments, out, err, console, VlbdumpTexts(language));
  run.out = out.str();
  run.err = err.str();
  return run;
}

class VlbdumpInRussian : public ::testing::Test {
 protected:
  // A library of `count` charts.
  std::string Library(const std::string& name, int count) {
    std::vector<ChartRecord> records;
    for (int i = 0; i < count; ++i)
      records.push_back(SampleRecord(i == 1 ? "Смирнова, Вера" : "Anna", 35489, 27000, 0.1 * i));
    const std::vector<std::uint8_t> bytes = LibraryBytes("Charts", records);
    dir_.Write(name, std::string(bytes.begin(), bytes.end()));
    return dir_.File(name);
  }

  testing::TempDir dir_;
};

TEST_F(VlbdumpInRussian, TheErrorsOfTheCommandLineAndOfTheRun) {
  const std::string three = Library("three.vlb", 3);
  const std::string one = Library("one.vlb", 1);
  const std::string five = Library("five.vlb", 5);
  const std::string tryHelp = "Параметры перечислены в 'vlbdump --help'.\n";
  struct Case {
    std::vector<std::string> arguments;
    int code;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{three, "5"}, kVlbdumpNotFound, "vlbdump: записи 5 нет: в библиотеке 3 карты\n"},
      {{three, "2-9"}, kVlbdumpNotFound, "vlbdump: записей 4-9 нет: в библиотеке 3 карты\n"},
      {{one, "2"}, kVlbdumpNotFound, "vlbdump: записи 2 нет: в библиотеке 1 карта\n"},
      {{five, "7-"}, kVlbdumpNotFound, "vlbdump: записи 7 нет: в библиотеке 5 карт\n"},
      {{five, "6-8"}, kVlbdumpNotFound, "vlbdump: записей 6-8 нет: в библиотеке 5 карт\n"},
      {{three, "-n", "Zoe"}, kVlbdumpNotFound, "vlbdump: ни в одном имени карты нет \"Zoe\"\n"},
      {{three, "1", "-n", "Вера"}, kVlbdumpNotFound, "vlbdump: ни в одном имени выбранных карт нет \"Вера\"\n"},
      {{three, "first"},
       kVlbdumpUsage,
       "vlbdump: не номер и не диапазон записей: first (выбор по имени: --name)\n" + tryHelp},
      {{three, "--json", "--csv"},
       kVlbdumpUsage,
       "vlbdump: --json, --csv, --svg и --dat несовместимы друг с другом\n" + tryHelp},
      {{three, "--bogus"}, kVlbdumpUsage, "vlbdump: неизвестный параметр --bogus\n" + tryHelp},
      {{three, "-n"}, kVlbdumpUsage, "vlbdump: для -n нужен текст, который искать\n" + tryHelp},
      {{three, "--svg"}, kVlbdumpUsage, "vlbdump: для --svg нужен файл или папка, куда писать\n" + tryHelp},
      {{three, "--svg", "one.svg"},
       kVlbdumpUsage,
       "vlbdump: --svg one.svg рисует одну карту, а выбрано 3: выберите одну или укажите папку\n"},
      {{three, "--svg", dir_.File("none") + "/"},
       kVlbdumpCannotWrite,
       "vlbdump: --svg " + dir_.File("none") + "/: нет такой папки\n"},
  };
  for (const Case& c : cases) {
    const Outcome run = Vlbdump(c.arguments, Language::kRussian);
    EXPECT_EQ(run.code, c.code) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(run.err, c.message) << ::testing::PrintToString(c.arguments);
  }
}

TEST_F(VlbdumpInRussian, ADrawingIsNamedInRussianAndACp866ConsoleGetsCp866) {
  const std::string three = Library("three.vlb", 3);
  const Outcome drawn = Vlbdump({three, "2", "--svg", dir_.File("vera.svg")}, Language::kRussian);
  EXPECT_EQ(drawn.code, kVlbdumpOk) << drawn.err;
  EXPECT_EQ(drawn.out, "Запись 2 нарисована в " + dir_.File("vera.svg") + "\n");

  // The argument comes in CP866 from such a console, and goes back in it.
  const Outcome cp866 = Vlbdump({three, Cp866("--Ж")}, Language::kRussian, ConsoleEncoding::kCp866);
  EXPECT_EQ(cp866.code, kVlbdumpUsage);
  EXPECT_EQ(cp866.err, Cp866("vlbdump: неизвестный параметр --Ж\nПараметры перечислены в 'vlbdump --help'.\n"));
  const Outcome help = Vlbdump({"--help"}, Language::kRussian, ConsoleEncoding::kCp866);
  EXPECT_EQ(help.out, Cp866(std::string(VlbdumpHelpText(VlbdumpTexts(Language::kRussian)))));
}

TEST(VlbdumpLanguage, TheBuiltProgramSpeaksTheLanguageOfTheLocale) {
#ifdef _WIN32
  GTEST_SKIP() << "the language comes from LANG and LC_* on POSIX systems; Windows takes the UI language";
#else
  testing::TempDir dir;
  const std::string russianHelp(VlbdumpHelpText(VlbdumpTexts(Language::kRussian)));
  const std::string englishHelp(VlbdumpHelpText(VlbdumpTexts(Language::kEnglish)));
  ASSERT_TRUE(russianHelp.starts_with("Использование: vlbdump [ПАРАМЕТРЫ] ФАЙЛ[.vlb] [ЗАПИСИ]\n"));
  ASSERT_TRUE(englishHelp.starts_with("Usage: vlbdump [OPTIONS] FILE[.vlb] [RECORDS]\n"));
  struct Case {
    std::string environment;
    std::string help;
    std::string unknownOption;
  };
  const std::string clean = "env -u LC_ALL -u LC_MESSAGES -u LC_CTYPE -u LANGUAGE ";
  const Case cases[] = {
      {clean + "LANG=ru_RU.UTF-8", russianHelp,
       "vlbdump: неизвестный параметр --bogus\nПараметры перечислены в 'vlbdump --help'.\n"},
      {clean + "LANG=C LC_MESSAGES=ru_RU.UTF-8", russianHelp,
       "vlbdump: неизвестный параметр --bogus\nПараметры перечислены в 'vlbdump --help'.\n"},
      {clean + "LANG=ru_RU.IBM866", Cp866(russianHelp),
       Cp866("vlbdump: неизвестный параметр --bogus\nПараметры перечислены в 'vlbdump --help'.\n")},
      {clean + "LANG=en_US.UTF-8", englishHelp, "vlbdump: unknown option --bogus\nTry 'vlbdump --help'.\n"},
      {clean + "LANG=ru_RU.UTF-8 LC_ALL=C", englishHelp, "vlbdump: unknown option --bogus\nTry 'vlbdump --help'.\n"},
  };
  for (const Case& c : cases) {
    const auto help = testing::RunProgram(DAT2VLB_VLBDUMP, {"--help"}, dir.Path(), c.environment);
    EXPECT_EQ(help.exitCode, 0) << c.environment;
    EXPECT_EQ(help.out, c.help) << c.environment;
    const auto wrong = testing::RunProgram(DAT2VLB_VLBDUMP, {"--bogus"}, dir.Path(), c.environment);
    EXPECT_EQ(wrong.exitCode, kVlbdumpUsage) << c.environment;
    EXPECT_EQ(wrong.err, c.unknownOption) << c.environment;
  }
#endif
}

}  // namespace
}  // namespace dat2vlb
