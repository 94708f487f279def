/*
 * Tests vlbdump from its small formatting functions up to whole runs, and compares its text, JSON
 * and CSV with the records that went in. Most runs happen inside the test process with string
 * streams in place of the console, on libraries that the fixture builds from sample records and
 * writes to a temporary directory. Small readers then pick lines, record numbers, CSV fields or
 * whole records out of the output again. The last test reads a library written by the converter
 * and also starts the built program. Sizes and offsets rest on one layout: a header of 58 bytes,
 * then records of 2023 bytes each.
 */
#include "app/vlbdump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cwchar>
#include <map>
#include <sstream>

#include "app/chart_wheel.h"
#include "app/json_test_parser.h"
#include "app/vlbdump_csv.h"
#include "app/vlbdump_json.h"
#include "app/vlbdump_names.h"
#include "app/vlbdump_text.h"
#include "library/zone_field.h"
#include "houses/house_system_names.h"
#include "text/cp866.h"
#include "library/real6.h"
#include "library/library_reader.h"
#include "support/library_image.h"
#include "support/paths.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "time/calendar.h"
#include "support/whole_library.h"

namespace dat2vlb {

using detail::ChartPoint;
using detail::ChartRecord;
using detail::Cp866;
using detail::Cp866FromUtf8;
using detail::DayNumberFromDate;
using detail::HouseSystemNames;
using detail::kNotComputed;
using detail::kPointCount;
using detail::ReadZoneField;
using detail::Real6;
using detail::Utf8FromCp866;
using detail::ZoneFieldReading;
using detail::ZoneForm;
namespace point = detail::point;
using testing::LibraryContents;
using testing::ReadLibrary;

namespace {

using testing::Json;
using testing::LibraryBytes;
using testing::SampleRecord;

// What one run left behind. Output and messages are kept apart, so a test can ask for charts on
// the one and an exact message on the other, as a run on a damaged file gives both.
struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

// Calls RunVlbdump directly, so the console's encoding is an argument and does not depend on the
// machine the test runs on. Tests that leave it out get a UTF-8 console.
Outcome Vlbdump(const std::vector<std::string>& arguments, ConsoleEncoding console = ConsoleEncoding::kUtf8) {
  std::ostringstream out, err;
  Outcome run;
  run.code = RunVlbdump(arguments, out, err, console);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// The zone the converter stores for a local-mean-time line: -longitude/15 in
// decimal hours, packed to hours.minutes.
double LocalMeanZone(double decimalLongitude) {
  // For 37°35' E the longitude is 37.58333, and divided by 15 and negated it is -2.50556 hours.
  // The fraction -0.50556 times 0.6 is -0.30333, so the result is -2.30333, to be read as 2 hours
  // 30.33 minutes. trunc cuts toward zero, which keeps whole part and fraction on the same side of
  // zero, so west and east pack alike.
  const double z = Real6::Round(-decimalLongitude / 15.0);
  return Real6::Round(std::trunc(z) + (z - std::trunc(z)) * 0.6);
}

// The record numbers of the charts a text output shows.
std::vector<int> ShownRecords(const std::string& text) {
  std::vector<int> numbers;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // The heading's fixed part is 11 characters long, so the number starts at position 11. stoi
    // stops at the first character that is no digit, so the rest of the heading may change freely.
    // Output without such headings, as after a usage error, gives an empty list.
    if (line.starts_with("=== Record ")) numbers.push_back(std::stoi(line.substr(11)));
  }
  return numbers;
}

// The line of a text output that begins with `label` (without the CR that
// text output on Windows puts before the line end).
std::string LineStartingWith(const std::string& text, const std::string& label) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The first match wins. Labels such as Name and Date come back in each chart, so a test that
    // wants a later chart must first cut the text at that chart's heading.
    if (line.starts_with(label)) return line;
  }
  // A line that is not there comes back as a text naming the label, so a failed comparison says
  // what was sought. The table test also compares with this very text to show that a row is
  // absent.
  return "(no line " + label + ")";
}

// A record as one object of vlbdump's JSON tells it.
ChartRecord RecordFromJson(const Json& r) {
  // The inverse of the JSON output, for comparison with the stored record by ==. The three texts
  // go back from UTF-8 to CP866, as the record holds them, and the two coordinates are read in
  // single precision while the other real numbers are read as doubles. Reading a coordinate as a
  // double would leave digits the stored float never had.
  ChartRecord read;
  read.name = Cp866FromUtf8(r["Name"].text);
  read.place = Cp866FromUtf8(r["Place"].text);
  read.caption = Cp866FromUtf8(r["Caption"].text);
  read.Day = static_cast<std::int32_t>(r["Day"].Integer());
  read.time = static_cast<std::int32_t>(r["Time"].Integer());
  read.longitude = r["Longitude"].Single();
  read.latitude = r["Latitude"].Single();
  read.deltaT = r["DeltaT"].Number();
  read.zone = r["Zone"].Number();
  read.chartKind = static_cast<std::uint8_t>(r["ChartKind"].Integer());
  read.houseSystem = static_cast<std::uint8_t>(r["HouseSystem"].Integer());
  read.heliocentric = static_cast<std::uint8_t>(r["Heliocentric"].Integer());
  read.byte40 = static_cast<std::uint8_t>(r["Byte40"].Integer());
  read.byte83 = static_cast<std::uint8_t>(r["Byte83"].Integer());
  read.byte106 = static_cast<std::uint8_t>(r["Byte106"].Integer());
  read.midpointDay1 = static_cast<std::int32_t>(r["MidpointDay1"].Integer());
  read.midpointTime1 = static_cast<std::int32_t>(r["MidpointTime1"].Integer());
  read.midpointDay2 = static_cast<std::int32_t>(r["MidpointDay2"].Integer());
  read.midpointTime2 = static_cast<std::int32_t>(r["MidpointTime2"].Integer());
  const auto& points = r["Points"].items;
  // Stops at the shorter of the two counts, so an array with too few points is no error here: the
  // points left over keep their defaults. A test that cares about the count has to check the
  // array's size or compare the whole record.
  for (std::size_t i = 0; i < kPointCount && i < points.size(); ++i) {
    const Json& p = points[i];
    EXPECT_EQ(p["Index"].Integer(), static_cast<long long>(i));
    EXPECT_EQ(p["Point"].text, PointKey(static_cast<int>(i)));
    // The braces fill the point by position, so these five values must stay in the order of its
    // members. All of them are plain numbers, and two exchanged would still compile.
    read.points[i] = {p["Longitude"].Number(), p["Latitude"].Number(), p["HousePosition"].Number(), p["Speed"].Number(),
                      p["Distance"].Number()};
  }
  return read;
}

