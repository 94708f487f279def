/*
 * Checks how a library file is read back, from sound files to cut and damaged ones. Most tests
 * build an image in memory, change or shorten it at known offsets, and look at two results side by
 * side: the list of damage and whatever could still be read. The layout behind the numbers is a
 * 58-byte header followed by records of 2023 bytes. The last test opens a reader on a real file
 * and asks for single records by number, even after the file has shrunk under it.
 */
#include "library/library_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "text/cp866.h"
#include "library/library_file.h"
#include "support/library_image.h"
#include "support/temp_dir.h"
#include "support/whole_library.h"

namespace dat2vlb {

using detail::AppendRecord;
using detail::AppendResult;
using detail::ChartLibrary;
using detail::ChartRecord;
using detail::Cp866;
using detail::CreateLibrary;
using detail::FileError;
using detail::kPointCount;
using detail::LibraryDamage;
using detail::LibraryProblem;
using detail::LibraryReader;
using detail::RecordCountOfSize;
using testing::LibraryContents;
using testing::ReadLibrary;
using testing::ReadLibraryBytes;

namespace {

using testing::LibraryBytes;
using testing::LibraryHeaderBytes;
using testing::SampleRecord;

// The negative days and times need signed fields, and 90000 does not fit in 16 bits. Each call
// builds the records anew, so a test can compare against a fresh set without keeping its own copy.
std::vector<ChartRecord> ThreeRecords() {
  return {SampleRecord("Anna", 35489, 27000, 0.1), SampleRecord("Boris", 51544, -3600, 0.2),
          SampleRecord("Вера", -100841, 90000, 0.3)};
}

// Keeps the order of the damage list, so the comparisons below check the order of the reports as
// well as their kinds.
std::vector<LibraryProblem> ProblemsOf(const LibraryContents& contents) {
  std::vector<LibraryProblem> problems;
  for (const LibraryDamage& d : contents.damage) problems.push_back(d.problem);
  return problems;
}

TEST(LibraryReader, ReadsBackEveryFieldOfEveryRecord) {
  const std::vector<ChartRecord> records = ThreeRecords();
  const std::vector<std::uint8_t> bytes = LibraryBytes(Cp866("Картотека"), records);
  // Checks the image itself first: 58 + 3 * 2023 = 6127 bytes. With a wrong image the field
  // comparisons below would say nothing about the reader.
  ASSERT_EQ(bytes.size(), 58u + 3u * 2023u);

  const LibraryContents contents = ReadLibraryBytes(bytes);
  EXPECT_TRUE(contents.readable);
  EXPECT_FALSE(contents.Damaged());
  EXPECT_EQ(contents.fileSize, bytes.size());
  EXPECT_EQ(contents.header.signature, "VL15");
  EXPECT_EQ(contents.header.title.String(), Cp866("Картотека"));
  for (const auto& password : contents.header.passwords) EXPECT_TRUE(password.empty());
  ASSERT_EQ(contents.records.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const ChartRecord& read = contents.records[i];
    const ChartRecord& written = records[i];
    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(read.Day, written.Day);
    EXPECT_EQ(read.time, written.time);
    EXPECT_EQ(read.longitude, written.longitude);
    EXPECT_EQ(read.latitude, written.latitude);
    EXPECT_EQ(read.zone, written.zone);
    EXPECT_EQ(read.deltaT, written.deltaT);
    EXPECT_EQ(read.caption, written.caption);
    EXPECT_EQ(read.place, written.place);
    EXPECT_EQ(read.houseSystem, written.houseSystem);
    // Compared point by point so that a failure names the point; the whole-record comparison would
    // just say that something differs.
    for (std::size_t p = 0; p < kPointCount; ++p) EXPECT_EQ(read.points[p], written.points[p]) << "point " << p;
    EXPECT_EQ(read, written);  // and whatever the field list above misses
  }
  EXPECT_FALSE(contents.partialRecordName.has_value());
  EXPECT_EQ(contents.partialRecordBytes, 0u);
}

TEST(LibraryReader, ReadsWhatTheLibraryWriterWrote) {
  // Here the bytes come from the real writer instead of the test helper, so writer and reader are
  // checked against each other.
  const testing::TempDir dir;
  FileError error;
  ChartLibrary library;
  library.path = dir.File("written.vlb");
  library.title = Cp866("Клиенты");
  // The file has to be created before records are appended, because appending reports a missing
  // library instead of making one.
  ASSERT_TRUE(CreateLibrary(library, error)) << error.action;
  for (const ChartRecord& record : ThreeRecords()) {
    ASSERT_EQ(AppendRecord(record, library, error), AppendResult::kWritten) << error.action;
  }

  const LibraryContents contents = ReadLibrary(dir.File("written.vlb"));
  EXPECT_FALSE(contents.Damaged());
  EXPECT_EQ(contents.fileSize, 58u + 3u * 2023u);
  EXPECT_EQ(contents.header.title.String(), Cp866("Клиенты"));
  EXPECT_EQ(contents.records, ThreeRecords());
}

TEST(LibraryReader, AHeaderWithoutRecordsIsAnEmptyLibrary) {
  // Exactly 58 bytes: a complete header with nothing after it is a sound library, not a damaged
  // one.
  const LibraryContents contents = ReadLibraryBytes(LibraryHeaderBytes("Charts"));
  EXPECT_FALSE(contents.Damaged());
  EXPECT_EQ(contents.header.title.String(), "Charts");
  EXPECT_TRUE(contents.records.empty());
}

TEST(LibraryReader, RecordCountFollowsTheSize) {
  // The count is the number of whole records behind the header. Sizes below 58 need care, as an
  // unsigned 0 - 58 would wrap to a huge number; 2022 bytes after the last whole record are one
  // short of another.
  EXPECT_EQ(RecordCountOfSize(0), 0u);
  EXPECT_EQ(RecordCountOfSize(58), 0u);
  EXPECT_EQ(RecordCountOfSize(58 + 2022), 0u);
  EXPECT_EQ(RecordCountOfSize(58 + 2023), 1u);
  EXPECT_EQ(RecordCountOfSize(6127), 3u);
  EXPECT_EQ(RecordCountOfSize(6127 + 2022), 3u);
}

TEST(LibraryReader, AWrongSignatureIsReportedAndTheRecordsStillRead) {
  std::vector<std::uint8_t> bytes = LibraryBytes("Charts", ThreeRecords());
  // The signature takes bytes 0 to 3, so this changes its last character and leaves the title and
  // records as they were.
  bytes[3] = '4';  // "VL14"
  const LibraryContents contents = ReadLibraryBytes(bytes);
  EXPECT_EQ(ProblemsOf(contents), std::vector<LibraryProblem>{LibraryProblem::kWrongSignature});
  EXPECT_EQ(contents.header.signature, "VL14");
  EXPECT_EQ(contents.records, ThreeRecords());
}

TEST(LibraryReader, AFileShorterThanItsHeaderHoldsNoRecords) {
  struct Case {
    std::size_t size;
    std::vector<LibraryProblem> problems;
    std::string title;  // what of the title is present
  };
  // The signature needs 4 bytes, so sizes 0 and 3 give both problems, the short header first. Size
  // 8 holds the signature, the title's length byte and three characters, "Cha". At 57 one byte is
  // lacking, but the title ended long before it.
  const std::vector<Case> cases = {
      {0, {LibraryProblem::kShortHeader, LibraryProblem::kWrongSignature}, ""},
      {3, {LibraryProblem::kShortHeader, LibraryProblem::kWrongSignature}, ""},
      {8, {LibraryProblem::kShortHeader}, "Cha"},
      {57, {LibraryProblem::kShortHeader}, "Charts"},
  };
  const std::vector<std::uint8_t> full = LibraryBytes("Charts", {});
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(c.size));
    const LibraryContents contents = ReadLibraryBytes(bytes);
    EXPECT_EQ(ProblemsOf(contents), c.problems) << c.size;
    // The short header comes first in the list and carries the number of bytes that were there.
    EXPECT_EQ(contents.damage.front().bytes, c.size);
    EXPECT_EQ(contents.header.title.String(), c.title) << c.size;
    EXPECT_TRUE(contents.records.empty());
  }
}

