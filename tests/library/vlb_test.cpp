// The public library component (dat2vlb/vlb.h): a library read as the
// converter wrote it, charts written and read back, damaged and missing files.
#include "dat2vlb/vlb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "library/library_reader.h"
#include "support/library_image.h"
#include "support/paths.h"
#include "support/temp_dir.h"

namespace dat2vlb {

using detail::ChartRecord;
using detail::LibraryReader;

namespace {

TEST(VlbReader, ReadsTheSampleLibraryAsTheConverterWroteIt) {
  VlbReader reader = VlbReader::Open(testing::FixturePath("golden/sample.vlb"));
  ASSERT_TRUE(reader.Readable());
  EXPECT_EQ(reader.Problem(), "");
  EXPECT_EQ(reader.Title(), "Sample");
  ASSERT_EQ(reader.ChartCount(), 20u);
  // Charts are numbered from 1, so the valid numbers here are 1 to 20; 0 and 21 are tried at the
  // end of the test.
  const std::optional<StoredChart> anna = reader.Chart(1);
  ASSERT_TRUE(anna.has_value());
  EXPECT_EQ(anna->name, "Anna Petrova");
  EXPECT_EQ(anna->place, "Moscow");
  EXPECT_EQ(anna->caption, "НАТАЛЬНАЯ КАРТА");
  EXPECT_EQ(anna->day, 35489);  // 17 January 1956
  EXPECT_EQ(anna->seconds, 27000);
  // The day number plus the seconds as a part of a day: 27000 / 86400 = 0.3125.
  EXPECT_DOUBLE_EQ(anna->ModifiedJulianDate().value(), 35489.3125);
  // The tolerance is needed because the record keeps the place in a float, which cannot hold 37
  // degrees 35 minutes exactly.
  EXPECT_NEAR(anna->longitude, 37.0 + 35.0 / 60.0, 1e-5);
  EXPECT_NEAR(anna->latitude, 55.0 + 45.0 / 60.0, 1e-5);
  EXPECT_EQ(anna->houseSystem, 1);
  EXPECT_FALSE(anna->heliocentric);
  // The Sun of 17 January 1956 in Capricorn; the cusps have no speed; the
  // unused points are not computed.
  const StoredPoint& sun = (*anna)[PointId::kSun];
  EXPECT_TRUE(sun.computed);
  // Capricorn runs from 270 to 300 degrees, so this one-degree window lies near its end.
  EXPECT_GT(sun.longitude, 296.0);
  EXPECT_LT(sun.longitude, 297.0);
  EXPECT_TRUE(sun.housePosition.has_value());
  EXPECT_FALSE((*anna)[PointId::kMidheaven].speed.has_value());
  EXPECT_FALSE((*anna)[PointId::kFirstUnused].computed);
  EXPECT_FALSE(reader.Chart(0).has_value());
  EXPECT_FALSE(reader.Chart(21).has_value());

  // The same values the component's own reader gives.
  LibraryReader own = LibraryReader::OpenFile(testing::FixturePath("golden/sample.vlb"));
  const ChartRecord record = own.ReadRecord(1)->record;
  // Both readers decode the same stored bytes, so the values must be equal exactly, not merely
  // close.
  EXPECT_EQ(sun.longitude, record.Point(PointId::kSun).longitude);
  EXPECT_EQ(sun.housePosition, record.Point(PointId::kSun).housePosition);
}

TEST(VlbWriter, ChartsWrittenReadBackTheSame) {
  testing::TempDir dir;
  const std::string path = (dir.Path() / "written.vlb").string();
  VlbReader sample = VlbReader::Open(testing::FixturePath("golden/sample.vlb"));
  std::string problem;
  // Create gives no writer on failure and puts the reason in problem, which the assertion prints.
  // The Cyrillic title also tests the conversion of text on the way out and back.
  std::optional<VlbWriter> writer = VlbWriter::Create(path, "Копия", problem);
  ASSERT_TRUE(writer.has_value()) << problem;
  // Copying real charts first shows that values which came from a file survive being written
  // again; the chart made below adds values that never were in one.
  for (std::size_t n = 1; n <= sample.ChartCount(); ++n)
    ASSERT_TRUE(writer->Append(*sample.Chart(n), problem)) << problem;
  StoredChart made;
  made.name = "Made here";
  // Day 51544 with 43200 seconds is noon on 1 January 2000, modified Julian date 51544.5.
  made.day = 51544;
  made.seconds = 43200;
  made.longitude = -73.5;
  made.latitude = 40.75;
  // The fourth value is the house position and the fifth the speed. The three points differ in
  // what is absent: the Sun has both, the cusp has house 0 but no speed, and the Vertex is not
  // computed and has no house position.
  made[PointId::kSun] = StoredPoint{true, 280.25, 0.0, 10.5, 1.0194, 0.9833};
  made[PointId::kCusp1] = StoredPoint{true, 100.0, 0.0, 0.0, std::nullopt, 0.0};
  made[PointId::kVertex] = StoredPoint{false, 0.0, 0.0, std::nullopt, 0.0, 0.0};
  ASSERT_TRUE(writer->Append(made, problem)) << problem;
  // Destroys the writer before the file is opened for reading, so that anything it does at its end
  // is done by then.
  writer.reset();

  VlbReader back = VlbReader::Open(path);
  ASSERT_TRUE(back.Readable());
  EXPECT_EQ(back.Problem(), "");
  EXPECT_EQ(back.Title(), "Копия");
  ASSERT_EQ(back.ChartCount(), sample.ChartCount() + 1);
  for (std::size_t n = 1; n <= sample.ChartCount(); ++n) {
    const StoredChart a = *sample.Chart(n);
    const StoredChart b = *back.Chart(n);
    EXPECT_EQ(a.name, b.name) << n;
    EXPECT_EQ(a.day, b.day) << n;
    for (std::size_t i = 0; i < kStoredPointCount; ++i) {
      // The points are compared exactly: the sample's values already have the precision of the
      // stored form, so a second rounding changes nothing.
      EXPECT_EQ(a.points[i].computed, b.points[i].computed) << n << " " << i;
      EXPECT_EQ(a.points[i].longitude, b.points[i].longitude) << n << " " << i;
      EXPECT_EQ(a.points[i].housePosition, b.points[i].housePosition) << n << " " << i;
      EXPECT_EQ(a.points[i].speed, b.points[i].speed) << n << " " << i;
    }
  }
  const StoredChart last = *back.Chart(back.ChartCount());
  EXPECT_EQ(last.name, "Made here");
  EXPECT_NEAR(last.longitude, -73.5, 1e-5);
  EXPECT_NEAR(last.latitude, 40.75, 1e-5);
  // Near 280 a six-byte real has steps of 2^-31, so rounding moves a value by at most 2^-32, about
  // 2.3e-10, well within this tolerance.
  EXPECT_NEAR(last[PointId::kSun].longitude, 280.25, 1e-9);
  EXPECT_FALSE(last[PointId::kCusp1].speed.has_value());
  // A point not computed and a point in no house are separate marks, so each must come back by
  // itself.
  EXPECT_FALSE(last[PointId::kVertex].computed);
  EXPECT_FALSE(last[PointId::kVertex].housePosition.has_value());
}

TEST(VlbReader, MissingAndDamagedFilesSayWhat) {
  testing::TempDir dir;
  VlbReader missing = VlbReader::Open((dir.Path() / "none.vlb").string());
  EXPECT_FALSE(missing.Readable());
  EXPECT_NE(missing.Problem(), "");
  EXPECT_EQ(missing.ChartCount(), 0u);

  const std::string cut = (dir.Path() / "cut.vlb").string();
  std::filesystem::copy_file(testing::FixturePath("golden/sample.vlb"), cut);
  // Keeps the 58-byte header, two whole records of 2023 bytes and 100 bytes of the third, 4204
  // bytes in all.
  std::filesystem::resize_file(cut, 58 + 2023 * 2 + 100);
  VlbReader damaged = VlbReader::Open(cut);
  // A cut file is still readable: the whole records before the cut count as charts, and the
  // problem text names the first one that is not whole.
  ASSERT_TRUE(damaged.Readable());
  EXPECT_EQ(damaged.ChartCount(), 2u);
  EXPECT_NE(damaged.Problem().find("record 3"), std::string::npos) << damaged.Problem();
  EXPECT_EQ(damaged.Chart(2)->name, VlbReader::Open(testing::FixturePath("golden/sample.vlb")).Chart(2)->name);

  std::string problem;
  // Create does not make missing folders; it fails and fills problem, which was empty until then.
  EXPECT_FALSE(VlbWriter::Create((dir.Path() / "no-folder" / "x.vlb").string(), "X", problem).has_value());
  EXPECT_NE(problem, "");
}

// Each fault names its record and its field in the public terms, one fault
// per field; a chart keeps every field as the file holds it.
TEST(VlbReader, DamageIsToldPerFieldAndEveryStoredFieldIsKept) {
  std::vector<ChartRecord> records = {testing::SampleRecord("Anna", 35489, 27000, 0.1),
                                      testing::SampleRecord("Boris", 51544, 0, 0.2)};
  // The records are changed before the bytes are built, so these odd values are stored properly;
  // the damage below is done to the finished bytes.
  records[1].byte40 = 7;
  records[1].heliocentric = 3;
  records[1].midpointDay1 = 40000;
  records[1].midpointTime2 = 1234;
  std::vector<std::uint8_t> bytes = testing::LibraryBytes("Charts", records);
  // The length byte of the title follows the four bytes of the signature. The title holds 20
  // characters, so 21 is the smallest length that is too long.
  bytes.at(4) = 21;                 // the title claims 21 characters
  // 58 bytes of header and 2023 of the first record lead to record 2, whose name has its length
  // byte at offset 42 and its place at offset 84.
  bytes.at(58 + 2023 + 42) = 60;    // the name of record 2 claims 60
  bytes.at(58 + 2023 + 84) = 16;    // and its place 16
  bytes.resize(bytes.size() + 30);  // a third record cut off after 30 bytes
  VlbReader reader = VlbReader::OverBytes(bytes);
  ASSERT_TRUE(reader.Readable());
  EXPECT_EQ(reader.ChartCount(), 2u);
  EXPECT_EQ(reader.FileSize(), 58u + 2 * 2023 + 30);
  EXPECT_EQ(reader.Header().signature, "VL15");
  // The 30 bytes of the third record end before offset 42, where the name would begin.
  EXPECT_FALSE(reader.PartialChartName().has_value());  // the name's bytes are not all there

  // The reader's own list holds the faults of the file as a whole, the title and the cut record;
  // those inside record 2 come from reading that chart. Record 0 stands for the header.
  ASSERT_EQ(reader.Damage().size(), 2u);
  EXPECT_EQ(reader.Damage()[0].problem, VlbProblem::kOverlongText);
  EXPECT_EQ(reader.Damage()[0].record, 0u);
  EXPECT_EQ(reader.Damage()[0].field, VlbTextField::kTitle);
  EXPECT_EQ(reader.Damage()[1].problem, VlbProblem::kPartialRecord);
  EXPECT_EQ(reader.Damage()[1].record, 3u);
  EXPECT_EQ(reader.Damage()[1].bytes, 30u);

  EXPECT_TRUE(reader.ReadChart(1).damage.empty());
  const VlbChartReading second = reader.ReadChart(2);
  // Overlong texts do not cost the chart: it is returned together with its list of faults.
  ASSERT_TRUE(second.chart.has_value());
  ASSERT_EQ(second.damage.size(), 2u);
  EXPECT_EQ(second.damage[0].field, VlbTextField::kName);
  EXPECT_EQ(second.damage[1].field, VlbTextField::kPlace);
  for (const VlbDamage& damage : second.damage) {
    EXPECT_EQ(damage.problem, VlbProblem::kOverlongText);
    EXPECT_EQ(damage.record, 2u);
  }
  EXPECT_EQ(Name(VlbTextField::kPassword2), "Password 2");
  EXPECT_EQ(FieldCapacity(VlbTextField::kName), 40u);
  EXPECT_EQ(FieldCapacity(VlbTextField::kPlace), 15u);

  const StoredFileFields& stored = second.chart->asStored;
  EXPECT_EQ(stored.byte40, 7);
  EXPECT_EQ(stored.heliocentric, 3);
  // The stored 3 is kept as it is in asStored, while the public flag turns it into true.
  EXPECT_TRUE(second.chart->heliocentric);
  EXPECT_EQ(stored.midpointDay1, 40000);
  EXPECT_EQ(stored.midpointTime2, 1234);
  // The packed form is compared with what went into the file, before any conversion to degrees.
  EXPECT_EQ(stored.packedLongitude, records[1].longitude);
  EXPECT_EQ(stored.packedLatitude, records[1].latitude);

  // Beyond the library: no chart and no fault.
  const VlbChartReading beyond = reader.ReadChart(3);
  EXPECT_FALSE(beyond.chart.has_value());
  EXPECT_TRUE(beyond.damage.empty());
}

// Every text field of the format, found overlong where the file holds it.
TEST(VlbReader, EachTextFieldIsNamedWhereItIsTooLong) {
  const std::vector<ChartRecord> records = {testing::SampleRecord("Anna", 35489, 27000, 0.1)};
  const struct {
    std::size_t offset;  // of the length byte in the file
    std::size_t record;  // 0: the header
    VlbTextField field;
    std::string_view name;
    std::size_t capacity;
  } cases[] = {
      {4, 0, VlbTextField::kTitle, "Title", 20},           {25, 0, VlbTextField::kPassword1, "Password 1", 10},
      {36, 0, VlbTextField::kPassword2, "Password 2", 10}, {47, 0, VlbTextField::kPassword3, "Password 3", 10},
      {58 + 23, 1, VlbTextField::kCaption, "Caption", 15}, {58 + 42, 1, VlbTextField::kName, "Name", 40},
      {58 + 84, 1, VlbTextField::kPlace, "Place", 15},
  };
  for (const auto& c : cases) {
    // Fresh bytes for each case, so the damage of one field does not carry over and exactly one
    // fault is expected.
    std::vector<std::uint8_t> bytes = testing::LibraryBytes("Charts", records);
    bytes.at(c.offset) = static_cast<std::uint8_t>(c.capacity + 1);
    VlbReader reader = VlbReader::OverBytes(bytes);
    // Faults of the header are known once the reader is made, while those of a record are found by
    // reading its chart.
    const std::vector<VlbDamage> damage = c.record == 0 ? reader.Damage() : reader.ReadChart(c.record).damage;
    ASSERT_EQ(damage.size(), 1u) << c.name;
    EXPECT_EQ(damage[0].problem, VlbProblem::kOverlongText) << c.name;
    EXPECT_EQ(damage[0].record, c.record) << c.name;
    EXPECT_EQ(damage[0].field, c.field) << c.name;
    EXPECT_EQ(Name(c.field), c.name);
    EXPECT_EQ(FieldCapacity(c.field), c.capacity) << c.name;
  }
}

TEST(VlbReader, AFileThatCannotBeReadSaysWhy) {
  testing::TempDir dir;
  const struct {
    std::string path;
    VlbUnreadable why;
  } cases[] = {{(dir.Path() / "none.vlb").string(), VlbUnreadable::kNoSuchFile},
               {dir.Path().string(), VlbUnreadable::kNotARegularFile}};
  for (const auto& c : cases) {
    const VlbReader reader = VlbReader::Open(c.path);
    EXPECT_FALSE(reader.Readable());
    // ASSERT, because the next lines index the first fault and must not run on an empty list.
    ASSERT_EQ(reader.Damage().size(), 1u);
    EXPECT_EQ(reader.Damage()[0].problem, VlbProblem::kUnreadable);
    EXPECT_EQ(reader.Damage()[0].unreadable, c.why) << c.path;
  }
}

}  // namespace
}  // namespace dat2vlb
