#include "library/library_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace dat2vlb {

using detail::AppendRecord;
using detail::AppendResult;
using detail::ChartLibrary;
using detail::ChartRecord;
using detail::CreateLibrary;
using detail::DeserializeRecord;
using detail::FileError;
using detail::kLibraryHeaderSize;
using detail::kRecordSize;
using detail::kRecordsPerWrite;
using detail::LibraryHold;
using detail::NameTheSameFile;
using detail::QueueWritten;
using detail::SerializeRecord;

namespace {

using testing::ReadBytes;
using testing::TempDir;

ChartLibrary LibraryAt(const std::string& path, const std::string& title) {
  ChartLibrary library;
  library.path = path;
  library.title = title;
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
  EXPECT_EQ(library.title.String(), "Abcdefghijklmnopqrst");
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

// One hold at a time: a second hold on the same file (another open file, as
// another run would have) is refused and changes nothing; once the first is
// given up the file is free.
TEST(LibraryHold, OneHolderAtATime) {
  TempDir dir;
  dir.Write("charts.vlb", "old contents");
  FileError error;
  {
    LibraryHold first;
    ASSERT_EQ(first.Take(dir.File("charts.vlb"), error), LibraryHold::Result::kHeld);
    LibraryHold second;
    EXPECT_EQ(second.Take(dir.File("charts.vlb"), error), LibraryHold::Result::kHeldByOther);
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(testing::ReadBytes(dir.File("charts.vlb")).size(), 12u);  // taking a file does not empty it
  }
  LibraryHold again;
  EXPECT_EQ(again.Take(dir.File("charts.vlb"), error), LibraryHold::Result::kHeld);
}

// A device is no library file: two holds on /dev/null at once (two runs
// writing to it) do not refuse each other.
TEST(LibraryHold, ADeviceIsHeldByAnyNumberOfRunsAtOnce) {
#ifdef _WIN32
  GTEST_SKIP() << "no /dev/null on Windows";
#else
  FileError error;
  LibraryHold first;
  ASSERT_EQ(first.Take("/dev/null", error), LibraryHold::Result::kHeld);
  LibraryHold second;
  EXPECT_EQ(second.Take("/dev/null", error), LibraryHold::Result::kHeld);
  EXPECT_TRUE(first.Held());
  EXPECT_TRUE(second.Held());
#endif
}

// Giving a hold up before the header removes the file that the hold created,
// and only that one.
TEST(LibraryHold, AbandoningRemovesOnlyAFileItCreated) {
  TempDir dir;
  FileError error;
  LibraryHold fresh;
  ASSERT_EQ(fresh.Take(dir.File("new.vlb"), error), LibraryHold::Result::kHeld);
  EXPECT_TRUE(std::filesystem::exists(dir.File("new.vlb")));
  fresh.Abandon();
  EXPECT_FALSE(std::filesystem::exists(dir.File("new.vlb")));

  dir.Write("old.vlb", "old contents");
  LibraryHold existing;
  ASSERT_EQ(existing.Take(dir.File("old.vlb"), error), LibraryHold::Result::kHeld);
  existing.Abandon();
  EXPECT_EQ(testing::ReadBytes(dir.File("old.vlb")).size(), 12u);
}

// A device cannot be emptied or removed: /dev/full refuses the header and
// stays where it is.
TEST(LibraryHold, ADeviceThatRefusesTheHeaderIsNotRemoved) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  FileError error;
  LibraryHold hold;
  ASSERT_EQ(hold.Take("/dev/full", error), LibraryHold::Result::kHeld);
  EXPECT_FALSE(CreateLibrary(LibraryAt("/dev/full", "Full"), hold, error));
  EXPECT_EQ(error.osError, ENOSPC);
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

// A library held and created in a fresh folder, with one record appended.
class HeldLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(hold_.Take(dir_.File("charts.vlb"), error_), LibraryHold::Result::kHeld);
    ASSERT_TRUE(CreateLibrary(library_, hold_, error_));
    ASSERT_EQ(AppendRecord(ChartRecord{}, library_, hold_, error_), AppendResult::kWritten);
  }