// GoogleTest makes a new fixture object for each test, so dir_ and the files written to it belong
// to one test, and the paths that Write returns are for use within that test.
class VlbdumpTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = dir_.File(name);
    testing::WriteBytes(path, bytes);
    return path;
  }

  // Anna (Moscow), "Смирнова, Вера" (no houses, a date before the
  // Gregorian calendar) and "Anna Maria" (a chart without a valid date).
  std::vector<ChartRecord> Records() const {
    // Day 35489 is 17 Jan 1956 and 27000 seconds are 07:30:00 UT. Many expected lines below follow
    // from these two numbers, so changing them here changes those as well.
    ChartRecord anna = SampleRecord("Anna", 35489, 27000, 0.1);
    anna.points[2].speed = -0.75;  // a retrograde Moon
    anna.points[point::kChiron].longitude = kNotComputed;
    for (int i = point::kFirstCusp; i < point::kFirstCusp + 12; ++i) {
      anna.points[static_cast<std::size_t>(i)].speed = kNotComputed;  // as the cusp code leaves it
    }
    // Day -100841 is 4 Oct 1582, the last Julian date, and a time of -3600 lies an hour before its
    // midnight: the moment is 23:00 on 3 Oct. The name has a comma, which the CSV test needs, and
    // letters outside ASCII for the tests of the encodings.
    ChartRecord vera = SampleRecord("Смирнова, Вера", -100841, -3600, 0.2);
    vera.houseSystem = 0;
    // With house system 0 nothing that depends on houses has a place, so the longitudes from the
    // first cusp up to and including kVertex are marked as not computed.
    for (int i = point::kFirstCusp; i <= point::kVertex; ++i) {
      vera.points[static_cast<std::size_t>(i)].longitude = kNotComputed;
    }
    // Day -1 stands for a chart without a valid date, while its time of 43200 seconds is kept. The
    // outputs must cope with the one missing and the other present: the text says so in words,
    // JSON gives null and CSV an empty cell.
    ChartRecord nobody = SampleRecord("Anna Maria", -1, 43200, 0.3);
    return {anna, vera, nobody};
  }

  // Builds the records afresh and writes the same file at each call, so what a test changes in its
  // own copy of Records() does not get into this library.
  std::string Library() { return Write("charts.vlb", LibraryBytes("Charts", Records())); }

  testing::TempDir dir_;
};

TEST(VlbdumpFormat, ZodiacPositionsInSignNotation) {
  struct Case {
    double longitude;
    const char* abbreviated;
    const char* glyph;
  };
  // The position is rounded to whole arc seconds before the sign is chosen. 29.9999 is
  // 29°59'59.64", which rounds to 30° and so to 0° of Taurus, and 359.99999 rounds to 360° and
  // must come round to Aries. Longitudes outside the circle are brought into it: -30 is 330°, the
  // start of Pisces, and 405.25 is 45.25°, or 15°15' of Taurus. A one-digit degree gets a leading
  // space, which keeps the columns of the table in line.
  const Case cases[] = {
      {296.0 + 8.0 / 60 + 52.0 / 3600, "26°08'52\" Cap", "26°08'52\" ♑"},
      {0.0, " 0°00'00\" Ari", " 0°00'00\" ♈"},
      {29.9999, " 0°00'00\" Tau", " 0°00'00\" ♉"},  // rounds up into the next sign
      {359.99999, " 0°00'00\" Ari", " 0°00'00\" ♈"},
      {-30.0, " 0°00'00\" Pis", " 0°00'00\" ♓"},
      {185.5, " 5°30'00\" Lib", " 5°30'00\" ♎"},
      {360.0 + 45.25, "15°15'00\" Tau", "15°15'00\" ♉"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZodiacPosition(c.longitude, SignStyle::kAbbreviation), c.abbreviated) << c.longitude;
    EXPECT_EQ(ZodiacPosition(c.longitude, SignStyle::kGlyph), c.glyph) << c.longitude;
  }
}

TEST(VlbdumpFormat, PackedCoordinatesAsDegreesAndMinutes) {
  // The decimals of a packed coordinate are minutes and not a fraction of a degree: 55.45 is
  // 55°45'.
  EXPECT_EQ(PackedCoordinate(55.45f, 'N', 'S'), "55°45' N");
  EXPECT_EQ(PackedCoordinate(37.35f, 'E', 'W'), "37°35' E");
  EXPECT_EQ(PackedCoordinate(-118.15f, 'E', 'W'), "118°15' W");
  EXPECT_EQ(PackedCoordinate(-33.52f, 'N', 'S'), "33°52' S");
  EXPECT_EQ(PackedCoordinate(0.0f, 'N', 'S'), "0°00' N");
  // The letter has to come from the sign of the whole value. The degrees here are 0 and carry no
  // sign, yet the place lies west.
  EXPECT_EQ(PackedCoordinate(-0.59f, 'E', 'W'), "0°59' W");
  // The decimals .303 are 30.3 minutes, that is 30'18". Seconds are written only where the minutes
  // are not whole, so the usual coordinates stay short.
  EXPECT_EQ(PackedCoordinate(10.303f, 'E', 'W'), "10°30'18\" E");  // not a whole minute
}

TEST(VlbdumpFormat, CalendarDatesJulianBeforeTheGregorianReform) {
  EXPECT_EQ(CalendarDateText(35489), "17 Jan 1956");
  EXPECT_EQ(CalendarDateText(51544), "1 Jan 2000");
  // The reform left out ten dates, so the day number before 15 Oct 1582 is 4 Oct and not 14 Oct.
  // The number here is -100840, one more than the day used in the fixture. The ISO form gives the
  // Julian date too, but without the word that marks it in the text form.
  const auto firstGregorian = static_cast<std::int32_t>(DayNumberFromDate(15, 10, 1582, 0.0));
  EXPECT_EQ(CalendarDateText(firstGregorian), "15 Oct 1582");
  EXPECT_EQ(CalendarDateText(firstGregorian - 1), "4 Oct 1582 (Julian)");
  EXPECT_EQ(IsoDateText(firstGregorian - 1), "1582-10-04");
  EXPECT_EQ(IsoDateText(35489), "1956-01-17");
}

TEST(VlbdumpFormat, TheTwoFormsOfTheZone) {
  struct Case {
    float longitude;
    double zone;
    ZoneForm form;
    std::int64_t offsetSeconds;
  };
  // The field is read in two units. A positive zone is in decimal hours without a side, so 5.5 is
  // 5 h 30 min; local mean time is packed as hours.minutes with east negative, so -2.30333 is 2 h
  // 30 min 20 s, while offsetSeconds counts east as positive: 37.58333 times 240 is 9020. A
  // positive value is taken as local mean time when it is the one the longitude itself gives.
  // Values such as 24.5 or -1e30 are no zone, and their offset is 0.
  const Case cases[] = {
      {37.35f, 3.0, ZoneForm::kUnsigned, 3 * 3600},
      {37.35f, Real6::Round(5.5), ZoneForm::kUnsigned, 5 * 3600 + 1800},
      {37.35f, 0.0, ZoneForm::kUniversal, 0},
      // Local mean time at 37°35' E: 2h30m20s ahead of UT, stored as -2.3033.
      {37.35f, LocalMeanZone(37.0 + 0.35 / 0.6), ZoneForm::kLocalMean, 9020},
      // At 118°15' W the stored zone is positive but still the longitude's own.
      {-118.15f, LocalMeanZone(-(118.0 + 0.15 / 0.6)), ZoneForm::kLocalMean, -(7 * 3600 + 53 * 60)},
      // A negative zone is local mean time whatever the longitude.
      {37.35f, -5.0, ZoneForm::kLocalMean, 5 * 3600},
      {37.35f, 24.5, ZoneForm::kNotAZone, 0},
      {37.35f, -1e30, ZoneForm::kNotAZone, 0},
  };
  for (const Case& c : cases) {
    ChartRecord record;
    record.longitude = c.longitude;
    record.zone = c.zone;
    const ZoneFieldReading zone = ReadZoneField(record);
    EXPECT_EQ(zone.form, c.form) << c.zone;
    EXPECT_EQ(zone.offsetSeconds, c.offsetSeconds) << c.zone;
  }
  EXPECT_NEAR(LocalMeanZone(37.0 + 0.35 / 0.6), -2.3033, 1e-4);  // the converter's own example
}

