// The public library component (dat2vlb/vlb.h): a library read as the
// converter wrote it, charts written and read back, damaged and missing files.
#include "dat2vlb/vlb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "library/library_reader.h"
#include "support/paths.h"
#include "support/temp_dir.h"

namespace dat2vlb {
namespace {

TEST(VlbReader, ReadsTheSampleLibraryAsTheConverterWroteIt) {
  VlbReader reader = VlbReader::Open(testing::FixturePath("golden/sample.vlb"));
  ASSERT_TRUE(reader.Readable());
  EXPECT_EQ(reader.Problem(), "");
  EXPECT_EQ(reader.Title(), "Sample");
  ASSERT_EQ(reader.ChartCount(), 20u);
  const std::optional<StoredChart> anna = reader.Chart(1);
  ASSERT_TRUE(anna.has_value());
  EXPECT_EQ(anna->name, "Anna Petrova");
  EXPECT_EQ(anna->place, "Moscow");
  EXPECT_EQ(anna->caption, "НАТАЛЬНАЯ КАРТА");
  EXPECT_EQ(anna->day, 35489);  // 17 January 1956
  EXPECT_EQ(anna->seconds, 27000);
  EXPECT_DOUBLE_EQ(anna->ModifiedJulianDate().value(), 35489.3125);
  EXPECT_NEAR(anna->longitude, 37.0 + 35.0 / 60.0, 1e-5);
  EXPECT_NEAR(anna->latitude, 55.0 + 45.0 / 60.0, 1e-5);
  EXPECT_EQ(anna->houseSystem, 1);
  EXPECT_FALSE(anna->heliocentric);
  // The Sun of 17 January 1956 in Capricorn; the cusps have no speed; the
  // unused points are not computed.
  const StoredPoint& sun = (*anna)[PointId::kSun];
  EXPECT_TRUE(sun.computed);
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
  EXPECT_EQ(sun.longitude, record.Point(PointId::kSun).longitude);
  EXPECT_EQ(sun.housePosition, record.Point(PointId::kSun).housePosition);
}

TEST(VlbWriter, ChartsWrittenReadBackTheSame) {
  testing::TempDir dir;
  const std::string path = (dir.Path() / "written.vlb").string();
  VlbReader sample = VlbReader::Open(testing::FixturePath("golden/sample.vlb"));
  std::string problem;
  std::optional<VlbWriter> writer = VlbWriter::Create(path, "Копия", problem);
  ASSERT_TRUE(writer.has_value()) << problem;
  for (std::size_t n = 1; n <= sample.ChartCount(); ++n)
    ASSERT_TRUE(writer->Append(*sample.Chart(n), problem)) << problem;
  StoredChart made;
  made.name = "Made here";
  made.day = 51544;
  made.seconds = 43200;
  made.longitude = -73.5;
  made.latitude = 40.75;
  made[PointId::kSun] = StoredPoint{true, 280.25, 0.0, 10.5, 1.0194, 0.9833};
  made[PointId::kCusp1] = StoredPoint{true, 100.0, 0.0, 0.0, std::nullopt, 0.0};
  made[PointId::kVertex] = StoredPoint{false, 0.0, 0.0, std::nullopt, 0.0, 0.0};
  ASSERT_TRUE(writer->Append(made, problem)) << problem;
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
  EXPECT_NEAR(last[PointId::kSun].longitude, 280.25, 1e-9);
  EXPECT_FALSE(last[PointId::kCusp1].speed.has_value());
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
  std::filesystem::resize_file(cut, 58 + 2023 * 2 + 100);
  VlbReader damaged = VlbReader::Open(cut);
  ASSERT_TRUE(damaged.Readable());
  EXPECT_EQ(damaged.ChartCount(), 2u);
  EXPECT_NE(damaged.Problem().find("record 3"), std::string::npos) << damaged.Problem();
  EXPECT_EQ(damaged.Chart(2)->name, VlbReader::Open(testing::FixturePath("golden/sample.vlb")).Chart(2)->name);

  std::string problem;
  EXPECT_FALSE(VlbWriter::Create((dir.Path() / "no-folder" / "x.vlb").string(), "X", problem).has_value());
  EXPECT_NE(problem, "");
}

}  // namespace
}  // namespace dat2vlb
