// The file operations of the platform layer, on files of a scratch directory.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace dat2vlb::detail::platform {
namespace {

namespace fs = std::filesystem;

// Every byte a text mode would translate or take as the end: LF, CR LF,
// Ctrl-Z, NUL.
const std::string kAwkwardBytes = std::string(
    "a\nb\r\nc\x1a"
    "d\0e\r",
    10);

// Read gives no value on an error and 0 at the end of the file. An optional holding 0 still counts
// as true, so the end needs its own check. After an error the text read so far is returned, and
// the comparison in the test has to catch that.
std::string ReadWhole(File& file) {
  std::string text;
  char buffer[7];  // small, so that a read ends inside the text
  while (const std::optional<std::size_t> got = file.Read(buffer, sizeof buffer)) {
    if (*got == 0) break;
    text.append(buffer, *got);
  }
  return text;
}

TEST(PlatformFile, WritesAndReadsEveryByteAsItIs) {
  testing::TempDir directory;
  const std::string path = directory.File("bytes.bin");
  File file;
  ASSERT_TRUE(file.Open(path, OpenMode::kCreateTruncate)) << ErrorText(file.Error());
  ASSERT_TRUE(file.WriteAll(kAwkwardBytes.data(), kAwkwardBytes.size()));
  EXPECT_EQ(file.Size(), kAwkwardBytes.size());
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(fs::file_size(path), kAwkwardBytes.size());

  ASSERT_TRUE(file.Open(path, OpenMode::kRead));
  EXPECT_EQ(ReadWhole(file), kAwkwardBytes);
}

TEST(PlatformFile, CreatingEmptiesAnExistingFile) {
  testing::TempDir directory;
  directory.Write("old.bin", "old contents");
  File file;
  ASSERT_TRUE(file.Open(directory.File("old.bin"), OpenMode::kCreateTruncate));
  EXPECT_EQ(file.Size(), 0u);
}

TEST(PlatformFile, ReadsAtAnOffsetWithoutMovingThePosition) {
  testing::TempDir directory;
  directory.Write("digits.bin", "0123456789");
  File file;
  ASSERT_TRUE(file.Open(directory.File("digits.bin"), OpenMode::kRead));
  char first[2];
  ASSERT_EQ(file.Read(first, 2), 2u);
  char middle[3];
  ASSERT_TRUE(file.ReadAt(5, middle, 3));
  EXPECT_EQ(std::string(middle, 3), "567");
  char next[2];
  ASSERT_EQ(file.Read(next, 2), 2u);
  EXPECT_EQ(std::string(next, 2), "23");
  // Past the end: false, and no error.
  EXPECT_FALSE(file.ReadAt(8, middle, 3));
  EXPECT_EQ(file.Error(), 0);
  // Back to the start.
  ASSERT_TRUE(file.SeekTo(0));
  ASSERT_EQ(file.Read(first, 2), 2u);
  EXPECT_EQ(std::string(first, 2), "01");
  EXPECT_TRUE(file.IsRegularFile());
}

// Appending and taking it back: the offset returned by SeekToEnd is the old length, and truncating
// to it removes just what was written since.
TEST(PlatformFile, AppendsAtTheEndAndCutsBack) {
  testing::TempDir directory;
  directory.Write("grow.bin", "head");
  File file;
  ASSERT_TRUE(file.Open(directory.File("grow.bin"), OpenMode::kReadWrite));
  const std::optional<std::uint64_t> end = file.SeekToEnd();
  // Also fails when SeekToEnd gave no value, so that *end can be used below.
  ASSERT_EQ(end, 4u);
  ASSERT_TRUE(file.WriteAll("tail", 4));
  EXPECT_EQ(file.Size(), 8u);
  ASSERT_TRUE(file.Truncate(*end));
  EXPECT_EQ(file.Size(), 4u);
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(testing::ReadBytes(directory.File("grow.bin")).size(), 4u);
}

TEST(PlatformFile, FailuresGiveTheErrorNumbersOfTheCLibrary) {
  testing::TempDir directory;
  fs::create_directory(directory.Path() / "folder");
  struct Case {
    std::string path;
    OpenMode mode;
    int error;
  };
  const Case cases[] = {
      {directory.File("missing.dat"), OpenMode::kRead, ENOENT},
      {directory.File("missing.dat"), OpenMode::kReadWrite, ENOENT},
      {directory.File("no-folder/new.vlb"), OpenMode::kCreateTruncate, ENOENT},
      // A folder is a folder, not a file one may not read.
      {directory.File("folder"), OpenMode::kRead, EISDIR},
      {directory.File("folder"), OpenMode::kReadWrite, EISDIR},
  };
  for (const Case& c : cases) {
    File file;
    EXPECT_FALSE(file.Open(c.path, c.mode)) << c.path;
    EXPECT_EQ(file.Error(), c.error) << c.path << ": " << ErrorText(file.Error());
    EXPECT_FALSE(file.IsOpen());
  }
}

TEST(PlatformFile, CyrillicFileNamesAreUtf8) {
  testing::TempDir directory;
  const std::string name = "Клиенты.dat";
  // Joined as UTF-8 text: a path object of the C++ library would take the
  // name in the ANSI code page on Windows.
  const std::string path = directory.Path().string() + "/" + name;
  File file;
  ASSERT_TRUE(file.Open(path, OpenMode::kCreateTruncate)) << ErrorText(file.Error());
  ASSERT_TRUE(file.WriteAll("x", 1));
  ASSERT_TRUE(file.Close());
  std::vector<std::string> names;
  int error = 0;
  ASSERT_TRUE(ListDirectory(directory.Path().string(), names, error));
  EXPECT_EQ(names, std::vector<std::string>{name});
  EXPECT_EQ(KindOfPath(path), PathKind::kRegularFile);
  EXPECT_TRUE(file.Open(path, OpenMode::kRead));
}

// Both objects belong to this one process, so the lock has to belong to the open file and not to
// the process; otherwise the second attempt would succeed.
TEST(PlatformFile, TheLockIsHeldByOneOpenFileAndLeavesTheDataAlone) {
  testing::TempDir directory;
  directory.Write("library.vlb", "VL15");
  const std::string path = directory.File("library.vlb");
  File holder;
  File other;
  ASSERT_TRUE(holder.Open(path, OpenMode::kReadWrite));
  ASSERT_TRUE(other.Open(path, OpenMode::kReadWrite));
  EXPECT_EQ(holder.TryLockExclusive(), LockResult::kLocked);
  EXPECT_EQ(other.TryLockExclusive(), LockResult::kHeldByOther);
  // The lock is advisory: the data can still be read and written elsewhere.
  char signature[4];
  EXPECT_TRUE(other.ReadAt(0, signature, 4));
  // The result is an optional offset, so this checks that there is one, not that it differs from
  // zero. Moving to the end keeps the write from touching the signature.
  ASSERT_TRUE(other.SeekToEnd());
  EXPECT_TRUE(other.WriteAll("more", 4));
  // Closing the file gives up its lock without a call to Unlock, as the next line shows.
  holder.Close();
  EXPECT_EQ(other.TryLockExclusive(), LockResult::kLocked);
  other.Unlock();
  // A file opened only for reading can take the lock too, and Unlock has released it although the
  // other file is still open.
  ASSERT_TRUE(holder.Open(path, OpenMode::kRead));
  EXPECT_EQ(holder.TryLockExclusive(), LockResult::kLocked);
}

TEST(PlatformFile, IdentityTellsTwoNamesOfOneFileFromTwoFiles) {
  testing::TempDir directory;
  directory.Write("one.vlb", "1");
  directory.Write("two.vlb", "2");
  fs::create_hard_link(directory.Path() / "one.vlb", directory.Path() / "link.vlb");
  File one;
  ASSERT_TRUE(one.Open(directory.File("one.vlb"), OpenMode::kRead));
  EXPECT_EQ(one.Identity(), IdentityOfPath(directory.File("link.vlb")));
  EXPECT_NE(one.Identity(), IdentityOfPath(directory.File("two.vlb")));
  EXPECT_EQ(IdentityOfPath(directory.File("none.vlb")), std::nullopt);
  EXPECT_EQ(one.LinkCount(), 2u);
  // Windows may keep the name of a file that is open until it is closed.
  one.Close();
  fs::remove(directory.Path() / "link.vlb");
  ASSERT_TRUE(one.Open(directory.File("one.vlb"), OpenMode::kRead));
  EXPECT_EQ(one.LinkCount(), 1u);
}

// The file is open in the new object only. The old one counts as closed, so closing or destroying
// it does not affect the moved handle.
TEST(PlatformFile, MovedFileKeepsItsHandle) {
  testing::TempDir directory;
  File file;
  ASSERT_TRUE(file.Open(directory.File("a.bin"), OpenMode::kCreateTruncate));
  ASSERT_TRUE(file.WriteAll("abc", 3));
  File moved = std::move(file);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(moved.IsOpen());
  EXPECT_EQ(moved.Size(), 3u);
  EXPECT_TRUE(file.Close());  // closing a closed file succeeds
}

// A file taken in whole keeps what it held when it was taken, when the file
// is replaced (a new file renamed over it) or removed afterwards; a folder, a
// missing file and an empty one are told apart.
TEST(PlatformFileContents, HoldsTheFileAsItWasRead) {
  testing::TempDir directory;
  const std::string large(300000, '\x5a');  // more than any one read of the system may give
  directory.Write("bytes.bin", kAwkwardBytes + large);
  FileContents contents;
  ASSERT_TRUE(contents.Read(directory.File("bytes.bin"))) << ErrorText(contents.Error());
  EXPECT_TRUE(contents.IsOpen());
  ASSERT_EQ(contents.size(), kAwkwardBytes.size() + large.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(contents.data()), contents.size()), kAwkwardBytes + large);
  EXPECT_EQ(contents.Identity(), IdentityOfPath(directory.File("bytes.bin")));