TEST(VlbdumpFormat, RecordSelections) {
  using Ranges = std::vector<RecordRange>;
  constexpr std::size_t kOpen = RecordRange::kOpenEnd;
  EXPECT_EQ(ParseRecordSelection("5").value().front().first, 5u);
  // Texts paired with nullopt must be refused as a whole. Records count from 1, so 0 is no record;
  // a range may not run backwards or lack its start, and a comma must be followed by another item.
  // A range without an end is valid and ends at kOpenEnd, since the parser is not told how many
  // records there are.
  const struct {
    const char* text;
    std::optional<Ranges> ranges;
  } cases[] = {
      {"5", Ranges{{5, 5}}},        {"2-7", Ranges{{2, 7}}},
      {"10-", Ranges{{10, kOpen}}}, {"1,4,9-12", Ranges{{1, 1}, {4, 4}, {9, 12}}},
      {"0", std::nullopt},          {"7-3", std::nullopt},
      {"-3", std::nullopt},         {"3,", std::nullopt},
      {"x", std::nullopt},          {"1.5", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseRecordSelection(c.text);
    ASSERT_EQ(parsed.has_value(), c.ranges.has_value()) << c.text;
    // The assertion above has made sure that both sides agree on whether there are ranges, so a
    // refused text has nothing left to compare.
    if (!parsed) continue;
    ASSERT_EQ(parsed->size(), c.ranges->size()) << c.text;
    for (std::size_t i = 0; i < parsed->size(); ++i) {
      EXPECT_EQ((*parsed)[i].first, (*c.ranges)[i].first) << c.text;
      EXPECT_EQ((*parsed)[i].last, (*c.ranges)[i].last) << c.text;
    }
  }
}

TEST(VlbdumpFormat, NamesMatchInAnyCaseInBothEncodings) {
  // The name is held in CP866, as in a library; the arguments below come in the encoding of the
  // console or, on a CP866 console, in either of the two.
  const std::string vera = Cp866("Смирнова, Вера Ёлкина");
  struct Case {
    std::string argument;
    ConsoleEncoding console;
    bool matches;
  };
  // A letter that CP866 does not have makes the whole pattern fail, even though the letters before
  // it do occur in the name: dropping it silently would find charts the user did not ask for. An
  // empty pattern, on the other hand, matches.
  const Case cases[] = {
      {"вера", ConsoleEncoding::kUtf8, true},
      {"ВЕРА", ConsoleEncoding::kUtf8, true},
      {"ёлк", ConsoleEncoding::kUtf8, true},           // ё and Ё are one letter
      {Cp866("вЕРа"), ConsoleEncoding::kCp866, true},  // typed on a CP866 console
      {"вера", ConsoleEncoding::kCp866, true},         // UTF-8 from a script on a CP866 console
      {"smirnova", ConsoleEncoding::kUtf8, false},
      {"вера", ConsoleEncoding::kUtf8, true},
      {"Вераα", ConsoleEncoding::kUtf8, false},  // α is no CP866 letter
      {"", ConsoleEncoding::kUtf8, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NamePattern(c.argument, c.console).Matches(vera), c.matches) << c.argument;
  }
  EXPECT_TRUE(NamePattern("ANN", ConsoleEncoding::kUtf8).Matches("Anna Maria"));
  EXPECT_TRUE(NamePattern("a m", ConsoleEncoding::kCp866).Matches("Anna Maria"));
}

TEST_F(VlbdumpTest, TextShowsTheHeaderAndTheHeadOfEveryChart) {
  const Outcome run = Vlbdump({Library()});
  EXPECT_EQ(run.code, kVlbdumpOk) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(LineStartingWith(run.out, "Title"), "Title       Charts");
  EXPECT_EQ(LineStartingWith(run.out, "Charts"), "Charts      3");
  EXPECT_EQ(ShownRecords(run.out), (std::vector<int>{1, 2, 3}));

  // Cuts out the text of the first chart, from its heading to the next one, so that the lines
  // checked below cannot come from another chart.
  const std::string anna =
      run.out.substr(run.out.find("=== Record 1"), run.out.find("=== Record 2") - run.out.find("=== Record 1"));
  EXPECT_EQ(LineStartingWith(anna, "Name"), "Name        Anna");
  EXPECT_EQ(LineStartingWith(anna, "Caption"), "Caption     НАТАЛЬНАЯ КАРТА (chart kind 1, geocentric)");
  EXPECT_EQ(LineStartingWith(anna, "Date"), "Date        17 Jan 1956");
  EXPECT_EQ(LineStartingWith(anna, "UT"), "UT          07:30:00; Delta-T 31.40 s");
  // The stored zone of 3 hours has no side, so both readings are offered: 07:30 plus three hours
  // is 10:30, and minus three hours 04:30. Both fall on the chart's date, so neither can be ruled
  // out.
  EXPECT_EQ(LineStartingWith(anna, "Local time"), "Local time  10:30:00 if UT+3:00, 04:30:00 if UT-3:00");
  EXPECT_EQ(LineStartingWith(anna, "Zone"), "Zone        3:00 hours east or west; the sign is not stored (stored 3)");
  EXPECT_EQ(LineStartingWith(anna, "Place"), "Place       Moscow");
  EXPECT_EQ(LineStartingWith(anna, "Coordinates"), "Coordinates 55°45' N, 37°35' E");
  EXPECT_EQ(LineStartingWith(anna, "Houses"), "Houses      ПЛАЦИДУС (Placidus, code 1)");

  const std::string vera = run.out.substr(run.out.find("=== Record 2"));
  EXPECT_EQ(LineStartingWith(vera, "Name"), "Name        Смирнова, Вера");
  EXPECT_EQ(LineStartingWith(vera, "Date"), "Date        4 Oct 1582 (Julian)");
  EXPECT_EQ(LineStartingWith(vera, "UT"), "UT          23:00:00 on 3 Oct 1582 (Julian); Delta-T 31.50 s");
  // Here the date decides. UT is 23:00 on 3 Oct, and three hours later it is 02:00 on 4 Oct, the
  // date of the chart. Three hours earlier it would be 20:00 on 3 Oct, so that reading is dropped
  // and the line says why.
  EXPECT_EQ(LineStartingWith(vera, "Local time"),
            "Local time  02:00:00 if UT+3:00 (UT-3:00 would leave the chart's date)");
  EXPECT_EQ(LineStartingWith(vera, "Houses"), "Houses      БЕЗ ДОМОВ (no houses, code 0)");

  const std::string nobody = run.out.substr(run.out.find("=== Record 3"));
  EXPECT_EQ(LineStartingWith(nobody, "Date"), "Date        none (not a valid date)");
  EXPECT_EQ(LineStartingWith(nobody, "Local time"), "Local time  unknown (no valid date)");
}

TEST_F(VlbdumpTest, LocalTimeWhereTheZoneDeterminesIt) {
  std::vector<ChartRecord> records = Records();
  // Local mean time has a side, so one local time is expected instead of two: 07:30:00 plus
  // 2:30:20 gives 10:00:20.
  records[0].zone = LocalMeanZone(37.0 + 0.35 / 0.6);  // local mean time, UT+2:30:20
  // The copy is taken after the zone of the first record was changed; the next two lines replace
  // its zone and longitude, and the rest stays equal. A zone of 0 means UT, so the local time must
  // be 07:30:00 even at 74° W, where local mean time would be hours away.
  records[1] = records[0];
  records[1].zone = 0.0;
  records[1].longitude = -74.0f;
  records[2].midpointDay1 = 51544;  // a chart between two moments
  records[2].midpointTime1 = 43200;
  records[2].midpointDay2 = 51545;
  // A time may be negative here as well: 60 seconds before the midnight that begins 2 Jan 2000 is
  // 23:59:00 on 1 Jan, and the Midpoint line must show that earlier date. The chart's own Day is
  // still -1, so its UT line can give only the raw seconds.
  records[2].midpointTime2 = -60;
  const Outcome run = Vlbdump({Write("zones.vlb", LibraryBytes("Zones", records))});
  ASSERT_EQ(run.code, kVlbdumpOk) << run.err;
  const std::string first = run.out.substr(0, run.out.find("=== Record 2"));
  EXPECT_EQ(LineStartingWith(first, "Local time"), "Local time  10:00:20 local mean time");
  EXPECT_EQ(LineStartingWith(first, "Zone"),
            "Zone        local mean time UT+2:30:20 (stored -2.30333, h.mm, east negative)");
  const std::string second =
      run.out.substr(run.out.find("=== Record 2"), run.out.find("=== Record 3") - run.out.find("=== Record 2"));
  EXPECT_EQ(LineStartingWith(second, "Local time"), "Local time  07:30:00 (UT)");
  EXPECT_EQ(LineStartingWith(second, "Coordinates"), "Coordinates 55°45' N, 74°00' W");
  const std::string third = run.out.substr(run.out.find("=== Record 3"));
  EXPECT_EQ(LineStartingWith(third, "Midpoint"),
            "Midpoint    between 1 Jan 2000 12:00:00 UT and 1 Jan 2000 23:59:00 UT");
  EXPECT_EQ(LineStartingWith(third, "UT"), "UT          unknown (no valid date; Time 43200 s); Delta-T 31.60 s");
}

TEST_F(VlbdumpTest, TheTableNamesEveryPointAndShowsWhatWasNotComputed) {
  const Outcome run = Vlbdump({Library(), "1"});
  ASSERT_EQ(run.code, kVlbdumpOk) << run.err;
  const ChartRecord anna = Records()[0];
  for (int i = 1; i <= point::kInclinedOrbit; ++i) {
    // Point numbers stand right-aligned in three columns, so one digit has two spaces before it
    // and two digits have one. The two spaces behind complete the label, so that 1 cannot match
    // the row of 10.
    const std::string row = LineStartingWith(run.out, (i < 10 ? "  " : " ") + std::to_string(i) + "  ");
    EXPECT_NE(row.find(std::string(PointName(i))), std::string::npos) << row;
    const ChartPoint& p = anna.points[static_cast<std::size_t>(i)];
    if (p.longitude == kNotComputed) {
      EXPECT_TRUE(row.ends_with("not computed")) << row;
      continue;
    }
    const std::string position = ZodiacPosition(p.longitude, SignStyle::kGlyph);
    EXPECT_NE(row.find(position), std::string::npos) << row;
    // The twelve cusps have places in the zodiac but no motion worth showing, so their rows must
    // end with the position. The fixture marks their speed as not computed, and that mark must not
    // be printed as a number.
    const bool cusp = i >= point::kFirstCusp && i < point::kFirstCusp + 12;
    if (cusp) {
      EXPECT_TRUE(row.ends_with(position)) << row;  // nothing but the longitude
    }
  }
  EXPECT_NE(LineStartingWith(run.out, "  2  Moon").find("-0.75000 R"), std::string::npos);
  EXPECT_NE(LineStartingWith(run.out, "  1  Sun").find(" 2.47"), std::string::npos);  // house position
  // No stored 371 in the table (the header names the file, whose temporary
  // folder may hold those digits).
  EXPECT_EQ(run.out.find("371", run.out.find("  1  Sun")), std::string::npos);
  EXPECT_EQ(LineStartingWith(run.out, " 48  "), "(no line  48  )");  // unused points passed over
  EXPECT_EQ(LineStartingWith(run.out, " 47  "), "(no line  47  )");

  // The two points left out above are unused in different ways: 48 is marked as not computed,
  // while 47 holds plain zeros and would pass for a real position at 0° Aries. With --all-points
  // both have rows, named by number for want of a name.
  const Outcome all = Vlbdump({Library(), "1", "--all-points"});
  EXPECT_TRUE(LineStartingWith(all.out, " 48  Point 48").ends_with("not computed"));
  EXPECT_NE(LineStartingWith(all.out, " 47  Point 47").find(" 0°00'00\" ♈"), std::string::npos);
}

#ifndef _WIN32
// Columns a line takes on a UTF-8 terminal, as the C library's character
// tables count them.
std::size_t TerminalColumns(const std::string& line) {
  // mbrtowc decodes by the current LC_CTYPE locale, so the caller must have set a UTF-8 one
  // before. The state starts at zero and belongs to this line alone.
  std::mbstate_t state{};
  std::size_t columns = 0;
  const char* next = line.data();
  const char* end = line.data() + line.size();
  while (next < end) {
    wchar_t c = 0;
    const std::size_t length = std::mbrtowc(&c, next, static_cast<std::size_t>(end - next), &state);
    // mbrtowc reports a malformed or cut sequence by values near the largest size_t, which are
    // greater than the bytes left, so one comparison catches both. 1000 columns is more than any
    // limit used here, so such a line fails the width check instead of counting as short.
    if (length == 0 || length > static_cast<std::size_t>(end - next)) return 1000;  // not UTF-8
    const int width = ::wcwidth(c);
    // wcwidth gives -1 for characters that cannot be printed, such as control characters. Cast as
    // it stands, that would wrap round and take one column off the sum.
    columns += width < 0 ? 1000 : static_cast<std::size_t>(width);
    next += length;
  }
  return columns;
}
#endif

TEST_F(VlbdumpTest, EveryLineFitsAnEightyColumnTerminal) {
#ifdef _WIN32
  GTEST_SKIP() << "not on Windows: the columns of a UTF-8 terminal are counted with the POSIX C library's wcwidth";
#else
  // With a null pointer setlocale only asks for the current locale. The answer is copied into a
  // string because the next call may overwrite it, and it is needed at the end to put the locale
  // back for the tests that follow.
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  // Checks the measure before it is used: if the C library counted a sign glyph as one column,
  // lines too wide for a terminal would pass below.
  ASSERT_EQ(TerminalColumns("♑"), 2u);  // as terminals draw the sign glyphs

  // The charts of the library, and the widest values each field can hold.
  std::vector<ChartRecord> records = Records();
  ChartRecord wide = records[0];
  wide.name = std::string(40, 'W');
  wide.place = std::string(15, 'P');
  wide.caption = std::string(15, 'C');
  // This is the zone that the longitude of 179°59' W, set in the next line, gives by itself. The
  // pair is therefore read as local mean time, whose Zone line spells out both the offset and the
  // stored value.
  wide.zone = LocalMeanZone(-(179.0 + 59.0 / 60.0));
  wide.longitude = -179.59f;
  wide.latitude = -89.59f;
  wide.Day = -100841;
  // A second short of a whole day before the date: the moment falls on the previous day, so the UT
  // line has to carry a date of its own, with the Julian mark as well.
  wide.time = -86399;
  wide.deltaT = 123456.78;
  wide.houseSystem = 250;
  for (std::size_t i = 0; i < kPointCount; ++i) {
    wide.points[i] = {359.99999, -89.999, 12.999, -14.99999, 99.9999999};
  }
  records.push_back(wide);
  ChartRecord unsignedZone = wide;
  unsignedZone.zone = 13.75;
  // Together with the zone that has no side, this tests the other direction: 172798 seconds are
  // 23:59:58 on the day after the chart's date.
  unsignedZone.time = 86399 * 2;
  records.push_back(unsignedZone);
  ChartRecord midpoints = records[2];
  midpoints.midpointDay1 = -100841;
  midpoints.midpointTime1 = -86399;
  midpoints.midpointDay2 = -100841;
  midpoints.midpointTime2 = 86399 * 2;
  records.push_back(midpoints);
  const std::string path = Write("wide.vlb", LibraryBytes(std::string(20, 'T'), records));

  std::size_t lines = 0;
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, {"--no-glyphs"}, {"--all-points"}, {"--all-points", "--no-glyphs"}, {"--help"}}) {
    std::vector<std::string> arguments = {path};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const Outcome run = Vlbdump(arguments);
    ASSERT_EQ(run.code, kVlbdumpOk) << run.err;
    std::istringstream text(run.out);
    // The line count runs on over all the option sets, since it is raised in the loop's own step
    // and declared outside both loops.
    for (std::string line; std::getline(text, line); ++lines) {
      EXPECT_LE(TerminalColumns(line), 79u) << "\"" << line << "\"";
    }
  }
  // Keeps the test from passing on output that is nearly empty: the five runs together must give
  // more than 420 lines.
  EXPECT_GT(lines, 6u * 70u);
  std::setlocale(LC_CTYPE, previous.c_str());
