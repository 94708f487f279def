/*
 * Renders the contents of a chart library as a readable text report, as JSON and as CSV, together
 * with messages about damage found in the file. The text path reads the zone once, derives the
 * clock times from it, and then prints a table of points whose columns are padded by characters
 * rather than bytes. JSON and CSV both draw on one list of head fields and one order of point
 * values, so their keys agree. Nothing is kept between calls; the shared tables are constant and
 * are indexed by point number, house system code, sign or month.
 */
#include "app/vlbdump_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "houses/house_system_names.h"
#include "library/cp866.h"
#include "library/real6.h"
#include "time/calendar.h"

namespace dat2vlb {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

struct PointNames {
  const char* name;
  const char* key;
};

// The position in this table is the point's number in the record, so entries may not be reordered.
// The first string is for the text table, the second for JSON keys and CSV column names. An entry
// left out at the end would leave null pointers, which PointName and PointKey cannot turn into a
// string view.
constexpr std::array<PointNames, kPointCount> kPointNames = {{
    {"Point 0", "Point0"},
    {"Sun", "Sun"},
    {"Moon", "Moon"},
    {"Mercury", "Mercury"},
    {"Venus", "Venus"},
    {"Mars", "Mars"},
    {"Jupiter", "Jupiter"},
    {"Saturn", "Saturn"},
    {"Uranus", "Uranus"},
    {"Neptune", "Neptune"},
    {"Pluto", "Pluto"},
    {"True node", "TrueNode"},
    {"Mean node", "MeanNode"},
    {"Chiron", "Chiron"},
    {"Lilith (mean apogee)", "Lilith"},
    {"Fast uniform point", "FastPoint"},
    {"Slow uniform point", "SlowPoint"},
    {"Cusp 1 (Asc)", "Cusp1"},
    {"Cusp 2", "Cusp2"},
    {"Cusp 3", "Cusp3"},
    {"Cusp 4", "Cusp4"},
    {"Cusp 5", "Cusp5"},
    {"Cusp 6", "Cusp6"},
    {"Cusp 7", "Cusp7"},
    {"Cusp 8", "Cusp8"},
    {"Cusp 9", "Cusp9"},
    {"Cusp 10 (MC)", "Cusp10"},
    {"Cusp 11", "Cusp11"},
    {"Cusp 12", "Cusp12"},
    {"Lot of Fortune", "LotOfFortune"},
    {"Lot Mars/Saturn", "LotMarsSaturn"},
    {"Sun/Moon midpoint", "SunMoonMidpoint"},
    {"East Point", "EastPoint"},
    {"Vertex", "Vertex"},
    {"Ceres", "Ceres"},
    {"Pallas", "Pallas"},
    {"Juno", "Juno"},
    {"Vesta", "Vesta"},
    {"Cupido", "Cupido"},
    {"Hades", "Hades"},
    {"Zeus", "Zeus"},
    {"Kronos", "Kronos"},
    {"Apollon", "Apollon"},
    {"Admetos", "Admetos"},
    {"Vulkanus", "Vulkanus"},
    {"Poseidon", "Poseidon"},
    {"Inclined-orbit point", "InclinedPoint"},
    {"Point 47", "Point47"},
    {"Point 48", "Point48"},
    {"Point 49", "Point49"},
    {"Point 50", "Point50"},
    {"Point 51", "Point51"},
    {"Point 52", "Point52"},
    {"Point 53", "Point53"},
    {"Point 54", "Point54"},
    {"Point 55", "Point55"},
}};

// Indexed by the record's house system code, so the order must follow the codes, starting with 0
// for no houses.
constexpr std::array<const char*, kHouseSystemCount> kHouseSystemEnglish = {
    "no houses",    "Placidus",      "Koch",         "equal from the Ascendant", "equal from the MC",
    "sign houses",  "Porphyry",      "meridian",     "Regiomontanus",            "Campanus",
    "Morinus",      "topocentric",   "Alcabitius",   "Witte, Earth",             "Witte, Sun",
    "Witte, Moon",  "draconic",      "Brahmagupta",  "medical",                  "equal from the Sun"};

constexpr std::array<const char*, 12> kSignAbbreviations = {"Ari", "Tau", "Gem", "Can", "Leo", "Vir",
                                                            "Lib", "Sco", "Sag", "Cap", "Aqu", "Pis"};
constexpr std::array<const char*, 12> kSignGlyphs = {"♈", "♉", "♊", "♋", "♌", "♍",
                                                     "♎", "♏", "♐", "♑", "♒", "♓"};
constexpr std::array<const char*, 12> kMonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The result is cut to 127 bytes, so this is meant for short pieces; names and other text of
// unknown length are joined as strings instead. snprintf returns the length the full text would
// have had, hence the std::min before the buffer is copied.
template <typename... Args>
std::string Format(const char* pattern, Args... args) {
  char buffer[128];
  const int length = std::snprintf(buffer, sizeof buffer, pattern, args...);
  if (length < 0) return {};
  return std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof buffer - 1));
}

