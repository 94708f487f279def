// A seeded generator of irregular input lines: dates, clock times, zones and
// coordinates in the forms people write, with blanks around the fields, and
// forms that cannot be read. Every generated line knows the chart fields it
// must give or the remark it must cause; the built converter converts the
// whole file and every record and every remark is checked against that.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "app/input_parser.h"
#include "library/chart_record.h"
#include "platform/process.h"
#include "text/cp866.h"
#include "support/day_numbers.h"
#include "support/paths.h"
#include "support/picker.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace dat2vlb {

using detail::ChartRecord;
using detail::Cp866;
using detail::DeserializeRecord;
using detail::kNotComputed;
using detail::kRecordSize;
using detail::ToLowerCp866;
using detail::ToUpperCp866;
using detail::Utf8FromCp866;
namespace point = detail::point;

namespace {

using testing::Format;
using testing::ModifiedJulianDay;
using testing::Picker;
using testing::ReadBytes;
using testing::RunProgram;
using testing::TempDir;

// Draws 3000 input lines from one seeded Picker, converts them in a single run and compares the
// library and the error text with what the lines call for. Each field function draws a value and a
// spelling for it; the text goes into the line, while the value and the remarks it must cause go
// into Expected. MakeLine joins the fields and works out what depends on several of them. The test
// then matches record i with line i, and ReadRemarks turns the messages into counts and line
// numbers. All draws share one Picker, so adding or moving one changes those that follow.
constexpr std::uint32_t kSeed = 20261224;
// Must be large enough for every kind of remark to turn up, which the test asserts for each kind.
constexpr int kLineCount = 3000;
// 12 * 3600 seconds after midnight, the time expected when the clock field is unknown or
// unreadable.
constexpr std::int32_t kNoon = 43200;

// The remarks a line may cause, by the start of their text.
enum class Remark { kDate, kTime, kCoordinate, kZone, kPackedDecimal, kCurrentYear };
// The test walks this map, both to find messages and to check them, so a new Remark needs an entry
// here or its lines go unchecked. No text may be the start of another, because ReadRemarks matches
// by the start.
const std::map<Remark, std::string> kRemarkTexts = {
    {Remark::kDate, "an unreadable date"},
    {Remark::kTime, "an unreadable time"},
    {Remark::kCoordinate, "an unreadable coordinate"},
    {Remark::kZone, "an unreadable zone"},
    {Remark::kPackedDecimal, "a coordinate without a hemisphere letter"},
    {Remark::kCurrentYear, "a year that reads as 0"},
};

// What one generated line must give.
struct Expected {
  // Kept in CP866 bytes, as it stands in the input file and in the record.
  std::string name;
  // -1 stands for a date that cannot be read; the record is expected to hold -1 too, and no chart
  // is computed.
  std::int32_t day = -1;
  // Clock seconds plus zone seconds with no carry into the day, so it may be negative: 1:00 am
  // with zone -03:00 gives 3600 - 10800 = -7200.
  std::int32_t time = 0;
  // Packed as degrees.minutes, negative for west and south: 37E45 is 37.45, not 37.75.
  float longitude = 0;
  float latitude = 0;
  double zone = 0;
  int houseSystem = 0;
  // A set, so a line with two unreadable coordinates is still named once for that remark.
  std::set<Remark> remarks;
};

// Tosses for the case of each byte separately. Russian text must already be in CP866, where a
// letter is one byte; UTF-8 letters would be torn apart.
std::string MixedCase(Picker& pick, std::string text) {
  for (char& c : text) c = pick.OneIn(2) ? ToUpperCp866(c) : ToLowerCp866(c);
  return text;
}

const std::vector<std::string> kEnglishMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const std::vector<std::string> kFullMonths = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
const std::vector<std::string> kRussianMonths = {"янв", "фев", "мар", "апр", "мая", "июн",
                                                 "июл", "авг", "сен", "окт", "ноя", "дек"};

// Field 2 and the day it gives.
std::string MakeDate(Picker& pick, Expected& expected, int currentYear) {
  // Years run from 1600 to 2399. Days stop at 28 so that the drawn date exists in every month,
  // also when the current year replaces the drawn one.
  const int year = 1600 + pick.Below(800);
  const int month = 1 + pick.Below(12);
  const int day = 1 + pick.Below(28);
  // Holds for the readable spellings; the cases below that give another day or none overwrite it.
  expected.day = ModifiedJulianDay(day, month, year);
  const std::string english = kEnglishMonths[static_cast<std::size_t>(month - 1)];
  switch (pick.Below(10)) {
    case 0: return Format("%d ", day) + english + Format(" %04d", year);
    case 1: return Format("%d-", day) + MixedCase(pick, english) + Format("-%04d", year);
    case 2: return Format("%02d ", day) + kFullMonths[static_cast<std::size_t>(month - 1)] + Format(" %04d", year);
    case 3:
      return Format("%d ", day) + MixedCase(pick, Cp866(kRussianMonths[static_cast<std::size_t>(month - 1)])) +
             Format(" %04d", year);
    case 4: return Format(pick.OneIn(2) ? "%02d.%02d.%04d" : "%d.%d.%04d", day, month, year);
    case 5: return Format("%04d-%02d-%02d", year, month, day);
    case 6:  // the year is not a number: the current year
      expected.day = ModifiedJulianDay(day, month, currentYear);
      expected.remarks.insert(Remark::kCurrentYear);
      return Format("%d ", day) + english + (pick.OneIn(2) ? " 19x6" : " 0000");
    case 7:  // ambiguous
      expected.day = -1;
      expected.remarks.insert(Remark::kDate);
      // Expected to be refused whatever the numbers are, even for 25/03/1950, where only one order
      // of day and month is possible.
      return Format("%02d/%02d/%04d", day, month, year);
    case 8:  // no such day
      expected.day = -1;
      expected.remarks.insert(Remark::kDate);
      // April and June have 30 days, so the 31st fails in every year.
      return std::string("31 ") + (pick.OneIn(2) ? "Apr" : "Jun") + Format(" %04d", year);
    default:  // no such month
      expected.day = -1;
      expected.remarks.insert(Remark::kDate);
      return Format("%d Foo %04d", day, year);
  }
}

// Field 7 and its seconds after midnight; nothing when the time is unknown.
std::optional<std::int32_t> MakeClockTime(Picker& pick, Expected& expected, std::string& text) {
  const int hours = pick.Below(24);
  const int minutes = pick.Below(60);
  // The hour on a twelve-hour clock: 0 and 12 both become 12, and 13 becomes 1. Thus 0:05 is
  // written as 12:05 am and still stands for 300 seconds.
  const int twelve = hours % 12 == 0 ? 12 : hours % 12;
  const char* meridiem = hours < 12 ? "am" : "pm";
  const std::int32_t seconds = hours * 3600 + minutes * 60;
  switch (pick.Below(9)) {
    case 0: text = Format("%d:%02d ", twelve, minutes) + meridiem; return seconds;
    case 1: text = Format("%d:%02d", twelve, minutes) + MixedCase(pick, meridiem); return seconds;
    case 2: text = Format("%d.%02d  ", twelve, minutes) + (hours < 12 ? "a.m." : "p.m."); return seconds;
    // No am or pm here, so the hour is written on the 24-hour clock.
    case 3: text = Format(pick.OneIn(2) ? "%d:%02d" : "%02d.%02d", hours, minutes); return seconds;
    case 4: text = Format("%d:%02d:%02d ", twelve, minutes, 30) + meridiem; return seconds + 30;
    // An unknown time is legitimate input: it returns nothing and adds no remark, unlike the
    // unreadable forms below.
    case 5: text = pick.Of(std::vector<std::string>{"", "Unknown", "unknown", "UNKNOWN", "?"}); return std::nullopt;
    case 6:  // no separator
      text = Format("%d%02d ", twelve, minutes) + meridiem;
      break;
    case 7:  // one digit of minutes
      text = Format("%d:%d ", twelve, minutes % 10) + meridiem;
      break;
    default:  // beyond the clock
      text = Format("%d:%02d", 24 + pick.Below(10), minutes);
      break;
  }
  // Reached only by the unreadable forms. They return noon rather than nothing, so a caller must
  // look at the remark to tell them from a time that was read.
  expected.remarks.insert(Remark::kTime);
  return kNoon;
}

// Field 6, the seconds it adds to the clock time and the zone it stores;
// nothing when it cannot be read.
struct ZoneFields {
  std::int32_t seconds = 0;
  double zone = 0;
};

std::optional<ZoneFields> MakeZone(Picker& pick, Expected& expected, std::string& text) {
  const int hours = pick.Below(13);
  // These minutes all give whole thousandths of an hour, so the integer division below is exact:
  // 15 gives 250 and 45 gives 750. Zero stands twice to be drawn more often.
  const int minutes = pick.Of(std::vector<int>{0, 0, 15, 30, 45});
  const bool west = pick.OneIn(2);
  const char sign = west ? '+' : '-';
  // The sign affects only the seconds; the stored zone is the same for east and west. +05:30 gives
  // 19800 seconds and zone 5.5, -05:30 gives -19800 and again 5.5.
  ZoneFields zone{(west ? 1 : -1) * (hours * 3600 + minutes * 60), (hours * 1000 + minutes * 1000 / 60) / 1000.0};
  switch (pick.Below(7)) {
    case 0: text = Format("%c%02d:%02d", sign, hours, minutes); return zone;
    case 1: text = Format("%c%d:%02d:00", sign, hours, minutes); return zone;
    // The point separates hours from minutes: +5.30 is five and a half hours.
    case 2: text = Format("%c%d.%02d", sign, hours, minutes); return zone;
    case 3:  // whole hours
      // The drawn minutes are not written in this form, so the values are rebuilt without them.
      zone = {(west ? 1 : -1) * hours * 3600, static_cast<double>(hours)};
      text = Format("%c%d", sign, hours);
      return zone;
    default:
      // Drawn in three of seven cases. The forms break different rules, such as minutes or seconds
      // above 59, too many hours, a single minute digit or no number at all.
      text = pick.Of(std::vector<std::string>{"+99:99", "-12:60", "+14:00:99", "abc", "-15:00", "+3:0"});
      expected.remarks.insert(Remark::kZone);
      return std::nullopt;
  }
}

// Field 9 or 10 and its packed value; nothing when it cannot be read.
std::optional<float> MakeCoordinate(Picker& pick, Expected& expected, bool longitude, std::string& text) {
  const int limit = longitude ? 180 : 60;  // no polar latitudes: their notices are another matter
  const int degrees = pick.Below(limit);
  const int minutes = pick.Below(60);
  const bool negative = pick.OneIn(2);
  const char letter = longitude ? (negative ? 'W' : 'E') : (negative ? 'S' : 'N');
  // Read from text so that the float matches exactly and the sign survives zero degrees: 0W30
  // becomes "-0.30", whereas negating an integer 0 would lose the minus.
  const float value = std::strtof(Format(negative ? "-%d.%02d" : "%d.%02d", degrees, minutes).c_str(), nullptr);
  switch (pick.Below(8)) {
    case 0:
    case 1:
    case 2: text = Format(longitude ? "%03d%c%02d" : "%02d%c%02d", degrees, letter, minutes); return value;
    case 3: text = Format("%d%c%02d", degrees, ToLowerCp866(letter), minutes); return value;
    case 4:  // without a letter: packed all the same
      text = Format(negative ? "-%d.%02d" : "%d.%02d", degrees, minutes);
      // Whole degrees cause no remark, as 37.00 means the same whether its decimals are minutes or
      // a fraction.
      if (minutes != 0) expected.remarks.insert(Remark::kPackedDecimal);
      return value;
    case 5: text = Format("%03dX%02d", degrees, minutes); break;
    case 6: text = Format("%03d%c%02d", degrees, letter, 60 + pick.Below(40)); break;
    default:
      // Beyond the range of the globe: 181 to 980 for longitude, 91 to 890 for latitude.
      text = Format("%03d%c%02d", longitude ? 181 + pick.Below(800) : 91 + pick.Below(800), letter, minutes);
      break;
  }
  expected.remarks.insert(Remark::kCoordinate);
  return std::nullopt;
}

const std::vector<std::string> kNames = {"Anna Petrova", "Smith, John",    "Lucia Fernandez",
                                         "Ёлкин Пётр",   "Kenji Watanabe", "Мария Иванова"};
const std::vector<std::string> kPlaces = {"Moscow", "Tokyo", "Москва", "New York"};

// One line and what it must give. Blanks may stand around every field.
std::string MakeLine(Picker& pick, int currentYear, Expected& expected) {
  expected.name = Cp866(pick.Of(kNames));
  const std::string place = Cp866(pick.Of(kPlaces));
  std::string clockText, zoneText, longitudeText, latitudeText;
  // The draws stand in separate statements to fix their order; inside one expression the compiler
  // could choose it, and the same seed could give other lines.
  const std::string date = MakeDate(pick, expected, currentYear);
  const std::optional<std::int32_t> clock = MakeClockTime(pick, expected, clockText);
  const std::optional<ZoneFields> zone = MakeZone(pick, expected, zoneText);
  const std::optional<float> longitude = MakeCoordinate(pick, expected, true, longitudeText);
  const std::optional<float> latitude = MakeCoordinate(pick, expected, false, latitudeText);

  // An unreadable zone adds nothing to the time and is stored as 0, but the line still gets its
  // record.
  expected.time = clock.value_or(kNoon) + (zone ? zone->seconds : 0);
  expected.zone = zone ? zone->zone : 0.0;
  expected.longitude = longitude.value_or(0.0f);
  expected.latitude = latitude.value_or(0.0f);
  // A time that cannot be read is computed as an unknown one: no houses.
  const bool timeRead = clock && !expected.remarks.contains(Remark::kTime);
  // The zone plays no part: a line with an unreadable zone still has houses if its time and both
  // coordinates were read.
  expected.houseSystem = timeRead && longitude && latitude ? 1 : 0;

  // Drawn once for the line, so blanks stand around all the quoted fields or none of them.
  const std::string blanks = pick.OneIn(3) ? " " : "";
  auto quoted = [&](const std::string& text) { return blanks + "\"" + text + "\"" + blanks; };
  // The quotes are needed: a name such as "Smith, John" holds a comma that would otherwise split
  // the field.
  return quoted(expected.name) + "," + quoted(date) + "," + blanks + "5" + blanks + "," + "3" + "," + quoted("STD") +
         "," + quoted(zoneText) + "," + quoted(clockText) + "," + quoted(place) + "," + quoted(longitudeText) + "," +
         quoted(latitudeText);
}

// The line numbers the converter named for each remark: "dat2vlb: 3 lines
// with an unreadable date (no chart): 4, 9, 12".
struct NamedLines {
  std::size_t count = 0;
  std::vector<unsigned long> listed;
};

std::map<Remark, NamedLines> ReadRemarks(const std::string& err) {
  std::map<Remark, NamedLines> named;
  std::istringstream lines(err);
  std::string line;
  while (std::getline(lines, line)) {
    for (const auto& [remark, text] : kRemarkTexts) {
      const std::size_t with = line.find(" with " + text);
      if (!line.starts_with("dat2vlb: ") || with == std::string::npos) continue;
      NamedLines& entry = named[remark];
      // "dat2vlb: " is 9 characters long, and stoul stops after the digits, so "3 lines with"
      // gives 3.
      entry.count = std::stoul(line.substr(9));
      std::istringstream numbers(line.substr(line.find("): ", with) + 3));
      // Numbers are split at blanks and stoul ignores the comma in "4,". The word "and" ends the
      // list, since what follows it is not a line number.
      std::string number;
      while (numbers >> number && number != "and") entry.listed.push_back(std::stoul(number));
    }
  }
  return named;
}

TEST(IrregularLines, EveryLineGivesItsChartOrNamesItsLine) {
  Picker pick(kSeed);
  const int currentYear = detail::platform::CurrentYear();
  std::vector<Expected> expected(kLineCount);
  std::vector<std::string> lines;
  std::string file;
  for (Expected& line : expected) {
    lines.push_back(MakeLine(pick, currentYear, line));
    file += lines.back() + "\r\n";
  }

  TempDir dir;
  dir.Write("irregular.dat", file);
  const auto run = RunProgram(DAT2VLB_PROGRAM, {"irregular"}, dir.Path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto bytes = ReadBytes(dir.File("irregular.vlb"));
  // 58 bytes stand before the first record, and every line gives one record, even without a
  // readable date. Only then does the offset below lead from line i to record i.
  ASSERT_EQ(bytes.size(), 58u + kLineCount * kRecordSize);

  std::map<Remark, std::vector<unsigned long>> expectedLines;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Expected& want = expected[i];
    for (Remark remark : want.remarks) expectedLines[remark].push_back(i + 1);
    std::array<std::uint8_t, kRecordSize> image{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(58 + i * kRecordSize), kRecordSize, image.begin());
    const ChartRecord record = DeserializeRecord(image);
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + Utf8FromCp866(lines[i]));
    // Stops the test at the first wrong name, before other fields are compared with a record that
    // may belong to another line.
    ASSERT_EQ(record.name.String(), want.name);
    EXPECT_EQ(record.Day, want.day);
    EXPECT_EQ(record.time, want.time);
    EXPECT_EQ(record.longitude, want.longitude);
    EXPECT_EQ(record.latitude, want.latitude);
    EXPECT_NEAR(record.zone, want.zone, 1e-6);
    EXPECT_EQ(record.houseSystem, want.houseSystem);
    // A chart for every readable date, none for the others.
    EXPECT_EQ(record.points[point::kSun].longitude != kNotComputed, want.day != -1);
  }

  const std::map<Remark, NamedLines> named = ReadRemarks(run.err);
  for (const auto& [remark, text] : kRemarkTexts) {
    SCOPED_TRACE(text);
    // Indexing creates an empty list for a remark that no line caused; the next assertion catches
    // that.
    const std::vector<unsigned long>& numbers = expectedLines[remark];
    const auto found = named.find(remark);
    ASSERT_FALSE(numbers.empty()) << "the generator makes every kind of remark";
    ASSERT_NE(found, named.end()) << run.err;
    EXPECT_EQ(found->second.count, numbers.size());
    // The converter lists at most the first 20 lines of a remark, while its count covers them all.
    const std::vector<unsigned long> first(numbers.begin(),
                                           numbers.begin() + std::min<std::size_t>(numbers.size(), 20));
    EXPECT_EQ(found->second.listed, first);
  }
}

}  // namespace
}  // namespace dat2vlb