#endif
}

TEST_F(VlbdumpTest, SignGlyphsOnlyOnAUtf8Terminal) {
  const std::string library = Library();
  const std::string sun = ZodiacPosition(Records()[0].points[1].longitude, SignStyle::kAbbreviation);
  const Outcome glyphs = Vlbdump({library, "1"}, ConsoleEncoding::kUtf8);
  EXPECT_NE(LineStartingWith(glyphs.out, "  1  Sun")
                .find(ZodiacPosition(Records()[0].points[1].longitude, SignStyle::kGlyph)),
            std::string::npos);
  const Outcome plain = Vlbdump({library, "1", "--no-glyphs"}, ConsoleEncoding::kUtf8);
  EXPECT_NE(LineStartingWith(plain.out, "  1  Sun").find(sun), std::string::npos);

  // CP866 has no signs of the zodiac, so abbreviations appear here without --no-glyphs. The
  // expected position is converted too, because its degree sign is one byte in CP866 and two in
  // UTF-8.
  const Outcome cp866 = Vlbdump({library, "1"}, ConsoleEncoding::kCp866);
  EXPECT_NE(LineStartingWith(cp866.out, "  1  Sun").find(Cp866FromUtf8(sun)), std::string::npos);
  EXPECT_NE(cp866.out.find(Cp866("НАТАЛЬНАЯ КАРТА")), std::string::npos);
  EXPECT_EQ(cp866.out.find("НАТАЛЬНАЯ"), std::string::npos);  // no UTF-8 on a CP866 console
  // The option overrides the console: this run has the helper's UTF-8 console and must still give
  // the same bytes as the run on a CP866 one.
  EXPECT_EQ(Vlbdump({library, "1", "--encoding=cp866"}).out, cp866.out);
}

