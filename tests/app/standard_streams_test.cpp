// Both programs with their standard streams closed, on a full device, cut
// short by a size limit or into a pipe whose reader has gone: nothing lands
// in a file that took a stream's number, and a lost output is one line on
// standard error with its exit code, never a silent success.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/driver.h"
#include "app/vlbdump.h"
#include "support/library_image.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace dat2vlb {

using detail::ChartRecord;

namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::RunProgram;
using testing::Slurp;
using testing::TempDir;

#ifdef _WIN32
#define SKIP_ON_WINDOWS(why) GTEST_SKIP() << "not on Windows: " << why
#else
#define SKIP_ON_WINDOWS(why) static_cast<void>(0)
#endif

// Three charts at a polar latitude: each gives a notice line on standard error.
const std::string kPolarLines =
    "\"Ada\",\"12 Dec 1975\",1,1,\"MSK\",\"-03:00\",\"8:15 pm\",\"Murmansk\",\"033E05\",\"68N58\"\r\n"
    "\"Bo\",\"13 Dec 1975\",1,1,\"MSK\",\"-03:00\",\"8:15 pm\",\"Murmansk\",\"033E05\",\"68N58\"\r\n"
    "\"Cy\",\"14 Dec 1975\",1,1,\"MSK\",\"-03:00\",\"8:15 pm\",\"Murmansk\",\"033E05\",\"68N58\"\r\n";

// The program run by a shell with some of its standard streams closed.
std::string WithClosed(const std::string& redirections) { return "sh -c 'exec \"$0\" \"$@\" " + redirections + "'"; }

TEST(StandardStreams, AClosedStreamOfTheConverterIsTheNullDevice) {
  SKIP_ON_WINDOWS("a POSIX shell closes the streams");
  TempDir dir;
  dir.Write("polar.dat", kPolarLines);
  const ProgramRun reference = RunProgram(DAT2VLB_PROGRAM, {"polar"}, dir.Path());
  ASSERT_EQ(reference.exitCode, 0) << reference.err;
  const std::string library = Slurp(dir.File("polar.vlb"));
  ASSERT_EQ(library.size(), 58u + 3u * 2023u);

  struct Case {
    std::string closed;
    bool existingLibrary;
  };
  const Case cases[] = {
      {"<&- 2>&-", false},  // the library would be descriptor 2 and take the notices
      {"<&- >&-", true},    // the library would be descriptor 1 and take the banner and the dots
      {"<&- >&- 2>&-", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closed);
    fs::remove(dir.File("polar.vlb"));
    if (c.existingLibrary) dir.Write("polar.vlb", library.substr(0, 58 + 2023));
    const ProgramRun run = RunProgram(DAT2VLB_PROGRAM, {"polar"}, dir.Path(), WithClosed(c.closed));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(Slurp(dir.File("polar.vlb")) == library) << "the library holds only its records";
  }
}

TEST(StandardStreams, ABrokenPipeIsAWriteErrorOfStandardOutput) {
  SKIP_ON_WINDOWS("a pipe without its reader, made with fork");
#ifndef _WIN32
  TempDir dir;
  dir.Write("polar.dat", kPolarLines);
  const ProgramRun run = testing::RunProgramIntoBrokenPipe(DAT2VLB_PROGRAM, {"polar"}, dir.Path());
  EXPECT_EQ(run.exitCode, kExitReadOrWriteError);
  EXPECT_EQ(run.err, "dat2vlb: cannot write to standard output: Broken pipe\n");
  EXPECT_FALSE(fs::exists(dir.File("polar.vlb"))) << "the banner fails before the library is made";

  const std::string old = "VL15 an old library of the user's";
  dir.Write("polar.vlb", old);
  const ProgramRun again = testing::RunProgramIntoBrokenPipe(DAT2VLB_PROGRAM, {"polar"}, dir.Path());
  EXPECT_EQ(again.exitCode, kExitReadOrWriteError);
  EXPECT_EQ(Slurp(dir.File("polar.vlb")), old);

  testing::WriteBytes(dir.File("s.vlb"), testing::LibraryBytes("s", {testing::SampleRecord("Ann", 40000, 3600, 1.0)}));
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"s.vlb"}, {"s.vlb", "--json"}, {"s.vlb", "--csv"}, {"s.vlb", "--dat"}, {"--help"}}) {
    SCOPED_TRACE(arguments.back());
    const ProgramRun dump = testing::RunProgramIntoBrokenPipe(DAT2VLB_VLBDUMP, arguments, dir.Path());
    EXPECT_EQ(dump.exitCode, kVlbdumpCannotWrite);
    EXPECT_EQ(dump.err, "vlbdump: cannot write to standard output: Broken pipe\n");
  }
#endif
}

// A library of `count` charts.
std::vector<std::uint8_t> Library(int count) {
  std::vector<ChartRecord> records;
  for (int i = 0; i < count; ++i) {
    records.push_back(testing::SampleRecord("Chart " + std::to_string(i), 40000 + i, 3600 + i, 1.0 + i));
  }
  return testing::LibraryBytes("many", records);
}

TEST(StandardStreams, EveryFormOfVlbdumpChecksItsOutput) {
  SKIP_ON_WINDOWS("/dev/full, prlimit and a POSIX shell");
  TempDir dir;
  testing::WriteBytes(dir.File("s.vlb"), Library(2));
  testing::WriteBytes(dir.File("many.vlb"), Library(1200));
  struct Way {
    std::string name;
    std::string shell;  // the command around vlbdump
    std::string reason;
  };
  std::vector<Way> ways = {{"closed", WithClosed(">&-"), "Bad file descriptor"}};
  if (fs::exists("/dev/full")) ways.push_back({"/dev/full", WithClosed("> /dev/full"), "No space left on device"});
  // A disk that takes 64 KiB: the export stops there, and says so.
  if (fs::exists("/usr/bin/prlimit")) {
    ways.push_back({"64 KiB", "sh -c 'trap \"\" XFSZ; exec /usr/bin/prlimit --fsize=65536:65536 \"$0\" \"$@\" > out'",
                    "File too large"});
  }
  const std::vector<std::vector<std::string>> forms = {{"many.vlb"},
                                                       {"many.vlb", "--json"},
                                                       {"many.vlb", "--csv"},
                                                       {"many.vlb", "--dat"},
                                                       {"s.vlb", "1", "--svg", "one.svg"},
                                                       {"--help"},
                                                       {"--version"}};
  for (const Way& way : ways) {
    for (const std::vector<std::string>& form : forms) {
      const bool small = form.front() != "many.vlb";
      if (way.name == "64 KiB" && small) continue;  // fits
      SCOPED_TRACE(way.name + " " + form.back());
      const ProgramRun run = RunProgram(DAT2VLB_VLBDUMP, form, dir.Path(), way.shell);
      EXPECT_EQ(run.exitCode, kVlbdumpCannotWrite);
      EXPECT_EQ(run.err, "vlbdump: cannot write to standard output: " + way.reason + "\n");
    }
  }
  // With standard output closed, the drawing does not take its number.
  fs::remove(dir.File("one.svg"));
  RunProgram(DAT2VLB_VLBDUMP, {"s.vlb", "1", "--svg", "one.svg"}, dir.Path(), WithClosed(">&-"));
  const std::string svg = Slurp(dir.File("one.svg"));
  EXPECT_TRUE(svg.starts_with("<svg") || svg.starts_with("<?xml")) << svg.substr(0, 80);
  EXPECT_EQ(svg.find("drawn in"), std::string::npos);
}

}  // namespace
}  // namespace dat2vlb
