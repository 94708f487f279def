// The programs' own texts in the user's language: the tables, the counted
// nouns, the language of a locale, and the converter speaking Russian.
#include "app/program_texts.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cerrno>
#include <set>

#include "app/command_line.h"
#include "app/driver.h"
#include "support/converter_in_process.h"
#include "support/recording_notices.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace dat2vlb {
namespace {

using testing::CapturedRun;
using testing::RecordingNotices;
using testing::TempDir;

// The places {1} to {9} a text holds.
std::set<char> PlacesOf(std::string_view text) {
  // A set drops order and repeats, so a translation may move its places or use one twice and still
  // match.
  std::set<char> places;
  // The bound is written as i + 2 < size because size - 2 would wrap round for a text shorter than
  // two bytes.
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    if (text[i] == '{' && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}') places.insert(text[i + 1]);
  }
  return places;
}

// These texts hold the forms of a noun separated by bars. A new counted noun has to be added here,
// or the number of its forms goes unchecked.
bool IsCountedNoun(TextId id) {
  return id == TextId::kCountLines || id == TextId::kCountRecords || id == TextId::kCountBytes ||
         id == TextId::kCountLineEnds;
}

TEST(ProgramTexts, EveryRussianTextTakesTheSameArgumentsAsTheEnglishOne) {
  // Both tables are read by the same index, which is also the value of the TextId, so their
  // entries must stand in the order of the enumeration.
  for (std::size_t i = 0; i < kTextCount; ++i) {
    const std::string_view english = EnglishTexts()[i].text;
    const std::string_view russian = RussianTexts()[i].text;
    SCOPED_TRACE(std::string(english));
    EXPECT_FALSE(russian.empty());
    EXPECT_EQ(PlacesOf(russian), PlacesOf(english)) << russian;
    // Both end a line where the other does: the help is built from them.
    EXPECT_EQ(english.ends_with('\n'), russian.ends_with('\n')) << russian;
    // One bar separates the two English forms (line, lines), two bars the three Russian ones
    // (строка, строки, строк).
    if (IsCountedNoun(static_cast<TextId>(i))) {
      EXPECT_EQ(std::count(english.begin(), english.end(), '|'), 1);
      EXPECT_EQ(std::count(russian.begin(), russian.end(), '|'), 2) << russian;
    }
  }
}

// English has one form for 1 and another for the rest, 21 included. Russian goes by the last
// digit: 1 takes the first form, 2 to 4 the second, others the third. Numbers ending in 11 to 14
// take the third form whatever their last digit, so 101 is "строка" but 111 is "строк".
TEST(ProgramTexts, CountedNounsTakeTheFormOfTheirNumber) {
  struct Case {
    Language language;
    unsigned long long number;
    std::string text;
  };
  const Case cases[] = {
      {Language::kEnglish, 0, "0 lines"},     {Language::kEnglish, 1, "1 line"},
      {Language::kEnglish, 2, "2 lines"},     {Language::kEnglish, 21, "21 lines"},
      {Language::kRussian, 0, "0 строк"},     {Language::kRussian, 1, "1 строка"},
      {Language::kRussian, 2, "2 строки"},    {Language::kRussian, 4, "4 строки"},
      {Language::kRussian, 5, "5 строк"},     {Language::kRussian, 11, "11 строк"},
      {Language::kRussian, 12, "12 строк"},   {Language::kRussian, 14, "14 строк"},
      {Language::kRussian, 21, "21 строка"},  {Language::kRussian, 22, "22 строки"},
      {Language::kRussian, 111, "111 строк"}, {Language::kRussian, 101, "101 строка"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgramTexts(c.language).Count(TextId::kCountLines, c.number), c.text);
  }
}