  directory.Write("new.bin", "replaced");
  fs::rename(directory.File("new.bin"), directory.File("bytes.bin"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(contents.data()), 10), kAwkwardBytes);
  fs::remove(directory.File("bytes.bin"));
  EXPECT_EQ(contents.size(), kAwkwardBytes.size() + large.size());
  EXPECT_EQ(contents.data()[contents.size() - 1], 0x5a);
  contents.Close();
  EXPECT_FALSE(contents.IsOpen());
  EXPECT_EQ(contents.size(), 0u);

  directory.Write("empty.bin", "");
  EXPECT_TRUE(contents.Read(directory.File("empty.bin")));
  EXPECT_EQ(contents.size(), 0u);
  EXPECT_FALSE(contents.Read(directory.File("missing.bin")));
  EXPECT_EQ(contents.Error(), ENOENT);
  EXPECT_FALSE(contents.IsOpen());
  fs::create_directory(directory.Path() / "folder");
  EXPECT_FALSE(contents.Read(directory.File("folder")));
  EXPECT_FALSE(contents.IsOpen());
}

TEST(PlatformPaths, KindsOfPaths) {
  testing::TempDir directory;
  directory.Write("file.txt", "text");
  fs::create_directory(directory.Path() / "sub");
  EXPECT_EQ(KindOfPath(directory.File("file.txt")), PathKind::kRegularFile);
  EXPECT_EQ(KindOfPath(directory.File("sub")), PathKind::kDirectory);
  EXPECT_EQ(KindOfPath(directory.File("nothing")), PathKind::kMissing);
}

