/*
 * Checks that chart library files are read back exactly and that damage is reported without losing
 * what can still be read. Most tests build a file image in memory, change or shorten it, and pass
 * it to ReadLibraryBytes; others go through a file on disk with ReadLibrary or a LibraryReader,
 * which fetches single records by number. The images follow one layout: a 58-byte header, then
 * records of 2023 bytes each with no count stored beside them, so the number of records comes from
 * the file size. Damage entries number records from 1 and use 0 for the header.
 */
#include "library/library_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "text/cp866.h"
#include "library/library_file.h"
#include "support/library_image.h"
#include "support/temp_dir.h"

namespace dat2vlb {
namespace {

using testing::LibraryBytes;
using testing::LibraryHeaderBytes;
using testing::SampleRecord;

// Tests call this again to get the expected values and compare with ==, so it must return equal
// records on each call. The third name is passed as UTF-8 here but is expected in the record as
// four CP866 bytes, which the partial record test depends on.
std::vector<ChartRecord> ThreeRecords() {
  return {SampleRecord("Anna", 35489, 27000, 0.1), SampleRecord("Boris", 51544, -3600, 0.2),
          SampleRecord("Вера", -100841, 90000, 0.3)};
}

// Keeps the order and the number of entries, so comparing the result with a list also fails on an
// extra, missing or reordered problem.
std::vector<LibraryProblem> ProblemsOf(const LibraryContents& contents) {
  std::vector<LibraryProblem> problems;
  for (const LibraryDamage& d : contents.Damage) problems.push_back(d.Problem);
  return problems;
}

// The sizes are written as plain numbers, 58 + 3 * 2023 = 6127, so a change to the library's own
// size constants cannot change the expectation with it.
TEST(LibraryReader, ReadsBackEveryFieldOfEveryRecord) {
  const std::vector<ChartRecord> records = ThreeRecords();
  const std::vector<std::uint8_t> bytes = LibraryBytes(Cp866("Картотека"), records);
  ASSERT_EQ(bytes.size(), 58u + 3u * 2023u);

  const LibraryContents contents = ReadLibraryBytes(bytes);
  EXPECT_TRUE(contents.Readable);
  EXPECT_FALSE(contents.Damaged());
  EXPECT_EQ(contents.FileSize, bytes.size());
  EXPECT_EQ(contents.Header.Signature, "VL15");
  EXPECT_EQ(contents.Header.Title.str(), Cp866("Картотека"));
  for (const auto& password : contents.Header.Passwords) EXPECT_TRUE(password.empty());
  // Fatal on purpose: the loop below indexes contents.Records by the positions of the written
  // records.
  ASSERT_EQ(contents.Records.size(), records.size());
  // Single fields are compared first so that a failure names the field. The comparisons have no
  // tolerance, so the sample records may hold only values that the stored format gives back
  // unchanged.
  for (std::size_t i = 0; i < records.size(); ++i) {
    const ChartRecord& read = contents.Records[i];
    const ChartRecord& written = records[i];
    EXPECT_EQ(read.Name, written.Name);
    EXPECT_EQ(read.Day, written.Day);
    EXPECT_EQ(read.Time, written.Time);
    EXPECT_EQ(read.Longitude, written.Longitude);
    EXPECT_EQ(read.Latitude, written.Latitude);
    EXPECT_EQ(read.Zone, written.Zone);
    EXPECT_EQ(read.DeltaT, written.DeltaT);
    EXPECT_EQ(read.Caption, written.Caption);
    EXPECT_EQ(read.Place, written.Place);
    EXPECT_EQ(read.HouseSystem, written.HouseSystem);
    for (std::size_t p = 0; p < kPointCount; ++p) EXPECT_EQ(read.Points[p], written.Points[p]) << "point " << p;
    EXPECT_EQ(read, written);  // and whatever the field list above misses
  }
  EXPECT_FALSE(contents.PartialRecordName.has_value());
  EXPECT_EQ(contents.PartialRecordBytes, 0u);
}

// Joins the real writer to the reader, where the other tests take their bytes from the test
// support code. The expected size is the same 6127 bytes, which ties the writer to the layout
// those images use.
TEST(LibraryReader, ReadsWhatTheLibraryWriterWrote) {
  const testing::TempDir dir;
  FileError error;
  ChartLibrary library;
  library.Path = dir.File("written.vlb");
  library.Title = Cp866("Клиенты");
  // Must come before the appends: it creates the file at library.Path, to which each AppendRecord
  // call then adds one record. Both steps are fatal on failure, as the read below needs all three
  // records.
  ASSERT_TRUE(CreateLibrary(library, error)) << error.action;
  for (const ChartRecord& record : ThreeRecords()) {
    ASSERT_EQ(AppendRecord(record, library, error), AppendResult::kWritten) << error.action;
  }

  const LibraryContents contents = ReadLibrary(dir.File("written.vlb"));
  EXPECT_FALSE(contents.Damaged());
  EXPECT_EQ(contents.FileSize, 58u + 3u * 2023u);
  EXPECT_EQ(contents.Header.Title.str(), Cp866("Клиенты"));
  EXPECT_EQ(contents.Records, ThreeRecords());
}

// A file of exactly 58 bytes is complete. Having no records is not damage.
TEST(LibraryReader, AHeaderWithoutRecordsIsAnEmptyLibrary) {
  const LibraryContents contents = ReadLibraryBytes(LibraryHeaderBytes("Charts"));
  EXPECT_FALSE(contents.Damaged());
  EXPECT_EQ(contents.Header.Title.str(), "Charts");
  EXPECT_TRUE(contents.Records.empty());
}

// The count is (size - 58) / 2023 rounded down, so a tail of up to 2022 bytes adds nothing: 6127 +
// 2022 still gives 3. Sizes below 58 must be handled before subtracting, since an unsigned 0 - 58
// would wrap to a huge number.
TEST(LibraryReader, RecordCountFollowsTheSize) {
  EXPECT_EQ(RecordCountOfSize(0), 0u);
  EXPECT_EQ(RecordCountOfSize(58), 0u);
  EXPECT_EQ(RecordCountOfSize(58 + 2022), 0u);
  EXPECT_EQ(RecordCountOfSize(58 + 2023), 1u);
  EXPECT_EQ(RecordCountOfSize(6127), 3u);
  EXPECT_EQ(RecordCountOfSize(6127 + 2022), 3u);
}

// The signature is returned as it was found, not as it should be, and a mismatch does not stop the
// reading of title and records.
TEST(LibraryReader, AWrongSignatureIsReportedAndTheRecordsStillRead) {
  std::vector<std::uint8_t> bytes = LibraryBytes("Charts", ThreeRecords());
  bytes[3] = '4';  // "VL14"
  const LibraryContents contents = ReadLibraryBytes(bytes);
  EXPECT_EQ(ProblemsOf(contents), std::vector<LibraryProblem>{LibraryProblem::kWrongSignature});
  EXPECT_EQ(contents.Header.Signature, "VL14");
  EXPECT_EQ(contents.Records, ThreeRecords());
}

// Each case keeps only the first bytes of a header. With 3 bytes the signature itself is
// incomplete, so two problems are expected, the short header first. With 8 bytes there are 4 of
// signature, 1 length byte and 3 characters, hence "Cha". With 57 only the last password byte is
// missing and the title is whole.
TEST(LibraryReader, AFileShorterThanItsHeaderHoldsNoRecords) {
  struct Case {
    std::size_t size;
    std::vector<LibraryProblem> problems;
    std::string title;  // what of the title is present
  };
  const std::vector<Case> cases = {
      {0, {LibraryProblem::kShortHeader, LibraryProblem::kWrongSignature}, ""},
      {3, {LibraryProblem::kShortHeader, LibraryProblem::kWrongSignature}, ""},
      {8, {LibraryProblem::kShortHeader}, "Cha"},
      {57, {LibraryProblem::kShortHeader}, "Charts"},
  };
  // No records, so this is exactly the 58-byte header and each case size is a valid prefix of it.
  const std::vector<std::uint8_t> full = LibraryBytes("Charts", {});
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(c.size));
    const LibraryContents contents = ReadLibraryBytes(bytes);
    EXPECT_EQ(ProblemsOf(contents), c.problems) << c.size;
    // Relies on the short header being the first entry; its Bytes tell how much of the header was
    // there.
    EXPECT_EQ(contents.Damage.front().Bytes, c.size);
    EXPECT_EQ(contents.Header.Title.str(), c.title) << c.size;
    EXPECT_TRUE(contents.Records.empty());
  }
}