TEST_F(VlbdumpTest, SelectingRecordsByNumberRangeAndName) {
  const std::string library = Library();
  struct Case {
    std::vector<std::string> selection;
    std::vector<int> shown;
  };
  // Charts come in the order of the file and not of the arguments, so 3,1 shows 1 and 3. Numbers
  // add to numbers and names to names, but a name given with numbers narrows them: of records 2
  // and 3 only the third contains the name sought, and record 1, which does too, stays out.
  const std::vector<Case> cases = {
      {{}, {1, 2, 3}},
      {{"2"}, {2}},
      {{"2-3"}, {2, 3}},
      {{"2-"}, {2, 3}},
      {{"3,1"}, {1, 3}},
      {{"1", "3"}, {1, 3}},
      {{"-n", "anna"}, {1, 3}},
      {{"--name=MARIA"}, {3}},
      {{"--name", "вера"}, {2}},
      {{"-n", "вера", "-n", "maria"}, {2, 3}},
      {{"2-3", "-n", "anna"}, {3}},  // names among the numbers
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {library};
    arguments.insert(arguments.end(), c.selection.begin(), c.selection.end());
    const Outcome run = Vlbdump(arguments);
    EXPECT_EQ(run.code, kVlbdumpOk) << ::testing::PrintToString(c.selection) << run.err;
    EXPECT_EQ(ShownRecords(run.out), c.shown) << ::testing::PrintToString(c.selection);
  }
  const Outcome cp866 = Vlbdump({library, "-n", Cp866("ВЕРА")}, ConsoleEncoding::kCp866);
  EXPECT_EQ(ShownRecords(cp866.out), std::vector<int>{2});
}

TEST_F(VlbdumpTest, SelectionsThatFindNothingOrAreMalformed) {
  const std::string library = Library();
  struct Case {
    std::vector<std::string> arguments;
    int code;
    std::string message;
    std::vector<int> shown;
  };
  // A selection that is met in part still shows what there is: 2-9 in a library of three prints
  // charts 2 and 3 and reports just 4-9. A failed name search within chosen numbers is worded
  // differently from one over the whole library, as the name may well occur elsewhere. Usage
  // errors show no chart at all and end with the pointer to the help.
  const std::vector<Case> cases = {
      {{"5"}, kVlbdumpNotFound, "vlbdump: record 5: the library holds 3 charts\n", {}},
      {{"2-9"}, kVlbdumpNotFound, "vlbdump: records 4-9: the library holds 3 charts\n", {2, 3}},
      {{"-n", "Zoe"}, kVlbdumpNotFound, "vlbdump: no chart has a name containing \"Zoe\"\n", {}},
      {{"1", "-n", "Вера"},
       kVlbdumpNotFound,
       "vlbdump: no chart of those selected has a name containing \"Вера\"\n",
       {}},
      {{"first"},
       kVlbdumpUsage,
       "vlbdump: not a record number or range: first (use --name to select by name)\nTry 'vlbdump --help'.\n",
       {}},
      {{"--json", "--csv"},
       kVlbdumpUsage,
       "vlbdump: --json, --csv, --svg and --dat exclude each other\nTry 'vlbdump --help'.\n",
       {}},
      {{"--bogus"}, kVlbdumpUsage, "vlbdump: unknown option --bogus\nTry 'vlbdump --help'.\n", {}},
      {{"-n"}, kVlbdumpUsage, "vlbdump: -n needs the text to look for\nTry 'vlbdump --help'.\n", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {library};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Outcome run = Vlbdump(arguments);
    EXPECT_EQ(run.code, c.code) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(ShownRecords(run.out), c.shown) << ::testing::PrintToString(c.arguments);
  }
}

TEST_F(VlbdumpTest, HelpAndTheFileNameWithoutExtension) {
  // A call without arguments asks for help and is no error. With -h the file name beside it does
  // not matter, and x.vlb need not exist.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"--help"}, {"-h", "x.vlb"}}) {
    const Outcome run = Vlbdump(arguments);
    EXPECT_EQ(run.code, kVlbdumpOk);
    EXPECT_TRUE(run.out.starts_with("Usage: vlbdump")) << run.out;
  }
  const std::string library = Library();
  // Takes the four characters of .vlb off the path; vlbdump has to find the file all the same.
  const Outcome run = Vlbdump({library.substr(0, library.size() - 4), "1"});
  EXPECT_EQ(run.code, kVlbdumpOk) << run.err;
  EXPECT_EQ(ShownRecords(run.out), std::vector<int>{1});

  const Outcome missing = Vlbdump({dir_.File("nothing.vlb")});
  EXPECT_EQ(missing.code, kVlbdumpUnreadable);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "vlbdump: " + dir_.File("nothing.vlb") + ": cannot be read: no such file\n");
}

