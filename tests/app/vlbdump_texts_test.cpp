// vlbdump's own texts in the user's language: the tables hold the same
// places in every language and only characters a CP866 console can show; the
// help, the errors of the command line and of the run come in Russian where
// the user's language is Russian, and the built program takes the language
// from LANG and LC_*.
#include "app/vlbdump_texts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "app/json_test_parser.h"
#include "app/vlbdump.h"
#include "support/library_image.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "text/cp866.h"

namespace dat2vlb {

using detail::ChartRecord;
using detail::Cp866;
using detail::Cp866FromUtf8;
using detail::Utf8FromCp866;

namespace {

using testing::LibraryBytes;
using testing::SampleRecord;

// Gathers the distinct markers "{1}" to "{9}" of a text. Being a set, the result ignores order and
// repetition, so a translation may move a marker or use it twice: "{2} of {1}, {2}" gives "{1}"
// and "{2}". "{0}" and "{10}" don't count as markers here.
std::set<std::string> PlacesOf(std::string_view text) {
  std::set<std::string> places;
  // The sum stands on the left because size() is unsigned: with i < text.size() - 2, a text of
  // zero or one character would wrap to a huge bound and be read past its end.
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    if (text[i] == '{' && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}') {
      places.insert(std::string(text.substr(i, 3)));
    }
  }
  return places;
}

// Walks both tables by one index, so entry i must be the same text in each language. The checks
// are EXPECT, so one run lists every entry that breaks a rule.
TEST(VlbdumpTexts, EveryLanguageHoldsTheSamePlacesInTextsACp866ConsoleCanShow) {
  const VlbdumpTextTable& english = EnglishVlbdumpTexts();
  const VlbdumpTextTable& russian = RussianVlbdumpTexts();
  for (std::size_t i = 0; i < kVlbdumpTextCount; ++i) {
    const std::string_view ru = russian[i].text;
    // An empty text has nothing to quote, so the failure names its index.
    EXPECT_FALSE(ru.empty()) << i;
    // Equality counts as a forgotten translation, so a text that reads the same in both languages
    // can't be added without changing this check.
    EXPECT_NE(ru, english[i].text) << "not translated: " << english[i].text;
    EXPECT_EQ(PlacesOf(ru), PlacesOf(english[i].text)) << english[i].text;
    // The round trip through CP866 must give back the same UTF-8; a character that the code page
    // lacks is lost on the way and makes the two differ.
    EXPECT_EQ(Utf8FromCp866(Cp866FromUtf8(ru)), ru) << "a character CP866 does not hold: " << ru;
  }
}

