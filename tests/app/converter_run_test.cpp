// The converter as a user runs it: the built program on small input files,
// with standard input not a terminal.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "library/chart_record.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace dat2vlb {
namespace {

using testing::ReadBytes;
using testing::RunProgram;
using testing::TempDir;

const char kLine[] = "\"Anna\",\"17 Jan 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Moscow\",\"037E35\",\"55N45\"\r\n";

std::string Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += kLine;
  return text;
}

TEST(ConverterRun, WithoutArgumentsPrintsTheUsage) {
  TempDir dir;
  const auto run = RunProgram(DAT2VLB_PROGRAM, {}, dir.path());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "\nDAT to VELMAR VLB Convertor.\n\nUSAGE: dat2vlb <FileName[.dat]>\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(ConverterRun, TwentyFiveLinesGiveTwoDotsAndTwentyFiveRecords) {
  TempDir dir;
  dir.Write("charts.dat", Lines(25));
  const auto run = RunProgram(DAT2VLB_PROGRAM, {"charts"}, dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "\nDAT to VELMAR VLB Convertor.\n\nConvert records: ..\n\n--> 25 records converted.\n");
  EXPECT_EQ(run.err, "");
  const auto bytes = ReadBytes(dir.File("charts.vlb"));
  EXPECT_EQ(bytes.size(), 58u + 25u * 2023u);
  EXPECT_EQ(bytes[4], 6);  // title "Charts"
  EXPECT_EQ(bytes[5], 'C');
}

TEST(ConverterRun, AnEmptyFileGivesAHeaderOnly) {
  TempDir dir;
  dir.Write("empty.dat", "");
  const auto run = RunProgram(DAT2VLB_PROGRAM, {"empty.dat"}, dir.path());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("--> 0 records converted."), std::string::npos);
  EXPECT_EQ(ReadBytes(dir.File("empty.vlb")).size(), 58u);
}

TEST(ConverterRun, LineEndsCtrlZAndOverlongLines) {
  TempDir dir;
  // LF and CR LF line ends, a line of 300 characters counted once, and
  // nothing after Ctrl-Z.
  dir.Write("mixed.dat", std::string("a\nb\r\n") + std::string(300, 'x') + "\r\nlast\r\n\x1Aignored\r\nmore\r\n");
  const auto run = RunProgram(DAT2VLB_PROGRAM, {"mixed"}, dir.path());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("--> 4 records converted."), std::string::npos) << run.out;
  EXPECT_EQ(ReadBytes(dir.File("mixed.vlb")).size(), 58u + 4u * 2023u);
}

TEST(ConverterRun, AMissingInputEndsWithExitCode2AndCreatesNothing) {
  TempDir dir;
  const auto run = RunProgram(DAT2VLB_PROGRAM, {"nothere"}, dir.path());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("nothere.dat"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("No such file"), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(ConverterRun, ALibraryOnAFullDeviceFailsLoudly) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  TempDir dir;
  dir.Write("full.dat", Lines(3));
  std::filesystem::create_symlink("/dev/full", dir.File("full.vlb"));
  const auto run = RunProgram(DAT2VLB_PROGRAM, {"full"}, dir.path());
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("full.vlb"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("No space left"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("records converted"), std::string::npos);
}

TEST(ConverterRun, ALibraryFolderThatIsNotWritableGivesTheSystemError) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
  TempDir dir;
  dir.Write("charts.dat", Lines(1));
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const auto run = RunProgram(DAT2VLB_PROGRAM, {"charts"}, dir.path());
  EXPECT_EQ(run.exitCode, EACCES);
}

}  // namespace
}  // namespace dat2vlb
