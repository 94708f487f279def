// Notices on standard error never stick to the progress dots when both
// streams go to one file or pipe (2>&1): each starts on a line of its own,
// and the standard output lines stay as they are.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace dat2vlb {
namespace {

using testing::RunProgram;
using testing::TempDir;

const char kPolarLine[] =
    "\"Ivan\",\"12 Dec 1975\",1,1,\"MSK\",\"-03:00\",\"8:15 pm\",\"Murmansk\",\"033E05\",\"68N58\"\r\n";
const char kBanner[] = "\nDAT to VELMAR VLB Convertor.\n\nConvert records: ";

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
  return lines;
}

TEST(ConsoleLines, ANoticeStartsOnANewLineWhenBothStreamsShareAFileOrPipe) {
  TempDir dir;
  std::string input;
  for (int i = 0; i < 12; ++i) input += kPolarLine;
  dir.Write("polar.dat", input);

  // Apart, the streams hold what they always held.
  const auto apart = RunProgram(DAT2VLB_PROGRAM, {"polar"}, dir.path(), "LANG=C.UTF-8");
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
    const auto together = RunProgram(DAT2VLB_PROGRAM, {"polar"}, dir.path(), std::string("LANG=C.UTF-8 ") + sharing);
    EXPECT_EQ(together.exitCode, 0) << sharing;
    EXPECT_EQ(together.out, expected) << sharing;
    EXPECT_EQ(together.err, "") << sharing;
  }
}

// A fatal error after the dots is a line of its own too. The library may
// grow to twelve records and part of the thirteenth (the signal of an
// oversized file is ignored, so that the write reports the error).
TEST(ConsoleLines, AFatalErrorAfterTheDotsStartsOnANewLine) {
  if (::access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "no prlimit here";
  const std::string anna = "\"Anna\",\"17 Jan 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Moscow\",\"037E35\",\"55N45\"\r\n";
  TempDir dir;
  std::string input;
  for (int i = 0; i < 15; ++i) input += anna;
  dir.Write("charts.dat", input);
  const std::string limit = std::to_string(58 + 12 * 2023 + 1000);
  const auto run = RunProgram(DAT2VLB_PROGRAM, {"charts"}, dir.path(),
                              "trap '' XFSZ; /usr/bin/prlimit --fsize=" + limit + ":" + limit +
                                  " sh -c '\"$0\" \"$@\" 2>&1'");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, std::string(kBanner) + ".\ndat2vlb: cannot write library file charts.vlb: File too large\n");
}

}  // namespace
}  // namespace dat2vlb