// Russian picks the form of a counted noun by the number's last digits, English only by whether it
// is one. The numbers cover each Russian form and the places where the two rules part.
TEST(VlbdumpTexts, CountedChartsAndRecordsTakeTheirRussianForms) {
  const VlbdumpTexts russian(Language::kRussian);
  const VlbdumpTexts english(Language::kEnglish);
  struct Case {
    unsigned long long number;
    const char* charts;
    // The genitive has just two forms, so 3 and 5 share "записей" here although their chart forms
    // differ ("карты", "карт").
    const char* ofRecords;
    const char* englishCharts;
  };
  // 11 ends in 1 yet takes the form of 5, while 21 goes back to the form of 1; in English 21 is a
  // plain plural. 0 takes the form of 5 in Russian and the plural in English.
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

// Runs the program's entry function inside the test process, with string streams in place of the
// console. Language and encoding are handed in, so the locale of the machine running the tests
// doesn't choose the texts.
Outcome Vlbdump(const std::vector<std::string>& arguments, Language language,
                ConsoleEncoding console = ConsoleEncoding::kUtf8) {
  std::ostringstream out, err;
  Outcome run;
  run.code = RunVlbdump(arguments, out, err, console, VlbdumpTexts(language));
  run.out = out.str();
  run.err = err.str();
  return run;
}

// GoogleTest builds a new fixture for each test, so each gets its own directory and file names
// such as three.vlb can be used again.
class VlbdumpInRussian : public ::testing::Test {
 protected:
  // A library of `count` charts.
  std::string Library(const std::string& name, int count) {
    std::vector<ChartRecord> records;
    // Only index 1, which users see as record 2, bears the Russian name; the one-chart library
    // therefore holds just "Anna". The cases that look for "Вера" or draw record 2 rely on this.
    for (int i = 0; i < count; ++i)
      records.push_back(SampleRecord(i == 1 ? "Смирнова, Вера" : "Anna", 35489, 27000, 0.1 * i));
    const std::vector<std::uint8_t> bytes = LibraryBytes("Charts", records);
    dir_.Write(name, std::string(bytes.begin(), bytes.end()));
    return dir_.File(name);
  }

  testing::TempDir dir_;
};

TEST_F(VlbdumpInRussian, TheErrorsOfTheCommandLineAndOfTheRun) {
  // The three sizes make the count in the messages take each Russian form: 3 карты, 1 карта, 5
  // карт.
  const std::string three = Library("three.vlb", 3);
  const std::string one = Library("one.vlb", 1);
  const std::string five = Library("five.vlb", 5);
  // Ends the messages about a malformed command line. The case of one drawing file for three
  // charts returns the same usage code but goes without this hint.
  const std::string tryHelp = "Параметры перечислены в 'vlbdump --help'.\n";
  struct Case {
    std::vector<std::string> arguments;
    int code;
    std::string message;
  };
  // For a range, only the missing part is named: of "2-9" in three charts, 4-9. The open range
  // "7-" has no end to name, so it reports record 7 alone. "Вера" does occur in the library, but
  // not in the selected record 1, hence the wording about the selected charts.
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

// Every fault of a damaged library in both languages, one line each; the
// JSON document keeps its message in English (programs read it), while the
// same fault goes to stderr in the user's language.
TEST_F(VlbdumpInRussian, TheDamageOfALibraryInBothLanguages) {
  std::ifstream stored(Library("three.vlb", 3), std::ios::binary);
  // Stream buffer iterators copy raw bytes; formatted reading with >> would skip those that look
  // like white space.
  const std::string good{std::istreambuf_iterator<char>(stored), std::istreambuf_iterator<char>()};
  // The header takes 58 bytes and each record 2023, so three records make 6127. The edits below
  // write at fixed offsets, so the test stops here if the layout has changed.
  ASSERT_EQ(good.size(), 58u + 3 * 2023);
  std::string signature = good;
  // 'X' is 58 in hexadecimal, which is why the report shows 58 4C 31 35 where an intact file
  // begins with 56.
  signature[0] = 'X';
  std::string twoTexts = good;
  // Record 2 starts at 58 + 2023 = 2081, and 42 bytes into it lies the length byte of the name.
  twoTexts[58 + 2023 + 42] = 60;  // the name of record 2 claims 60 characters
  // One more than the 15 characters the field holds, the smallest length that must be reported.
  twoTexts[58 + 2023 + 84] = 16;  // and its place 16
  std::string title = good;
  // Again one over the limit, here 20. The title's length byte at 4 and its 20 characters end at
  // 24, so the next length byte, that of password 1, lies at 25.
  title[4] = 21;   // the title
  title[25] = 11;  // and password 1
  struct Case {
    const char* file;
    std::string bytes;
    std::vector<std::string> english;  // the lines of the report
    std::vector<std::string> russian;
  };
  // The cuts follow from the sizes. Without its last 1000 bytes the file has 5127, and 5127 - 58 -
  // 2 x 2023 leaves 1023 bytes of record 3, enough to show its name. The early cut leaves 20 bytes
  // of record 2, which end before the name at offset 42, so no name is given. The 40-byte file
  // keeps its signature and gets one line; the shorter ones get two.
  const std::vector<Case> cases = {
      {"signature.vlb",
       signature,
       {"the file does not begin with the signature \"VL15\" (found 58 4C 31 35): it may not be a chart library"},
       {"файл не начинается с подписи \"VL15\" (в начале 58 4C 31 35): возможно, это не библиотека карт"}},
      {"cut.vlb",
       good.substr(0, good.size() - 1000),
       {"the size 5127 is not 58 + 2023 x n: record 3 is cut off after 1023 of its 2023 bytes (name \"Anna\") and is "
        "not shown"},
       {"размер 5127 не равен 58 + 2023 x n: запись 3 обрывается после 1023 из своих 2023 байт (имя \"Anna\") и не "
        "показана"}},
      {"cut-early.vlb",
       good.substr(0, 58 + 2023 + 20),
       {"the size 2101 is not 58 + 2023 x n: record 2 is cut off after 20 of its 2023 bytes and is not shown"},
       {"размер 2101 не равен 58 + 2023 x n: запись 2 обрывается после 20 из своих 2023 байт и не показана"}},
      {"short.vlb",
       good.substr(0, 40),
       {"the file is 40 bytes long, shorter than its 58-byte header: it holds no charts"},
       {"в файле 40 байт, он короче своего заголовка в 58 байт: карт в нём нет"}},
      // One byte is "1 byte", not "1 bytes"; two are too few for a signature.
      {"one-byte.vlb",
       good.substr(0, 1),
       {"the file is 1 byte long, shorter than its 58-byte header: it holds no charts",
        "the file does not begin with the signature \"VL15\" (found 56): it may not be a chart library"},
       {"в файле 1 байт, он короче своего заголовка в 58 байт: карт в нём нет",
        "файл не начинается с подписи \"VL15\" (в начале 56): возможно, это не библиотека карт"}},
      {"two-bytes.vlb",
       good.substr(0, 2),
       {"the file is 2 bytes long, shorter than its 58-byte header: it holds no charts",
        "the file does not begin with the signature \"VL15\" (found 56 4C): it may not be a chart library"},
       {"в файле 2 байта, он короче своего заголовка в 58 байт: карт в нём нет",
        "файл не начинается с подписи \"VL15\" (в начале 56 4C): возможно, это не библиотека карт"}},
      {"two-texts.vlb",
       twoTexts,
       {"record 2: Name claims more than its 40 characters and is cut to them; Place claims more than its 15 "
        "characters and is cut to them"},
       {"запись 2: поле \"имя\" по байту длины длиннее своих 40 символов и обрезано до них; поле \"место\" по "
        "байту длины длиннее своих 15 символов и обрезано до них"}},
      {"title.vlb",
       title,
       {"header: Title claims more than its 20 characters and is cut to them; Password 1 claims more than its 10 "
        "characters and is cut to them"},
       {"заголовок: поле \"название\" по байту длины длиннее своих 20 символов и обрезано до них; поле "
        "\"пароль 1\" по байту длины длиннее своих 10 символов и обрезано до них"}},
  };
  for (const Case& c : cases) {
    dir_.Write(c.file, c.bytes);
    const std::string path = dir_.File(c.file);
    // Builds the whole expected stderr, each line with the program's name and the path in front,
    // so an extra, missing or reordered line fails the comparison.
    const auto report = [&path](const std::vector<std::string>& lines) {
      std::string text;
      for (const std::string& line : lines) text += "vlbdump: " + path + ": " + line + "\n";
      return text;
    };
    const Outcome english = Vlbdump({path}, Language::kEnglish);
    EXPECT_EQ(english.code, kVlbdumpDamaged) << c.file;
    EXPECT_EQ(english.err, report(c.english)) << c.file;
    const Outcome russian = Vlbdump({path}, Language::kRussian);
    EXPECT_EQ(russian.code, kVlbdumpDamaged) << c.file;
    EXPECT_EQ(russian.err, report(c.russian)) << c.file;
    const Outcome cp866 = Vlbdump({path}, Language::kRussian, ConsoleEncoding::kCp866);
    // The expected text is converted as a whole, path included, since everything printed to such a
    // console must be in its code page.
    EXPECT_EQ(cp866.err, Cp866(report(c.russian))) << c.file;

    const Outcome json = Vlbdump({path, "--json"}, Language::kRussian);
    EXPECT_EQ(json.err, russian.err) << c.file;
    const auto document = testing::JsonParser(json.out).Parse();
    // Fatal, because the lines below dereference the document; the size check after it likewise
    // guards the indexing in the loop.
    ASSERT_TRUE(document.has_value()) << c.file;
    ASSERT_EQ((*document)["Damage"].items.size(), c.english.size()) << c.file;
    for (std::size_t i = 0; i < c.english.size(); ++i) {
      EXPECT_EQ((*document)["Damage"][i]["Message"].text, c.english[i]) << c.file;
    }
  }

  // A missing file and a directory can't be read at all, so they give a different exit code from
  // the damaged libraries above.
  const std::vector<std::pair<std::string, std::string>> unreadable = {
      {dir_.File("none.vlb"), "нет такого файла"},
      {dir_.Path().string(), "это не обычный файл"},
  };
  for (const auto& [path, why] : unreadable) {
    const Outcome run = Vlbdump({path}, Language::kRussian);
    EXPECT_EQ(run.code, kVlbdumpUnreadable) << path;
    EXPECT_EQ(run.err, "vlbdump: " + path + ": не удаётся прочитать: " + why + "\n");
  }
}

TEST_F(VlbdumpInRussian, ADrawingIsNamedInRussianAndACp866ConsoleGetsCp866) {
  const std::string three = Library("three.vlb", 3);
  const Outcome drawn = Vlbdump({three, "2", "--svg", dir_.File("vera.svg")}, Language::kRussian);
  EXPECT_EQ(drawn.code, kVlbdumpOk) << drawn.err;
  // The confirmation goes to stdout; the check before it prints stderr if the drawing failed.
  EXPECT_EQ(drawn.out, "Запись 2 нарисована в " + dir_.File("vera.svg") + "\n");

  // The argument comes in CP866 from such a console, and goes back in it.
  const Outcome cp866 = Vlbdump({three, Cp866("--Ж")}, Language::kRussian, ConsoleEncoding::kCp866);
  EXPECT_EQ(cp866.code, kVlbdumpUsage);
  EXPECT_EQ(cp866.err, Cp866("vlbdump: неизвестный параметр --Ж\nПараметры перечислены в 'vlbdump --help'.\n"));
  const Outcome help = Vlbdump({"--help"}, Language::kRussian, ConsoleEncoding::kCp866);
  EXPECT_EQ(help.out, Cp866(std::string(VlbdumpHelpText(VlbdumpTexts(Language::kRussian)))));
}

// Starts the real executable, since the tests above hand the language in and never reach the step
// that takes it from the environment.
TEST(VlbdumpLanguage, TheBuiltProgramSpeaksTheLanguageOfTheLocale) {
#ifdef _WIN32
  GTEST_SKIP() << "the language comes from LANG and LC_* on POSIX systems; Windows takes the UI language";
#else
  testing::TempDir dir;
  const std::string russianHelp(VlbdumpHelpText(VlbdumpTexts(Language::kRussian)));
  const std::string englishHelp(VlbdumpHelpText(VlbdumpTexts(Language::kEnglish)));
  // The expected help comes from the same function the program uses. Pinning the first lines makes
  // sure the two texts really are in different languages; otherwise a mix-up could pass unnoticed.
  ASSERT_TRUE(russianHelp.starts_with("Использование: vlbdump [ПАРАМЕТРЫ] ФАЙЛ[.vlb] [ЗАПИСИ]\n"));
  ASSERT_TRUE(englishHelp.starts_with("Usage: vlbdump [OPTIONS] FILE[.vlb] [RECORDS]\n"));
  struct Case {
    std::string environment;
    std::string help;
    std::string unknownOption;
  };
  // Removes inherited variables that could outrank LANG, so each case sets all that matters. The
  // space at the end is needed, as the assignments are appended directly.
  const std::string clean = "env -u LC_ALL -u LC_MESSAGES -u LC_CTYPE -u LANGUAGE ";
  // The second case shows LC_MESSAGES winning over LANG, the last LC_ALL winning over it. The
  // IBM866 locale changes the encoding of the output as well as its language.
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
