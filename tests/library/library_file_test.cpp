#include "library/library_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "library/cp866.h"
#include "support/recording_notices.h"
#include "support/temp_dir.h"

namespace dat2vlb {
namespace {

using testing::ReadBytes;
using testing::RecordingNotices;
using testing::TempDir;

ChartLibrary LibraryAt(const std::string& path, const std::string& title) {
  ChartLibrary library;
  library.Path = path;
  library.Title = title;
  return library;
}

TEST(LibraryFile, HeaderOfANewLibrary) {
  TempDir dir;
  RecordingNotices notices;
  FileError error;
  ASSERT_TRUE(CreateLibrary(LibraryAt(dir.File("charts.vlb"), "Charts"), notices, error));
  const auto bytes = ReadBytes(dir.File("charts.vlb"));
  ASSERT_EQ(bytes.size(), 58u);
  const std::vector<unsigned char> start = {0x56, 0x4C, 0x31, 0x35, 0x06, 0x43, 0x68, 0x61, 0x72, 0x74, 0x73};
  EXPECT_TRUE(std::equal(start.begin(), start.end(), bytes.begin()));
  for (std::size_t i = start.size(); i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0) << i;
  // The status notice for the creation, shown for a second.
  ASSERT_EQ(notices.statuses.size(), 1u);
  EXPECT_EQ(notices.statuses[0].title, Cp866("Библиотека создана"));
  EXPECT_EQ(notices.statuses[0].text, " ");
  EXPECT_EQ(notices.pausedMilliseconds, 1000);
  EXPECT_FALSE(notices.statusShown);
}

TEST(LibraryFile, RecordsAreAppendedWhole) {
  TempDir dir;
  RecordingNotices notices;
  FileError error;
  const ChartLibrary library = LibraryAt(dir.File("charts.vlb"), "Charts");
  ASSERT_TRUE(CreateLibrary(library, notices, error));
  ChartRecord record;
  for (int i = 0; i < 3; ++i) {
    record.Day = 1000 + i;
    ASSERT_EQ(AppendRecord(record, library, notices, error), AppendResult::kWritten);
  }
  const auto bytes = ReadBytes(dir.File("charts.vlb"));
  ASSERT_EQ(bytes.size(), 6127u);
  for (int i = 0; i < 3; ++i) {
    std::array<std::uint8_t, kRecordSize> stored{};
    std::copy_n(bytes.begin() + 58 + 2023 * i, kRecordSize, stored.begin());
    EXPECT_EQ(DeserializeRecord(stored).Day, 1000 + i);
  }
}

TEST(LibraryFile, AnExistingFileStartsOverAndALongTitleIsCut) {
  TempDir dir;
  dir.Write("old.vlb", std::string(10000, 'x'));
  RecordingNotices notices;
  FileError error;
  ChartLibrary library = LibraryAt(dir.File("old.vlb"), "Abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(library.Title.str(), "Abcdefghijklmnopqrst");
  ASSERT_TRUE(CreateLibrary(library, notices, error));
  const auto bytes = ReadBytes(dir.File("old.vlb"));
  ASSERT_EQ(bytes.size(), 58u);
  EXPECT_EQ(bytes[4], 20);
  EXPECT_EQ(bytes[24], 't');
}

TEST(LibraryFile, AVanishedLibraryIsReportedAndNothingIsCreated) {
  TempDir dir;
  RecordingNotices notices;
  FileError error;
  const ChartLibrary library = LibraryAt(dir.File("charts.vlb"), "Charts");
  ASSERT_TRUE(CreateLibrary(library, notices, error));
  ASSERT_EQ(AppendRecord(ChartRecord{}, library, notices, error), AppendResult::kWritten);
  std::filesystem::remove(dir.File("charts.vlb"));
  EXPECT_EQ(AppendRecord(ChartRecord{}, library, notices, error), AppendResult::kLibraryMissing);
  ASSERT_EQ(notices.messages.size(), 1u);
  EXPECT_EQ(notices.messages[0],
            Cp866("Вы изменили путь к файлам библиотек!      Библиотека не найдена в текущем каталоге"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("charts.vlb")));
}

TEST(LibraryFile, AFullDeviceIsAFailureNotASuccess) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  RecordingNotices notices;
  FileError error;
  EXPECT_FALSE(CreateLibrary(LibraryAt("/dev/full", "Full"), notices, error));
  EXPECT_EQ(error.osError, ENOSPC);
  EXPECT_EQ(error.action, "write");
  EXPECT_EQ(AppendRecord(ChartRecord{}, LibraryAt("/dev/full", "Full"), notices, error), AppendResult::kWriteFailed);
  EXPECT_EQ(error.osError, ENOSPC);
}

TEST(LibraryFile, AnUncreatableLibraryReportsTheSystemError) {
  TempDir dir;
  RecordingNotices notices;
  FileError error;
  EXPECT_FALSE(CreateLibrary(LibraryAt(dir.File("no/such/dir/x.vlb"), "X"), notices, error));
  EXPECT_EQ(error.osError, ENOENT);
  EXPECT_EQ(error.action, "create");
  EXPECT_TRUE(notices.statuses.empty());
}

}  // namespace
}  // namespace dat2vlb