TEST(LibraryReader, APartialLastRecordIsNamedByNumberAndByNameWhenItsNameIsThere) {
  struct Case {
    std::size_t partialBytes;
    // Empty when the cut falls before the end of the name: a name is given whole or not at all.
    std::optional<std::string> name;
  };
  // The name field takes bytes 42..82 of a record: its length byte, then
  // the characters ("Вера" has four).
  const std::vector<Case> cases = {
      {1, std::nullopt},  {42, std::nullopt},  {43, std::nullopt},
      {46, std::nullopt}, {47, Cp866("Вера")}, {2022, Cp866("Вера")},
  };
  const std::vector<ChartRecord> records = ThreeRecords();
  const std::vector<std::uint8_t> full = LibraryBytes("Charts", records);
  for (const Case& c : cases) {
    // Two whole records stay in front, so the cut one is the third. With 46 bytes of it, the
    // length byte at 42 and three characters are present; the fourth, at 46, needs a 47th byte.
    const std::size_t size = 58 + 2 * 2023 + c.partialBytes;
    const std::vector<std::uint8_t> bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
    const LibraryContents contents = ReadLibraryBytes(bytes);
    ASSERT_EQ(ProblemsOf(contents), std::vector<LibraryProblem>{LibraryProblem::kPartialRecord});
    // Records are numbered from 1 in the reports, while the vector of records below is indexed
    // from 0.
    EXPECT_EQ(contents.damage.front().record, 3u);
    EXPECT_EQ(contents.damage.front().bytes, c.partialBytes);
    EXPECT_EQ(contents.partialRecordBytes, c.partialBytes);
    ASSERT_EQ(contents.records.size(), 2u);
    EXPECT_EQ(contents.records[1], records[1]);
    if (c.name) {
      ASSERT_TRUE(contents.partialRecordName.has_value()) << c.partialBytes;
      EXPECT_EQ(contents.partialRecordName->String(), *c.name);
    } else {
      EXPECT_FALSE(contents.partialRecordName.has_value()) << c.partialBytes;
    }
  }
}

