/*
 * Renders one chart record, or one group of damage entries, as text for people. ChartText drives
 * the chart side: it prints the lines of HeadLines through Label, then a row per point, then on
 * request the aspect grid. HeadLines and the point table both take an ascendant that is not
 * computed as the sign that no houses exist. Column widths are counted with DisplayWidth, so
 * padding and wrapping hold for multi-byte characters. For damage, DamageLines must group the
 * entries first, and DamageText then words one group at a time.
 */
#include "app/vlbdump_text.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "app/chart_wheel.h"
#include "app/vlbdump_names.h"
#include "houses/house_system_names.h"
#include "text/cp866.h"
#include "library/zone_field.h"
#include "units/units.h"

namespace dat2vlb {

using detail::ChartPoint;
using detail::ChartRecord;
using detail::Cp866FromUtf8;
using detail::HouseSystemNames;
using detail::kHouseSystemCount;
using detail::kNotComputed;
using detail::kPointCount;
using detail::ReadZoneField;
using detail::Utf8FromCp866;
using detail::ZoneFieldReading;
using detail::ZoneForm;
namespace point = detail::point;

namespace {

// The widest line of the text form: it fits an 80-column terminal, with a
// column to spare so that no terminal wraps a full line.
constexpr std::size_t kLineColumns = 79;

// Pads by terminal columns, not bytes: "°" takes two bytes in UTF-8 but one column. A text already
// wider than the column comes back whole and pushes the rest of its line to the right.
std::string PadRight(std::string text, std::size_t width) {
  const std::size_t have = DisplayWidth(text);
  if (have < width) text.append(width - have, ' ');
  return text;
}

std::string PadLeft(const std::string& text, std::size_t width) {
  const std::size_t have = DisplayWidth(text);
  return have < width ? std::string(width - have, ' ') + text : text;
}

// Division rounded down, where C++ rounds towards zero. For -1 / 86400 the quotient is 0 with
// remainder -1, and as the signs differ it is lowered to -1. The divisor must not be zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// A moment as a day number and the seconds of that day, 0..86399.
struct DayClock {
  std::int64_t Day = 0;
  std::int64_t seconds = 0;
};

// Carries seconds outside the day into the day number. Day 10 with -3600 s gives -1 days and
// becomes day 9 at 82800 s (23:00); day 10 with 90000 s becomes day 11 at 3600 s.
DayClock Normalised(std::int64_t day, std::int64_t seconds) {
  const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
  return {day + days, seconds - days * kSecondsPerDay};
}

// Expects seconds already brought into 0..86399 by Normalised; a negative count would print
// negative parts, and a larger one hours above 23.
std::string ClockText(std::int64_t seconds) {
  return PrintfText("%02d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                    static_cast<int>(seconds % 60));
}

// A clock time, with its date when it does not fall on the record's own day.
std::string MomentText(std::int64_t recordDay, std::int64_t seconds) {
  const DayClock moment = Normalised(recordDay, seconds);
  std::string text = ClockText(moment.seconds);
  if (moment.Day != recordDay) text += " on " + CalendarDateText(static_cast<std::int32_t>(moment.Day));
  return text;
}

// An offset from UT: «UT+3:00», «UT-5:30», «UT+2:30:20».
std::string OffsetText(std::int64_t seconds) {
  const char sign = seconds < 0 ? '-' : '+';
  const std::int64_t size = std::llabs(seconds);
  std::string text = PrintfText("UT%c%d:%02d", sign, static_cast<int>(size / 3600), static_cast<int>(size / 60 % 60));
  if (size % 60 != 0) text += PrintfText(":%02d", static_cast<int>(size % 60));
  return text;
}

// Degrees, minutes and seconds with a sign: «+1°26'54"», «-0°00'03"».
std::string SignedArc(double degrees) {
  // Values that have no arc, or are too large for the rounding below, are printed as plain
  // numbers. Up to 1e9 degrees the product is 3.6e12 seconds, well within a long long.
  if (!std::isfinite(degrees) || std::fabs(degrees) > 1e9) return ExactNumber(degrees);
  const char sign = degrees < 0 ? '-' : '+';
  // The whole arc is rounded to seconds before it is split, so a carry reaches the degrees:
  // 1.99999 gives 7199.96, then 7200, and prints as 2°00'00" instead of 1°59'60". The sign was
  // taken earlier, so a tiny negative value still shows "-".
  const long long seconds = std::llround(std::fabs(degrees) * 3600.0);
  return PrintfText("%c%lld°%02lld'%02lld\"", sign, seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// Each value is a bit of its own, so that MeaningfulFields can join several with | and PointRow
// can test them one by one.
enum PointField : unsigned {
  kLatitudeField = 1,
  kSpeedField = 2,
  kDistanceField = 4,
  kHouseField = 8,
};

// The fields of a point that the chart computation fills, beside the
// longitude.
unsigned MeaningfulFields(int index) {
  if (index >= point::kFirstCusp && index < point::kFirstCusp + 12) return 0;  // only the longitude
  if (index >= point::kFirstLot && index <= point::kVertex) return kHouseField;
  if (index == point::kFastUniform || index == point::kSlowUniform) {
    return kLatitudeField | kSpeedField | kHouseField;
  }
  // Reached only by points that the tests above let through. Point 0 and those from kZeroPoint up
  // show a house at most; whatever remains has all four fields.
  if (index == 0 || index >= point::kZeroPoint) return kHouseField;
  return kLatitudeField | kSpeedField | kDistanceField | kHouseField;
}

// Whether point `index` holds what the converter always leaves in the points
// it does not use, so that the table can pass over it.
bool IsUnusedPoint(int index, const ChartPoint& p) {
  // Point 0 counts as unused only if it equals a default point, the others by longitude alone, so
  // an unexpected value in any of them is still listed. A point outside these ranges is never
  // passed over, even when it was not computed.
  if (index == 0) return p == ChartPoint{};
  if (index == point::kZeroPoint) return p.longitude == 0.0;
  if (index >= point::kFirstUnused) return p.longitude == kNotComputed;
  return false;
}

// The widths add up to kLineColumns: 3 + 2 spaces + 21 + 13 + 11 + 10 + 2 for the mark after the
// speed + 11 + 6 = 79. Widening one column means narrowing another. TableHeading and PointRow must
// use the same widths in the same order, or the headings drift off their columns.
constexpr std::size_t kNumberWidth = 3;
constexpr std::size_t kNameWidth = 21;
constexpr std::size_t kLongitudeWidth = 13;  // «26°08'52" Cap», and with the glyph drawn two columns wide
constexpr std::size_t kLatitudeWidth = 11;
constexpr std::size_t kSpeedWidth = 10;  // the digits; « R» or two spaces follow
constexpr std::size_t kDistanceWidth = 11;
constexpr std::size_t kHouseWidth = 6;

std::string TableHeading() {
  std::string line = PadLeft("#", kNumberWidth) + "  " + PadRight("Point", kNameWidth) +
                     PadRight("Longitude", kLongitudeWidth) + PadLeft("Latitude", kLatitudeWidth) +
                     PadLeft("Speed/day", kSpeedWidth) + "  " + PadLeft("Dist. AU", kDistanceWidth) +
                     PadLeft("House", kHouseWidth);
  return line + "\n";
}

std::string PointRow(int index, const ChartPoint& p, bool housesComputed, SignStyle signs) {
  std::string line =
      PadLeft(std::to_string(index), kNumberWidth) + "  " + PadRight(std::string(PointName(index)), kNameWidth);
  // The marker is compared exactly and ends the row here, so it never reaches ZodiacPosition to be
  // shown as a real longitude.
  if (p.longitude == kNotComputed) return line + "not computed\n";
  line += PadRight(ZodiacPosition(p.longitude, signs), kLongitudeWidth);

  const unsigned fields = MeaningfulFields(index);
  std::string latitude, speed = "  ", distance, house;
  if (fields & kLatitudeField) latitude = SignedArc(p.latitude);
  if (fields & kSpeedField) {
    // Both endings are two columns wide, so the digits of direct and retrograde speeds line up
    // when the cell is padded on the left.
    speed = PrintfText("%+.5f", p.speed) + (p.speed < 0 ? " R" : "  ");
  }
  if (fields & kDistanceField) distance = PrintfText("%.7f", p.distance);
  // A house position outside 1 up to but not including 13, or one that is not a number, fails
  // these comparisons and leaves the cell blank.
  if ((fields & kHouseField) && housesComputed && p.housePosition >= 1.0 && p.housePosition < 13.0) {
    // Cut, not rounded, so that 12.999 stays in house 12; the small margin
    // keeps 2.47 from showing as 2.46 where the stored value lies just below.
    house = PrintfText("%.2f", std::floor(p.housePosition * 100.0 + 1e-6) / 100.0);
  }
  line += PadLeft(latitude, kLatitudeWidth) + PadLeft(speed, kSpeedWidth + 2) + PadLeft(distance, kDistanceWidth) +
          PadLeft(house, kHouseWidth);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

std::string HouseSystemText(const ChartRecord& record, bool housesComputed) {
  const int code = record.houseSystem;
  std::string text;
  if (code < kHouseSystemCount) {
    text = Utf8FromCp866(HouseSystemNames(code)) + " (" + std::string(HouseSystemEnglishName(code)) + ", code " +
           std::to_string(code) + ")";
  } else {
    text = "unknown system, code " + std::to_string(code);
  }
  // Code 0 gets no such remark when the cusps are absent.
  if (!housesComputed && code != 0) text += "; no cusps computed";
  return text;
}

std::string ZoneText(const ChartRecord& record, const ZoneFieldReading& zone) {
  const std::string stored = PrintfText("%.6g", record.zone);
  switch (zone.form) {
    case ZoneForm::kUniversal: return "0 (UT)";
    case ZoneForm::kLocalMean:
      return "local mean time " + OffsetText(zone.offsetSeconds) + " (stored " + stored + ", h.mm, east negative)";
    case ZoneForm::kUnsigned:
      // Drops the first three bytes, "UT" and the sign, because the sign is not known here:
      // "UT+5:30" becomes "5:30". This depends on OffsetText starting with exactly these three
      // one-byte characters.
      return OffsetText(zone.offsetSeconds).substr(3) + " hours east or west; the sign is not stored (stored " +
             stored + ")";
    case ZoneForm::kNotAZone: return stored + " (not a zone)";
  }
  return stored;
}

std::string LocalTimeText(const ChartRecord& record, const ZoneFieldReading& zone, double longitude) {
  // Tested before the zone, since without a day there is no date to carry a shifted clock time
  // into.
  if (record.Day == -1) return "unknown (no valid date)";
  const std::int64_t ut = record.time;
  switch (zone.form) {
    case ZoneForm::kUniversal: return MomentText(record.Day, ut) + " (UT)";
    case ZoneForm::kLocalMean: return MomentText(record.Day, ut + zone.offsetSeconds) + " local mean time";
    case ZoneForm::kUnsigned: {
      // Either sign may be meant; the one of the longitude's hemisphere is
      // shown first. The record's day is the date of the clock time (UT is
      // counted from its 0h), so a sign that moves the clock time off that
      // day is not the one meant.
      std::int64_t first = zone.offsetSeconds;
      // A negative longitude puts the minus sign first; zero or a positive one keeps the offset as
      // read.
      if (longitude < 0) first = -first;
      const auto onTheDay = [ut](std::int64_t offset) { return ut + offset >= 0 && ut + offset < kSecondsPerDay; };
      // Only when exactly one sign stays on the day is a single time shown. With UT 22:00 (79200
      // s) and 3 hours, plus gives 90000 s and falls off the day, minus gives 68400 s, so the text
      // is "19:00:00 if UT-3:00" with the other sign in brackets. With UT 12:00 both signs fit,
      // and both 15:00 and 09:00 are shown. If neither fits, both are shown too, and MomentText
      // adds the dates.
      if (onTheDay(first) != onTheDay(-first)) {
        const std::int64_t meant = onTheDay(first) ? first : -first;
        return MomentText(record.Day, ut + meant) + " if " + OffsetText(meant) + " (" + OffsetText(-meant) +
               " would leave the chart's date)";
      }
      return MomentText(record.Day, ut + first) + " if " + OffsetText(first) + ", " +
             MomentText(record.Day, ut - first) + " if " + OffsetText(-first);
    }
    case ZoneForm::kNotAZone: return "unknown";
  }
  return {};
}

std::string UniversalTimeText(const ChartRecord& record) {
  std::string text;
  if (record.Day == -1) {
    // With no day to carry into, the stored seconds are printed raw instead of as a clock time.
    text = "unknown (no valid date; Time " + std::to_string(record.time) + " s)";
  } else {
    text = MomentText(record.Day, record.time);
  }
  return text + PrintfText("; Delta-T %.2f s", record.deltaT);
}

std::string MidpointText(std::int32_t day, std::int32_t seconds) {
  const DayClock moment = Normalised(day, seconds);
  return CalendarDateText(static_cast<std::int32_t>(moment.Day)) + " " + ClockText(moment.seconds) + " UT";
}

// A labelled line; a value too long for the line goes on over further lines,
// broken at spaces and indented under the value.
std::string Label(const char* label, const std::string& value) {
  // One column more than the longest label, "Coordinates" with 11, so a space always stands before
  // the value. It leaves 67 columns for the value.
  constexpr std::size_t kIndent = 12;
  std::string text;
  for (const std::string& line : WrapWords(value, kLineColumns - kIndent)) {
    text += (text.empty() ? PadRight(label, kIndent) : std::string(kIndent, ' ')) + line + "\n";
  }
  // WrapWords gives no lines for an empty value or one made only of spaces; the label is then
  // printed alone instead of vanishing.
  return text.empty() ? PadRight(label, kIndent) + "\n" : text;
}

VlbdumpTextId ReasonText(VlbUnreadable reason) {
  switch (reason) {
    case VlbUnreadable::kNoSuchFile: return VlbdumpTextId::kReasonNoSuchFile;
    case VlbUnreadable::kNotARegularFile: return VlbdumpTextId::kReasonNotARegularFile;
    case VlbUnreadable::kCannotOpen: return VlbdumpTextId::kReasonCannotOpen;
    case VlbUnreadable::kReadFailed: return VlbdumpTextId::kReasonReadFailed;
  }
  return VlbdumpTextId::kReasonReadFailed;
}

VlbdumpTextId FieldText(VlbTextField field) {
  switch (field) {
    case VlbTextField::kTitle: return VlbdumpTextId::kFieldTitle;
    case VlbTextField::kPassword1: return VlbdumpTextId::kFieldPassword1;
    case VlbTextField::kPassword2: return VlbdumpTextId::kFieldPassword2;
    case VlbTextField::kPassword3: return VlbdumpTextId::kFieldPassword3;
    case VlbTextField::kCaption: return VlbdumpTextId::kFieldCaption;
    case VlbTextField::kName: return VlbdumpTextId::kFieldName;
    case VlbTextField::kPlace: return VlbdumpTextId::kFieldPlace;
  }
  return VlbdumpTextId::kFieldName;
}

std::string HexBytes(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    if (!out.empty()) out += ' ';
    // The step through unsigned char matters where char is signed: byte 90 would otherwise be
    // extended and print as FFFFFF90. "VL15" gives "56 4C 31 35".
    out += PrintfText("%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace

std::size_t DisplayWidth(std::string_view utf8) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // Continuation bytes of UTF-8 have the top bits 10. Skipping them counts a character once, at
    // its first byte.
    if ((b & 0xC0) == 0x80) continue;
    ++width;
    // U+2648..U+2653 is E2 99 88 .. E2 99 93.
    if (b == 0xE2 && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x99) {
      // The bounds test above keeps this read inside the text; a glyph cut off at the end counts
      // as one column.
      const auto last = static_cast<unsigned char>(utf8[i + 2]);
      if (last >= 0x88 && last <= 0x93) ++width;
    }
  }
  return width;
}

// Fills each line with as many words as fit. "Sun Moon Mars" in 8 columns gives "Sun Moon" (3 + 1
// + 4 = 8) and "Mars". Spaces at the start of the text are dropped, while doubled spaces inside a
// line are kept, because the empty word between them still adds its space.
std::vector<std::string> WrapWords(const std::string& text, std::size_t columns) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    // Cutting at a space byte cannot split a character, since UTF-8 never uses that byte inside a
    // longer sequence.
    const std::string word = text.substr(start, end - start);
    if (!line.empty() && DisplayWidth(line) + 1 + DisplayWidth(word) > columns) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<HeadLine> HeadLines(const ChartRecord& record) {
  // The same test as in ChartText; the two must agree, or the Houses line could deny cusps whose
  // house positions the table shows.
  const bool housesComputed = record.points[point::kAscendant].longitude != kNotComputed;
  const ZoneFieldReading zone = ReadZoneField(record);
  std::vector<HeadLine> lines;
  lines.push_back({"Name", ReadableText(record.name.View())});
  lines.push_back({"Caption", ReadableText(record.caption.View()) + " (chart kind " + std::to_string(record.chartKind) +
                                  ", " + (record.heliocentric ? "heliocentric" : "geocentric") + ")"});
  lines.push_back({"Date", record.Day == -1 ? "none (not a valid date)" : CalendarDateText(record.Day)});
  // The midpoint line appears only for a record without a date whose first moment has a day. The
  // second moment is added only if it has a day of its own.
  if (record.Day == -1 && record.midpointDay1 != -1) {
    std::string midpoint = "between " + MidpointText(record.midpointDay1, record.midpointTime1);
    if (record.midpointDay2 != -1) midpoint += " and " + MidpointText(record.midpointDay2, record.midpointTime2);
    lines.push_back({"Midpoint", midpoint});
  }
  lines.push_back({"UT", UniversalTimeText(record)});
  lines.push_back({"Local time", LocalTimeText(record, zone, record.longitude)});
  lines.push_back({"Zone", ZoneText(record, zone)});
  lines.push_back({"Place", record.place.empty() ? "none" : ReadableText(record.place.View())});
  lines.push_back({"Coordinates",
                   PackedCoordinate(record.latitude, 'N', 'S') + ", " + PackedCoordinate(record.longitude, 'E', 'W')});
  lines.push_back({"Houses", HouseSystemText(record, housesComputed)});
  return lines;
}

std::string AspectGridText(const ChartRecord& record, SignStyle signs) {
  // The symbols of the five aspects in the order of kAspectDefinitions.
  constexpr std::array<std::string_view, 5> kAbbreviations = {"Cj", "Sx", "Sq", "Tr", "Op"};
  constexpr std::array<std::string_view, 5> kGlyphs = {"☌", "⚹", "□", "△", "☍"};
  // The last column's cells are at most 7 wide: a line takes 8 + 8 x 8 + 7.
  constexpr std::size_t kRowLabel = 8, kCell = 8;
  // Finds the symbol by the position of the kind in kAspectDefinitions, so both symbol arrays must
  // keep that order and length. A kind that is not in the table gives an empty symbol.
  const auto symbolOf = [&](AspectKind kind) {
    for (std::size_t k = 0; k < kAspectDefinitions.size(); ++k) {
      if (kAspectDefinitions[k].kind == kind) return signs == SignStyle::kGlyph ? kGlyphs[k] : kAbbreviations[k];
    }
    return std::string_view{};
  };
  // Taken from the wheel's layout, so the grid lists the aspects that LayOutWheel finds and
  // applies no orb rule of its own.
  const std::vector<WheelAspect> aspects = LayOutWheel(record).aspects;
  // Counts on the ten planets standing one after another in the points, beginning at kSun.
  const auto nameOf = [](int planet) { return std::string(PointName(point::kSun + planet)); };

  std::string text = "\nAspects of the planets (orb in degrees and minutes)\n";
  std::string heading(kRowLabel, ' ');
  for (int column = 0; column < 9; ++column) heading += PadRight(nameOf(column), kCell);
  while (!heading.empty() && heading.back() == ' ') heading.pop_back();
  text += heading + "\n";
  // Row 0 and column 9 are left out: each pair of planets has one cell, 45 in all, and none is
  // paired with itself.
  for (int row = 1; row < 10; ++row) {
    std::string line = PadRight(nameOf(row), kRowLabel);
    for (int column = 0; column < row; ++column) {
      std::string cell;
      for (const WheelAspect& aspect : aspects) {
        // The column is the planet with the lower number, so an aspect matches only with that
        // planet in `from` and the higher one in `To`.
        if (aspect.from != point::kSun + column || aspect.To != point::kSun + row) continue;
        // Rounded to whole minutes before the split, so that 2.9999° becomes 180 minutes and
        // prints as 3°00 instead of 2°60.
        const long long minutes = std::llround(aspect.departure * 60.0);
        cell = std::string(symbolOf(aspect.kind)) + PrintfText(" %lld°%02lld", minutes / 60, minutes % 60);
      }
      line += PadRight(cell.empty() ? "." : cell, kCell);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  std::string key;
  for (std::size_t k = 0; k < kAspectDefinitions.size(); ++k) {
    const AspectDefinition& definition = kAspectDefinitions[k];
    key += (key.empty() ? "" : ", ") + std::string(symbolOf(definition.kind)) + " " + std::string(definition.name) +
           PrintfText(" %g°", definition.angle) + PrintfText(" (orb %g°)", definition.Orb);
  }
  for (const std::string& line : WrapWords(key, kLineColumns)) text += line + "\n";
  return text;
}

std::string ChartText(const ChartRecord& record, std::size_t number, std::size_t count, const TextOptions& options) {
  std::string heading = "=== Record " + std::to_string(number) + " of " + std::to_string(count) + " ";
  // The minimum keeps the unsigned subtraction from wrapping round when a heading is wider than
  // the line. "=== Record 1 of 3 " takes 18 columns and gets 61 signs after it.
  std::string text = heading + std::string(kLineColumns - std::min(kLineColumns, DisplayWidth(heading)), '=');
  text += "\n";

  for (const HeadLine& line : HeadLines(record)) text += Label(line.label.c_str(), line.value);
  const bool housesComputed = record.points[point::kAscendant].longitude != kNotComputed;
  text += "\n" + TableHeading();
  for (int i = 0; i < static_cast<int>(kPointCount); ++i) {
    const ChartPoint& p = record.points[static_cast<std::size_t>(i)];
    if (!options.allPoints && IsUnusedPoint(i, p)) continue;
    text += PointRow(i, p, housesComputed, options.signs);
  }
  if (options.aspects) text += AspectGridText(record, options.signs);
  return text;
}

// Expects one group from DamageLines: the problem and the record number are read from the first
// entry only, and just the overlong texts go through the rest. An empty group gives an empty text.
std::string DamageText(std::span<const VlbDamage> damage, const VlbReader& library, const VlbdumpTexts& texts) {
  if (damage.empty()) return {};
  const VlbDamage& first = damage.front();
  const std::string record = std::to_string(first.record);
  switch (first.problem) {
    case VlbProblem::kUnreadable: {
      // An entry that carries no reason is worded as a failed read.
      const std::string why = texts.Format(ReasonText(first.unreadable.value_or(VlbUnreadable::kReadFailed)));
      // Record numbers count from 1; 0 stands for the file as a whole or its header.
      if (first.record != 0) return texts.Format(VlbdumpTextId::kDamageRecordUnreadable, {record, why});
      return texts.Format(VlbdumpTextId::kDamageUnreadable, {why});
    }
    case VlbProblem::kShortHeader:
      return texts.Format(VlbdumpTextId::kDamageShortHeader, {texts.Count(VlbdumpTextId::kCountBytes, first.bytes)});
    case VlbProblem::kWrongSignature: {
      // The signature is turned back into CP866 so that the bytes of the file are shown, not those
      // of its UTF-8 form.
      const std::string found = HexBytes(Cp866FromUtf8(library.Header().signature));
      return texts.Format(VlbdumpTextId::kDamageWrongSignature,
                          {found.empty() ? texts.Format(VlbdumpTextId::kSignatureNothing) : found});
    }
    case VlbProblem::kPartialRecord: {
      const std::string size = std::to_string(library.FileSize());
      const std::string bytes = std::to_string(first.bytes);
      const std::optional<std::string> name = library.PartialChartName();
      if (!name) return texts.Format(VlbdumpTextId::kDamagePartialRecord, {size, record, bytes});
      // ReadableText is given CP866 here as for the record's own texts, so the UTF-8 name is
      // converted first.
      return texts.Format(VlbdumpTextId::kDamagePartialNamedRecord,
                          {size, record, bytes, ReadableText(Cp866FromUtf8(*name))});
    }
    case VlbProblem::kOverlongText: {
      std::string fields;
      for (const VlbDamage& found : damage) {
        if (!found.field) continue;
        if (!fields.empty()) fields += "; ";
        fields += texts.Format(VlbdumpTextId::kDamageOverlongText,
                               {texts.Format(FieldText(*found.field)), std::to_string(FieldCapacity(*found.field))});
      }
      const std::string where = first.record == 0 ? texts.Format(VlbdumpTextId::kDamageInHeader)
                                                  : texts.Format(VlbdumpTextId::kDamageInRecord, {record});
      return where + ": " + fields;
    }
  }
  return {};
}

// Joins neighbouring overlong texts of one record: Name and Place of record 2 followed by Name of
// record 3 give two groups, of 2 and 1 entries. Entries that are not adjacent stay apart, as the
// order is kept. The groups are views into the caller's entries, which must outlive them.
std::vector<std::span<const VlbDamage>> DamageLines(std::span<const VlbDamage> damage) {
  std::vector<std::span<const VlbDamage>> lines;
  std::size_t from = 0;
  while (from < damage.size()) {
    // A group starts with one entry, so each pass moves forward and the loop ends.
    std::size_t to = from + 1;
    if (damage[from].problem == VlbProblem::kOverlongText) {
      while (to < damage.size() && damage[to].problem == VlbProblem::kOverlongText &&
             damage[to].record == damage[from].record) {
        ++to;
      }
    }
    lines.push_back(damage.subspan(from, to - from));
    from = to;
  }
  return lines;
}

}  // namespace dat2vlb
