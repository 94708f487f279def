/*
 * Checks how one comma-separated birth-data line becomes the head of a chart record, and which
 * problems are reported on the way. Most cases start from a single good line, change a field or
 * two, parse the result and compare the record and the full set of problem flags with a table row,
 * so a row shows what one change does. Further tables call the steps underneath directly:
 * splitting into fields, dates, picture values, coordinates and zone values. The tables share the
 * good line but no changing state, so the tests can run in any order.
 */
#include "app/input_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "support/day_numbers.h"
#include "text/cp866.h"
#include "time/deltat.h"

namespace dat2vlb {

using detail::ChartRecord;
using detail::Cp866;
using detail::DeltaTForYear;
using testing::ModifiedJulianDay;

namespace {

using Fields = std::array<std::string, kFieldCount>;

// The reference line behind most rows. 10:30 am is 37800 s and the zone -03:00 takes off 10800 s,
// so the record's time is 27000; 17 Jan 1956 is day 35489. A change to any value here shifts the
// expected numbers in both line tables, in the delta T test and in the splitting cases that expect
// "17 Jan 1956" as the second field.
const Fields kAnna = {"Anna", "17 Jan 1956", "5", "3", "MSK", "-03:00", "10:30 am", "Moscow", "037E35", "55N45"};

// The fields joined as the input file holds them: all quoted but 3 and 4.
std::string Line(const Fields& fields) {
  // Values are joined exactly as given, with no doubling of quotes inside them. A case that needs
  // a quote in a name must therefore pass it already doubled, as the row with Say ""hi"" does, and
  // a case with stray quotes can pass them undoubled to test how the splitter copes.
  std::string line;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (i > 0) line += ',';
    // The index is zero-based, so 2 and 3 are the fields numbered 3 and 4.
    const bool bare = i == 2 || i == 3;
    line += bare ? fields[i] : "\"" + fields[i] + "\"";
  }
  return line;
}

// The Anna line with some fields (1-based numbers) replaced.
std::string AnnaWith(std::initializer_list<std::pair<std::size_t, std::string>> replacements) {
  Fields fields = kAnna;
  // The number must be 1 to 10: std::array does not check the index, and 0 would wrap to a huge
  // one. If a number is given twice, the later value wins. The change is made on a copy, so kAnna
  // stays intact for the next case.
  for (const auto& [number, value] : replacements) fields[number - 1] = value;
  return Line(fields);
}
// Shorthand for one changed field; it wraps the pair in a list of one and leaves the work to the
// overload above.
std::string AnnaWith(std::size_t number, const std::string& value) { return AnnaWith({{number, value}}); }

// Drops the reported problems, so it suits only tests that look at the record alone. The table
// cases call ParseInputLine themselves because they compare the problems too.
ChartRecord Parse(const std::string& line, ParseSettings settings = {}) {
  ChartRecord record;
  ParseInputLine(line, settings, record);
  return record;
}

// ---------------------------------------------------------------------------
// Whole lines

struct LineCase {
  // Shown by SCOPED_TRACE when a check fails, and the only thing that tells one table row from
  // another in the output. The rows fill this struct by position, so the order of the members
  // below matters: day and time, and longitude and latitude, are neighbours of the same type, and
  // swapping them would still compile.
  const char* what;
  std::string line;
  // Two values by position in the tables: whether spaces in the name become underscores, then the
  // year used when the line's own year is zero or not a number.
  ParseSettings settings;
  // At most 40 characters; a longer name is cut and reported.
  std::string name;
  // Modified Julian day, where 0 is 17 November 1858. An unreadable date gives -1.
  std::int32_t day;
  // Seconds after applying the zone, counted from the start of the day above and never carried
  // into it. 12:00 am at -03:00 gives -10800 and leaves the day at 35489, so a negative value is
  // normal here.
  std::int32_t time;
  // Degrees and minutes packed as degrees.minutes, not decimal degrees: 37.35 is 37°35', and
  // 58°23' west is -58.23. The same holds for the latitude, with south negative. A coordinate that
  // cannot be read is 0.
  float longitude;
  float latitude;
  // At most 15 characters, with a longer place cut and reported. It is empty when the place is
  // missing or not known to the parser.
  std::string place;
  // For an explicit offset these are decimal hours without the sign: -05:30 gives 5.5, and both
  // +03:00 and -03:00 give 3.0. The direction survives only in the time. Seconds are dropped here
  // but not in the time: -02:30:28 gives zone 2.5 and 37800 - 9028 = 28772 s. Local mean time in
  // capitals is the exception, a negative packed value taken from the longitude.
  double zone;
  // 1 when the clock time, the place and both coordinates are usable, otherwise 0. A bad date or a
  // bad zone does not switch it off.
  int houseSystem;
  // Compared as a whole, so a flag raised without being expected fails the row just as a missing
  // one does.
  LineProblems problems;
};

// The first constants set flags by position, relying on date, time and coordinate being the first
// three members of LineProblems. The later ones name their flag. C++ wants named members in
// declaration order, which also fixes the order inside rows that set two flags.
constexpr LineProblems kNone{};
constexpr LineProblems kBadDate{true, false, false};
// Goes with a time computed from noon and no houses: 43200 - 10800 = 32400 s on the Anna line. An
// empty field, "?" or "unknown" gives the same numbers but raises no flag, since a time known to
// be missing is not an error.
constexpr LineProblems kBadTime{false, true, false};
constexpr LineProblems kBadCoordinate{false, false, true};
// A coordinate without a hemisphere letter is still read as degrees.minutes, and is flagged when
// decimal degrees would mean something else. 37.58 is taken as 37°58' and flagged; 37.00 means the
// same both ways and is not. 55.75 would have 75 minutes, so it is refused as unreadable instead.
constexpr LineProblems kPackedDecimal{.packedDecimalCoordinate = true};
// No offset is applied, so the time stays at the clock's 37800 s and the zone is 0. The limit is
// 14 hours inclusive: -14:00 is accepted, +14:00:01 is not. Minutes of 60 are refused as well, as
// in -12:60.
constexpr LineProblems kBadZone{.unreadableZone = true};
// The date still counts as readable. With the settings' year 2024, both "17 Jan 19x6" and "17 Jan
// 0000" become 17 January 2024, day 60326.
constexpr LineProblems kYearTaken{.currentYearTaken = true};
// A warning only: the offset is applied as written. Moscow's 37°35' east is about 2.5 hours ahead
// of Greenwich, so +03:00, which means west here, is about 5.5 hours away and is flagged. -05:30
// is just under 3 hours away and passes.
constexpr LineProblems kFarZone{.zoneFarFromLongitude = true};
// An offset without a sign is taken as east, like a minus: "03:00" gives 27000 s, the same as
// "-03:00".
constexpr LineProblems kUnsigned{.unsignedZone = true};
// The ten days left out in October 1582 are counted back from the 15th, day -100840. The 5th is
// therefore -100850, and the 14th is -100841, the same number as the Julian 4 October. The number
// alone cannot tell those two apart; the flag does.
constexpr LineProblems kNoCalendar{.dateOutsideBothCalendars = true};

// Zone of the LMT line: -(37 + 0.35/0.6)/15 = -2.50556 hours, packed as
// -2 - 0.50556 × 0.6.
constexpr double kAnnaLmtZone = -2.303333;

std::vector<LineCase> LineCases() {
  // Default settings: the name keeps its spaces. Rows whose year falls back on the settings use
  // year2024 instead, so that their result shows the given year was really used.
  const ParseSettings plain;
  const ParseSettings nameOption{true, 2000};
  const ParseSettings year2024{false, 2024};
  // For the time column, take the clock time in seconds and apply the offset: 12:30 pm is 45000 -
  // 10800 = 34200, and 1:05 pm is 47100 - 10800 = 36300. When the place is empty or unknown the
  // offset is not applied either, so those rows show 37800 with zone and coordinates at 0. The
  // flag appears there only if the line gave an offset or coordinates that are being ignored;
  // empty or zero ones raise nothing, not even the bad-zone flag.
  return {
      {"Anna", Line(kAnna), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      // LMT with the standard zone's offset: the time from the offset, named.
      {"local mean time", AnnaWith(5, "LMT"), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", kAnnaLmtZone, 1,
       LineProblems{.lmtOffsetDisagrees = true}},
      // 37°35' east is 2 h 30 min 20 s ahead of Greenwich.
      {"local mean time of the longitude", AnnaWith({{5, "LMT"}, {6, "-02:30:20"}}), plain, "Anna", 35489, 28780,
       37.35f, 55.45f, "Moscow", kAnnaLmtZone, 1, kNone},
      {"local mean time a minute off", AnnaWith({{5, "LMT"}, {6, "-02:31:20"}}), plain, "Anna", 35489, 28720, 37.35f,
       55.45f, "Moscow", kAnnaLmtZone, 1, kNone},
      {"local mean time more than a minute off", AnnaWith({{5, "LMT"}, {6, "-02:31:21"}}), plain, "Anna", 35489, 28719,
       37.35f, 55.45f, "Moscow", kAnnaLmtZone, 1, LineProblems{.lmtOffsetDisagrees = true}},
      {"lmt in small letters", AnnaWith({{5, "lmt"}, {6, "-02:30:20"}}), plain, "Anna", 35489, 28780, 37.35f, 55.45f,
       "Moscow", 2.5, 1, LineProblems{.lmtNotInCapitals = true}},
      // An unknown place with coordinates: computed at Greenwich as before, named.
      {"Adelaide", AnnaWith(8, "Adelaide"), plain, "Anna", 35489, 37800, 0, 0, "", 0.0, 0,
       LineProblems{.unknownPlaceWithCoordinates = true}},
      {"no place", AnnaWith(8, ""), plain, "Anna", 35489, 37800, 0, 0, "", 0.0, 0,
       LineProblems{.unknownPlaceWithCoordinates = true}},
      {"no place, only a zone", AnnaWith({{8, ""}, {9, "000E00"}, {10, "00N00"}}), plain, "Anna", 35489, 37800, 0, 0,
       "", 0.0, 0, LineProblems{.unknownPlaceWithCoordinates = true}},
      {"no place, nothing given", AnnaWith({{6, "+00:00"}, {8, "Adelaide"}, {9, "000E00"}, {10, "00N00"}}), plain,
       "Anna", 35489, 37800, 0, 0, "", 0.0, 0, kNone},
      {"no place, fields empty", AnnaWith({{6, ""}, {8, ""}, {9, ""}, {10, ""}}), plain, "Anna", 35489, 37800, 0, 0, "",
       0.0, 0, kNone},
      {"Unknown time", AnnaWith(7, "Unknown"), plain, "Anna", 35489, 32400, 37.35f, 55.45f, "Moscow", 3.0, 0, kNone},
      {"no time", AnnaWith(7, ""), plain, "Anna", 35489, 32400, 37.35f, 55.45f, "Moscow", 3.0, 0, kNone},
      {"12:00 am", AnnaWith(7, "12:00 am"), plain, "Anna", 35489, -10800, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"12:30 pm", AnnaWith(7, "12:30 pm"), plain, "Anna", 35489, 34200, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"1:05 pm", AnnaWith(7, "1:05 pm"), plain, "Anna", 35489, 36300, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"24-hour 14:30", AnnaWith(7, "14:30"), plain, "Anna", 35489, 41400, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"24-hour 9:05", AnnaWith(7, "9:05"), plain, "Anna", 35489, 21900, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"13:30 pm is noon", AnnaWith(7, "13:30 pm"), plain, "Anna", 35489, 32400, 37.35f, 55.45f, "Moscow", 3.0, 0,
       kBadTime},
      {"24:00 is noon", AnnaWith(7, "24:00"), plain, "Anna", 35489, 32400, 37.35f, 55.45f, "Moscow", 3.0, 0, kBadTime},
      {"10:30 xm is noon", AnnaWith(7, "10:30 xm"), plain, "Anna", 35489, 32400, 37.35f, 55.45f, "Moscow", 3.0, 0,
       kBadTime},
      {"Smith, John", AnnaWith(1, "Smith, John"), plain, "Smith, John", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1,
       kNone},
      {"Smith,John", AnnaWith(1, "Smith,John"), plain, "Smith,John", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1,
       kNone},
      // A comma inside the quotes belongs to the field, whatever follows it.
      {"Smith,Anna", AnnaWith(1, "Smith,Anna"), plain, "Smith,Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1,
       kNone},
      {"Rossi,A.", AnnaWith(1, "Rossi,A."), plain, "Rossi,A.", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"Nielsen,2nd", AnnaWith(1, "Nielsen,2nd"), plain, "Nielsen,2nd", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1,
       kNone},
      {"Flat 5,2 Main St", AnnaWith(8, "Flat 5,2 Main"), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Flat 5,2 Main",
       3.0, 1, kNone},
      {"a quote doubled", AnnaWith(1, "Say \"\"hi\"\""), plain, "Say \"hi\"", 35489, 27000, 37.35f, 55.45f, "Moscow",
       3.0, 1, kNone},
      // A spreadsheet's CSV quotes only what needs it: the other fields are
      // taken as they stand.
      {"spreadsheet CSV", "Anna Petrova,17.01.1956,5,3,MSK,-03:00,10:30,Moscow,037E35,55N45", plain, "Anna Petrova",
       35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"spreadsheet CSV with a quoted name",
       "\"Petrova, Anna\",17.01.1956,5,3,MSK,-03:00,10:30,\"Moscow, Russia\",037E35,55N45", plain, "Petrova, Anna",
       35489, 27000, 37.35f, 55.45f, "Moscow, Russia", 3.0, 1, kNone},
      {"29 Feb 1500", AnnaWith(2, "29 Feb 1500"), plain, "Anna", -1, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kBadDate},
      {"4 Oct 1582", AnnaWith(2, "4 Oct 1582"), plain, "Anna", -100841, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"15 Oct 1582", AnnaWith(2, "15 Oct 1582"), plain, "Anna", -100840, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1,
       kNone},
      {"7-Jan-1956", AnnaWith(2, "7-Jan-1956"), plain, "Anna", 35479, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"unknown month", AnnaWith(2, "17 Foo 1956"), plain, "Anna", -1, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1,
       kBadDate},
      {"year not a number", AnnaWith(2, "17 Jan 19x6"), year2024, "Anna", 60326, 27000, 37.35f, 55.45f, "Moscow", 3.0,
       1, kYearTaken},
      {"year 0000", AnnaWith(2, "17 Jan 0000"), year2024, "Anna", 60326, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1,
       kYearTaken},
      {"name option", AnnaWith(1, "Anna Maria"), nameOption, "Anna_Maria", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0,
       1, kNone},
      {"spaces kept", AnnaWith(1, "Anna Maria"), plain, "Anna Maria", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1,
       kNone},
      {"longitude not a number", AnnaWith(9, "0x7E35"), plain, "Anna", 35489, 27000, 0, 55.45f, "Moscow", 3.0, 0,
       kBadCoordinate},
      {"latitude empty", AnnaWith(10, ""), plain, "Anna", 35489, 27000, 37.35f, 0, "Moscow", 3.0, 0, kBadCoordinate},
      {"west and south",
       Line({"Lucia", "25 Dec 1969", "1", "1", "ART", "+03:00", "3:10 am", "Buenos Aires", "058W23", "34S36"}), plain,
       "Lucia", 40580, 22200, -58.23f, -34.36f, "Buenos Aires", 3.0, 1, kNone},
      {"zone +05:00", AnnaWith(6, "+05:00"), plain, "Anna", 35489, 55800, 37.35f, 55.45f, "Moscow", 5.0, 1, kFarZone},
      {"zone -05:30", AnnaWith(6, "-05:30"), plain, "Anna", 35489, 18000, 37.35f, 55.45f, "Moscow", 5.5, 1, kNone},
      {"zone +3:00", AnnaWith(6, "+3:00"), plain, "Anna", 35489, 48600, 37.35f, 55.45f, "Moscow", 3.0, 1, kFarZone},
      {"zone +10:00:00", AnnaWith(6, "+10:00:00"), plain, "Anna", 35489, 73800, 37.35f, 55.45f, "Moscow", 10.0, 1,
       kFarZone},
      {"zone with seconds", AnnaWith(6, "-02:30:28"), plain, "Anna", 35489, 28772, 37.35f, 55.45f, "Moscow", 2.5, 1,
       kNone},
      {"zone beyond 14 hours", AnnaWith(6, "+25:00"), plain, "Anna", 35489, 37800, 37.35f, 55.45f, "Moscow", 0.0, 1,
       kBadZone},
      {"long name and place are cut", AnnaWith({{1, std::string(50, 'N')}, {8, std::string(20, 'P')}}), plain,
       std::string(40, 'N'), 35489, 27000, 37.35f, 55.45f, std::string(15, 'P'), 3.0, 1,
       LineProblems{.nameCut = true, .placeCut = true}},
      {"name and place that just fit", AnnaWith({{1, std::string(40, 'N')}, {8, std::string(15, 'P')}}), plain,
       std::string(40, 'N'), 35489, 27000, 37.35f, 55.45f, std::string(15, 'P'), 3.0, 1, kNone},
      {"a place one character too long", AnnaWith(8, std::string(16, 'P')), plain, "Anna", 35489, 27000, 37.35f, 55.45f,
       std::string(15, 'P'), 3.0, 1, LineProblems{.placeCut = true}},
  };
}

// Uses EXPECT throughout, so a failing row reports all its wrong fields at once and the loop goes
// on to the next row. The record is new for each row, so nothing carries over from the one before.
void ExpectLineCase(const LineCase& c) {
  SCOPED_TRACE(c.what);
  ChartRecord record;
  const LineProblems problems = ParseInputLine(c.line, c.settings, record);
  EXPECT_EQ(record.name.String(), c.name);
  EXPECT_EQ(record.Day, c.day);
  EXPECT_EQ(record.time, c.time);
  // Exact comparison of singles: the parser must give the same float as the literal in the row,
  // not just one close to it.
  EXPECT_EQ(record.longitude, c.longitude);
  EXPECT_EQ(record.latitude, c.latitude);
  EXPECT_EQ(record.place.String(), c.place);
  // Needs a tolerance because kAnnaLmtZone is written to six decimals only, about 3e-7 from the
  // exact value.
  EXPECT_NEAR(record.zone, c.zone, 1e-6);
  EXPECT_EQ(record.houseSystem, c.houseSystem);
  // 51544.5 is the day number of the epoch 2000.0, so this turns the day into a decimal year:
  // 35489 gives 1956.0424. The clock time plays no part. The match is exact, so the parser has to
  // reach the same double. An unreadable date is no exception: its -1 goes through the same
  // formula and gives a year near 1858.9.
  EXPECT_EQ(record.deltaT, DeltaTForYear((c.day - 51544.5) / 365.25 + 2000.0));
  EXPECT_EQ(problems, c.problems);
}

TEST(ParseInputLine, FillsTheRecordHead) {
  // The range-for keeps the returned vector alive until the loop ends, so the reference to each
  // row stays valid.
  for (const LineCase& c : LineCases()) ExpectLineCase(c);
}

// The forms people write, each read as what it says or reported: the Anna
// line (10:30 am at zone -03:00 gives 27000 s UT) with one field replaced.
std::vector<LineCase> IrregularLineCases() {
  const ParseSettings plain;
  const ParseSettings year2024{false, 2024};
  // For the rows that put blanks around the whole line, which AnnaWith cannot do because it
  // changes only what is inside a field.
  const std::string kAnnaLine = Line(kAnna);
  // 17 May 1956: 17 January + 31 + 29 + 31 + 30 days.
  constexpr std::int32_t kMay17 = 35489 + 121;
  // Rows that look alike mark where reading stops. "10:30am" and "10.30 am" are read, but "10:3
  // am" has one minute digit and "1030 am" no separator, so both fall back to noon. "10h" is
  // 10:00, giving 36000 - 10800 = 25200, while "24h" is out of range. With LMT and the offset
  // "abc", the time stays at 37800 but the zone is still kAnnaLmtZone, since that comes from the
  // longitude. Russian text is converted with Cp866 because the parser expects month names in that
  // encoding.
  return {
      // Clock times.
      {"10:30am", AnnaWith(7, "10:30am"), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"10:30 AM", AnnaWith(7, "10:30 AM"), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"10.30 am", AnnaWith(7, "10.30 am"), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"10:30 a.m.", AnnaWith(7, "10:30 a.m."), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"1:30  am", AnnaWith(7, "1:30  am"), plain, "Anna", 35489, -5400, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"1:30 PM", AnnaWith(7, "1:30 PM"), plain, "Anna", 35489, 37800, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"10:30:15 am", AnnaWith(7, "10:30:15 am"), plain, "Anna", 35489, 27015, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"14.30", AnnaWith(7, "14.30"), plain, "Anna", 35489, 41400, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"1030 am", AnnaWith(7, "1030 am"), plain, "Anna", 35489, 32400, 37.35f, 55.45f, "Moscow", 3.0, 0, kBadTime},
      {"10:3 am", AnnaWith(7, "10:3 am"), plain, "Anna", 35489, 32400, 37.35f, 55.45f, "Moscow", 3.0, 0, kBadTime},
      {"10:30 amx", AnnaWith(7, "10:30 amx"), plain, "Anna", 35489, 32400, 37.35f, 55.45f, "Moscow", 3.0, 0, kBadTime},
      // Unknown times.
      {"unknown", AnnaWith(7, "unknown"), plain, "Anna", 35489, 32400, 37.35f, 55.45f, "Moscow", 3.0, 0, kNone},
      {"UNKNOWN", AnnaWith(7, "UNKNOWN"), plain, "Anna", 35489, 32400, 37.35f, 55.45f, "Moscow", 3.0, 0, kNone},
      {"?", AnnaWith(7, "?"), plain, "Anna", 35489, 32400, 37.35f, 55.45f, "Moscow", 3.0, 0, kNone},
      // Hemisphere letters.
      {"037w35", AnnaWith(9, "037w35"), plain, "Anna", 35489, 27000, -37.35f, 55.45f, "Moscow", 3.0, 1, kFarZone},
      {"55s45", AnnaWith(10, "55s45"), plain, "Anna", 35489, 27000, 37.35f, -55.45f, "Moscow", 3.0, 1, kNone},
      {"037X35", AnnaWith(9, "037X35"), plain, "Anna", 35489, 27000, 0, 55.45f, "Moscow", 3.0, 0, kBadCoordinate},
      {"999E99", AnnaWith(9, "999E99"), plain, "Anna", 35489, 27000, 0, 55.45f, "Moscow", 3.0, 0, kBadCoordinate},
      {"0370E35", AnnaWith(9, "0370E35"), plain, "Anna", 35489, 27000, 0, 55.45f, "Moscow", 3.0, 0, kBadCoordinate},
      {"90S60", AnnaWith(10, "90S60"), plain, "Anna", 35489, 27000, 37.35f, 0, "Moscow", 3.0, 0, kBadCoordinate},
      {"180E00 latitude", AnnaWith(10, "180E00"), plain, "Anna", 35489, 27000, 37.35f, 0, "Moscow", 3.0, 0,
       kBadCoordinate},
      {"37.58", AnnaWith(9, "37.58"), plain, "Anna", 35489, 27000, 37.58f, 55.45f, "Moscow", 3.0, 1, kPackedDecimal},
      {"-37.35", AnnaWith(9, "-37.35"), plain, "Anna", 35489, 27000, -37.35f, 55.45f, "Moscow", 3.0, 1,
       LineProblems{.packedDecimalCoordinate = true, .zoneFarFromLongitude = true}},
      {"37.00", AnnaWith(9, "37.00"), plain, "Anna", 35489, 27000, 37.0f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"55.75", AnnaWith(10, "55.75"), plain, "Anna", 35489, 27000, 37.35f, 0, "Moscow", 3.0, 0, kBadCoordinate},
      // Zones.
      {"zone -3", AnnaWith(6, "-3"), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"zone +5", AnnaWith(6, "+5"), plain, "Anna", 35489, 55800, 37.35f, 55.45f, "Moscow", 5.0, 1, kFarZone},
      {"zone -5.30", AnnaWith(6, "-5.30"), plain, "Anna", 35489, 18000, 37.35f, 55.45f, "Moscow", 5.5, 1, kNone},
      {"zone 03:00", AnnaWith(6, "03:00"), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kUnsigned},
      {"zone 3:00", AnnaWith(6, "3:00"), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kUnsigned},
      {"zone -14:00", AnnaWith(6, "-14:00"), plain, "Anna", 35489, -12600, 37.35f, 55.45f, "Moscow", 14.0, 1, kFarZone},
      // Reversed signs: Moscow +03:00 and New York -05:00 are named; the
      // widest true zone, -08:00 at Kashgar (075E59), 3.1 hours off, is not.
      {"Moscow +03:00", AnnaWith(6, "+03:00"), plain, "Anna", 35489, 48600, 37.35f, 55.45f, "Moscow", 3.0, 1, kFarZone},
      {"New York -05:00", AnnaWith({{6, "-05:00"}, {8, "New York"}, {9, "073W57"}, {10, "40N45"}}), plain, "Anna",
       35489, 19800, -73.57f, 40.45f, "New York", 5.0, 1, kFarZone},
      {"Kashgar -08:00", AnnaWith({{6, "-08:00"}, {8, "Kashgar"}, {9, "075E59"}, {10, "39N28"}}), plain, "Anna", 35489,
       9000, 75.59f, 39.28f, "Kashgar", 8.0, 1, kNone},
      // Over the date line: 179°W at -12:00 is 4 minutes off, not 24 hours.
      {"-12:00 at 179W", AnnaWith({{6, "-12:00"}, {9, "179W00"}}), plain, "Anna", 35489, -5400, -179.0f, 55.45f,
       "Moscow", 12.0, 1, kNone},
      {"+12:00 at 179E", AnnaWith({{6, "+12:00"}, {9, "179E00"}}), plain, "Anna", 35489, 81000, 179.0f, 55.45f,
       "Moscow", 12.0, 1, kNone},
      {"zone +99:99", AnnaWith(6, "+99:99"), plain, "Anna", 35489, 37800, 37.35f, 55.45f, "Moscow", 0.0, 1, kBadZone},
      {"zone -12:60", AnnaWith(6, "-12:60"), plain, "Anna", 35489, 37800, 37.35f, 55.45f, "Moscow", 0.0, 1, kBadZone},
      {"zone +14:00:99", AnnaWith(6, "+14:00:99"), plain, "Anna", 35489, 37800, 37.35f, 55.45f, "Moscow", 0.0, 1,
       kBadZone},
      {"zone +14:00:01", AnnaWith(6, "+14:00:01"), plain, "Anna", 35489, 37800, 37.35f, 55.45f, "Moscow", 0.0, 1,
       kBadZone},
      {"zone abc", AnnaWith(6, "abc"), plain, "Anna", 35489, 37800, 37.35f, 55.45f, "Moscow", 0.0, 1, kBadZone},
      {"zone empty", AnnaWith(6, ""), plain, "Anna", 35489, 37800, 37.35f, 55.45f, "Moscow", 0.0, 1, kBadZone},
      {"zone abc at local mean time", AnnaWith({{5, "LMT"}, {6, "abc"}}), plain, "Anna", 35489, 37800, 37.35f, 55.45f,
       "Moscow", kAnnaLmtZone, 1, kBadZone},
      // Blanks around fields.
      {"a blank after the last field", kAnnaLine + " ", plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1,
       kNone},
      {"blanks before the first field", "  " + kAnnaLine, plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1,
       kNone},
      {"blanks after every comma",
       "\"Anna\", \"17 Jan 1956\", 5, 3, \"MSK\", \"-03:00\", \"10:30 am\", \"Moscow\", \"037E35\", \"55N45\"", plain,
       "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"blanks before every comma",
       "\"Anna\" ,\"17 Jan 1956\" ,5 ,3 ,\"MSK\" ,\"-03:00\" ,\"10:30 am\" ,\"Moscow\" ,\"037E35\" ,\"55N45\" ", plain,
       "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      // Dates.
      {"17 JAN 1956", AnnaWith(2, "17 JAN 1956"), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"17 jan 1956", AnnaWith(2, "17 jan 1956"), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"17 January 1956", AnnaWith(2, "17 January 1956"), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1,
       kNone},
      {"17.01.1956", AnnaWith(2, "17.01.1956"), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"7.1.1956", AnnaWith(2, "7.1.1956"), plain, "Anna", 35479, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"1956-01-17", AnnaWith(2, "1956-01-17"), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"17 Янв 1956", AnnaWith(2, Cp866("17 Янв 1956")), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1,
       kNone},
      {"17 ЯНВ 1956", AnnaWith(2, Cp866("17 ЯНВ 1956")), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1,
       kNone},
      {"17 мая 1956", AnnaWith(2, Cp866("17 мая 1956")), plain, "Anna", kMay17, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1,
       kNone},
      {"17 май 1956", AnnaWith(2, Cp866("17-май-1956")), plain, "Anna", kMay17, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1,
       kNone},
      {"17.01.0000", AnnaWith(2, "17.01.0000"), year2024, "Anna", 60326, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1,
       kYearTaken},
      {"01/02/1956 is ambiguous", AnnaWith(2, "01/02/1956"), plain, "Anna", -1, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1,
       kBadDate},
      {"17.13.1956", AnnaWith(2, "17.13.1956"), plain, "Anna", -1, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kBadDate},
      {"1956-02-30", AnnaWith(2, "1956-02-30"), plain, "Anna", -1, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kBadDate},
      {"17 Jun. 1956", AnnaWith(2, "17 Jun. 1956"), plain, "Anna", -1, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1,
       kBadDate},
      {"16 Nov 1858", AnnaWith(2, "16 Nov 1858"), plain, "Anna", -1, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1,
       LineProblems{.dayNumberMinusOne = true}},
      // Russian dates: month names in full, genitive and nominative, any
      // case, and the year's mark «г» or «г.» after it.
      {"3 апреля 1966", AnnaWith(2, Cp866("3 апреля 1966")), plain, "Anna", ModifiedJulianDay(3, 4, 1966), 27000,
       37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"17 января 1956", AnnaWith(2, Cp866("17 января 1956")), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow",
       3.0, 1, kNone},
      {"17 Январь 1956", AnnaWith(2, Cp866("17 Январь 1956")), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow",
       3.0, 1, kNone},
      {"1 МАЯ 1990", AnnaWith(2, Cp866("1 МАЯ 1990")), plain, "Anna", ModifiedJulianDay(1, 5, 1990), 27000, 37.35f,
       55.45f, "Moscow", 3.0, 1, kNone},
      {"12 ноября 1998 г.", AnnaWith(2, Cp866("12 ноября 1998 г.")), plain, "Anna", ModifiedJulianDay(12, 11, 1998),
       27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"05 мая 2001г", AnnaWith(2, Cp866("05 мая 2001г")), plain, "Anna", ModifiedJulianDay(5, 5, 2001), 27000, 37.35f,
       55.45f, "Moscow", 3.0, 1, kNone},
      {"17 СЕНТЯБРЯ 1956 Г.", AnnaWith(2, Cp866("17 СЕНТЯБРЯ 1956 Г.")), plain, "Anna", ModifiedJulianDay(17, 9, 1956),
       27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"17 август 1956", AnnaWith(2, Cp866("17 август 1956")), plain, "Anna", ModifiedJulianDay(17, 8, 1956), 27000,
       37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"17.01.1956 г.", AnnaWith(2, Cp866("17.01.1956 г.")), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0,
       1, kNone},
      {"17 январ 1956", AnnaWith(2, Cp866("17 январ 1956")), plain, "Anna", -1, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1,
       kBadDate},
      {"17 января 1956 гг", AnnaWith(2, Cp866("17 января 1956 гг")), plain, "Anna", -1, 27000, 37.35f, 55.45f, "Moscow",
       3.0, 1, kBadDate},
      {"г.", AnnaWith(2, Cp866("г.")), plain, "Anna", -1, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kBadDate},
      // 5-14 October 1582, days of neither calendar: read as Gregorian, named.
      {"5 Oct 1582", AnnaWith(2, "5 Oct 1582"), plain, "Anna", -100850, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1,
       kNoCalendar},
      {"14.10.1582", AnnaWith(2, "14.10.1582"), plain, "Anna", -100841, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1,
       kNoCalendar},
      // Clock times that say one time plainly.
      {"10h30", AnnaWith(7, "10h30"), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"10H30", AnnaWith(7, "10H30"), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"10h", AnnaWith(7, "10h"), plain, "Anna", 35489, 25200, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"10:30 h", AnnaWith(7, "10:30 h"), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"10.30h", AnnaWith(7, "10.30h"), plain, "Anna", 35489, 27000, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      {"22h05", AnnaWith(7, "22h05"), plain, "Anna", 35489, 68700, 37.35f, 55.45f, "Moscow", 3.0, 1, kNone},
      // Times that cannot be read: computed as an unknown time, without houses.
      {"10-04", AnnaWith(7, "10-04"), plain, "Anna", 35489, 32400, 37.35f, 55.45f, "Moscow", 3.0, 0, kBadTime},
      {"25:10", AnnaWith(7, "25:10"), plain, "Anna", 35489, 32400, 37.35f, 55.45f, "Moscow", 3.0, 0, kBadTime},
      {"13:30 pm", AnnaWith(7, "13:30 pm"), plain, "Anna", 35489, 32400, 37.35f, 55.45f, "Moscow", 3.0, 0, kBadTime},
      {"0104", AnnaWith(7, "0104"), plain, "Anna", 35489, 32400, 37.35f, 55.45f, "Moscow", 3.0, 0, kBadTime},
      {"24h", AnnaWith(7, "24h"), plain, "Anna", 35489, 32400, 37.35f, 55.45f, "Moscow", 3.0, 0, kBadTime},
      {"10:30 h pm", AnnaWith(7, "10:30 h pm"), plain, "Anna", 35489, 32400, 37.35f, 55.45f, "Moscow", 3.0, 0,
       kBadTime},
  };
}

TEST(ParseInputLine, ReadsTheFormsPeopleWriteOrReportsThem) {
  for (const LineCase& c : IrregularLineCases()) ExpectLineCase(c);
}

TEST(ParseInputLine, WritesTheConstantsOfANatalChart) {
  ChartRecord record;
  // Fills the record with values the parser would not write, so the checks below prove that it
  // overwrites them and does not rely on a fresh record. A caller may therefore reuse one record
  // for many lines.
  record.chartKind = 7;
  record.byte40 = record.byte83 = record.byte106 = record.heliocentric = 9;
  record.midpointDay1 = record.midpointDay2 = record.midpointTime1 = record.midpointTime2 = 5;
  // The opposite check: this value has to survive. The parser does not clear the points, so a
  // reused record keeps those of the previous chart until they are computed again.
  record.points[3].longitude = 123.0;
  ParseInputLine(AnnaWith(7, "Unknown"), {}, record);
  EXPECT_EQ(record.chartKind, 1);
  EXPECT_EQ(record.caption.String(), Cp866("НАТАЛЬНАЯ КАРТА"));  // also for an unknown time
  EXPECT_EQ(record.byte40, 0);
  EXPECT_EQ(record.byte83, 0);
  EXPECT_EQ(record.byte106, 0);
  EXPECT_EQ(record.heliocentric, 0);
  // Both midpoint days become -1 and both midpoint times 0.
  EXPECT_EQ(record.midpointDay1, -1);
  EXPECT_EQ(record.midpointTime1, 0);
  EXPECT_EQ(record.midpointDay2, -1);
  EXPECT_EQ(record.midpointTime2, 0);
  EXPECT_EQ(record.points[3].longitude, 123.0);  // the point table is the computation's
}

TEST(ParseInputLine, DeltaTOfTheAnnaLine) {
  // 17 January 1956 is the decimal year 1956.04244: 31.35 s + 0.04244 × 0.33 s
  // by the linear term, -0.002 s by the second differences of 1955-1958.
  EXPECT_NEAR(Parse(Line(kAnna)).deltaT, DeltaTForYear(1956.0424366872), 1e-9);
  // The line above compares the parser with DeltaTForYear itself and would still pass if that
  // function were wrong. This one checks against a figure worked out by hand, 31.35 + 0.014 -
  // 0.002, and would catch it.
  EXPECT_NEAR(Parse(Line(kAnna)).deltaT, 31.3616, 0.0005);
}

// ---------------------------------------------------------------------------
// Splitting

TEST(SplitFields, CommaRule) {
  // The second field is checked along with the first because a comma taken wrongly shows up there:
  // if "Smith,John" were split, the second field would be John and not the date. For the rule
  // about "A", compare "Smith, John", where J sorts after "A" and the comma stays in the name,
  // with "Smith, 1", where the digit sorts before it and the comma separates.
  const struct {
    std::string line;
    std::string first;
    std::string second;
  } cases[] = {
      {AnnaWith(1, "Smith, John"), "Smith, John", "17 Jan 1956"},  // a space follows
      {AnnaWith(1, "Smith,John"), "Smith,John", "17 Jan 1956"},    // a letter above "A" follows
      {AnnaWith(1, "Smith,Anna"), "Smith,Anna", "17 Jan 1956"},    // inside the quotes, whatever follows
      {AnnaWith(1, Cp866("Иванов,Иван")), Cp866("Иванов,Иван"), "17 Jan 1956"},
      {AnnaWith(1, "Smith,1"), "Smith,1", "17 Jan 1956"},
      {AnnaWith(1, "Flat 5,2 Main St"), "Flat 5,2 Main St", "17 Jan 1956"},
      {AnnaWith(1, "a, \"b\" c"), "a, \"b\" c", "17 Jan 1956"},  // a quote not before a comma closes nothing
      // Quotes doubled, as a spreadsheet writes them: the text as it was.
      {"\"Say \"\"hi\"\", Anna\",\"17 Jan 1956\"", "Say \"hi\", Anna", "17 Jan 1956"},
      {"\"a\"\"\"\"\",\"17 Jan 1956\"", "a\"\"", "17 Jan 1956"},
      // Without quotes a field ends at its comma, unless blanks and a
      // character above "A" follow it.
      {"Smith,Anna,17.01.1956", "Smith", "Anna"},
      {"Smith, John,17.01.1956", "Smith, John", "17.01.1956"},
      {"Smith, 1,17.01.1956", "Smith", "1"},
      // A quoted field that is never closed is split as the converter always
      // split: at a comma followed by a character up to "A".
      {"\"Smith,Anna,17 Jan 1956", "\"Smith", "Anna"},
  };
  for (const auto& c : cases) {
    const InputFields fields = SplitFields(c.line);
    EXPECT_EQ(fields[0], c.first) << c.line;
    EXPECT_EQ(fields[1], c.second) << c.line;
  }
}

TEST(SplitFields, BlanksOutsideTheQuotesAreNotPartOfAField) {
  const struct {
    std::string line;
    // The whole array is compared, so each row must list ten values, with empty strings for fields
    // the line does not have. In the Bob row two quotes stand before the comma: the first belongs
    // to the text and the second closes the field, giving Smith, "Bob". Reading them as one
    // doubled quote would run the field on into the next.
    InputFields expected;
  } cases[] = {
      {"\"A\", \"B\",5, 3 , \"C\" ,\"D\"", {"A", "B", "5", "3", "C", "D", "", "", "", ""}},
      {"\"A\",\"B\",5,3,\"C\",\"D\",\"E\",\"F\",\"G\",\"H\" ", {"A", "B", "5", "3", "C", "D", "E", "F", "G", "H"}},
      {" \"A\"\t,\"B\"", {"A", "B", "", "", "", "", "", "", "", ""}},
      // Inside an open quote a comma and a blank stay part of the field.
      {"\"Smith, \"Bob\"\",\"B\"", {"Smith, \"Bob\"", "B", "", "", "", "", "", "", "", ""}},
      // A field without quotes is taken as it stands, trimmed.
      {"xAy , \"B\"", {"xAy", "B", "", "", "", "", "", "", "", ""}},
      // Blanks between a closing quote and its comma.
      {"\"A, a\"  ,\"B\"", {"A, a", "B", "", "", "", "", "", "", "", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitFields(c.line), c.expected) << c.line;
}

// The control character and the letter c in the input sit in two adjacent literals on purpose. A
// hex escape takes as many hex digits as follow it, so \x01c in one literal would be the single
// character 1C.
TEST(SplitFields, QuotesTrimmingAndMissingFields) {
  // A field that begins and ends with a quote loses them; any other is taken
  // as it stands; all are trimmed of control characters and spaces.
  const InputFields fields = SplitFields(
      "xAnnay,\"\t17 Jan 1956 \",\"5\",\t3\t,\"\",7,'b',,\"\x01"
      "c\x02\",\"d,e\"");
  // Trimming also happens inside the quotes: the tab before 17 Jan 1956 and the space after it are
  // gone. Only double quotes count as quotes, so 'b' keeps its marks, and the x and y around Anna
  // stay because nothing is quoted there.
  const InputFields expected = {"xAnnay", "17 Jan 1956", "5", "3", "", "7", "'b'", "", "c", "d,e"};
  EXPECT_EQ(fields, expected);

  const InputFields three = SplitFields("\"A\",\"B\",7");
  const InputFields threeExpected = {"A", "B", "7", "", "", "", "", "", "", ""};
  EXPECT_EQ(three, threeExpected);

  // Without a comma the whole line is the first field, still stripped of its quotes, and the other
  // nine are empty and not an error.
  const InputFields noComma = SplitFields("\"just a name\"");
  EXPECT_EQ(noComma[0], "just a name");
  for (std::size_t i = 1; i < kFieldCount; ++i) EXPECT_EQ(noComma[i], "") << i;

  const InputFields trailingComma = SplitFields("\"A\",");  // a comma ending the line separates
  EXPECT_EQ(trailingComma[0], "A");
  EXPECT_EQ(trailingComma[1], "");

  const InputFields blank = SplitFields("");
  for (const std::string& f : blank) EXPECT_EQ(f, "");
}

// ---------------------------------------------------------------------------
// Dates

// A date is read only when it exists under the converter's rule: February
// has 29 days in the years divisible by 4 but not by 4000, and not by 100
// unless by 400, in the Julian years too (so 29 February 1500 is refused);
// the year at most 3999.
TEST(ReadDate, ChecksTheDate) {
  // A result of 0 is a real day, 17 November 1858, so only -1 means refused. The ends of the range
  // are here as well: 31.12.3999 gives 782028 and the next day is refused. 4 and 15 October 1582
  // get neighbouring numbers, which shows the switch from the Julian to the Gregorian calendar.
  // For negative years, -400 divides by 400 and has a 29 February; -300 divides only by 100 and
  // has none.
  const struct {
    const char* text;
    std::int32_t expected;
  } cases[] = {
      {"1.1.2000", 51544}, {"17.11.1858", 0},      {"29.02.1500", -1},      {"29.02.1600", -94494},
      {"29.02.1900", -1},  {"29.02.2000", 51603},  {"31.04.2000", -1},      {"0.1.2000", -1},
      {"32.1.2000", -1},   {"1.0.2000", -1},       {"1.13.2000", -1},       {"31.12.3999", 782028},
      {"1.1.4000", -1},    {"4.10.1582", -100841}, {"15.10.1582", -100840}, {"29 Feb -400", -824984},
      {"29 Feb -300", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadDate(c.text, 2000).day, c.expected) << c.text;
}

// The year has to be four characters wide: 0956 and -100 pass, while 56 is refused and not taken
// as 1956. A day that is not a number makes the date unreadable, unlike a four-character year that
// is not a number, which falls back on the settings' year.
TEST(ReadDate, ReadsDayMonthAndYear) {
  const struct {
    const char* text;
    std::int32_t expected;
  } cases[] = {
      {"17 Jan 1956", 35489},
      {"7 Jan 1956", 35479},
      {"07 Jan 1956", 35479},
      {"7/Jan/1956", 35479},
      {"1 Jan 2000", 51544},
      {"17 Jan 56", -1},
      {"17 Jan 19567", -1},
      {"", -1},
      {"Jan", -1},
      {"17 Jan", -1},
      {"xx Jan 1956", -1},
      {"17 Jan 0956", -329748},
      {"17 Jan -100", -715452},  // negative (astronomical) years read too
  };
  for (const auto& c : cases) EXPECT_EQ(ReadDate(c.text, 2000).day, c.expected) << c.text;
}

// The picture is laid over the text, and the characters standing under the wanted letter are read
// as one number: in dd.mm.yyyy the letter y covers the last four places, so 17.01.1956 gives 1956.
// Failure is reported as 0, which a caller cannot tell from a real zero.
TEST(ReadPictureValue, ReadsTheRunsOfThePicture) {
  EXPECT_EQ(ReadPictureValue("dd.mm.yyyy", "17.01.1956", 'd'), 17);
  EXPECT_EQ(ReadPictureValue("dd.mm.yyyy", "17.01.1956", 'm'), 1);
  EXPECT_EQ(ReadPictureValue("dd.mm.yyyy", "17.01.1956", 'y'), 1956);
  EXPECT_EQ(ReadPictureValue("DD.MM.YYYY", "17.01.1956", 'y'), 1956);  // either case
  EXPECT_EQ(ReadPictureValue("dd.mm.yyyy", " 7.01.1956", 'd'), 7);     // spaces removed
  EXPECT_EQ(ReadPictureValue("dd.mm.yyyy", "17.01.19x6", 'y'), 0);     // not a number
  EXPECT_EQ(ReadPictureValue("dd.mm.yyyy", "17.01.956", 'd'), 0);      // lengths differ
  EXPECT_EQ(ReadPictureValue("hh:mm", "12:00", 's'), 0);               // no such letter
  EXPECT_EQ(ReadPictureValue("yyyyy", "99999", 'y'), 0);               // beyond 16 bits
  // A minus sign may take one of the places, so the result can be negative.
  EXPECT_EQ(ReadPictureValue("hh", "-5", 'h'), -5);
}

// ---------------------------------------------------------------------------
// Clock times

// ---------------------------------------------------------------------------
// Coordinates and zones

TEST(ReadCoordinate, DegreesMinutesWithHemisphere) {
  constexpr auto kLon = CoordinateAxis::kLongitude;
  constexpr auto kLat = CoordinateAxis::kLatitude;
  const struct {
    const char* text;
    CoordinateAxis axis;
    // Packed degrees.minutes, negative for west and south. No value means the text was refused,
    // which is different from 0.0, the correct reading of 000E00.
    std::optional<double> expected;
    // True only for readable text without a hemisphere letter whose minutes are not zero, the one
    // case where decimal degrees would give another place. It stays false for refused text such as
    // 55.75.
    bool decimalReadingDiffers;
  } cases[] = {
      {"037E35", kLon, 37.35, false},
      {"55N45", kLat, 55.45, false},
      {"118W15", kLon, -118.15, false},
      {"33S52", kLat, -33.52, false},
      {"000E00", kLon, 0.0, false},
      {"00N00", kLat, 0.0, false},
      {"5E30", kLon, 5.30, false},
      {"0037E35", kLon, 37.35, false},
      // Hemisphere letters in either case.
      {"118w15", kLon, -118.15, false},
      {"037w35", kLon, -37.35, false},
      {"037e35", kLon, 37.35, false},
      {"55s45", kLat, -55.45, false},
      {"55n45", kLat, 55.45, false},
      // The limits of each axis.
      {"180E00", kLon, 180.0, false},
      {"180W00", kLon, -180.0, false},
      {"90N00", kLat, 90.0, false},
      {"90S00", kLat, -90.0, false},
      {"180E01", kLon, std::nullopt, false},
      {"0370E35", kLon, std::nullopt, false},
      {"999E99", kLon, std::nullopt, false},
      {"90S60", kLat, std::nullopt, false},
      {"91N00", kLat, std::nullopt, false},
      {"037E60", kLon, std::nullopt, false},
      // Letters of another axis or of none.
      {"180E00", kLat, std::nullopt, false},
      {"55N45", kLon, std::nullopt, false},
      {"037X35", kLon, std::nullopt, false},
      // Not a coordinate at all.
      {"0x7E35", kLon, std::nullopt, false},
      {"", kLon, std::nullopt, false},
      {"E5", kLon, std::nullopt, false},
      {"abcdef", kLon, std::nullopt, false},
      {"-37E35", kLon, std::nullopt, false},
      {"-37W35", kLon, std::nullopt, false},
      {"1e5E00", kLon, std::nullopt, false},
      {"1000000000000000000000000000000000000000E00", kLon, std::nullopt, false},
      // Without a hemisphere letter: packed degrees and minutes all the same.
      {"37.35", kLon, 37.35, true},
      {"-37.35", kLon, -37.35, true},
      {"+37.35", kLon, 37.35, true},
      {"37.58", kLon, 37.58, true},
      {"37.00", kLon, 37.0, false},
      {"55.75", kLat, std::nullopt, false},
      {"37.5", kLon, std::nullopt, false},
      {"37.583", kLon, std::nullopt, false},
      {"-91.00", kLat, std::nullopt, false},
  };
  for (const auto& c : cases) {
    const CoordinateReading reading = ReadCoordinate(c.text, c.axis);
    // Compares the optionals themselves, so a refusal where a value was expected fails, and so
    // does the reverse. The values must match exactly as doubles.
    EXPECT_EQ(reading.value, c.expected) << c.text;
    EXPECT_EQ(reading.decimalReadingDiffers, c.decimalReadingDiffers) << c.text;
  }
}

// The record's single is the one nearest to the degrees.minutes as written,
// so the minutes come back unchanged, for every degree and minute.
TEST(ReadCoordinate, EveryDegreeAndMinuteIsReadExactly) {
  // Stops at 179 because 180 degrees is valid only with zero minutes; that limit has its own rows
  // in the table above.
  for (int degrees = 0; degrees <= 179; ++degrees) {
    for (int minutes = 0; minutes < 60; ++minutes) {
      char text[16];
      char decimal[16];
      std::snprintf(text, sizeof text, "%03dW%02d", degrees, minutes);
      // The west letter makes the value negative, hence the minus sign. The degrees go without
      // leading zeros, so 037W05 is compared with -37.05.
      std::snprintf(decimal, sizeof decimal, "-%d.%02d", degrees, minutes);
      const auto value = ReadCoordinate(text, CoordinateAxis::kLongitude).value;
      // Has to be an ASSERT: the next line reads the value, and doing that on an empty optional is
      // undefined. The first failure ends the test, so a general fault gives one message and not
      // up to 10800.
      ASSERT_TRUE(value.has_value()) << text;
      // strtof rounds the decimal text to a single in one step, while the parser goes through a
      // double first. The check proves that the detour never lands on a neighbouring single. For
      // 000W00 the two zeros may differ in sign, which still compares equal.
      ASSERT_EQ(static_cast<float>(*value), std::strtof(decimal, nullptr)) << text;
    }
  }
}

TEST(ParseZoneValue, ThousandthsOfAnHour) {
  const struct {
    const char* text;
    // The 16-bit type is part of what is tested: "40" is 40000 thousandths, which wraps to 40000 -
    // 65536 = -25536. Digits after the point are minutes filled up on the right, so 5.3 equals
    // 5.30 and gives 5000 + 30 × 1000 / 60 = 5500, while 0.01 gives 16. Text starting with a
    // letter gives 256 times its character code plus a number that follows, as in A5; other
    // malformed text such as 3.0x gives 0.
    std::int16_t expected;
  } cases[] = {
      {"3.00", 3000},    {"5.30", 5500},        {"10.30", 10500},     {"5.45", 5750}, {"0.01", 16},
      {"0.00", 0},       {"12", 12000},         {"3.", 3000},         {".30", 500},   {"-5.30", -5500},
      {"5.3", 5500},     {"5.30000001", 5500},  {"5.29999999", 5499}, {"", 0},        {"x", 256 * 'x'},
      {"ST", 256 * 'S'}, {"A5", 256 * 'A' + 5}, {"3.0x", 0},          {"40", -25536}, {"1e3", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseZoneValue(c.text), c.expected) << c.text;
}

// Every zone hh.mm gives its exact thousandths, hh × 1000 + mm × 1000 / 60
// truncated: no binary fraction cuts «5.30» to 5499.
TEST(ParseZoneValue, EveryHourAndMinuteIsExact) {
  // The largest value, 23.59, gives 23983 and fits in 16 bits, so no wrapping hides a wrong result
  // here.
  for (int hours = 0; hours <= 23; ++hours) {
    for (int minutes = 0; minutes < 60; ++minutes) {
      char text[16];
      std::snprintf(text, sizeof text, "%d.%02d", hours, minutes);
      // The multiplication has to come before the division: in integers, minutes / 60 would be 0
      // for all values in this loop. Minute 1 gives 1000 / 60 = 16.
      ASSERT_EQ(ParseZoneValue(text), hours * 1000 + minutes * 1000 / 60) << text;
    }
  }
}

}  // namespace
}  // namespace dat2vlb
