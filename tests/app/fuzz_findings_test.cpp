// Input lines that the line fuzz target found to break what every stored
// record must hold, each computed and stored as the converter does.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/input_parser.h"
#include "mapping/chart_record_mapping.h"
#include "library/chart_record.h"
#include "support/paths.h"

namespace dat2vlb {

using detail::ChartRecord;
using detail::DeserializeRecord;
using detail::kNotComputed;
using detail::kPointCount;
using detail::SerializeRecord;
namespace point = detail::point;

namespace {

// The chart of a line, computed with houses and stored; `longitude`, when
// given, replaces the parsed one (the parser now refuses such coordinates,
// the chart computation must still store whole records for them).
ChartRecord StoredChart(const std::string& line, std::optional<float> longitude = std::nullopt) {
  CalculatorOptions options;
  options.ephemerisDirectory = testing::SourcePath("data");
  auto calculator = std::make_unique<RecordCalculator>(options);
  ChartRecord record;
  ParseInputLine(line, {}, record);
  if (longitude) {
    record.longitude = *longitude;
    record.houseSystem = 1;
  }
  ComputeChart(*calculator, record, true, true);
  EXPECT_EQ(calculator->NonFinitePoints(), 0);
  return DeserializeRecord(SerializeRecord(record));
}

// A longitude of some 4e20 degrees.minutes gives cusps of which the first
// lies a hair above 0 degrees: the zero point (longitude 0) is in house 12
// at a fraction that rounds to 1 in the record's Real6, so it was stored in
// house 13. It lies on the first cusp: house 1.
TEST(FuzzFindings, AHousePositionOf13IsStoredAsTheFirstCusp) {
  const std::string line = "BRTna\",\"08 Jan 1956\",5,3,\"MSK\xff\xff\xff,\"-,Ann\x04,\"2Oct ow.,\"000E00\",\"75N45\"";
  const ChartRecord stored = StoredChart(line, -444444401062611017.35f);
  for (std::size_t i = 0; i < kPointCount; ++i) {
    const double house = stored.points[i].housePosition;
    EXPECT_TRUE(house == 0.0 || house == kNotComputed || (house >= 1.0 && house < 13.0)) << i << ": " << house;
  }
  EXPECT_EQ(stored.points[point::kZeroPoint].housePosition, 1.0);
}

// At the equator the East Point is the Ascendant; computed a hair below the
// first cusp, its fraction of house 12 came out as exactly 1 in double
// arithmetic, and house 13 was stored. The sweep covers a day of charts there.
TEST(FuzzFindings, APointOnTheFirstCuspAtTheEquatorIsInHouseOne) {
  const std::string found =
      "`\"Company Founi,\"1 Jan 2000\",0,0,\"UT\",\"+\xd0\x01+nna\",\"18 Jan 18562,573,e\",\"2000E00\",00N00\"";
  std::vector<ChartRecord> charts{StoredChart(found, 2000.0f)};
  for (int hour = 1; hour <= 12; ++hour) {
    for (const char* half : {"am", "pm"}) {
      charts.push_back(StoredChart("\"Equator\",\"1 Jan 2000\",0,0,\"UT\",\"00:00\",\"" + std::to_string(hour) +
                                   ":17 " + half + "\",\"Quito\",\"078W30\",\"00N00\""));
    }
  }
  for (const ChartRecord& stored : charts) {
    for (std::size_t i = 0; i < kPointCount; ++i) {
      const double house = stored.points[i].housePosition;
      EXPECT_TRUE(house == 0.0 || house == kNotComputed || (house >= 1.0 && house < 13.0)) << i << ": " << house;
    }
  }
  EXPECT_EQ(charts.front().points[point::kEastPoint].housePosition, 1.0);
}

}  // namespace
}  // namespace dat2vlb