// Characters of a UTF-8 text (continuation bytes do not count).
std::size_t DisplayWidth(std::string_view utf8) {
  std::size_t width = 0;
  for (char c : utf8) {
    // Continuation bytes have the form 10xxxxxx. The degree sign is the two bytes C2 B0: the first
    // is counted and the second is not, giving a width of 1.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  }
  return width;
}

// Text already as wide as the column or wider is returned whole, so a long value shifts the rest
// of its line but is never cut.
std::string PadRight(std::string text, std::size_t width) {
  const std::size_t have = DisplayWidth(text);
  if (have < width) text.append(width - have, ' ');
  return text;
}

std::string PadLeft(const std::string& text, std::size_t width) {
  const std::size_t have = DisplayWidth(text);
  return have < width ? std::string(width - have, ' ') + text : text;
}

// CP866 text of a record in UTF-8, control characters shown as "?" so that a
// damaged name cannot steer the terminal.
std::string ReadableText(std::string_view cp866) {
  std::string text(cp866);
  // The replacement is done on the CP866 bytes, before conversion, while each character is still
  // one byte. Bytes from 0x80 up are left for the conversion.
  for (char& c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) c = '?';
  }
  return Utf8FromCp866(text);
}

// Division rounding towards minus infinity, where C++ rounds towards zero: -1 / 86400 is 0 in C++
// but -1 here. The divisor must not be 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// A moment as a day number and the seconds of that day, 0..86399.
struct DayClock {
  std::int64_t Day = 0;
  std::int64_t Seconds = 0;
};

// Moves whole days out of the seconds, in either direction. Seconds of -3600 give day - 1 and
// 82800 (23:00), and 90000 gives day + 1 and 3600 (01:00). Without the floor division a negative
// time would keep negative seconds.
DayClock Normalised(std::int64_t day, std::int64_t seconds) {
  const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
  return {day + days, seconds - days * kSecondsPerDay};
}