// A name is given only when all of it is present. With 46 bytes the length byte at 42 and three
// characters at 43..45 are there, but the fourth is not, so there is no name; 47 bytes complete
// it. A shortened name is never returned here, unlike the title of a cut header.
TEST(LibraryReader, APartialLastRecordIsNamedByNumberAndByNameWhenItsNameIsThere) {
  struct Case {
    std::size_t partialBytes;
    std::optional<std::string> name;
  };
  // The name field takes bytes 42..82 of a record: its length byte, then
  // the characters ("Вера" has four).
  const std::vector<Case> cases = {
      {1, std::nullopt}, {42, std::nullopt}, {43, std::nullopt}, {46, std::nullopt},
      {47, Cp866("Вера")}, {2022, Cp866("Вера")},
  };
  const std::vector<ChartRecord> records = ThreeRecords();
  const std::vector<std::uint8_t> full = LibraryBytes("Charts", records);
  for (const Case& c : cases) {
    // Two whole records and a piece of the third: for 47 partial bytes the file has 58 + 4046 + 47
    // = 4151.
    const std::size_t size = 58 + 2 * 2023 + c.partialBytes;
    const std::vector<std::uint8_t> bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
    const LibraryContents contents = ReadLibraryBytes(bytes);
    // Fatal, because the lines below take the first damage entry.
    ASSERT_EQ(ProblemsOf(contents), std::vector<LibraryProblem>{LibraryProblem::kPartialRecord});
    // The partial record counts as number 3 although Records holds only the two whole ones.
    EXPECT_EQ(contents.Damage.front().Record, 3u);
    EXPECT_EQ(contents.Damage.front().Bytes, c.partialBytes);
    EXPECT_EQ(contents.PartialRecordBytes, c.partialBytes);
    ASSERT_EQ(contents.Records.size(), 2u);
    EXPECT_EQ(contents.Records[1], records[1]);
    if (c.name) {
      ASSERT_TRUE(contents.PartialRecordName.has_value()) << c.partialBytes;
      EXPECT_EQ(contents.PartialRecordName->str(), *c.name);
    } else {
      EXPECT_FALSE(contents.PartialRecordName.has_value()) << c.partialBytes;
    }
  }
}

