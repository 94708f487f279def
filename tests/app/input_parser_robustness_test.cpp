// Bad input never crashes the parser or corrupts the record: arbitrary bytes,
// long lines, lines without commas, control characters, empty fields.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "app/input_parser.h"
#include "dat2vlb/vlb.h"
#include "text/cp866.h"

namespace dat2vlb {

using detail::ChartRecord;
using detail::Cp866;
using detail::DeserializeRecord;
using detail::RecordBytes;
using detail::SerializeRecord;

namespace {

const std::string kAnna =
    "\"Anna\",\"17 Jan 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Moscow\",\"037E35\",\"55N45\"";

ChartRecord Parse(std::string_view line, LineProblems* problems = nullptr) {
  ChartRecord record;
  const LineProblems found = ParseInputLine(line, {}, record);
  if (problems != nullptr) *problems = found;
  return record;
}

// What every parsed record holds, whatever the line.
void ExpectSane(const ChartRecord& record, const LineProblems& problems) {
  EXPECT_TRUE(record.Day == -1 || (record.Day >= -2399270 && record.Day <= 782028)) << record.Day;
  EXPECT_EQ(problems.unreadableDate, record.Day == -1);
  // The clock time is within a day and so is the zone offset.
  EXPECT_GT(record.time, -86400);
  EXPECT_LT(record.time, 2 * 86400);
  EXPECT_TRUE(std::isfinite(record.longitude) && std::isfinite(record.latitude));
  EXPECT_TRUE(std::isfinite(record.zone));
  EXPECT_TRUE(std::isfinite(record.deltaT));
  EXPECT_LE(record.houseSystem, 1);
  EXPECT_EQ(record.caption.String(), Cp866("НАТАЛЬНАЯ КАРТА"));
  EXPECT_EQ(record.chartKind, 1);
  EXPECT_EQ(record.midpointDay1, -1);
  std::vector<VlbTextField> overlong;
  const RecordBytes bytes = SerializeRecord(record);
  const ChartRecord stored = DeserializeRecord(bytes, &overlong);
  EXPECT_TRUE(overlong.empty());
  EXPECT_EQ(SerializeRecord(stored), bytes);
}

TEST(ParserRobustness, ArbitraryBytes) {
  std::mt19937 random(20240117);
  // Mostly the characters the parser looks at, so that the lines reach every
  // step, and any byte at all.
  const std::string interesting = ",,,\"\"\" 0123456789:.-+ENWSapmAPM/Jan Feb Oct LMT Adelaide Unknown\t\r\x1A";
  std::uniform_int_distribution<int> length(0, 400);
  std::uniform_int_distribution<int> anyByte(0, 255);
  std::uniform_int_distribution<std::size_t> pick(0, interesting.size() - 1);
  std::bernoulli_distribution fromInteresting(0.7);
  for (int n = 0; n < 5000; ++n) {
    std::string line;
    const int size = length(random);
    for (int i = 0; i < size; ++i) {
      line += fromInteresting(random) ? interesting[pick(random)] : static_cast<char>(anyByte(random));
    }
    SCOPED_TRACE(testing::PrintToString(line));
    LineProblems problems;
    const ChartRecord record = Parse(line, &problems);
    ExpectSane(record, problems);
    if (line.size() > 255) {
      EXPECT_EQ(record, Parse(line.substr(0, 255)));  // read as the driver reads it
    }
    if (::testing::Test::HasFailure()) break;
  }
}

// Random mutations of a good line: single bytes replaced, removed, doubled.
TEST(ParserRobustness, MutatedGoodLines) {
  std::mt19937 random(1956);
  std::uniform_int_distribution<int> anyByte(0, 255);
  for (int n = 0; n < 5000; ++n) {
    std::string line = kAnna;
    for (int edits = 0; edits < 3; ++edits) {
      std::uniform_int_distribution<std::size_t> at(0, line.size() - 1);
      const std::size_t i = at(random);
      switch (anyByte(random) % 3) {
        case 0: line[i] = static_cast<char>(anyByte(random)); break;
        case 1: line.erase(i, 1); break;
        default: line.insert(i, 1, line[i]); break;
      }
    }
    SCOPED_TRACE(testing::PrintToString(line));
    LineProblems problems;
    ExpectSane(Parse(line, &problems), problems);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(ParserRobustness, LinesOf255CharactersAndLonger) {
  // The name fills the line to exactly 255 characters: it is cut to 40, and
  // the rest of the line is read as usual.
  std::string line = kAnna;
  line.insert(5, std::string(255 - line.size(), 'N'));
  ASSERT_EQ(line.size(), 255u);
  LineProblems problems;
  ChartRecord record = Parse(line, &problems);
  EXPECT_EQ(record.name.String(), "Anna" + std::string(36, 'N'));
  EXPECT_EQ(record.Day, 35489);
  EXPECT_EQ(record.latitude, 55.45f);
  EXPECT_EQ(record.houseSystem, 1);
  ExpectSane(record, problems);

  // One character more is cut off like the driver cuts it: the latitude
  // «"55N45» loses its closing quote and with it a digit.
  line.insert(5, "N");
  record = Parse(line, &problems);
  EXPECT_EQ(record, Parse(line.substr(0, 255)));
  EXPECT_EQ(record.latitude, 0.0f);
  EXPECT_TRUE(problems.unreadableCoordinate);
  EXPECT_EQ(record.houseSystem, 0);

  // A very long line of one field.
  record = Parse(std::string(100000, 'x'), &problems);
  EXPECT_EQ(record.name.String(), std::string(40, 'x'));
  ExpectSane(record, problems);
}

TEST(ParserRobustness, NumbersTooLargeForTheirFields) {
  std::string line = kAnna;
  line.replace(line.find("037E35"), 6, std::string(200, '9') + "E00");
  LineProblems problems;
  ChartRecord record = Parse(line, &problems);
  EXPECT_EQ(record.longitude, 0.0f);
  EXPECT_TRUE(problems.unreadableCoordinate);
  EXPECT_EQ(record.houseSystem, 0);
  ExpectSane(record, problems);

  line = kAnna;
  line.replace(line.find("-03:00"), 6, "-99999999999999999999.99");
  record = Parse(line, &problems);
  EXPECT_EQ(record.time, 37800);  // not a zone offset: the clock time stays
  ExpectSane(record, problems);
}

TEST(ParserRobustness, ALineWithoutCommas) {
  LineProblems problems;
  const ChartRecord record = Parse("hello world", &problems);
  EXPECT_EQ(record.name.String(), "hello world");  // a field without quotes is taken as it stands
  EXPECT_EQ(record.Day, -1);
  EXPECT_EQ(record.place.String(), "");
  EXPECT_EQ(record.time, 43200);  // no time: noon, no zone
  EXPECT_EQ(record.zone, 0.0);
  EXPECT_EQ(record.houseSystem, 0);
  EXPECT_TRUE(problems.unreadableDate);
  EXPECT_FALSE(problems.unreadableTime);
  EXPECT_FALSE(problems.unreadableCoordinate);
  ExpectSane(record, problems);
}

TEST(ParserRobustness, EmptyFieldsAndBlankLines) {
  for (const std::string line :
       {"", ",,,,,,,,,", ",,,,,,,,,,,,,,", "\"\",\"\",,,\"\",\"\",\"\",\"\",\"\",\"\"", "   "}) {
    SCOPED_TRACE(testing::PrintToString(line));
    LineProblems problems;
    const ChartRecord record = Parse(line, &problems);
    EXPECT_EQ(record.name.String(), "");
    EXPECT_EQ(record.Day, -1);
    EXPECT_EQ(record.time, 43200);
    EXPECT_EQ(record.longitude, 0.0f);
    EXPECT_EQ(record.latitude, 0.0f);
    EXPECT_EQ(record.place.String(), "");
    EXPECT_EQ(record.zone, 0.0);
    EXPECT_EQ(record.houseSystem, 0);
    EXPECT_TRUE(problems.unreadableDate);
    EXPECT_FALSE(problems.unreadableTime);  // an empty time is an unknown time, not an unreadable one
    EXPECT_FALSE(problems.unreadableCoordinate);
    ExpectSane(record, problems);
  }
}

TEST(ParserRobustness, ControlCharacters) {
  // Control characters around a field are trimmed; inside it they stay.
  std::string line = kAnna;
  line.replace(1, 4,
               std::string("\x01\x02"
                           "An\0na\x1A\t",
                           8));
  LineProblems problems;
  const ChartRecord record = Parse(line, &problems);
  EXPECT_EQ(record.name.String(), std::string("An\0na", 5));
  EXPECT_EQ(record.Day, 35489);
  EXPECT_EQ(record.time, 27000);
  EXPECT_EQ(record.houseSystem, 1);
  ExpectSane(record, problems);

  // A NUL in the am/pm place makes the time unreadable (noon); a Ctrl-Z in
  // the year makes it not a number, which reads as the current year.
  std::string time = kAnna;
  time.replace(time.find("10:30 am"), 8, std::string("10:30 \0m", 8));
  EXPECT_EQ(Parse(time, &problems).time, 43200 - 10800);
  EXPECT_TRUE(problems.unreadableTime);
  std::string date = kAnna;
  date.replace(date.find("1956"), 4,
               "19\x1A"
               "6");
  EXPECT_EQ(Parse(date).Day, 51560);  // 17 January 2000
}

}  // namespace
}  // namespace dat2vlb