// Expects seconds within one day, as Normalised leaves them; hours are not wrapped at 24.
std::string ClockText(std::int64_t seconds) {
  return Format("%02d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                static_cast<int>(seconds % 60));
}

// A clock time, with its date when it does not fall on the record's own day.
std::string MomentText(std::int64_t recordDay, std::int64_t seconds) {
  const DayClock moment = Normalised(recordDay, seconds);
  std::string text = ClockText(moment.Seconds);
  if (moment.Day != recordDay) text += " on " + CalendarDateText(static_cast<std::int32_t>(moment.Day));
  return text;
}

// An offset from UT: «UT+3:00», «UT-5:30», «UT+2:30:20».
std::string OffsetText(std::int64_t seconds) {
  // The sign is taken apart from the hours because an offset under an hour would lose it: -1800 /
  // 3600 is 0, yet the text has to be UT-0:30.
  const char sign = seconds < 0 ? '-' : '+';
  const std::int64_t size = std::llabs(seconds);
  std::string text = Format("UT%c%d:%02d", sign, static_cast<int>(size / 3600), static_cast<int>(size / 60 % 60));
  if (size % 60 != 0) text += Format(":%02d", static_cast<int>(size % 60));
  return text;
}

// The packed sexagesimal value x as a decimal one: Int(x) + Frac(x)/0.6.
double Unpacked(double packed) {
  // Truncation, not floor, keeps the fraction on the same side of zero as the whole part: 37.30
  // becomes 37 + 0.30 / 0.6 = 37.5, and -5.30 becomes -5 - 0.5 = -5.5.
  const double whole = std::trunc(packed);
  return whole + (packed - whole) / 0.6;
}

// The zone the converter stores for a local-mean-time line at `longitude`:
// the offset -longitude/15 in decimal hours, as a Real6, packed to
// hours.minutes.
double LocalMeanZoneOf(float longitude) {
  // For longitude 37.30 this is about -37.5 / 15 = -2.5 hours, which is packed below to -2 - 0.5 *
  // 0.6 = -2.30. Both Real6 roundings follow the stored form, so that ReadZone can compare the
  // result with a record's zone within a narrow margin.
  const double hours = Real6::Round(-Unpacked(longitude) / 15.0);
  const double whole = std::trunc(hours);
  return Real6::Round(whole + (hours - whole) * 0.6);
}

// Degrees, minutes and seconds with a sign: «+1°26'54"», «-0°00'03"».
std::string SignedArc(double degrees) {
  // llround has no defined result for a NaN, an infinity or a value beyond the range of long long,
  // so such input is shown as the plain number.
  if (!std::isfinite(degrees) || std::fabs(degrees) > 1e9) return ExactNumber(degrees);
  const char sign = degrees < 0 ? '-' : '+';
  // Rounding to whole seconds comes before the split into degrees, minutes and seconds so that
  // carries work: 1.99999 gives 7200 seconds and +2°00'00", not a field showing 60.
  const long long seconds = std::llround(std::fabs(degrees) * 3600.0);
  return Format("%c%lld°%02lld'%02lld\"", sign, seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// Bit flags, combined with | in MeaningfulFields and tested with & in PointRow.
enum PointField : unsigned {
  kLatitudeField = 1,
  kSpeedField = 2,
  kDistanceField = 4,
  kHouseField = 8,
};

// The fields of a point that the chart computation fills, beside the
// longitude.
unsigned MeaningfulFields(int index) {
  // A column whose flag is not returned here stays blank in the text table, whatever the record
  // holds there. JSON and CSV do not consult this and write all five values.
  if (index >= point::kFirstCusp && index < point::kFirstCusp + 12) return 0;  // only the longitude
  if (index >= point::kFirstLot && index <= point::kVertex) return kHouseField;
  if (index == point::kFastUniform || index == point::kSlowUniform) {
    return kLatitudeField | kSpeedField | kHouseField;
  }
  if (index == 0 || index >= point::kZeroPoint) return kHouseField;
  return kLatitudeField | kSpeedField | kDistanceField | kHouseField;
}

// Whether point `index` holds what the converter always leaves in the points
// it does not use, so that the table can pass over it.
bool IsUnusedPoint(int index, const ChartPoint& p) {
  // Point 0 is passed over only if every field has its default value, whereas the other two tests
  // look at the longitude alone. The comparisons are exact because they look for fixed marker
  // values; any other content makes the row appear.
  if (index == 0) return p == ChartPoint{};
  if (index == point::kZeroPoint) return p.Longitude == 0.0;
  if (index >= point::kFirstUnused) return p.Longitude == NotComputed;
  return false;
}

// Widths are in characters. The longest point names have 20, so 21 leaves one space after them; a
// longitude with a three-letter sign takes 13, so 14 does the same.
constexpr std::size_t kNumberWidth = 3;
constexpr std::size_t kNameWidth = 21;
constexpr std::size_t kLongitudeWidth = 14;
constexpr std::size_t kLatitudeWidth = 10;
constexpr std::size_t kSpeedWidth = 9;
constexpr std::size_t kDistanceWidth = 11;
constexpr std::size_t kHouseWidth = 7;

// The three spaces after the speed heading match PointRow, where the speed column is two
// characters wider, for the R mark, and is followed by one space. A change to the widths or gaps
// has to be made in both places.
std::string TableHeading() {
  std::string line = PadLeft("#", kNumberWidth) + "  " + PadRight("Point", kNameWidth) +
                     PadRight("Longitude", kLongitudeWidth) + PadLeft("Latitude", kLatitudeWidth) + " " +
                     PadLeft("Speed/day", kSpeedWidth) + "   " + PadLeft("Dist. AU", kDistanceWidth) +
                     PadLeft("House", kHouseWidth);
  return line + "\n";
}

std::string PointRow(int index, const ChartPoint& p, bool housesComputed, SignStyle signs) {
  std::string line = PadLeft(std::to_string(index), kNumberWidth) + "  " +
                     PadRight(std::string(PointName(index)), kNameWidth);
  // The marker is not a real longitude, so the row ends here before it can be formatted as a
  // zodiac position.
  if (p.Longitude == NotComputed) return line + "not computed\n";
  line += PadRight(ZodiacPosition(p.Longitude, signs), kLongitudeWidth);

  const unsigned fields = MeaningfulFields(index);
  std::string latitude, speed = "  ", distance, house;
  if (fields & kLatitudeField) latitude = SignedArc(p.Latitude);
  if (fields & kSpeedField) {
    // R marks retrograde motion, a negative speed. Direct motion gets two spaces instead, which
    // keeps the digits of both cases in line.
    speed = Format("%+.5f", p.Speed) + (p.Speed < 0 ? " R" : "  ");
  }
  if (fields & kDistanceField) distance = Format("%.7f", p.Distance);
  // House positions run from 1 up to but not including 13, the whole part being the house. A value
  // outside that range, or a chart without cusps, leaves the column empty.
  if ((fields & kHouseField) && housesComputed && p.HousePosition >= 1.0 && p.HousePosition < 13.0) {
    // Cut, not rounded, so that 12.999 stays in house 12; the small margin
    // keeps 2.47 from showing as 2.46 where the stored value lies just below.
    house = Format("%.2f", std::floor(p.HousePosition * 100.0 + 1e-6) / 100.0);
  }
  line += PadLeft(latitude, kLatitudeWidth) + " " + PadLeft(speed, kSpeedWidth + 2) + " " +
          PadLeft(distance, kDistanceWidth) + PadLeft(house, kHouseWidth);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

// The code is checked against the table size before any name is looked up, so an unknown code is
// reported by number. The note on missing cusps is left off for code 0, which asks for no houses
// anyway.
std::string HouseSystemText(const ChartRecord& record, bool housesComputed) {
  const int code = record.HouseSystem;
  std::string text;
  if (code < kHouseSystemCount) {
    text = Utf8FromCp866(HouseSystemNames(code)) + " (" + std::string(HouseSystemEnglishName(code)) +
           ", code " + std::to_string(code) + ")";
  } else {
    text = "unknown system, code " + std::to_string(code);
  }
  if (!housesComputed && code != 0) text += "; no cusps computed";
  return text;
}

std::string ZoneText(const ChartRecord& record, const ZoneReading& zone) {
  const std::string stored = Format("%.6g", record.Zone);
  switch (zone.Form) {
    case ZoneForm::kUniversal:
      return "0 (UT)";
    case ZoneForm::kLocalMean:
      return "local mean time " + OffsetText(zone.OffsetSeconds) + " (stored " + stored +
             ", hours.minutes, east negative)";
    case ZoneForm::kUnsigned:
      // ReadZone returns this form only for zones above zero, so the text always starts with
      // "UT+"; dropping three characters turns UT+3:00 into 3:00 and avoids suggesting a known
      // sign.
      return OffsetText(zone.OffsetSeconds).substr(3) + " hours east or west; the sign is not stored (stored " +
             stored + ")";
    case ZoneForm::kNotAZone:
      return stored + " (not a zone)";
  }
  return stored;
}

// Offsets are counted positive to the east, so clock time is UT plus offset. Each sum may fall
// before 0h or past 24h; MomentText turns that into the neighbouring date.
std::string LocalTimeText(const ChartRecord& record, const ZoneReading& zone, double longitude) {
  if (record.Day == -1) return "unknown (no valid date)";
  const std::int64_t ut = record.Time;
  switch (zone.Form) {
    case ZoneForm::kUniversal:
      return MomentText(record.Day, ut) + " (UT)";
    case ZoneForm::kLocalMean:
      return MomentText(record.Day, ut + zone.OffsetSeconds) + " local mean time";
    case ZoneForm::kUnsigned: {
      // Either sign may be meant; the one of the longitude's hemisphere is
      // shown first. The record's day is the date of the clock time (UT is
      // counted from its 0h), so a sign that moves the clock time off that
      // day is not the one meant.
      std::int64_t first = zone.OffsetSeconds;
      // An eastern longitude, or exactly 0, tries the positive offset first, and a western one the
      // negative.
      if (longitude < 0) first = -first;
      const auto onTheDay = [ut](std::int64_t offset) {
        return ut + offset >= 0 && ut + offset < kSecondsPerDay;
      };
      // True when exactly one sign keeps the date. With UT 22:00 (79200 s), offset 3:00 and an
      // eastern longitude, +10800 gives 90000 and leaves the day, while -10800 gives 68400, so
      // 19:00 with UT-3:00 is shown as meant.
      if (onTheDay(first) != onTheDay(-first)) {
        const std::int64_t meant = onTheDay(first) ? first : -first;
        return MomentText(record.Day, ut + meant) + " if " + OffsetText(meant) + " (" + OffsetText(-meant) +
               " would leave the chart's date)";
      }
      // Both signs keep the date, or neither does, so the date cannot decide and both readings are
      // given.
      return MomentText(record.Day, ut + first) + " if " + OffsetText(first) + ", " +
             MomentText(record.Day, ut - first) + " if " + OffsetText(-first);
    }
    case ZoneForm::kNotAZone:
      return "unknown";
  }
  return {};
}

// Without a valid day the stored Time is shown as raw seconds, since there is no date to count it
// from. Delta-T is added in both cases.
std::string UniversalTimeText(const ChartRecord& record) {
  std::string text;
  if (record.Day == -1) {
    text = "unknown (no valid date; Time " + std::to_string(record.Time) + " s)";
  } else {
    text = MomentText(record.Day, record.Time);
  }
  return text + Format("; Delta-T %.2f s", record.DeltaT);
}

// The date is taken after normalising, so seconds outside one day move it: -3600 shows the day
// before at 23:00:00.
std::string MidpointText(std::int32_t day, std::int32_t seconds) {
  const DayClock moment = Normalised(day, seconds);
  return CalendarDateText(static_cast<std::int32_t>(moment.Day)) + " " + ClockText(moment.Seconds) + " UT";
}

std::string Label(const char* label, const std::string& value) {
  return PadRight(label, 12) + value + "\n";
}

// JSON and CSV share one list of the head fields.
enum class ValueKind { kNumber, kText, kNull };

struct HeadField {
  const char* Key;
  ValueKind Kind;
  std::string Value;  // a number's text, or UTF-8 text
};

HeadField Number(const char* key, double value) { return {key, ValueKind::kNumber, ExactNumber(value)}; }
HeadField Integer(const char* key, std::int64_t value) { return {key, ValueKind::kNumber, std::to_string(value)}; }
// A non-finite coordinate becomes a missing value, which JsonValue writes as null and CsvValue as
// an empty cell.
HeadField Single(const char* key, float value) {
  if (!std::isfinite(value)) return {key, ValueKind::kNull, {}};
  return {key, ValueKind::kNumber, ExactNumber(value)};
}
HeadField Text(const char* key, std::string_view cp866) { return {key, ValueKind::kText, Utf8FromCp866(cp866)}; }

// This order fixes both the JSON keys and the CSV columns. CsvHeader runs the same list on a
// default record, so a field added here appears in the heading and in the rows together; it must
// therefore not be added for some records only.
std::vector<HeadField> HeadFields(const ChartRecord& r, std::size_t number) {
  return {
      Integer("Record", static_cast<std::int64_t>(number)),
      Text("Name", r.Name.view()),
      Text("Place", r.Place.view()),
      Text("Caption", r.Caption.view()),
      r.Day == -1 ? HeadField{"Date", ValueKind::kNull, {}} : HeadField{"Date", ValueKind::kText, IsoDateText(r.Day)},
      Integer("Day", r.Day),
      Integer("Time", r.Time),
      Single("Longitude", r.Longitude),
      Single("Latitude", r.Latitude),
      Number("DeltaT", r.DeltaT),
      Number("Zone", r.Zone),
      Integer("ChartKind", r.ChartKind),
      Integer("HouseSystem", r.HouseSystem),
      Text("HouseSystemName", HouseSystemNames(r.HouseSystem)),
      Integer("Heliocentric", r.Heliocentric),
      Integer("Byte40", r.Byte40),
      Integer("Byte83", r.Byte83),
      Integer("Byte106", r.Byte106),
      Integer("MidpointDay1", r.MidpointDay1),
      Integer("MidpointTime1", r.MidpointTime1),
      Integer("MidpointDay2", r.MidpointDay2),
      Integer("MidpointTime2", r.MidpointTime2),
  };
}

// Has to stay in the order of PointValues: RecordJson pairs the two by index, and the CSV heading
// and rows rely on the same match.
constexpr std::array<const char*, 5> kPointFieldKeys = {"Longitude", "Latitude", "HousePosition", "Speed",
                                                        "Distance"};

std::array<double, 5> PointValues(const ChartPoint& p) {
  return {p.Longitude, p.Latitude, p.HousePosition, p.Speed, p.Distance};
}

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the b < 0x20 test as
    // control characters. The cast keeps UTF-8 bytes out of that branch, and they are copied
    // unchanged.
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20) {
      out += Format("\\u%04x", static_cast<unsigned>(b));
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonValue(const HeadField& field) {
  switch (field.Kind) {
    case ValueKind::kNumber:
      return field.Value;
    case ValueKind::kText:
      return JsonString(field.Value);
    case ValueKind::kNull:
      return "null";
  }
  return "null";
}

// A quote inside the text is doubled, so a "b" becomes "a ""b""". Commas and line breaks need no
// change because the whole cell is quoted.
std::string CsvText(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string CsvValue(const HeadField& field) {
  switch (field.Kind) {
    case ValueKind::kNumber:
      return field.Value;
    case ValueKind::kText:
      return CsvText(field.Value);
    case ValueKind::kNull:
      // A missing value is an empty cell without quotes, which differs from an empty text, written
      // as two quotes.
      return "";
  }
  return "";
}

// These strings are the values of "Problem" in the JSON, so changing one changes the output
// format; the wording for people is in DamageText.
std::string ProblemKey(LibraryProblem problem) {
  switch (problem) {
    case LibraryProblem::kUnreadable:
      return "Unreadable";
    case LibraryProblem::kShortHeader:
      return "ShortHeader";
    case LibraryProblem::kWrongSignature:
      return "WrongSignature";
    case LibraryProblem::kPartialRecord:
      return "PartialRecord";
    case LibraryProblem::kOverlongString:
      return "OverlongString";
  }
  return "";
}

// Matched by the field names given in a damage entry. Passwords are matched by prefix, so a name
// with a number after it also gets 10; any name not listed gets 15.
std::size_t FieldMaximum(std::string_view field) {
  if (field == "Name") return 40;
  if (field == "Title") return 20;
  if (field.starts_with("Password")) return 10;
  return 15;  // Caption, Place
}

std::string HexBytes(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    if (!out.empty()) out += ' ';
    // The inner cast stops sign extension: without it a byte FF held in a signed char would print
    // as FFFFFFFF.
    out += Format("%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
  }
  return out.empty() ? "nothing" : out;
}

}  // namespace

// An index outside the table gives an empty view instead of reading past the end; PointKey and
// HouseSystemEnglishName do the same.
std::string_view PointName(int index) {
  if (index < 0 || index >= static_cast<int>(kPointCount)) return {};
  return kPointNames[static_cast<std::size_t>(index)].name;
}

std::string_view PointKey(int index) {
  if (index < 0 || index >= static_cast<int>(kPointCount)) return {};
  return kPointNames[static_cast<std::size_t>(index)].key;
}

std::string_view HouseSystemEnglishName(int code) {
  if (code < 0 || code >= kHouseSystemCount) return {};
  return kHouseSystemEnglish[static_cast<std::size_t>(code)];
}

std::string ZodiacPosition(double longitude, SignStyle style) {
  if (!std::isfinite(longitude)) return ExactNumber(longitude);
  // fmod keeps the sign of its first argument, so -10 stays -10 and needs the added 360 to become
  // 350.
  double reduced = std::fmod(longitude, 360.0);
  if (reduced < 0) reduced += 360.0;
  constexpr long long kFullCircle = 360LL * 3600;
  // The second reduction is needed after rounding: 359.9999 degrees rounds to 1296000 seconds, a
  // full circle, which would otherwise give sign index 12, past the end of the names. For 95.5
  // degrees the 343800 seconds give sign 3 with 19800 left, shown as 5°30'00" Can.
  const long long seconds = std::llround(reduced * 3600.0) % kFullCircle;
  const long long sign = seconds / (30 * 3600);
  const long long inSign = seconds % (30 * 3600);
  const auto& names = style == SignStyle::kGlyph ? kSignGlyphs : kSignAbbreviations;
  return Format("%2lld°%02lld'%02lld\" %s", inSign / 3600, inSign / 60 % 60, inSign % 60,
                names[static_cast<std::size_t>(sign)]);
}

std::string PackedCoordinate(float packed, char positiveLetter, char negativeLetter) {
  if (!std::isfinite(packed) || std::fabs(packed) > 1e6f) return ExactNumber(packed) + " (not a coordinate)";
  const double degrees = Unpacked(packed);
  const long long seconds = std::llround(std::fabs(degrees) * 3600.0);
  std::string text = Format("%lld°%02lld'", seconds / 3600, seconds / 60 % 60);
  if (seconds % 60 != 0) text += Format("%02lld\"", seconds % 60);
  text += ' ';
  text += degrees < 0 ? negativeLetter : positiveLetter;
  return text;
}

std::string CalendarDateText(std::int32_t dayNumber) {
  const CalendarDate date = DateFromDayNumber(dayNumber);
  // A month outside 1 to 12 means the day number gave no usable date; the test also guards the
  // index into the month names below.
  if (date.month < 1 || date.month > 12) return "day number " + std::to_string(dayNumber);
  std::string text = Format("%d %s %d", date.day, kMonthAbbreviations[static_cast<std::size_t>(date.month - 1)],
                            date.year);
  // 15 October 1582 is the first day of the Gregorian calendar, so earlier day numbers are marked
  // as Julian dates.
  if (dayNumber < DayNumberFromDate(15, 10, 1582, 0.0)) text += " (Julian)";
  return text;
}

std::string IsoDateText(std::int32_t dayNumber) {
  const CalendarDate date = DateFromDayNumber(dayNumber);
  if (date.month < 1 || date.month > 12) return "day number " + std::to_string(dayNumber);
  return Format("%04d-%02d-%02d", date.year, date.month, date.day);
}

// The order of the tests matters. Zero is taken as UT first, even at longitude 0, where local mean
// time has the same stored value; then sizes beyond 24 are rejected, and only the rest is compared
// with the longitude.
ZoneReading ReadZone(const ChartRecord& record) {
  const double zone = record.Zone;
  if (zone == 0.0) return {ZoneForm::kUniversal, 0};
  // Written as a negated <= so that a NaN, for which every comparison is false, also counts as not
  // a zone.
  if (!(std::fabs(zone) <= 24.0)) return {ZoneForm::kNotAZone, 0};
  // A negative zone is taken as local mean time without looking at the longitude. A positive one
  // is ambiguous and counts as local mean time only if it equals what the converter would store
  // for this longitude.
  if (zone < 0.0 || std::fabs(zone - LocalMeanZoneOf(record.Longitude)) < 1e-6) {
    // This form is packed hours.minutes with east negative, so it is unpacked and its sign turned:
    // -2.30 becomes -2.5 hours and then +9000 seconds.
    return {ZoneForm::kLocalMean, std::llround(-Unpacked(zone) * 3600.0)};
  }
  // Unlike local mean time, this form is read as plain decimal hours and is not unpacked: 5.5
  // gives 19800 seconds, or 5:30.
  return {ZoneForm::kUnsigned, std::llround(zone * 3600.0)};
}

std::string ChartText(const ChartRecord& record, std::size_t number, std::size_t count,
                      const TextOptions& options) {
  std::string heading = "=== Record " + std::to_string(number) + " of " + std::to_string(count) + " ";
  std::string text = PadRight(heading, 79);
  // The padding is overwritten by byte index, which works because the heading is plain ASCII and
  // so has as many bytes as columns.
  for (std::size_t i = DisplayWidth(heading); i < 79; ++i) text[i] = '=';
  text += "\n";

  // The Ascendant stands for all the cusps: if it holds the marker, the house column stays empty
  // in every row and the Houses line says that no cusps were computed.
  const bool housesComputed = record.Points[point::kAscendant].Longitude != NotComputed;
  const ZoneReading zone = ReadZone(record);

  text += Label("Name", ReadableText(record.Name.view()));
  text += Label("Caption", ReadableText(record.Caption.view()) + " (chart kind " +
                               std::to_string(record.ChartKind) + ", " +
                               (record.Heliocentric ? "heliocentric" : "geocentric") + ")");
  text += Label("Date", record.Day == -1 ? "none (not a valid date)" : CalendarDateText(record.Day));
  // Midpoint moments are shown only for a chart without a date of its own, and the second only if
  // the first is present; -1 again means no day.
  if (record.Day == -1 && record.MidpointDay1 != -1) {
    std::string midpoint = "between " + MidpointText(record.MidpointDay1, record.MidpointTime1);
    if (record.MidpointDay2 != -1) midpoint += " and " + MidpointText(record.MidpointDay2, record.MidpointTime2);
    text += Label("Midpoint", midpoint);
  }
  text += Label("UT", UniversalTimeText(record));
  text += Label("Local time", LocalTimeText(record, zone, record.Longitude));
  text += Label("Zone", ZoneText(record, zone));
  text += Label("Place", record.Place.empty() ? "none" : ReadableText(record.Place.view()));
  text += Label("Coordinates",
                PackedCoordinate(record.Latitude, 'N', 'S') + ", " + PackedCoordinate(record.Longitude, 'E', 'W'));
  text += Label("Houses", HouseSystemText(record, housesComputed));
  text += "\n" + TableHeading();
  for (int i = 0; i < static_cast<int>(kPointCount); ++i) {
    const ChartPoint& p = record.Points[static_cast<std::size_t>(i)];
    // Skipping a row does not renumber the others: PointRow receives the real index, so gaps in
    // the first column are expected.
    if (!options.AllPoints && IsUnusedPoint(i, p)) continue;
    text += PointRow(i, p, housesComputed, options.Signs);
  }
  return text;
}

// Gives one message without a line end, used also as "Message" in the JSON. The contents are
// needed beside the damage entry for the signature found, the file size and the name of a record
// that was cut off.
std::string DamageText(const LibraryDamage& damage, const LibraryContents& contents) {
  switch (damage.Problem) {
    case LibraryProblem::kUnreadable:
      return "cannot be read: " + (damage.Fields.empty() ? std::string("unknown reason") : damage.Fields.front());
    case LibraryProblem::kShortHeader:
      return "the file is " + std::to_string(damage.Bytes) +
             " bytes long, shorter than its 58-byte header: it holds no charts";
    case LibraryProblem::kWrongSignature:
      return "the file does not begin with the signature \"VL15\" (found " + HexBytes(contents.Header.Signature) +
             "): it may not be a chart library";
    case LibraryProblem::kPartialRecord: {
      std::string text = "the size " + std::to_string(contents.FileSize) + " is not 58 + 2023 x n: record " +
                         std::to_string(damage.Record) + " is cut off after " + std::to_string(damage.Bytes) +
                         " of its 2023 bytes";
      if (contents.PartialRecordName) {
        text += " (name \"" + ReadableText(contents.PartialRecordName->view()) + "\")";
      }
      return text + " and is not shown";
    }
    case LibraryProblem::kOverlongString: {
      // Record number 0 stands for the file header; chart records count from 1.
      std::string text = damage.Record == 0 ? "header" : "record " + std::to_string(damage.Record);
      text += ":";
      for (const std::string& field : damage.Fields) {
        text += " " + field + " claims more than its " + std::to_string(FieldMaximum(field)) +
                " characters and is cut to them;";
      }
      // Each field's clause ends in a semicolon, so the last one is removed after the loop.
      text.pop_back();
      return text;
    }
  }
  return {};
}

std::string RecordJson(const ChartRecord& record, std::size_t number, const std::vector<std::string>& damage) {
  std::string out = "{";
  for (const HeadField& field : HeadFields(record, number)) {
    // The comma can follow every field unconditionally because the OverlongStrings array always
    // comes next.
    out += JsonString(field.Key) + ":" + JsonValue(field) + ",";
  }
  out += "\"OverlongStrings\":[";
  for (std::size_t i = 0; i < damage.size(); ++i) out += (i ? "," : "") + JsonString(damage[i]);
  out += "],\"Points\":[";
  for (std::size_t i = 0; i < kPointCount; ++i) {
    if (i) out += ",";
    out += "{\"Index\":" + std::to_string(i) + ",\"Point\":" + JsonString(PointKey(static_cast<int>(i)));
    const auto values = PointValues(record.Points[i]);
    for (std::size_t f = 0; f < values.size(); ++f) {
      out += ",\"" + std::string(kPointFieldKeys[f]) + "\":" + ExactNumber(values[f]);
    }
    out += "}";
  }
  return out + "]}";
}

// Ends inside the open Records array. The caller has to add the records, with commas between them,
// and then close both the array and the outer object for the JSON to be complete.
std::string LibraryJsonHead(const std::string& path, const LibraryContents& contents) {
  std::string out = "{\"File\":" + JsonString(path) + ",\"FileSize\":" + std::to_string(contents.FileSize) +
                    ",\"Signature\":" + JsonString(Utf8FromCp866(contents.Header.Signature)) +
                    ",\"Title\":" + JsonString(Utf8FromCp866(contents.Header.Title.view())) + ",\"Passwords\":[";
  for (std::size_t i = 0; i < contents.Header.Passwords.size(); ++i) {
    out += (i ? "," : "") + JsonString(Utf8FromCp866(contents.Header.Passwords[i].view()));
  }
  out += "],\"RecordCount\":" + std::to_string(contents.Records.size()) + ",\"Damage\":[";
  for (std::size_t i = 0; i < contents.Damage.size(); ++i) {
    const LibraryDamage& d = contents.Damage[i];
    out += (i ? "," : "");
    out += "{\"Problem\":" + JsonString(ProblemKey(d.Problem)) + ",\"Record\":" + std::to_string(d.Record) +
           ",\"Bytes\":" + std::to_string(d.Bytes) + ",\"Message\":" + JsonString(DamageText(d, contents)) + "}";
  }
  return out + "],\"Records\":[\n";
}

// The record passed in is a dummy: only the keys of its fields are used. Point columns are named
// by point and value, such as Sun.Longitude, with the five values of one point side by side.
std::string CsvHeader() {
  std::string out;
  for (const HeadField& field : HeadFields(ChartRecord{}, 0)) out += std::string(out.empty() ? "" : ",") + field.Key;
  for (std::size_t i = 0; i < kPointCount; ++i) {
    for (const char* key : kPointFieldKeys) {
      out += "," + std::string(PointKey(static_cast<int>(i))) + "." + key;
    }
  }
  return out + "\n";
}

std::string RecordCsv(const ChartRecord& record, std::size_t number) {
  std::string out;
  bool first = true;
  for (const HeadField& field : HeadFields(record, number)) {
    if (!first) out += ",";
    out += CsvValue(field);
    first = false;
  }
  // Every point is written, used or not, so that each row has as many cells as the heading.
  for (const ChartPoint& p : record.Points) {
    for (double value : PointValues(p)) out += "," + ExactNumber(value);
  }
  return out + "\n";
}

// to_chars without a precision writes the shortest text that reads back as the same value, and
// does not depend on the locale. It adds no terminating zero, so the string is built from the end
// pointer it returns.
std::string ExactNumber(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A separate overload for float keeps the text short: 37.3f is written as 37.3, but widened to
// double it would come out as 37.29999923706055.
std::string ExactNumber(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace dat2vlb
