// Both programs print in the console encoding of the locale: CP866 bytes
// only where the locale names CP866, UTF-8 under every other locale, "C"
// included.
#include <gtest/gtest.h>

#include "library/cp866.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace dat2vlb {
namespace {

using testing::RunProgram;
using testing::TempDir;

// A chart beyond the polar circle: its notice is printed on standard error.
const char kPolarLine[] =
    "\"Ivan\",\"12 Dec 1975\",1,1,\"MSK\",\"-03:00\",\"8:15 pm\",\"Murmansk\",\"033E05\",\"68N58\"\r\n";

std::string OnlyLang(const std::string& lang) { return "env -u LC_ALL -u LC_CTYPE LANG=" + lang; }

TEST(ConsoleEncodingRun, TheConverterPrintsUtf8UnlessTheLocaleIsCp866) {
  TempDir dir;
  dir.Write("polar.dat", kPolarLine);
  const std::string notice = "Система домов (ПЛАЦИДУС) не работает на данной широте!";
  for (const char* lang : {"C", "POSIX", "C.UTF-8", "ru_RU.KOI8-R"}) {
    const auto run = RunProgram(DAT2VLB_PROGRAM, {"polar"}, dir.path(), OnlyLang(lang));
    EXPECT_EQ(run.exitCode, 0) << lang;
    EXPECT_NE(run.err.find(notice), std::string::npos) << lang << ": " << run.err;
  }
  const auto cp866 = RunProgram(DAT2VLB_PROGRAM, {"polar"}, dir.path(), OnlyLang("ru_RU.CP866"));
  EXPECT_NE(cp866.err.find(Cp866(notice)), std::string::npos) << cp866.err;
  EXPECT_EQ(cp866.err.find(notice), std::string::npos);
}

TEST(ConsoleEncodingRun, VlbdumpShowsItsDegreeSignsUnderTheCLocale) {
  TempDir dir;
  dir.Write("polar.dat", kPolarLine);
  ASSERT_EQ(RunProgram(DAT2VLB_PROGRAM, {"polar"}, dir.path()).exitCode, 0);
  const auto utf8 = RunProgram(DAT2VLB_VLBDUMP, {"polar", "1"}, dir.path(), OnlyLang("C"));
  EXPECT_EQ(utf8.exitCode, 0) << utf8.err;
  EXPECT_NE(utf8.out.find("°"), std::string::npos) << utf8.out;
  const auto cp866 = RunProgram(DAT2VLB_VLBDUMP, {"polar", "1"}, dir.path(), OnlyLang("ru_RU.IBM866"));
  EXPECT_NE(cp866.out.find(Cp866("°")), std::string::npos) << cp866.out;
  EXPECT_EQ(cp866.out.find("°"), std::string::npos);
}

}  // namespace
}  // namespace dat2vlb
