// What the programs print on the console: in the console encoding of the
// locale (CP866 bytes only where the locale names CP866, UTF-8 under every
// other locale, "C" included), and notices on standard error that never stick
// to the progress dots when both streams go to one file or pipe (2>&1): each
// starts on a line of its own, and the standard output lines stay as they are.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <sstream>
#include <vector>

#include "text/cp866.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace dat2vlb {

using detail::Cp866;

namespace {

using testing::RunProgram;
using testing::TempDir;

// A chart beyond the polar circle: its notice is printed on standard error.
const char kPolarLine[] =
    "\"Ivan\",\"12 Dec 1975\",1,1,\"MSK\",\"-03:00\",\"8:15 pm\",\"Murmansk\",\"033E05\",\"68N58\"\r\n";

// These runs set the locale and join the streams with a POSIX shell.
#ifdef _WIN32
#define SKIP_ON_WINDOWS() GTEST_SKIP() << "not on Windows: a POSIX shell sets the locale and joins the streams"
#else
#define SKIP_ON_WINDOWS() static_cast<void>(0)
#endif

const char kBanner[] = "\nDAT to VELMAR VLB Convertor.\n\nConvert records: ";

std::string OnlyLang(const std::string& lang) { return "env -u LC_ALL -u LC_CTYPE LANG=" + lang; }

TEST(ConsoleEncodingRun, TheConverterPrintsUtf8UnlessTheLocaleIsCp866) {
  SKIP_ON_WINDOWS();
  TempDir dir;
  dir.Write("polar.dat", kPolarLine);
  const std::string notice = "Система домов (ПЛАЦИДУС) не работает на данной широте!";
  for (const char* lang : {"C", "POSIX", "C.UTF-8", "ru_RU.KOI8-R"}) {
    const auto run = RunProgram(DAT2VLB_PROGRAM, {"polar"}, dir.Path(), OnlyLang(lang));
    EXPECT_EQ(run.exitCode, 0) << lang;
    EXPECT_NE(run.err.find(notice), std::string::npos) << lang << ": " << run.err;
  }
  const auto cp866 = RunProgram(DAT2VLB_PROGRAM, {"polar"}, dir.Path(), OnlyLang("ru_RU.CP866"));
  EXPECT_NE(cp866.err.find(Cp866(notice)), std::string::npos) << cp866.err;
  EXPECT_EQ(cp866.err.find(notice), std::string::npos);
}

TEST(ConsoleEncodingRun, VlbdumpShowsItsDegreeSignsUnderTheCLocale) {
  SKIP_ON_WINDOWS();
  TempDir dir;
  dir.Write("polar.dat", kPolarLine);
  ASSERT_EQ(RunProgram(DAT2VLB_PROGRAM, {"polar"}, dir.Path()).exitCode, 0);
  const auto utf8 = RunProgram(DAT2VLB_VLBDUMP, {"polar", "1"}, dir.Path(), OnlyLang("C"));
  EXPECT_EQ(utf8.exitCode, 0) << utf8.err;
  EXPECT_NE(utf8.out.find("°"), std::string::npos) << utf8.out;
  const auto cp866 = RunProgram(DAT2VLB_VLBDUMP, {"polar", "1"}, dir.Path(), OnlyLang("ru_RU.IBM866"));
  EXPECT_NE(cp866.out.find(Cp866("°")), std::string::npos) << cp866.out;
  EXPECT_EQ(cp866.out.find("°"), std::string::npos);
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
  return lines;
}

TEST(ConsoleLines, ANoticeStartsOnANewLineWhenBothStreamsShareAFileOrPipe) {
  SKIP_ON_WINDOWS();
  TempDir dir;
  std::string input;
  for (int i = 0; i < 12; ++i) input += kPolarLine;
  dir.Write("polar.dat", input);

  // Apart, the streams hold what they always held.
  const auto apart = RunProgram(DAT2VLB_PROGRAM, {"polar"}, dir.Path(), "LANG=C.UTF-8");
  ASSERT_EQ(apart.exitCode, 0);
  EXPECT_EQ(apart.out, std::string(kBanner) + ".\n\n--> 12 records converted.\n");
  const std::vector<std::string> notices = LinesOf(apart.err);
  ASSERT_EQ(notices.size(), 12u) << apart.err;

  // Together, each notice that meets an open progress line begins a new one:
  // after "Convert records: " and after the dot of the tenth record.
  std::string expected = std::string(kBanner) + "\n";
  for (int i = 0; i < 10; ++i) expected += notices[static_cast<std::size_t>(i)];
  expected += ".\n" + notices[10] + notices[11] + "\n\n--> 12 records converted.\n";
  for (const char* sharing : {"sh -c '\"$0\" \"$@\" 2>&1'", "sh -c '\"$0\" \"$@\" 2>&1 | cat'"}) {
    const auto together = RunProgram(DAT2VLB_PROGRAM, {"polar"}, dir.Path(), std::string("LANG=C.UTF-8 ") + sharing);
    EXPECT_EQ(together.exitCode, 0) << sharing;
    EXPECT_EQ(together.out, expected) << sharing;
    EXPECT_EQ(together.err, "") << sharing;
  }
}

// A fatal error after the dots is a line of its own too. The library may
// grow to twelve records and part of the thirteenth (the signal of an
// oversized file is ignored, so that the write reports the error).
TEST(ConsoleLines, AFatalErrorAfterTheDotsStartsOnANewLine) {
  SKIP_ON_WINDOWS();
#ifndef _WIN32
  if (::access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "no prlimit here";
#endif
  const std::string anna =
      "\"Anna\",\"17 Jan 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Moscow\",\"037E35\",\"55N45\"\r\n";
  TempDir dir;
  std::string input;
  for (int i = 0; i < 15; ++i) input += anna;
  dir.Write("charts.dat", input);
  const std::string limit = std::to_string(58 + 12 * 2023 + 1000);
  const auto run =
      RunProgram(DAT2VLB_PROGRAM, {"charts"}, dir.Path(),
                 "trap '' XFSZ; /usr/bin/prlimit --fsize=" + limit + ":" + limit + " sh -c '\"$0\" \"$@\" 2>&1'");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, std::string(kBanner) + ".\ndat2vlb: cannot write library file charts.vlb: File too large\n");
}

}  // namespace
}  // namespace dat2vlb
