// The progress line on a terminal: what it says at each stage of a run, cut
// to the terminal's width, and the lines of the input it counts.
#include <gtest/gtest.h>

#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "app/progress_line.h"
#include "support/temp_dir.h"

namespace dat2vlb {
namespace {

TEST(ProgressLine, SaysTheCountTheShareTheSpeedAndTheTimeLeft) {
  struct Case {
    ProgressFigures figures;
    std::size_t columns;
    const char* text;
  };
  const Case cases[] = {
      {{12345, 12000, 100000, 5.0},
       79,
       "Convert records: 12345 written, 12% of 100000 lines, 2469 charts/s, 0:37 left"},
      // Too narrow for all of it: cut after a whole field.
      {{12345, 12000, 100000, 5.0}, 40, "Convert records: 12345 written"},
      {{12345, 12000, 100000, 5.0}, 60, "Convert records: 12345 written, 12% of 100000 lines"},
      // From a pipe the lines to come are not known.
      {{100, 100, std::nullopt, 1.0}, 79, "Convert records: 100 written, 100 lines read, 100 charts/s"},
      // Before the first chart, and at the end.
      {{0, 0, 3000, 0.0}, 79, "Convert records: 0 written, 0% of 3000 lines"},
      {{2990, 3000, 3000, 2.0}, 79, "Convert records: 2990 written, 100% of 3000 lines, 1495 charts/s"},
      // Hours left.
      {{1000, 1000, 10000000, 10.0},
       90,
       "Convert records: 1000 written, 0% of 10000000 lines, 100 charts/s, 27:46:30 left"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressText(c.figures, c.columns), c.text) << c.text;
    EXPECT_LE(ProgressText(c.figures, c.columns).size(), c.columns);
  }
}

TEST(ProgressLine, CountsTheLinesOfTheInput) {
  const testing::TempDir dir;
  struct Case {
    const char* text;
    std::uint64_t lines;
  };
  const Case cases[] = {{"a\r\nb\r\nc", 3}, {"a\nb\n", 2}, {"", 0}, {"\r\n\r\n", 2}};
  for (const Case& c : cases) {
    dir.Write("input.dat", c.text);
    EXPECT_EQ(CountLinesOfFile(dir.File("input.dat")), c.lines) << c.text;
  }
  EXPECT_FALSE(CountLinesOfFile(dir.File("missing.dat")).has_value());
  EXPECT_FALSE(CountLinesOfFile(dir.Path().string()).has_value());  // a directory
#ifndef _WIN32
  // A pipe is not opened again (its reader would wait for a writer).
  ASSERT_EQ(::mkfifo(dir.File("pipe.dat").c_str(), 0600), 0);
  EXPECT_FALSE(CountLinesOfFile(dir.File("pipe.dat")).has_value());
#endif
}

TEST(ProgressLine, TheFinalLineCountsEveryLineReadAsTheWhole) {
  ProgressLine line(100000, 80);
  const std::string final = line.Final(3, 3);
  EXPECT_TRUE(final.starts_with("\rConvert records: 3 written, 100% of 3 lines")) << final;
  EXPECT_EQ(final.find('\n'), std::string::npos);
  EXPECT_LE(final.size(), 80u);
}

}  // namespace
}  // namespace dat2vlb