TEST_F(VlbdumpTest, ADamagedFileIsReportedAndWhatCanBeReadIsShown) {
  const std::vector<std::uint8_t> good = LibraryBytes("Charts", Records());
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string message;
    std::vector<int> shown;
  };
  // Each damaged file is made from the good one with a single fault, since the test expects
  // exactly one message and one entry under Damage.
  std::vector<std::uint8_t> signature = good;
  signature[0] = 'X';
  // The whole file has 58 + 3 x 2023 = 6127 bytes. Without the last 1000 it has 5127, which leaves
  // 1023 bytes of the third record: enough to hold the name that the message quotes.
  std::vector<std::uint8_t> cut(good.begin(), good.end() - 1000);
  std::vector<std::uint8_t> overlong = good;
  // The second record begins at 58 + 2023, and its byte 42 holds the length of the name. 60 is
  // more than the 40 characters the field has room for, so the reader must cut the name and not
  // run on into the next field.
  overlong[58 + 2023 + 42] = 60;  // the name of record 2
  const std::vector<Case> cases = {
      {"signature",
       signature,
       "the file does not begin with the signature \"VL15\" (found 58 4C 31 35): it may not be a chart library",
       {1, 2, 3}},
      {"cut",
       cut,
       "the size 5127 is not 58 + 2023 x n: record 3 is cut off after 1023 of its 2023 bytes (name \"Anna Maria\") "
       "and is not shown",
       {1, 2}},
      {"short",
       std::vector<std::uint8_t>(good.begin(), good.begin() + 40),
       "the file is 40 bytes long, shorter than its 58-byte header: it holds no charts",
       {}},
      {"overlong", overlong, "record 2: Name claims more than its 40 characters and is cut to them", {1, 2, 3}},
  };
  for (const Case& c : cases) {
    const std::string path = Write(std::string(c.what) + ".vlb", c.bytes);
    const Outcome run = Vlbdump({path});
    // Damage changes the exit code even when every chart could be shown, as with the wrong
    // signature, so a script can notice it without reading the messages.
    EXPECT_EQ(run.code, kVlbdumpDamaged) << c.what;
    EXPECT_EQ(run.err, "vlbdump: " + path + ": " + c.message + "\n") << c.what;
    EXPECT_EQ(ShownRecords(run.out), c.shown) << c.what;
    EXPECT_TRUE(run.out.starts_with("File        " + path)) << c.what;

    // In JSON the same message is part of the document, which must stay well formed however the
    // file is damaged. A reader of standard output alone thus learns of the fault.
    const Outcome json = Vlbdump({path, "--json"});
    EXPECT_EQ(json.code, kVlbdumpDamaged) << c.what;
    const auto document = testing::JsonParser(json.out).Parse();
    ASSERT_TRUE(document.has_value()) << c.what << json.out;
    ASSERT_EQ((*document)["Damage"].items.size(), 1u) << c.what;
    EXPECT_EQ((*document)["Damage"][0]["Message"].text, c.message);
    EXPECT_EQ((*document)["Records"].items.size(), c.shown.size()) << c.what;
  }
}

TEST_F(VlbdumpTest, JsonReadsBackAsTheStoredRecords) {
  std::vector<ChartRecord> records = Records();
  // A quote, a backslash and a control character need escaping in JSON, so the comparison of whole
  // records below also shows that they survive the way out and back.
  records[0].name = "Quote \" and \\ and \x01";
  const std::string path = Write("json.vlb", LibraryBytes(Cp866("Картотека"), records));
  const Outcome run = Vlbdump({path, "--json"});
  ASSERT_EQ(run.code, kVlbdumpOk) << run.err;
  const auto document = testing::JsonParser(run.out).Parse();
  ASSERT_TRUE(document.has_value()) << run.out;
  const Json& doc = *document;
  EXPECT_EQ(doc["Title"].text, "Картотека");
  EXPECT_EQ(doc["Signature"].text, "VL15");
  EXPECT_EQ(doc["RecordCount"].Integer(), 3);
  EXPECT_EQ(doc["FileSize"].Integer(), 58 + 3 * 2023);
  EXPECT_TRUE(doc["Damage"].items.empty());
  ASSERT_EQ(doc["Records"].items.size(), 3u);

  for (std::size_t n = 0; n < records.size(); ++n) {
    const Json& r = doc["Records"][n];
    // The count is checked first because RecordFromJson accepts a shorter array without complaint.
    ASSERT_EQ(r["Points"].items.size(), kPointCount);
    const ChartRecord read = RecordFromJson(r);
    EXPECT_EQ(read, records[n]) << "record " << n + 1;
    EXPECT_EQ(r["Record"].Integer(), static_cast<long long>(n + 1));
    EXPECT_EQ(r["HouseSystemName"].text, Utf8FromCp866(HouseSystemNames(records[n].houseSystem)));
  }
  EXPECT_EQ(doc["Records"][0]["Date"].text, "1956-01-17");
  EXPECT_EQ(doc["Records"][2]["Date"].kind, Json::Kind::kNull);

  // JSON is UTF-8 whatever the console.
  EXPECT_EQ(Vlbdump({path, "--json"}, ConsoleEncoding::kCp866).out, run.out);

  // A selection gives the same objects.
  const auto second = testing::JsonParser(Vlbdump({path, "--json", "2"}).out).Parse();
  ASSERT_TRUE(second.has_value());
  ASSERT_EQ((*second)["Records"].items.size(), 1u);
  EXPECT_EQ((*second)["Records"][0]["Name"].text, "Смирнова, Вера");
  // The number is the record's place in the library and not in the array: the chart is the only
  // item shown, but still record 2.
  EXPECT_EQ((*second)["Records"][0]["Record"].Integer(), 2);
}

// One line of CSV split into its fields (quoted fields may hold commas and
// doubled quotes).
std::vector<std::string> CsvFields(const std::string& line) {
  // Starts with one empty field and adds another at each comma outside quotes, so a line with n
  // such commas gives n + 1 fields, empty ones included. The callers split the output at line ends
  // first, so the test data may not hold a line break within a field.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Inside quotes, two quote characters stand for one, and the second is stepped over. This
      // must be tried before the closing quote: otherwise the first of the pair would end the
      // field, and a comma further on would split it.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

TEST_F(VlbdumpTest, CsvHasOneLinePerRecordWithEveryField) {
  std::vector<ChartRecord> records = Records();
  records[0].name = "Smith, \"Jo\"";
  const Outcome run = Vlbdump({Write("csv.vlb", LibraryBytes("Charts", records)), "--csv"});
  ASSERT_EQ(run.code, kVlbdumpOk) << run.err;
  std::istringstream text(run.out);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(text, line);) rows.push_back(CsvFields(line));
  ASSERT_EQ(rows.size(), 1u + records.size());
  const std::vector<std::string>& head = rows[0];
  // There are 22 fields of the record, 5 stored values per point, 4 decimal fields and again 5
  // computed values per point.
  ASSERT_EQ(head.size(), 22u + 5u * kPointCount + 4u + 5u * kPointCount);
  // The checks below find a column in the head and use its index in the other rows, which holds
  // only if all rows are equally long.
  for (const auto& row : rows) EXPECT_EQ(row.size(), head.size());

  auto column = [&head](const std::string& name) {
    return static_cast<std::size_t>(std::find(head.begin(), head.end(), name) - head.begin());
  };
  EXPECT_EQ(rows[1][column("Name")], "Smith, \"Jo\"");
  EXPECT_EQ(rows[2][column("Name")], "Смирнова, Вера");
  EXPECT_EQ(rows[3][column("Date")], "");
  EXPECT_EQ(rows[1][column("Day")], "35489");
  for (std::size_t n = 0; n < records.size(); ++n) {
    const auto& row = rows[n + 1];
    // The comparison is exact, so the CSV must write enough digits to bring back the very same
    // value. The longitude is a float in the record and is read as one; the others are doubles.
    EXPECT_EQ(std::stof(row[column("Longitude")]), records[n].longitude);
    EXPECT_EQ(std::strtod(row[column("Zone")].c_str(), nullptr), records[n].zone);
    EXPECT_EQ(std::strtod(row[column("Moon.Speed")].c_str(), nullptr), records[n].points[2].speed);
    EXPECT_EQ(std::strtod(row[column("Cusp10.Longitude")].c_str(), nullptr),
              records[n].points[point::kMidheaven].longitude);
    EXPECT_EQ(std::strtod(row[column("InclinedPoint.Distance")].c_str(), nullptr),
              records[n].points[point::kInclinedOrbit].distance);
  }
}