// Only length bytes are overwritten; the characters stay. The reader must cut each length to what
// the field can hold, or it would run into the neighbouring field. Every record still has its full
// size, so all three are returned.
TEST(LibraryReader, StringsClaimingMoreThanTheirFieldsAreCutAndReported) {
  std::vector<std::uint8_t> bytes = LibraryBytes("Charts", ThreeRecords());
  // The title's length byte follows the 4 signature bytes. Its field ends at 24, and the passwords
  // take 11 bytes each from 25, which puts the second one at 36.
  bytes[4] = 21;                      // title, at most 20
  bytes[36] = 200;                    // password 2, at most 10
  const std::size_t second = 58 + 2023;
  bytes[second + 42] = 41;            // name, at most 40
  bytes[second + 84] = 255;           // place, at most 15
  bytes[58 + 2 * 2023 + 23] = 16;     // caption of the third, at most 15

  const LibraryContents contents = ReadLibraryBytes(bytes);
  // Five bad lengths give three entries: one for the header and one for each affected record, with
  // the field names gathered in Fields in file order.
  ASSERT_EQ(contents.Damage.size(), 3u);
  EXPECT_EQ(contents.Damage[0].Record, 0u);
  EXPECT_EQ(contents.Damage[0].Fields, (std::vector<std::string>{"Title", "Password 2"}));
  EXPECT_EQ(contents.Damage[1].Record, 2u);
  EXPECT_EQ(contents.Damage[1].Fields, (std::vector<std::string>{"Name", "Place"}));
  EXPECT_EQ(contents.Damage[2].Record, 3u);
  EXPECT_EQ(contents.Damage[2].Fields, std::vector<std::string>{"Caption"});
  for (const LibraryDamage& d : contents.Damage) EXPECT_EQ(d.Problem, LibraryProblem::kOverlongString);

  EXPECT_EQ(contents.Header.Title.size(), 20u);
  // Only the beginning is compared, because the claimed length also takes in the unused bytes of
  // the field after "Charts".
  EXPECT_EQ(contents.Header.Title.str().substr(0, 6), "Charts");
  EXPECT_EQ(contents.Header.Passwords[1].size(), 10u);
  ASSERT_EQ(contents.Records.size(), 3u);
  EXPECT_EQ(contents.Records[1].Name.size(), 40u);
  EXPECT_EQ(contents.Records[1].Name.str().substr(0, 5), "Boris");
  EXPECT_EQ(contents.Records[1].Place.size(), 15u);
  EXPECT_EQ(contents.Records[2].Caption.size(), 15u);
  // The first record was not touched and must not be affected by damage elsewhere.
  EXPECT_EQ(contents.Records[0], ThreeRecords()[0]);
}