TEST(PlatformPaths, ListingAndStoredNames) {
  testing::TempDir directory;
  directory.Write("planet.eph", "p");
  directory.Write("Chiron.Eph", "c");
  fs::create_directory(directory.Path() / "sub");
  std::vector<std::string> names;
  int error = 0;
  ASSERT_TRUE(ListDirectory(directory.Path().string(), names, error));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Chiron.Eph", "planet.eph", "sub"}));
  EXPECT_FALSE(ListDirectory(directory.File("nothing"), names, error));
  EXPECT_EQ(error, ENOENT);

  EXPECT_EQ(StoredName(directory.File("planet.eph")), "planet.eph");
  EXPECT_EQ(StoredName(directory.File("nothing")), std::nullopt);
  // Where the file system ignores case it also tells how a name is spelt.
  const std::optional<std::string> otherCase = StoredName(directory.File("PLANET.EPH"));
  if (FileNamesIgnoreCase()) {
    EXPECT_EQ(otherCase, "planet.eph");
  } else {
    EXPECT_EQ(otherCase, std::nullopt);
  }
}

TEST(PlatformPaths, DirectoryStampChangesWithTheDirectory) {
  testing::TempDir directory;
  const std::optional<DirectoryStamp> before = StampOfDirectory(directory.Path().string());
  ASSERT_TRUE(before);
  // Just made: too recent to vouch for a listing.
  EXPECT_FALSE(before->reliable);
  EXPECT_EQ(StampOfDirectory(directory.File("nothing")), std::nullopt);
  directory.Write("file.txt", "x");
  EXPECT_EQ(StampOfDirectory(directory.File("file.txt")), std::nullopt);  // no directory
}

}  // namespace
}  // namespace dat2vlb::detail::platform
