#include "library/library_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace dat2vlb {
namespace {

using testing::ReadBytes;
using testing::TempDir;

ChartLibrary LibraryAt(const std::string& path, const std::string& title) {
  ChartLibrary library;
  library.Path = path;
  library.Title = title;
  return library;
}

TEST(LibraryFile, HeaderOfANewLibrary) {
  TempDir dir;
  FileError error;
  ASSERT_TRUE(CreateLibrary(LibraryAt(dir.File("charts.vlb"), "Charts"), error));
  const auto bytes = ReadBytes(dir.File("charts.vlb"));
  ASSERT_EQ(bytes.size(), 58u);
  const std::vector<unsigned char> start = {0x56, 0x4C, 0x31, 0x35, 0x06, 0x43, 0x68, 0x61, 0x72, 0x74, 0x73};
  EXPECT_TRUE(std::equal(start.begin(), start.end(), bytes.begin()));
  for (std::size_t i = start.size(); i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0) << i;
}

TEST(LibraryFile, RecordsAreAppendedWhole) {
  TempDir dir;
  FileError error;
  const ChartLibrary library = LibraryAt(dir.File("charts.vlb"), "Charts");
  ASSERT_TRUE(CreateLibrary(library, error));
  ChartRecord record;
  for (int i = 0; i < 3; ++i) {
    record.Day = 1000 + i;
    ASSERT_EQ(AppendRecord(record, library, error), AppendResult::kWritten);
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
  FileError error;
  ChartLibrary library = LibraryAt(dir.File("old.vlb"), "Abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(library.Title.str(), "Abcdefghijklmnopqrst");
  ASSERT_TRUE(CreateLibrary(library, error));
  const auto bytes = ReadBytes(dir.File("old.vlb"));
  ASSERT_EQ(bytes.size(), 58u);
  EXPECT_EQ(bytes[4], 20);
  EXPECT_EQ(bytes[24], 't');
}

TEST(LibraryFile, AVanishedLibraryIsReportedAsMissingAndNothingIsCreated) {
  TempDir dir;
  FileError error;
  const ChartLibrary library = LibraryAt(dir.File("charts.vlb"), "Charts");
  ASSERT_TRUE(CreateLibrary(library, error));
  ASSERT_EQ(AppendRecord(ChartRecord{}, library, error), AppendResult::kWritten);
  std::filesystem::remove(dir.File("charts.vlb"));
  EXPECT_EQ(AppendRecord(ChartRecord{}, library, error), AppendResult::kLibraryMissing);
  EXPECT_FALSE(std::filesystem::exists(dir.File("charts.vlb")));
}

TEST(LibraryFile, AFullDeviceIsAFailureNotASuccess) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  FileError error;
  EXPECT_FALSE(CreateLibrary(LibraryAt("/dev/full", "Full"), error));
  EXPECT_EQ(error.osError, ENOSPC);
  EXPECT_EQ(error.action, "write");
  EXPECT_EQ(AppendRecord(ChartRecord{}, LibraryAt("/dev/full", "Full"), error), AppendResult::kWriteFailed);
  EXPECT_EQ(error.osError, ENOSPC);
}

TEST(LibraryFile, AnUncreatableLibraryReportsTheSystemError) {
  TempDir dir;
  FileError error;
  EXPECT_FALSE(CreateLibrary(LibraryAt(dir.File("no/such/dir/x.vlb"), "X"), error));
  EXPECT_EQ(error.osError, ENOENT);
  EXPECT_EQ(error.action, "create");
  EXPECT_FALSE(std::filesystem::exists(dir.File("no/such/dir/x.vlb")));
}

}  // namespace
}  // namespace dat2vlb
