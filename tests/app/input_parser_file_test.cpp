// A whole input file through the parser and the stored record: every line of
// tests/fixtures/birth_data.dat (CP866, CR LF; one blank line) is read as the
// driver reads it, parsed, stored as 2023 bytes and read back.
#include <gtest/gtest.h>

#include <cmath>

#include "app/input_parser.h"
#include "app/text_input.h"
#include "dat2vlb/vlb.h"
#include "text/cp866.h"
#include "library/real6.h"
#include "support/paths.h"
#include "time/deltat.h"

namespace dat2vlb {

using detail::ChartRecord;
using detail::DeltaTForYear;
using detail::DeserializeRecord;
using detail::Real6;
using detail::RecordBytes;
using detail::SerializeRecord;
using detail::Utf8FromCp866;

namespace {

struct StoredHead {
  const char* name;  // UTF-8
  // Modified Julian Day: 51544 is 1 January 2000. A date that cannot be read gives -1.
  std::int32_t day;
  // Seconds of the clock time plus the zone's offset to Universal Time. New York at 13:05 is 47100
  // + 18000; zones east of Greenwich subtract.
  std::int32_t time;
  // Degrees with the minutes as two decimals, negative in the west: 37.35 means 37 degrees 35
  // minutes.
  float longitude;
  float latitude;
  const char* place;  // UTF-8
  // Named zones are positive on both sides of Greenwich, Moscow 3.0 and New York 5.0, so their
  // direction shows in the time alone. Local mean time keeps its sign and is packed as hours and
  // minutes: 2.50778 h is 2 h 30.467 min, hence 2.30467.
  double zone;
  // 0 when the chart has no houses, as with an unreadable time or coordinate; an unreadable date
  // alone leaves it at 1.
  int houseSystem;
  LineProblems problems;
};

constexpr LineProblems kNone{};

// One row per line of the fixture.
const StoredHead kExpected[] = {
    {"Anna Petrova", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
    // Local mean time: -(37 + 0.37/0.6)/15 = -2.50778 h, packed -2.30467.
    {"Александр Пушкин", -21713, 39600 - 9028, 37.37f, 55.45f, "Москва", -2.304667, 1, kNone},
    {"Smith, John", 38355, 47100 + 18000, -73.57f, 40.45f, "New York", 5.0, 1, kNone},
    {"Maria Sanchez", 46249, 43200 - 7200, -3.41f, 40.24f, "Madrid", 2.0, 0, kNone},
    {"Company Founding", 51544, 43200, 0.0f, 0.0f, "", 0.0, 0, kNone},
    {"Priya Sharma", 48849, 0, 72.50f, 18.58f, "Mumbai", 5.5, 1, kNone},
    {"Gudrun Olafsdottir", 49783, 0, -21.56f, 64.09f, "Reykjavik", 0.0, 1, kNone},
    // A Julian date; local mean time -(10 + 0.24/0.6)/15 = -0.69333 h, packed -0.416.
    {"Galileo Galilei", -107647, 55800 - 2496, 10.24f, 43.43f, "Pisa", -0.416, 1, kNone},
    {"Kenji Watanabe", 43628, 84000 - 32400, 139.41f, 35.41f, "Tokyo", 9.0, 1, kNone},
    {"", -1, 43200, 0.0f, 0.0f, "", 0.0, 0, {true, false, false}},  // the blank line
    {"Ошибка даты", -1, 32400 - 10800, 37.37f, 55.45f, "Москва", 3.0, 1, {true, false, false}},
    {"Bad Place", 48012, 32400 - 3600, 0.0f, 52.31f, "Somewhere", 1.0, 0, {false, false, true}},
    {"Carlos Silva", 42292, 43200 + 10800, -43.12f, -22.54f, "Rio de Janeiro", 3.0, 0, kNone},
    {"Maximilian Alexander von Hohenzollern-Si", 15020, 69300 - 3600, 8.26f, 49.29f, "Ludwigshafen am", 1.0, 1, kNone},
    // «13:45 pm»: computed as an unknown time, without houses.
    {"Anna Maria", 45759, 43200 - 3600, 13.24f, 52.31f, "Berlin", 1.0, 0, {false, true, false}},
};

TEST(InputFile, EveryLineIsStoredFieldByField) {
  TextFileReader input;
  ASSERT_TRUE(input.Open(testing::FixturePath("birth_data.dat")));
  const ParseSettings settings;
  std::string line;
  std::size_t index = 0;
  while (input.ReadLine(line)) {
    // Checked before the table is indexed, so an extra line in the fixture cannot read past its
    // end.
    ASSERT_LT(index, std::size(kExpected)) << "more lines than expected";
    const StoredHead& expected = kExpected[index];
    SCOPED_TRACE("line " + std::to_string(index + 1));

    // A new record for each line, so no value of the line before can stay in it.
    ChartRecord parsed;
    const LineProblems problems = ParseInputLine(line, settings, parsed);
    std::vector<VlbTextField> overlong;
    const RecordBytes bytes = SerializeRecord(parsed);
    const ChartRecord stored = DeserializeRecord(bytes, &overlong);

    // The parser has already cut long texts to 40 characters for a name and 15 for a place, so
    // reading back must find none too long.
    EXPECT_TRUE(overlong.empty());
    EXPECT_EQ(Utf8FromCp866(stored.name.String()), expected.name);
    EXPECT_EQ(stored.Day, expected.day);
    EXPECT_EQ(stored.time, expected.time);
    EXPECT_EQ(stored.longitude, expected.longitude);
    EXPECT_EQ(stored.latitude, expected.latitude);
    EXPECT_EQ(Utf8FromCp866(stored.place.String()), expected.place);
    // The table rounds local mean time to six decimals, so the zone is compared with a tolerance.
    EXPECT_NEAR(stored.zone, expected.zone, 1e-6);
    EXPECT_EQ(stored.houseSystem, expected.houseSystem);
    // The year comes from the day alone: 35489 gives (35489 - 51544.5) / 365.25 + 2000, about
    // 1956.04. The expected value is rounded to Real6 as the record stores it, so the two can be
    // compared exactly.
    EXPECT_EQ(stored.deltaT, Real6::Round(DeltaTForYear((expected.day - 51544.5) / 365.25 + 2000.0)));
    EXPECT_EQ(stored.chartKind, 1);
    EXPECT_EQ(Utf8FromCp866(stored.caption.String()), "НАТАЛЬНАЯ КАРТА");
    EXPECT_EQ(stored.heliocentric, 0);
    EXPECT_EQ(stored.midpointDay1, -1);
    EXPECT_EQ(stored.midpointDay2, -1);
    EXPECT_EQ(problems.unreadableDate, expected.problems.unreadableDate);
    EXPECT_EQ(problems.unreadableTime, expected.problems.unreadableTime);
    EXPECT_EQ(problems.unreadableCoordinate, expected.problems.unreadableCoordinate);
    ++index;
  }
  // ReadLine also returns false on a read error, which must not pass for the end of the file.
  EXPECT_FALSE(input.Failed());
  // Catches a fixture with fewer lines than the table has rows.
  EXPECT_EQ(index, std::size(kExpected));
}

}  // namespace
}  // namespace dat2vlb