// --aspects: the triangle of the planets' aspects after the points, each cell
// the aspect the positions imply with its orb, every line within 79 columns.
TEST_F(VlbdumpTest, AspectsAreAGridOfThePlanetsWithTheirOrbs) {
  std::vector<ChartRecord> records = Records();
  // The planets at places that make aspects of every kind.
  const double longitudes[] = {0.0, 90.5, 183.0, 270.0, 60.0, 124.0, 5.0, 301.0, 33.3, 212.0};
  // The ten planets have consecutive indices from kSun on, in the order of the names below. Both
  // the places given here and the reading of the grid depend on it.
  for (int i = 0; i < 10; ++i) records[0].points[static_cast<std::size_t>(point::kSun + i)].longitude = longitudes[i];
  const std::string path = Write("aspects.vlb", LibraryBytes("Charts", records));
  const Outcome plain = Vlbdump({path, "1", "--no-glyphs"});
  EXPECT_EQ(plain.out.find("Aspects of the planets"), std::string::npos);

  const Outcome run = Vlbdump({path, "1", "--aspects", "--no-glyphs"});
  ASSERT_EQ(run.code, kVlbdumpOk) << run.err;
  // The expected aspects come from the layout of the chart wheel for the same record, so the test
  // requires the grid and the wheel to agree on which aspects there are and on their orbs.
  const std::vector<WheelAspect> aspects = LayOutWheel(records[0]).aspects;
  ASSERT_GT(aspects.size(), 10u);
  const char* names[] = {"Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"};
  const std::map<std::string, std::string> symbols = {
      {"conjunction", "Cj"}, {"sextile", "Sx"}, {"square", "Sq"}, {"trine", "Tr"}, {"opposition", "Op"}};
  EXPECT_NE(run.out.find("\n        Sun     Moon    Mercury Venus   Mars    Jupiter Saturn  Uranus  Neptune\n"),
            std::string::npos)
      << run.out;
  std::size_t cells = 0;
  // Each pair of planets has one cell, in the row of the later planet under the earlier one. The
  // Sun has no row for that reason, and Pluto no column.
  for (int row = 1; row < 10; ++row) {
    const std::string line = LineStartingWith(run.out, std::string(names[row]) + " ");
    for (int column = 0; column < row; ++column) {
      std::string expected = ".";
      for (const WheelAspect& aspect : aspects) {
        if (aspect.from != point::kSun + column || aspect.To != point::kSun + row) continue;
        // Rounds the orb to whole minutes before splitting it. An orb of 59.6 minutes thus becomes
        // 1°00, where splitting first could give 0°60.
        const long long minutes = std::llround(aspect.departure * 60.0);
        char orb[32];
        std::snprintf(orb, sizeof orb, " %lld°%02lld", minutes / 60, minutes % 60);
        expected = symbols.at(std::string(DefinitionOf(aspect.kind).name)) + orb;
        ++cells;
      }
      // The cell's 8 columns (characters: "°" is two bytes).
      std::vector<std::string> characters;
      for (std::size_t i = 0; i < line.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, and any other byte begins one.
        // Counting this way keeps the columns right: the cell Sq 0°30 has 7 characters but 8
        // bytes.
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) characters.emplace_back();
        characters.back() += line[i];
      }
      std::string cell;
      // The planet's name takes the first 8 columns and each cell the next 8, so column 1 covers
      // characters 16 to 23. The bound on the size allows for a line that ends without filling its
      // last cell.
      for (std::size_t i = 8 + 8 * static_cast<std::size_t>(column); i < characters.size() && i < 16u + 8u * column;
           ++i) {
        cell += characters[i];
      }
      while (!cell.empty() && cell.back() == ' ') cell.pop_back();
      EXPECT_EQ(cell, expected) << names[row] << " and " << names[column] << "\n" << run.out;
    }
  }
  // Each aspect of the wheel must have met one cell. An aspect with a point outside the ten
  // planets, or with its two ends exchanged, would be passed over above without a failure and is
  // noticed here.
  EXPECT_EQ(cells, aspects.size());
  // Sun 0°, Moon 90.5°: a square 0°30' off exact.
  EXPECT_TRUE(LineStartingWith(run.out, "Moon ").starts_with("Moon    Sq 0°30")) << run.out;
  // The grid's lines (the file's own line above may be as long as its path).
  std::istringstream lines(run.out.substr(run.out.find("Aspects of the planets")));
  for (std::string line; std::getline(lines, line);) EXPECT_LE(DisplayWidth(line), 79u) << line;

  // With glyphs, the aspect symbols.
  const Outcome glyphs = Vlbdump({path, "1", "--aspects"});
  EXPECT_TRUE(LineStartingWith(glyphs.out, "Moon ").starts_with("Moon    □ 0°30")) << glyphs.out;
}

