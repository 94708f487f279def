// Off a terminal the polar notices are bounded: the first twenty are lines
// that name their chart, the rest are counted in one remark after the run.
#include <gtest/gtest.h>

#include <sstream>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace dat2vlb {
namespace {

using testing::RunProgram;
using testing::TempDir;

TEST(PolarNotices, OffATerminalTwentyLinesThenOneCount) {
  TempDir dir;
  std::string input;
  for (int i = 1; i <= 25; ++i) {
    input += "\"Person " + std::to_string(i) +
             "\",\"12 Dec 1975\",1,1,\"MSK\",\"-03:00\",\"8:15 pm\",\"Murmansk\",\"033E05\",\"68N58\"\r\n";
  }
  dir.Write("polar.dat", input);
  const auto run = RunProgram(DAT2VLB_PROGRAM, {"polar"}, dir.Path(), "LANG=C.UTF-8");
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "\nDAT to VELMAR VLB Convertor.\n\nConvert records: ..\n\n--> 25 records converted.\n");
  std::string expected;
  for (int i = 1; i <= 20; ++i) {
    expected += "Строка " + std::to_string(i) + " (Person " + std::to_string(i) +
                "): Система домов (ПЛАЦИДУС) не работает на данной широте! "
                "Будет использована равнодомная система от MC.\n";
  }
  expected +=
      "dat2vlb: 5 lines with a polar-latitude notice that was not shown (equal houses from the MC): "
      "21, 22, 23, 24, 25\n";
  EXPECT_EQ(run.err, expected);
}

}  // namespace
}  // namespace dat2vlb