  TempDir dir_;
  FileError error_;
  const ChartLibrary library_ = LibraryAt(dir_.File("charts.vlb"), "Charts");
  LibraryHold hold_;
};

// Queued records wait until the queue is full or written; each write puts
// them whole after the records before, in the order they were queued.
TEST_F(HeldLibrary, QueuedRecordsAreWrittenTogetherInTheirOrder) {
  const auto records = [&] {
    return (testing::ReadBytes(dir_.File("charts.vlb")).size() - kLibraryHeaderSize) / kRecordSize;
  };
  ChartRecord record;
  for (std::size_t i = 1; i < kRecordsPerWrite; ++i) {
    record.Day = static_cast<std::int32_t>(i);
    const QueueWritten queued = hold_.Queue(SerializeRecord(record), error_);
    EXPECT_EQ(queued.records, 0u);
  }
  EXPECT_EQ(hold_.Queued(), kRecordsPerWrite - 1);
  EXPECT_EQ(records(), 1u);  // only the one of SetUp so far
  record.Day = static_cast<std::int32_t>(kRecordsPerWrite);
  const QueueWritten full = hold_.Queue(SerializeRecord(record), error_);
  EXPECT_EQ(full.result, AppendResult::kWritten);
  EXPECT_EQ(full.records, kRecordsPerWrite);
  EXPECT_EQ(full.kept, kRecordsPerWrite);
  EXPECT_EQ(hold_.Queued(), 0u);
  EXPECT_EQ(records(), 1u + kRecordsPerWrite);

  record.Day = 1000;
  EXPECT_EQ(hold_.Queue(SerializeRecord(record), error_).records, 0u);
  const QueueWritten rest = hold_.WriteQueued(error_);
  EXPECT_EQ(rest.result, AppendResult::kWritten);
  EXPECT_EQ(rest.records, 1u);
  EXPECT_EQ(hold_.WriteQueued(error_).records, 0u);  // nothing left
  ASSERT_TRUE(hold_.Release(error_));
  const auto bytes = testing::ReadBytes(dir_.File("charts.vlb"));
  ASSERT_EQ(bytes.size(), kLibraryHeaderSize + (2 + kRecordsPerWrite) * kRecordSize);
  for (std::size_t i = 1; i < 2 + kRecordsPerWrite; ++i) {
    std::array<std::uint8_t, kRecordSize> stored{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(kLibraryHeaderSize + i * kRecordSize), kRecordSize,
                stored.begin());
    EXPECT_EQ(DeserializeRecord(stored).Day, i <= kRecordsPerWrite ? static_cast<std::int32_t>(i) : 1000) << i;
  }
}

// A library deleted while records wait in the queue gets none of them: they
// are all reported missing, and no file is made under the name.
TEST_F(HeldLibrary, QueuedRecordsOfADeletedLibraryAreReportedMissing) {
  if (detail::platform::OpenFilesKeepTheirName()) GTEST_SKIP() << "a held library cannot be deleted on this system";
  for (int i = 0; i < 3; ++i) hold_.Queue(SerializeRecord(ChartRecord{}), error_);
  std::filesystem::remove(dir_.File("charts.vlb"));
  const QueueWritten written = hold_.WriteQueued(error_);
  EXPECT_EQ(written.result, AppendResult::kLibraryMissing);
  EXPECT_EQ(written.records, 3u);
  EXPECT_EQ(written.kept, 0u);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("charts.vlb")));
}

// Where a held file keeps its name (Windows), the held library cannot be
// deleted, moved or renamed during the run: the system refuses, and the
// records still go into it.
TEST_F(HeldLibrary, WhereHeldFilesKeepTheirNameTheLibraryCannotBeDeletedOrMoved) {
  if (!detail::platform::OpenFilesKeepTheirName()) GTEST_SKIP() << "this system lets a held file be deleted or moved";
  std::error_code refused;
  EXPECT_FALSE(std::filesystem::remove(dir_.File("charts.vlb"), refused));
  EXPECT_TRUE(refused);
  refused.clear();
  std::filesystem::rename(dir_.File("charts.vlb"), dir_.File("moved.vlb"), refused);
  EXPECT_TRUE(refused);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("moved.vlb")));
  ASSERT_EQ(AppendRecord(ChartRecord{}, library_, hold_, error_), AppendResult::kWritten);
  EXPECT_TRUE(hold_.Release(error_));
  EXPECT_EQ(testing::ReadBytes(dir_.File("charts.vlb")).size(), kLibraryHeaderSize + 2 * kRecordSize);
  // Released, it can be moved again.
  std::filesystem::rename(dir_.File("charts.vlb"), dir_.File("moved.vlb"));
  EXPECT_TRUE(std::filesystem::exists(dir_.File("moved.vlb")));
}

