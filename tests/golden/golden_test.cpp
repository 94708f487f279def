// The converter's output held fixed: the built program converts the sample
// file and three thousand varied lines off a terminal, and the library, the
// standard output and the standard error must equal the committed expected
// files byte for byte, on every core and on one, two and seven threads. A
// change that deliberately changes the output
// regenerates them with scripts/regenerate-golden (see tests/fixtures/golden/).
// The same holds for the chart variants that only the chart computation
// reaches (tests/golden/variants/chart_variants.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "support/library_comparison.h"
#include "support/paths.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace dat2vlb {
namespace {

using testing::FixturePath;
using testing::RunProgram;
using testing::Slurp;
using testing::SourcePath;
using testing::TempDir;

constexpr std::size_t kHeaderSize = 58;
constexpr std::size_t kRecordSize = 2023;

struct GoldenCase {
  const char* name;   // the expected files are tests/fixtures/golden/NAME.{vlb,out,err}
  std::string input;  // the DAT file converted
};

// The offset of the first byte where two files differ, and the record that
// holds it, so that a failure says where to look.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
  std::size_t i = 0;
  while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) ++i;
  std::string where = "first difference at byte " + std::to_string(i);
  if (i >= kHeaderSize) {
    where += " (record " + std::to_string((i - kHeaderSize) / kRecordSize + 1) + ", byte " +
             std::to_string((i - kHeaderSize) % kRecordSize) + ")";
  }
  return where + "; sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size());
}

// The expected libraries were written on Linux. Windows' math library
// differs from Linux's in the last bits of some results, so there the
// libraries must agree in every head byte and within the platforms' bounds in
// the point values (support/library_comparison.h), not byte for byte.
void ExpectSameLibrary(const std::string& library, const std::string& expectedLibrary) {
#ifdef _WIN32
  EXPECT_EQ(testing::LibraryDifferenceBeyondBounds(library, expectedLibrary), "")
      << FirstDifference(library, expectedLibrary);
#else
  EXPECT_TRUE(library == expectedLibrary) << FirstDifference(library, expectedLibrary);
#endif
}

// The converter's text output as the expected files hold it: on Windows the
// console streams end their lines with CR LF, elsewhere with LF.
std::string WithLineFeeds(std::string text) {
#ifdef _WIN32
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i]);
  }
  return out;
#else
  return text;
#endif
}

// The same bytes whatever the number of threads: the run on every core (no
// --jobs), on one, and on two and seven (a number that divides neither the
// window nor the input).
const char* const kJobs[] = {"", "1", "2", "7"};

class GoldenRun : public ::testing::TestWithParam<std::tuple<GoldenCase, const char*>> {};

TEST_P(GoldenRun, LibraryAndMessagesAreUnchanged) {
  const GoldenCase& golden = std::get<0>(GetParam());
  const std::string jobs = std::get<1>(GetParam());
  TempDir dir;
  std::filesystem::copy_file(golden.input, dir.File(std::string(golden.name) + ".dat"));
  std::vector<std::string> arguments = {golden.name};
  if (!jobs.empty()) arguments.insert(arguments.begin(), "--jobs=" + jobs);
  // A fixed locale: the notices on standard error are written in its encoding.
  const auto run = RunProgram(DAT2VLB_PROGRAM, arguments, dir.Path(), "LC_ALL=C.UTF-8");
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::string expected = FixturePath("golden/" + std::string(golden.name));
  const std::string library = Slurp(dir.File(std::string(golden.name) + ".vlb"));
  const std::string expectedLibrary = Slurp(expected + ".vlb");
  ASSERT_FALSE(expectedLibrary.empty()) << expected << ".vlb is missing";
  ExpectSameLibrary(library, expectedLibrary);
  EXPECT_EQ(WithLineFeeds(run.out), Slurp(expected + ".out"));
  EXPECT_EQ(WithLineFeeds(run.err), Slurp(expected + ".err"));
}

INSTANTIATE_TEST_SUITE_P(Inputs, GoldenRun,
                         ::testing::Combine(::testing::Values(GoldenCase{"sample", SourcePath("examples/sample.dat")},
                                                              GoldenCase{"varied", FixturePath("golden/varied.dat")}),
                                            ::testing::ValuesIn(kJobs)),
                         [](const ::testing::TestParamInfo<std::tuple<GoldenCase, const char*>>& param) {
                           const std::string jobs = std::get<1>(param.param);
                           return std::string(std::get<0>(param.param).name) +
                                  (jobs.empty() ? "_EveryCore" : "_Jobs" + jobs);
                         });

// What the converter never asks for, computed in-process from the varied lines:
// every house system, other chart kinds, midpoint moments, charts without
// bodies or houses, heliocentric records, with the notices the driver shows.
TEST(GoldenChartVariants, LibraryAndNoticesAreUnchanged) {
  TempDir dir;
  const auto run =
      RunProgram(DAT2VLB_CHART_VARIANTS,
                 {FixturePath("golden/varied.dat"), dir.File("variants.vlb"), SourcePath("data")}, dir.Path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string library = Slurp(dir.File("variants.vlb"));
  const std::string expectedLibrary = Slurp(FixturePath("golden/variants.vlb"));
  ASSERT_FALSE(expectedLibrary.empty()) << "variants.vlb is missing";
  ExpectSameLibrary(library, expectedLibrary);
  EXPECT_EQ(WithLineFeeds(run.out), Slurp(FixturePath("golden/variants.out")));
}

}  // namespace
}  // namespace dat2vlb