TEST(LibraryReader, StringsClaimingMoreThanTheirFieldsAreCutAndReported) {
  std::vector<std::uint8_t> bytes = LibraryBytes("Charts", ThreeRecords());
  bytes[4] = 21;    // title, at most 20
  // The title takes bytes 4 to 24 and the first password 25 to 35, which puts the length byte of
  // the second at 36.
  bytes[36] = 200;  // password 2, at most 10
  const std::size_t second = 58 + 2023;
  bytes[second + 42] = 41;         // name, at most 40
  bytes[second + 84] = 255;        // place, at most 15
  bytes[58 + 2 * 2023 + 23] = 16;  // caption of the third, at most 15

  const LibraryContents contents = ReadLibraryBytes(bytes);
  // Overlong strings are gathered into one entry for the header, under record 0, and one for each
  // record concerned. The first record is sound and gets no entry.
  ASSERT_EQ(contents.damage.size(), 3u);
  EXPECT_EQ(contents.damage[0].record, 0u);
  EXPECT_EQ(contents.damage[0].fields, (std::vector<VlbTextField>{VlbTextField::kTitle, VlbTextField::kPassword2}));
  EXPECT_EQ(contents.damage[1].record, 2u);
  EXPECT_EQ(contents.damage[1].fields, (std::vector<VlbTextField>{VlbTextField::kName, VlbTextField::kPlace}));
  EXPECT_EQ(contents.damage[2].record, 3u);
  EXPECT_EQ(contents.damage[2].fields, std::vector<VlbTextField>{VlbTextField::kCaption});
  for (const LibraryDamage& d : contents.damage) EXPECT_EQ(d.problem, LibraryProblem::kOverlongString);

  EXPECT_EQ(contents.header.title.size(), 20u);
  // Just the length byte was changed, so the stored characters still open the string, which now
  // runs on to the end of its field.
  EXPECT_EQ(contents.header.title.String().substr(0, 6), "Charts");
  EXPECT_EQ(contents.header.passwords[1].size(), 10u);
  ASSERT_EQ(contents.records.size(), 3u);
  EXPECT_EQ(contents.records[1].name.size(), 40u);
  EXPECT_EQ(contents.records[1].name.String().substr(0, 5), "Boris");
  EXPECT_EQ(contents.records[1].place.size(), 15u);
  EXPECT_EQ(contents.records[2].caption.size(), 15u);
  EXPECT_EQ(contents.records[0], ThreeRecords()[0]);
}

