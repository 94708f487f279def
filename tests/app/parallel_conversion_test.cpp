// The built converter on several threads: the same library, standard output
// and standard error as on one, for the three thousand varied lines of the
// golden comparison (notices, damaged lines, unknown times and places); and
// the --jobs option.
#include <gtest/gtest.h>

#include <string>

#include "app/command_line.h"
#include "support/paths.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace dat2vlb {
namespace {

using testing::FixturePath;
using testing::RunProgram;
using testing::Slurp;
using testing::TempDir;

// Sixteen threads finish their lines in no fixed order, so equal bytes here mean that records,
// notices and remarks are put back in input order before they are written.
TEST(ParallelConversion, AnyNumberOfThreadsWritesTheSameBytes) {
  TempDir dir;
  dir.Write("varied.dat", Slurp(FixturePath("golden/varied.dat")));
  // Each call converts the same input in the same directory, so the library is read into memory
  // before the next run replaces it. The fixed LC_ALL keeps the language of the compared texts
  // independent of the machine.
  const auto convert = [&](const std::string& jobs) {
    const testing::ProgramRun run =
        RunProgram(DAT2VLB_PROGRAM, {"--jobs=" + jobs, "varied"}, dir.Path(), "LC_ALL=C.UTF-8");
    // An ASSERT would not compile here, because it returns without a value and this lambda returns
    // a pair.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return std::make_pair(run, Slurp(dir.File("varied.vlb")));
  };
  const auto [serial, serialLibrary] = convert("1");
  // The size is 58 + 3000 * 2023 = 6069058 bytes, so damaged lines take a full record too. It also
  // keeps two empty libraries from passing as equal.
  EXPECT_EQ(serialLibrary.size(), 58u + 3000u * 2023u);
  EXPECT_NE(serial.err.find("не работает на данной широте"), std::string::npos) << "the input has polar notices";
  for (const char* jobs : {"2", "5", "16"}) {
    const auto [parallel, parallelLibrary] = convert(jobs);
    // EXPECT_TRUE on the comparison keeps a failure from printing two libraries of six megabytes.
    EXPECT_TRUE(parallelLibrary == serialLibrary) << "--jobs " << jobs;
    EXPECT_EQ(parallel.out, serial.out) << "--jobs " << jobs;
    EXPECT_EQ(parallel.err, serial.err) << "--jobs " << jobs;
  }
}

TEST(ParallelConversion, JobsTakesANumberOfThreads) {
  struct Case {
    std::vector<std::string> arguments;
    CommandAction action;
    unsigned jobs;
    std::string error;
  };
  // The refused value is quoted as it was typed. An empty value (--jobs=) gets this text, while a
  // missing one gets a text of its own.
  const std::string wrong = "--jobs takes a number of threads from 1 to 1024, not ";
  const Case cases[] = {
      {{"charts"}, CommandAction::kConvert, 0, ""},
      {{"--jobs", "1", "charts"}, CommandAction::kConvert, 1, ""},
      {{"charts", "--jobs=12"}, CommandAction::kConvert, 12, ""},
      {{"--jobs=1024", "charts"}, CommandAction::kConvert, 1024, ""},
      {{"--jobs=0", "charts"}, CommandAction::kUsageError, 0, wrong + "\"0\""},
      {{"--jobs=1025", "charts"}, CommandAction::kUsageError, 0, wrong + "\"1025\""},
      {{"--jobs=99999", "charts"}, CommandAction::kUsageError, 0, wrong + "\"99999\""},
      {{"--jobs=-2", "charts"}, CommandAction::kUsageError, 0, wrong + "\"-2\""},
      {{"--jobs=", "charts"}, CommandAction::kUsageError, 0, wrong + "\"\""},
      {{"--jobs", "four", "charts"}, CommandAction::kUsageError, 0, wrong + "\"four\""},
      {{"charts", "--jobs"}, CommandAction::kUsageError, 0, "option --jobs needs a value (--jobs=N)"},
  };
  // A count of 0 stands both for no option and for a refused one, so the action and the error are
  // compared as well.
  for (const Case& c : cases) {
    const CommandLine commandLine = ParseCommandLine(c.arguments);
    EXPECT_EQ(commandLine.action, c.action) << c.arguments[0];
    EXPECT_EQ(commandLine.jobs, c.jobs) << c.arguments[0];
    EXPECT_EQ(commandLine.error, c.error) << c.arguments[0];
  }
  EXPECT_NE(HelpText("dat2vlb").find("--jobs=N"), std::string::npos);
}

TEST(ParallelConversion, AWrongJobsCountIsAUsageError) {
  TempDir dir;
  dir.Write("charts.dat",
            "\"Anna\",\"17 Jan 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Moscow\",\"037E35\",\"55N45\"\r\n");
  const testing::ProgramRun run = RunProgram(DAT2VLB_PROGRAM, {"--jobs=0", "charts"}, dir.Path());
  EXPECT_EQ(run.exitCode, kExitUsageError);
  EXPECT_NE(run.err.find("--jobs takes a number of threads"), std::string::npos) << run.err;
  // The input line is a good one, so a library would appear here if the count were checked after
  // the conversion had begun.
  EXPECT_FALSE(std::filesystem::exists(dir.File("charts.vlb")));
}

}  // namespace
}  // namespace dat2vlb