// A file put under the library's name after the library was deleted is not
// the held library: nothing is appended to it.
TEST_F(HeldLibrary, AFileThatTookTheLibrarysNameIsLeftAlone) {
  if (detail::platform::OpenFilesKeepTheirName()) GTEST_SKIP() << "a held library cannot be deleted on this system";
  std::filesystem::remove(dir_.File("charts.vlb"));
  dir_.Write("charts.vlb", "another run's file");
  EXPECT_EQ(AppendRecord(ChartRecord{}, library_, hold_, error_), AppendResult::kLibraryMissing);
  EXPECT_EQ(testing::ReadBytes(dir_.File("charts.vlb")).size(), 18u);
}

// A held library moved away during the run is missing under its name: the
// records after it are not appended to the moved file, and no file is made
// under the name.
TEST_F(HeldLibrary, ALibraryMovedAwayGetsNoMoreRecords) {
  if (detail::platform::OpenFilesKeepTheirName()) GTEST_SKIP() << "a held library cannot be moved on this system";
  std::filesystem::rename(dir_.File("charts.vlb"), dir_.File("moved.vlb"));
  EXPECT_EQ(AppendRecord(ChartRecord{}, library_, hold_, error_), AppendResult::kLibraryMissing);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("charts.vlb")));
  // Moved back, it takes the records again, after the ones it has.
  std::filesystem::rename(dir_.File("moved.vlb"), dir_.File("charts.vlb"));
  ASSERT_EQ(AppendRecord(ChartRecord{}, library_, hold_, error_), AppendResult::kWritten);
  EXPECT_TRUE(hold_.Release(error_));
  EXPECT_EQ(testing::ReadBytes(dir_.File("charts.vlb")).size(), kLibraryHeaderSize + 2 * kRecordSize);
}

TEST(LibraryFile, NamesOfTheSameFile) {
  TempDir dir;
  dir.Write("a.dat", "x");
  dir.Write("b.dat", "x");
  std::filesystem::create_directory(dir.Path() / "sub");
  std::filesystem::create_hard_link(dir.Path() / "a.dat", dir.Path() / "hard.vlb");
#ifndef _WIN32  // a symbolic link needs a privilege on Windows
  std::filesystem::create_symlink(dir.Path() / "a.dat", dir.Path() / "soft.vlb");
#endif
  EXPECT_TRUE(NameTheSameFile(dir.File("a.dat"), dir.File("a.dat")));
  EXPECT_TRUE(NameTheSameFile(dir.File("sub/../a.dat"), dir.File("a.dat")));
  EXPECT_TRUE(NameTheSameFile(dir.File("hard.vlb"), dir.File("a.dat")));
#ifndef _WIN32
  EXPECT_TRUE(NameTheSameFile(dir.File("soft.vlb"), dir.File("a.dat")));
#endif
  // Where the file system ignores letter case, another case is the same file.
  EXPECT_EQ(NameTheSameFile(dir.File("A.DAT"), dir.File("a.dat")), detail::platform::FileNamesIgnoreCase());
  EXPECT_FALSE(NameTheSameFile(dir.File("a.dat"), dir.File("b.dat")));  // same contents, other file
  EXPECT_FALSE(NameTheSameFile(dir.File("a.dat"), dir.File("missing.vlb")));
  EXPECT_FALSE(NameTheSameFile(dir.File("missing.vlb"), dir.File("missing.vlb")));
}

}  // namespace
}  // namespace dat2vlb
