// vlbdump on libraries far larger than the memory it needs: records are read
// as they are asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "app/vlbdump.h"
#include "support/library_image.h"
#include "support/run_program.h"
#include "support/sanitizer_build.h"
#include "support/temp_dir.h"

namespace dat2vlb {
namespace {

using testing::kBuiltWithAddressSanitizer;

struct MeasuredRun {
  int exitCode = -1;
  long peakKilobytes = 0;
  testing::ProgramRun run;
};

MeasuredRun RunMeasured(const testing::TempDir& dir, const std::vector<std::string>& arguments,
                        const std::string& environment = "") {
  const std::string report = dir.File(".peak");
  std::vector<std::string> command = {report, DAT2VLB_VLBDUMP};
  command.insert(command.end(), arguments.begin(), arguments.end());
  MeasuredRun measured;
  measured.run = testing::RunProgram(DAT2VLB_PEAK_MEMORY, command, dir.Path().string(), environment);
  std::istringstream(testing::Slurp(report)) >> measured.exitCode >> measured.peakKilobytes;
  return measured;
}

// A library of 2,200,000 records (4.45 GB) whose first record is a chart and
// whose others are zeros; the file is sparse, so it costs no disk.
constexpr std::size_t kLargeCount = 2'200'000;

std::string WriteLargeLibrary(const testing::TempDir& dir) {
  const std::string path = dir.File("large.vlb");
  testing::WriteBytes(path, testing::LibraryBytes("Large", {testing::SampleRecord("Anna", 35489, 27000, 0.1)}));
  std::filesystem::resize_file(path, 58 + 2023 * kLargeCount);
  return path;
}

TEST(VlbdumpOfALargeLibrary, OneRecordTakesTheMemoryOfASmallLibrary) {
  const testing::TempDir dir;
  testing::WriteBytes(dir.File("small.vlb"),
                      testing::LibraryBytes("Small", {testing::SampleRecord("Anna", 35489, 27000, 0.1)}));
  WriteLargeLibrary(dir);

  const MeasuredRun small = RunMeasured(dir, {"small.vlb", "1"});
  const MeasuredRun first = RunMeasured(dir, {"large.vlb", "1"});
  const MeasuredRun last = RunMeasured(dir, {"large.vlb", std::to_string(kLargeCount), "--json"});
  ASSERT_EQ(small.exitCode, kVlbdumpOk) << small.run.err;
  ASSERT_EQ(first.exitCode, kVlbdumpOk) << first.run.err;
  ASSERT_EQ(last.exitCode, kVlbdumpOk) << last.run.err;
  EXPECT_NE(first.run.out.find("Charts      2200000"), std::string::npos);
  EXPECT_NE(first.run.out.find("Name        Anna"), std::string::npos);
  EXPECT_NE(last.run.out.find("\"Record\":2200000,"), std::string::npos);
  std::printf(
      "peak memory: %ld KB for a library of 1 record, %ld KB for record 1 and %ld KB for the last record "
      "(JSON) of 2,200,000\n",
      small.peakKilobytes, first.peakKilobytes, last.peakKilobytes);
  // AddressSanitizer's own records make the figures of that build no
  // measure of the program's.
  if (!kBuiltWithAddressSanitizer) {
    // (A margin for the noise of the system's account, 1.1 MB under Wine;
    // the records of the file would take 4.45 GB.)
    EXPECT_LE(first.peakKilobytes, small.peakKilobytes + 4096);
    EXPECT_LE(last.peakKilobytes, small.peakKilobytes + 4096);

#ifndef _WIN32  // the limit is set by a POSIX shell
    // With 64 MB of address space, far less than the file, the whole file
    // is searched by name.
    const MeasuredRun limited = RunMeasured(dir, {"large.vlb", "-n", "anna", "--csv"}, "ulimit -v 65536 &&");
    EXPECT_EQ(limited.exitCode, kVlbdumpOk) << limited.run.err;
    EXPECT_EQ(std::count(limited.run.out.begin(), limited.run.out.end(), '\n'), 2);  // the header and Anna
#endif
  }
}

}  // namespace
}  // namespace dat2vlb
