// The convert loop in-process, where the tests need to step into the run.
#include "app/driver.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/program_settings.h"
#include "library/library_file.h"
#include "platform/files.h"
#include "text/cp866.h"
#include "support/converter_in_process.h"
#include "support/recording_notices.h"
#include "support/temp_dir.h"

namespace dat2vlb {

using detail::Cp866;
using detail::kLibraryHeaderSize;
using detail::kRecordSize;

namespace {

using testing::CapturedRun;
using testing::RecordingNotices;
using testing::TempDir;

// Notices that delete the library as soon as its creation has been announced,
// as a user might while the converter runs.
class DeletingNotices : public RecordingNotices {
 public:
  explicit DeletingNotices(std::string path) : path_(std::move(path)) {}
  void ClearStatus() override {
    RecordingNotices::ClearStatus();
    std::error_code error;
    std::filesystem::remove(path_, error);
    if (error) refused = true;
  }
  bool refused = false;  // the system did not let the library be deleted

 private:
  std::string path_;
};

CapturedRun Convert(const TempDir& dir, Notices& notices, std::vector<std::string> arguments) {
  return testing::ConvertInProcess(dir, notices, std::move(arguments));
}

TEST(Driver, ALibraryDeletedDuringTheRunIsNoticedAndTheCountTellsTheTruth) {
  TempDir dir;
  dir.Write("charts.dat", "one\r\ntwo\r\nthree\r\n");
  DeletingNotices notices(dir.File("charts.vlb"));
  const CapturedRun run = Convert(dir, notices, {"charts"});
  EXPECT_EQ(run.exitCode, 0);
  if (detail::platform::OpenFilesKeepTheirName()) {
    // The held library cannot be deleted here: every record reaches it.
    EXPECT_TRUE(notices.refused);
    EXPECT_TRUE(notices.messages.empty());
    EXPECT_NE(run.out.find("--> 3 records converted."), std::string::npos) << run.out;
    EXPECT_EQ(std::filesystem::file_size(dir.File("charts.vlb")), kLibraryHeaderSize + 3 * kRecordSize);
    return;
  }
  EXPECT_FALSE(notices.refused);
  EXPECT_EQ(notices.messages.size(), 3u);  // one box per record that found no library
  EXPECT_EQ(notices.messages[0].substr(0, 36), Cp866("Вы изменили путь к файлам библиотек!"));
  EXPECT_NE(run.out.find("--> 0 records converted."), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("3 records could not be written"), std::string::npos) << run.err;
}

// The remarks after the run name the first twenty bad lines and count the
// rest; the run keeps no more than that of them, however many there are.
TEST(Driver, BadLinesAreCountedAndTheFirstTwentyNamed) {
  TempDir dir;
  std::string lines;
  for (int i = 0; i < 25; ++i) lines += "\"x\",\"no date\",1,1,\"UT\",\"+00:00\",\"\",\"\",\"000E00\",\"00N00\"\r\n";
  dir.Write("bad.dat", lines);
  RecordingNotices notices;
  const CapturedRun run = Convert(dir, notices, {"bad"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err,
            "dat2vlb: 25 lines with an unreadable date (no chart): "
            "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 and 5 more\n");
}

TEST(Configuration, FirstLineAsItStandsOrTheDefault) {
  TempDir dir;
  struct Case {
    std::string content;
    std::string expected;
  };
  const Case cases[] = {
      {"D:\\EPH\r\nsecond line\r\n", "D:\\EPH"},
      {"  /opt/ephem  \n", "  /opt/ephem  "},
      {"", ""},
      {"\r\n/x\r\n", ""},
      {std::string(80, 'd') + "\n", std::string(67, 'd')},
      // A path's bytes are never converted, whatever encoding they look like.
      {"/home/\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5/data\n",
       "/home/\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5/data"},
      {"\xEF\xBB\xBF/opt/ephem\r\n", "/opt/ephem"},
  };
  for (const Case& c : cases) {
    dir.Write("dat2vlb.cfg", c.content);
    ProgramSettings settings;
    const ConfigurationRead read = ReadConfiguration(dir.File("dat2vlb.cfg"), settings);
    EXPECT_EQ(read.result, ConfigurationResult::kRead);
    EXPECT_EQ(settings.ephemerisDirectory.String(), c.expected) << c.content;
    EXPECT_EQ(read.directoryCut, c.content.size() > 67 && c.content.find('\n') > 67) << c.content;
  }
  ProgramSettings settings;
  EXPECT_EQ(ReadConfiguration(dir.File("missing.cfg"), settings).result, ConfigurationResult::kAbsent);
  EXPECT_EQ(settings.ephemerisDirectory.String(), ".\\ephem");
  std::filesystem::create_directory(dir.File("folder.cfg"));
  EXPECT_EQ(ReadConfiguration(dir.File("folder.cfg"), settings).result, ConfigurationResult::kAbsent);
}

}  // namespace
}  // namespace dat2vlb
