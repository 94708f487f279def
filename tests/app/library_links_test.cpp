// A library name that is a symbolic link is written through only where the
// link leads to what a run may replace: an existing chart library, an empty
// file or a device that holds no data. A link to anything else, or to
// nothing, is refused with one line before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "app/driver.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace dat2vlb {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::RunProgram;
using testing::Slurp;
using testing::TempDir;

const std::string kLine =
    "\"Anna\",\"17 Jan 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Moscow\",\"037E35\",\"55N45\"\r\n";

TEST(LibraryLinks, OnlyALibraryAnEmptyFileOrADeviceIsWrittenThrough) {
#ifdef _WIN32
  GTEST_SKIP() << "a symbolic link needs a privilege on Windows";
#else
  TempDir dir;
  dir.Write("c.dat", kLine);
  ASSERT_EQ(RunProgram(DAT2VLB_PROGRAM, {"c"}, dir.Path()).exitCode, 0);
  const std::string library = Slurp(dir.File("c.vlb"));
  fs::remove(dir.File("c.vlb"));
  fs::create_directory(dir.Path() / "store");

  struct Case {
    std::string target;    // where c.vlb leads, in store/
    std::string contents;  // what the target holds before the run; "-" for none
    int exitCode;
    std::string err;
  };
  const std::string refused = "dat2vlb: the library c.vlb is a symbolic link to store/";
  const Case cases[] = {
      {"notes.txt", "my notes\n", kExitLibraryLinkRefused,
       refused + "notes.txt, which is not a chart library; it was left as it is and nothing was written\n"},
      {"short.txt", "VL1", kExitLibraryLinkRefused,
       refused + "short.txt, which is not a chart library; it was left as it is and nothing was written\n"},
      {"gone.vlb", "-", kExitLibraryLinkRefused,
       "dat2vlb: the library c.vlb is a dangling symbolic link (store/gone.vlb does not exist); nothing was "
       "written\n"},
      {"old.vlb", "VL15 an older library", 0, ""},
      {"empty.vlb", "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const fs::path target = dir.Path() / "store" / c.target;
    if (c.contents != "-") dir.Write("store/" + c.target, c.contents);
    fs::remove(dir.Path() / "c.vlb");
    fs::create_symlink("store/" + c.target, dir.Path() / "c.vlb");
    const ProgramRun run = RunProgram(DAT2VLB_PROGRAM, {"c"}, dir.Path());
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err, c.err);
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "c.vlb"));
    if (c.exitCode == 0) {
      EXPECT_TRUE(Slurp(target.string()) == library) << "the library is written through the link";
    } else {
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(fs::exists(target), c.contents != "-");
      if (c.contents != "-") {
        EXPECT_EQ(Slurp(target.string()), c.contents);
      }
    }
  }
  // A device that holds no data takes the library as it is.
  fs::remove(dir.Path() / "c.vlb");
  fs::create_symlink("/dev/null", dir.Path() / "c.vlb");
  const ProgramRun run = RunProgram(DAT2VLB_PROGRAM, {"c"}, dir.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
#endif
}

// Two runs writing to /dev/null at once (two scripts of two users) do not
// refuse each other: another program holds a lock on the device for the
// whole run, and the run through a link to it still writes its library.
TEST(LibraryLinks, ALinkToADeviceIsWrittenWhileAnotherHoldsTheDevice) {
#ifdef _WIN32
  GTEST_SKIP() << "a symbolic link needs a privilege on Windows";
#else
  TempDir dir;
  dir.Write("c.dat", kLine);
  fs::create_symlink("/dev/null", dir.Path() / "c.vlb");
  const int device = ::open("/dev/null", O_RDWR);
  ASSERT_GE(device, 0);
  // Shared and waiting: another holder of the device only delays this test,
  // while an exclusive lock that a run would try to take is refused.
  ASSERT_EQ(::flock(device, LOCK_SH), 0);
  const ProgramRun run = RunProgram(DAT2VLB_PROGRAM, {"c"}, dir.Path());
  ::close(device);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "c.vlb"));
#endif
}

}  // namespace
}  // namespace dat2vlb
