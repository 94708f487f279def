// The ephemeris folder of the configuration file: a folder that is not there
// is said before the run, and the folder's name is read as UTF-8.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/driver.h"
#include "platform/process.h"
#include "support/captured_stream.h"
#include "support/recording_notices.h"
#include "support/temp_dir.h"

namespace dat2vlb {
namespace {

using testing::CurrentDirectory;
using testing::RecordingNotices;
using testing::TempDir;

const char kLine[] = "\"Anna\",\"17 Jan 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Moscow\",\"037E35\",\"55N45\"\r\n";

struct CapturedRun {
  int exitCode = 0;
  std::string err;
};

// A run of the program at `dir`/dat2vlb, whose configuration says `setting`.
CapturedRun RunConfigured(const TempDir& dir, const std::string& setting) {
  dir.Write("dat2vlb.cfg", setting + "\r\n");
  dir.Write("charts.dat", kLine);
  testing::CapturedStream out, err;
  RecordingNotices notices;
  ConverterEnvironment environment;
  environment.arguments = {"charts"};
  // No program is written at this path. It only has to lie beside dat2vlb.cfg, as the test expects
  // the configuration and a relative ephemeris folder to be found next to it.
  environment.executablePath = dir.File("dat2vlb");
  environment.out = out.get();
  environment.err = err.get();
  environment.notices = &notices;
  CapturedRun run;
  {
    // The argument "charts" has no folder, so the run must take place inside `dir`, where
    // charts.dat was written.
    CurrentDirectory inside(dir.Path());
    run.exitCode = RunConversion(environment);
  }
  run.err = err.Text();
  return run;
}

TEST(ConfigurationFolder, AFolderThatIsNotThereIsNamedAndTheRunGoesOn) {
  TempDir dir;
  const CapturedRun run = RunConfigured(dir, "missing");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The relative setting is expected to be resolved against the program's folder and to end in a
  // slash: a program at /t/dat2vlb gives /t/missing/.
  const std::string folder = detail::platform::FolderOfPath(dir.File("dat2vlb")) + "missing/";
  // Only the start is compared, so further remarks of the run may follow this one.
  EXPECT_TRUE(run.err.starts_with("dat2vlb: the ephemeris folder " + folder + " that " + dir.File("dat2vlb.cfg") +
                                  " names does not exist: the bodies of the ephemeris files come from the built-in "
                                  "theories\n"))
      << run.err;
}

TEST(ConfigurationFolder, AFolderThatIsThereIsNotMentioned) {
  struct Case {
    std::string folder;  // UTF-8, made beside the program
  };
  for (const Case& c : {Case{"data"}, Case{"Эфемериды"}}) {
    TempDir dir;
    // Going through u8string marks the bytes as UTF-8. A path made from a plain std::string would
    // take them in the native narrow encoding, which on Windows may give the Cyrillic folder
    // another name.
    std::filesystem::create_directory(dir.Path() /
                                      std::filesystem::path(std::u8string(c.folder.begin(), c.folder.end())));
    const CapturedRun run = RunConfigured(dir, c.folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The folder exists but is empty, so other remarks are allowed; only this phrase must be
    // absent.
    EXPECT_EQ(run.err.find("does not exist"), std::string::npos) << c.folder << "\n" << run.err;
  }
}

}  // namespace
}  // namespace dat2vlb