TEST(LibraryReader, ReadsAFileAndReportsOneItCannotRead) {
  const testing::TempDir dir;
  testing::WriteBytes(dir.File("charts.vlb"), LibraryBytes("Charts", ThreeRecords()));

  const LibraryContents fromFile = ReadLibrary(dir.File("charts.vlb"));
  EXPECT_TRUE(fromFile.readable);
  EXPECT_FALSE(fromFile.Damaged());
  EXPECT_EQ(fromFile.records, ThreeRecords());

  // A missing file and a folder both give no contents, but the reason must tell them apart. Unlike
  // the damaged files above, these are not readable at all.
  const std::pair<std::string, VlbUnreadable> unreadable[] = {{dir.File("missing.vlb"), VlbUnreadable::kNoSuchFile},
                                                              {dir.Path().string(), VlbUnreadable::kNotARegularFile}};
  for (const auto& [bad, why] : unreadable) {
    const LibraryContents contents = ReadLibrary(bad);
    EXPECT_FALSE(contents.readable) << bad;
    ASSERT_EQ(ProblemsOf(contents), std::vector<LibraryProblem>{LibraryProblem::kUnreadable});
    EXPECT_EQ(contents.damage.front().unreadable, why) << bad;
  }
}

TEST(LibraryReader, ReadsTheRecordsAskedForInAnyOrder) {
  const testing::TempDir dir;
  const std::string path = dir.File("charts.vlb");
  std::vector<std::uint8_t> bytes = LibraryBytes("Charts", ThreeRecords());
  // The size becomes 6127 + 100, so the count stays at 3 and the remaining 100 bytes are reported
  // as record 4. The head has no part in that damage.
  bytes.resize(bytes.size() + 100);  // and a record cut off
  testing::WriteBytes(path, bytes);

  LibraryReader reader = LibraryReader::OpenFile(path);
  ASSERT_TRUE(reader.Readable());
  EXPECT_EQ(reader.RecordCount(), 3u);
  EXPECT_EQ(reader.Summary().fileSize, bytes.size());
  EXPECT_TRUE(reader.HeadDamage().empty());
  ASSERT_TRUE(reader.PartialRecordDamage().has_value());
  EXPECT_EQ(reader.PartialRecordDamage()->record, 4u);
  EXPECT_EQ(reader.PartialRecordDamage()->bytes, 100u);
  // Jumps back and asks for record 2 twice, so a read that relied on where the previous one
  // stopped would return the wrong record.
  for (std::size_t number : {3u, 1u, 2u, 2u, 3u}) {
    const auto stored = reader.ReadRecord(number);
    ASSERT_TRUE(stored.has_value()) << number;
    EXPECT_EQ(stored->record, ThreeRecords()[number - 1]) << number;
    EXPECT_TRUE(stored->overlongFields.empty());
  }
  // Numbers start at 1, so 0 names nothing; 4 is the cut record, which is reported as damage but
  // cannot be read.
  EXPECT_FALSE(reader.ReadRecord(0).has_value());
  EXPECT_FALSE(reader.ReadRecord(4).has_value());

  // A file cut short while it is read: the records beyond its new end
  // cannot be read, those before it still can.
  std::filesystem::resize_file(path, 58 + 2023 + 10);
  // The new size leaves record 1 whole and ten bytes of record 2. Record 1 is asked for after two
  // failed reads, so a failure must not leave the reader unable to go on.
  EXPECT_FALSE(reader.ReadRecord(3).has_value());
  EXPECT_FALSE(reader.ReadRecord(2).has_value());
  ASSERT_TRUE(reader.ReadRecord(1).has_value());
  EXPECT_EQ(reader.ReadRecord(1)->record, ThreeRecords()[0]);
}

}  // namespace
}  // namespace dat2vlb