// A missing file and a folder are both reported through the result as one kUnreadable entry that
// has something in Fields, not by an exception or an empty but readable library.
TEST(LibraryReader, ReadsAFileAndReportsOneItCannotRead) {
  const testing::TempDir dir;
  testing::WriteBytes(dir.File("charts.vlb"), LibraryBytes("Charts", ThreeRecords()));

  const LibraryContents fromFile = ReadLibrary(dir.File("charts.vlb"));
  EXPECT_TRUE(fromFile.Readable);
  EXPECT_FALSE(fromFile.Damaged());
  EXPECT_EQ(fromFile.Records, ThreeRecords());

  for (const std::string& bad : {dir.File("missing.vlb"), dir.path().string()}) {
    const LibraryContents contents = ReadLibrary(bad);
    EXPECT_FALSE(contents.Readable) << bad;
    ASSERT_EQ(ProblemsOf(contents), std::vector<LibraryProblem>{LibraryProblem::kUnreadable});
    EXPECT_FALSE(contents.Damage.front().Fields.empty());
  }
}

// Opening yields the header, the record count and the damage at the end of the file; the records
// are read one at a time on request.
TEST(LibraryReader, ReadsTheRecordsAskedForInAnyOrder) {
  const testing::TempDir dir;
  const std::string path = dir.File("charts.vlb");
  std::vector<std::uint8_t> bytes = LibraryBytes("Charts", ThreeRecords());
  bytes.resize(bytes.size() + 100);  // and a record cut off
  testing::WriteBytes(path, bytes);

  LibraryReader reader = LibraryReader::OpenFile(path);
  ASSERT_TRUE(reader.Readable());
  EXPECT_EQ(reader.RecordCount(), 3u);
  EXPECT_EQ(reader.Summary().FileSize, bytes.size());
  EXPECT_TRUE(reader.HeadDamage().empty());
  ASSERT_TRUE(reader.PartialRecordDamage().has_value());
  // Three whole records precede the 100 spare bytes, so these are reported as record 4, while
  // RecordCount stays at 3.
  EXPECT_EQ(reader.PartialRecordDamage()->Record, 4u);
  EXPECT_EQ(reader.PartialRecordDamage()->Bytes, 100u);
  // Goes backwards, forwards and to the same record twice, so a read may not depend on where the
  // previous one ended.
  for (std::size_t number : {3u, 1u, 2u, 2u, 3u}) {
    const auto stored = reader.ReadRecord(number);
    ASSERT_TRUE(stored.has_value()) << number;
    EXPECT_EQ(stored->Record, ThreeRecords()[number - 1]) << number;
    EXPECT_TRUE(stored->OverlongFields.empty());
  }
  // Numbers start at 1. Both 0 and the number of the partial record give no value.
  EXPECT_FALSE(reader.ReadRecord(0).has_value());
  EXPECT_FALSE(reader.ReadRecord(4).has_value());

  // A file cut short while it is read: the records beyond its new end
  // cannot be read, those before it still can.
  std::filesystem::resize_file(path, 58 + 2023 + 10);
  // The file now has 2091 bytes. Record 1 ends at 2081, so only 10 bytes of record 2 are left and
  // nothing of record 3. Record 1 is read after the two failures to show that a failed read does
  // not spoil the reader.
  EXPECT_FALSE(reader.ReadRecord(3).has_value());
  EXPECT_FALSE(reader.ReadRecord(2).has_value());
  ASSERT_TRUE(reader.ReadRecord(1).has_value());
  EXPECT_EQ(reader.ReadRecord(1)->Record, ThreeRecords()[0]);
}

}  // namespace
}  // namespace dat2vlb