// The language part ends at "_", "-", "@" or the end of the name, and its case does not matter. It
// is compared whole: "run" begins with "ru" and is still English, as is any other language in the
// table.
TEST(ProgramTexts, TheLanguagePartOfALocaleNamesTheLanguage) {
  struct Case {
    std::string_view locale;
    Language language;
  };
  const Case cases[] = {
      {"ru_RU.UTF-8", Language::kRussian},
      {"ru-RU", Language::kRussian},
      {"ru", Language::kRussian},
      {"RU_ru.CP866", Language::kRussian},
      {"ru@latin", Language::kRussian},
      {"C.UTF-8", Language::kEnglish},
      {"", Language::kEnglish},
      {"en_GB.UTF-8", Language::kEnglish},
      {"run", Language::kEnglish},
      {"uk_UA.UTF-8", Language::kEnglish},
      {"POSIX", Language::kEnglish},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << c.locale;
}

// A place takes the argument of its number, wherever it stands in the text. "--jobs" is given once
// and appears twice in the second text, and the Russian text names the library, its second
// argument, before the action, its first.
TEST(ProgramTexts, ArgumentsFillThePlacesInTheirOrder) {
  const ProgramTexts english;
  EXPECT_EQ(english.Format(TextId::kCannotOpenInput, {"a.dat", "gone"}), "cannot open input file a.dat: gone");
  EXPECT_EQ(english.Format(TextId::kOptionNeedsValue, {"--jobs", "N"}), "option --jobs needs a value (--jobs=N)");
  EXPECT_EQ(ProgramTexts(Language::kRussian).Format(TextId::kCannotUseLibrary, {"создать", "a.vlb", "x"}),
            "файл библиотеки a.vlb: не удалось создать: x");
}

TEST(ProgramTexts, AFileInUseIsSaidToBeInUseInBothLanguages) {
  EXPECT_EQ(ProgramTexts().Reason(EBUSY), "the file is in use by another program");
  EXPECT_EQ(ProgramTexts(Language::kRussian).Reason(EBUSY), "файл занят другой программой");
  EXPECT_EQ(ProgramTexts(Language::kRussian).Reason(ENOENT), "нет такого файла или папки");
  // Code 0 names no error, so it gets a general text and not the system's word for success.
  EXPECT_EQ(ProgramTexts().Reason(0), "unknown error");
}

TEST(ProgramTexts, TheRussianHelpKeepsTheColumnsOfTheEnglishOne) {
  const std::string help = HelpText("dat2vlb", ProgramTexts(Language::kRussian));
  EXPECT_TRUE(help.starts_with("ВЫЗОВ: dat2vlb [параметры] <ИмяФайла[.dat]> [x]\n")) << help;
  // The runs of spaces are part of what is searched for: they put each description in the same
  // column, whatever the length of the option.
  for (const char* option : {"  --encoding=NAME   читать", "  --help            вывести этот текст",
                             "  --jobs=N          вычислять", "  --version         вывести версию"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option << "\n" << help;
  }
  // At most 79 characters a line (a Cyrillic letter is two bytes of UTF-8).
  std::size_t characters = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so "ВЫЗОВ" is ten
  // bytes but five characters. The count is checked at each line feed, which means that a last
  // line without one would not be measured.
  for (const char c : help) {
    if (c == '\n') {
      EXPECT_LE(characters, 79u) << help;
      characters = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++characters;
    }
  }
}

// The language is passed in directly, so these tests do not depend on the locale of the machine.
// The recorded notices are dropped on return; callers see the exit code and the two streams.
CapturedRun ConvertIn(Language language, const TempDir& dir, std::vector<std::string> arguments) {
  RecordingNotices notices;
  return testing::ConvertInProcess(dir, notices, std::move(arguments), language);
}

TEST(ProgramTexts, TheConverterWritesItsOwnTextsInTheUsersLanguage) {
  TempDir dir;
  const std::string line =
      "\"Anna\",\"17 Jan 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Moscow\",\"037E35\",\"55N45\"\r\n";
  std::string unreadable = line;
  // The replacement has the same eleven characters in length, so the date field alone becomes
  // unreadable. If the date in the line above is changed, find fails and replace throws.
  unreadable.replace(unreadable.find("17 Jan 1956"), 11, "xx Jan 1956");
  dir.Write("charts.dat", line + unreadable + unreadable);
  struct Case {
    Language language;
    std::vector<std::string> arguments;
    int exitCode;
    std::string err;  // a line that standard error holds
  };
  // Unreadable dates leave the exit code at 0, while a missing input file ends the run with the
  // errno value itself.
  const Case cases[] = {
      {Language::kRussian, {"charts"}, 0, "dat2vlb: нечитаемая дата (карта не составлена) — 2 строки: 2, 3\n"},
      {Language::kEnglish, {"charts"}, 0, "dat2vlb: 2 lines with an unreadable date (no chart): 2, 3\n"},
      {Language::kRussian,
       {"nothere"},
       ENOENT,
       "dat2vlb: не удалось открыть входной файл nothere.dat: нет такого файла или папки\n"},
      {Language::kRussian,
       {"--jobs=0", "charts"},
       kExitUsageError,
       "dat2vlb: --jobs принимает число потоков от 1 до 1024, а не \"0\" (список параметров: dat2vlb --help)\n"},
  };
  for (const Case& c : cases) {
    const CapturedRun run = ConvertIn(c.language, dir, c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    // The expected line is searched for and not compared with the whole stream, so other remarks
    // may stand beside it.
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
  // The system's own texts stay as they are in either language.
  const CapturedRun russian = ConvertIn(Language::kRussian, dir, {"charts"});
  EXPECT_NE(russian.out.find("DAT to VELMAR VLB Convertor."), std::string::npos) << russian.out;
  // The count is 3 although two of the lines gave no chart: it counts them as converted records
  // too.
  EXPECT_NE(russian.out.find("--> 3 records converted."), std::string::npos) << russian.out;
}

TEST(ProgramTexts, TheRussianHelpReachesTheConsoleAsUtf8) {
  TempDir dir;
  const CapturedRun run = ConvertIn(Language::kRussian, dir, {"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("ВЫЗОВ: dat2vlb [параметры]"), std::string::npos) << run.out;
}

#ifdef _WIN32
// A library that another program holds open without sharing it (a sharing
// violation) is said to be in use, with the exit code of a busy library.
TEST(ProgramTexts, ALibraryHeldOpenByAnotherProgramIsSaidToBeInUse) {
  TempDir dir;
  dir.Write("charts.dat",
            "\"Anna\",\"17 Jan 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Moscow\",\"037E35\",\"55N45\"\r\n");
  dir.Write("charts.vlb", "held");
  const std::wstring library = testing::WideFromUtf8(dir.File("charts.vlb"));
  // A share mode of 0 makes every other attempt to open the file fail until this handle is closed.
  // Both runs must therefore come before CloseHandle, and the reading of the file after it.
  const HANDLE held =
      ::CreateFileW(library.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const CapturedRun english = ConvertIn(Language::kEnglish, dir, {"charts"});
  const CapturedRun russian = ConvertIn(Language::kRussian, dir, {"charts"});
  ::CloseHandle(held);
  EXPECT_EQ(english.exitCode, EBUSY);
  EXPECT_EQ(english.err, "dat2vlb: cannot create library file charts.vlb: the file is in use by another program\n");
  EXPECT_EQ(russian.exitCode, EBUSY);
  EXPECT_EQ(russian.err, "dat2vlb: файл библиотеки charts.vlb: не удалось создать: файл занят другой программой\n");
  // The old contents show that the refused runs did not truncate the library.
  EXPECT_EQ(testing::Slurp(dir.File("charts.vlb")), "held");
}
#else
// The language comes from the locale variables, LC_ALL first.
TEST(ProgramTexts, TheProgramTakesItsLanguageFromTheLocale) {
  TempDir dir;
  struct Case {
    std::string environment;
    std::string usage;
  };
  // The variables that a case does not set are removed with -u where they could decide the
  // language, so the tester's own locale cannot change the result. LC_ALL goes before LC_MESSAGES,
  // and that before LANG; with none of them the program speaks English.
  const Case cases[] = {
      {"env -u LC_ALL -u LC_MESSAGES LANG=ru_RU.UTF-8", "ВЫЗОВ: "},
      {"env -u LC_ALL LC_MESSAGES=ru_RU.UTF-8 LANG=C", "ВЫЗОВ: "},
      {"env LC_ALL=C.UTF-8 LANG=ru_RU.UTF-8", "USAGE: "},
      {"env -u LC_ALL -u LC_MESSAGES -u LANG", "USAGE: "},
  };
  for (const Case& c : cases) {
    // Without arguments the program prints its help and exits with 0, so no input file is needed
    // to see the language.
    const auto run = testing::RunProgram(DAT2VLB_PROGRAM, {}, dir.Path(), c.environment);
    EXPECT_EQ(run.exitCode, 0) << c.environment;
    EXPECT_NE(run.out.find("\n" + c.usage), std::string::npos) << c.environment << "\n" << run.out;
  }
}
#endif

}  // namespace
}  // namespace dat2vlb