// Beside the stored fields, numbers a script can use as they stand: decimal
// coordinates, the zone in signed hours where its side can be told, and null
// (JSON) or an empty cell (CSV) for what was not computed instead of 371.
TEST_F(VlbdumpTest, JsonAndCsvAddDecimalFieldsBesideTheStoredOnes) {
  struct Case {
    float longitude, latitude;
    double zone;
    const char* longitudeDegrees;
    const char* latitudeDegrees;
    const char* zoneHours;  // "" for null
    const char* side;
  };
  // Minutes become decimals: 37.35 is 37 + 35/60, and -33.5 means 33°50', so -33.833333. The
  // zone's side follows from the longitude only where that is clear: at 118°15' W local mean time
  // is 7.88 hours behind UT, so 8 becomes -8, but at 3°42' W it is just a quarter of an hour
  // behind, and a zone of 1 stays unknown. The last zone is 2 h 30.33 min, rounded to 9020
  // seconds, and 9020/3600 is 2.505556.
  const Case cases[] = {
      {37.35f, 55.45f, 3.0, "37.583333", "55.75", "3", "longitude"},          // Moscow, UT+3
      {-118.15f, 34.03f, 8.0, "-118.25", "34.05", "-8", "longitude"},         // Los Angeles, UT-8
      {-3.42f, 40.25f, 1.0, "-3.7", "40.416667", "", "unknown"},              // Madrid keeps UT+1: not plain
      {37.35f, -33.5f, 0.0, "37.583333", "-33.833333", "0", "stored"},        // UT
      {37.35f, 55.45f, -2.3033, "37.583333", "55.75", "2.505556", "stored"},  // local mean time, east
  };
  std::vector<ChartRecord> records;
  for (const Case& c : cases) {
    ChartRecord record = SampleRecord("Case", 35489, 27000, 0.1);
    record.longitude = c.longitude;
    record.latitude = c.latitude;
    record.zone = c.zone;
    records.push_back(record);
  }
  records[0].points[point::kChiron].longitude = kNotComputed;
  const std::string path = Write("decimal.vlb", LibraryBytes("Charts", records));

  const Outcome json = Vlbdump({path, "--json"});
  ASSERT_EQ(json.code, kVlbdumpOk) << json.err;
  const auto document = testing::JsonParser(json.out).Parse();
  ASSERT_TRUE(document.has_value()) << json.out;
  const Outcome csv = Vlbdump({path, "--csv"});
  ASSERT_EQ(csv.code, kVlbdumpOk) << csv.err;
  std::istringstream text(csv.out);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(text, line);) rows.push_back(CsvFields(line));
  ASSERT_EQ(rows.size(), 1u + records.size());
  // Looks names up in the head row and reports an unknown one by name, so a renamed column shows
  // as such and not as a puzzling value.
  auto column = [&rows](const std::string& name) {
    const auto at = std::find(rows[0].begin(), rows[0].end(), name);
    EXPECT_NE(at, rows[0].end()) << name;
    return static_cast<std::size_t>(at - rows[0].begin());
  };
  // The new columns come after all the old ones.
  EXPECT_EQ(column("LongitudeDegrees"), 22u + 5u * kPointCount);

  for (std::size_t n = 0; n < records.size(); ++n) {
    const Case& c = cases[n];
    const Json& r = (*document)["Records"][n];
    EXPECT_EQ(r["Longitude"].Single(), c.longitude) << n;  // the stored field is kept
    EXPECT_EQ(r["LongitudeDegrees"].Number(), std::stod(c.longitudeDegrees)) << n;
    EXPECT_EQ(r["LatitudeDegrees"].Number(), std::stod(c.latitudeDegrees)) << n;
    EXPECT_EQ(r["ZoneSide"].text, c.side) << n;
    const auto& row = rows[n + 1];
    EXPECT_EQ(row[column("LongitudeDegrees")], c.longitudeDegrees) << n;
    EXPECT_EQ(row[column("LatitudeDegrees")], c.latitudeDegrees) << n;
    EXPECT_EQ(row[column("ZoneHours")], c.zoneHours) << n;
    EXPECT_EQ(row[column("ZoneSide")], c.side) << n;
    // An unknown side leaves the hours unknown as well. The table's empty text is compared as it
    // is with the CSV cell, while JSON must give null and not 0, which would mean UT.
    if (std::string(c.zoneHours).empty()) {
      EXPECT_EQ(r["ZoneHours"].kind, Json::Kind::kNull) << n;
    } else {
      EXPECT_EQ(r["ZoneHours"].Number(), std::stod(c.zoneHours)) << n;
    }
  }

  // A point not computed: 371 where it was, null or empty in its own fields;
  // a cusp has no daily motion.
  const Json& chiron = (*document)["Records"][0]["Points"][static_cast<std::size_t>(point::kChiron)];
  // The stored longitude keeps its mark of 371 in both formats, so the old fields still give back
  // the record. The fields beside it leave the number out, for the house position as well as the
  // longitude.
  EXPECT_EQ(chiron["Longitude"].Number(), kNotComputed);
  EXPECT_EQ(chiron["ComputedLongitude"].kind, Json::Kind::kNull);
  EXPECT_EQ(chiron["ComputedHousePosition"].kind, Json::Kind::kNull);
  EXPECT_EQ(rows[1][column("Chiron.Longitude")], "371");
  EXPECT_EQ(rows[1][column("Chiron.ComputedLongitude")], "");
  const Json& sun = (*document)["Records"][0]["Points"][static_cast<std::size_t>(point::kSun)];
  EXPECT_EQ(sun["ComputedLongitude"].Number(), records[0].points[point::kSun].longitude);
  EXPECT_EQ(std::strtod(rows[1][column("Sun.ComputedLongitude")].c_str(), nullptr),
            records[0].points[point::kSun].longitude);
}

// The library the converter writes, read back by vlbdump as scripts read it,
// and the built program run as a user runs it.
TEST(VlbdumpOfTheConverter, ShowsEveryRecordTheConverterWrote) {
  const testing::TempDir dir;
  // The converter runs in the temporary directory and leaves its library there, named after the
  // input file: sample.dat becomes sample.vlb.
  const auto convert =
      testing::RunProgram(DAT2VLB_PROGRAM, {testing::SourcePath("examples/sample.dat")}, dir.Path().string());
  ASSERT_EQ(convert.exitCode, 0) << convert.err;
  const std::string library = dir.File("sample.vlb");
  // Reads the file without going through vlbdump's output, which gives the JSON below something to
  // be compared with. The checks for damage and for 20 records come first, since the later steps
  // index into the list.
  const LibraryContents contents = ReadLibrary(library);
  ASSERT_FALSE(contents.Damaged());
  ASSERT_EQ(contents.records.size(), 20u);  // the lines of the sample

  std::ostringstream out, err;
  ASSERT_EQ(RunVlbdump({library, "--json"}, out, err, ConsoleEncoding::kUtf8), kVlbdumpOk) << err.str();
  const auto document = testing::JsonParser(out.str()).Parse();
  ASSERT_TRUE(document.has_value());
  EXPECT_EQ((*document)["Title"].text, Utf8FromCp866(contents.header.title.View()));
  ASSERT_EQ((*document)["Records"].items.size(), contents.records.size());
  for (std::size_t n = 0; n < contents.records.size(); ++n) {
    EXPECT_EQ(RecordFromJson((*document)["Records"][n]), contents.records[n]) << "record " << n + 1;
  }

  // The first line of the sample: «Anna Petrova», 17 Jan 1956, 10:30 am at
  // UTC+3 ("-03:00"), Moscow, 037E35, 55N45.
  const ChartRecord& anna = contents.records[0];
  // The stored values follow from the input line: 10:30 at three hours ahead of UT is 07:30, or
  // 27000 seconds, and the coordinates are packed with minutes as decimals. The zone is stored as
  // 3 without its side, so the text output further down must offer two local times.
  EXPECT_EQ(anna.name.String(), "Anna Petrova");
  EXPECT_EQ(anna.Day, 35489);
  EXPECT_EQ(anna.time, 27000);
  EXPECT_EQ(anna.longitude, 37.35f);
  EXPECT_EQ(anna.latitude, 55.45f);
  EXPECT_EQ(anna.zone, 3.0);
  EXPECT_EQ(anna.houseSystem, 1);
  std::ostringstream text, textErr;
  ASSERT_EQ(RunVlbdump({library, "1"}, text, textErr, ConsoleEncoding::kUtf8), kVlbdumpOk);
  EXPECT_EQ(LineStartingWith(text.str(), "Date"), "Date        17 Jan 1956");
  EXPECT_TRUE(LineStartingWith(text.str(), "UT").starts_with("UT          07:30:00; Delta-T "));
  EXPECT_EQ(LineStartingWith(text.str(), "Local time"), "Local time  10:30:00 if UT+3:00, 04:30:00 if UT-3:00");

  // From here on the built program itself is started. The file is named without directory or
  // extension, so it is found from the working directory, and LANG asks for a UTF-8 locale
  // whatever the machine's own is.
  const auto shown = testing::RunProgram(DAT2VLB_VLBDUMP, {"sample", "20"}, dir.Path().string(), "LANG=C.UTF-8");
  EXPECT_EQ(shown.exitCode, kVlbdumpOk) << shown.err;
  EXPECT_EQ(ShownRecords(shown.out), std::vector<int>{20});
  EXPECT_EQ(LineStartingWith(shown.out, "Charts"), "Charts      20");

  // Cuts the file to 19 whole records and 100 bytes of the twentieth. The library is spoilt for
  // good by this, so the checks that need all 20 records have to come before.
  std::filesystem::resize_file(library, 58 + 2023 * 19 + 100);
  const auto damaged = testing::RunProgram(DAT2VLB_VLBDUMP, {"sample.vlb"}, dir.Path().string(), "LANG=C.UTF-8");
  EXPECT_EQ(damaged.exitCode, kVlbdumpDamaged);
  EXPECT_NE(damaged.err.find("record 20 is cut off after 100 of its 2023 bytes"), std::string::npos) << damaged.err;
  EXPECT_EQ(ShownRecords(damaged.out).size(), 19u);

  const auto missing = testing::RunProgram(DAT2VLB_VLBDUMP, {"nothing.vlb"}, dir.Path().string());
  // The exit code must come through the real program's start and end, not only as the return value
  // of RunVlbdump.
  EXPECT_EQ(missing.exitCode, kVlbdumpUnreadable);
}

}  // namespace
}  // namespace dat2vlb
