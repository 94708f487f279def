#include "app/vlbdump_dat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/input_parser.h"
#include "app/text_input_encoding.h"
#include "app/vlbdump_values.h"
#include "library/month_names.h"
#include "library/real6.h"
#include "library/zone_field.h"
#include "time/calendar.h"
#include "units/units.h"

namespace dat2vlb {

using detail::CalendarDate;
using detail::ChartRecord;
using detail::DateFromDayNumber;
using detail::EnglishMonthAbbreviation;
using detail::kNotComputed;
using detail::LocalMeanTimeZone;
using detail::ReadZoneField;
using detail::Real6;
using detail::ZoneFieldReading;
using detail::ZoneForm;
namespace point = detail::point;

namespace {

constexpr std::int64_t kNoon = 12 * 3600;

// A field in quotes; a quote inside is doubled, as the converter reads it.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// «17 Jan 1956»; empty for a chart without a valid date (the day number
// that marks it, -1, is also 16 November 1858, which the converter stores
// the same way: a chart whose Sun was computed is of that day).
std::string DateField(const ChartRecord& record) {
  if (record.Day == -1) {
    return record.points[point::kSun].longitude == kNotComputed ? std::string() : std::string("16 Nov 1858");
  }
  // The year in exactly four characters, as the converter reads it: 0043,
  // -043. (Years before -999 and the year 0 have no such form.)
  const CalendarDate date = DateFromDayNumber(record.Day);
  const std::string year = date.year < 0 ? PrintfText("-%03d", -date.year) : PrintfText("%04d", date.year);
  return std::to_string(date.day) + " " + std::string(EnglishMonthAbbreviation(date.month)) + " " + year;
}

// A packed coordinate as the converter reads it: «037E35», «55N45»;
// "unknown", which it cannot read, for a value that is no coordinate.
std::string CoordinateField(float packed, int degreeDigits, char positive, char negative) {
  const double size = std::fabs(static_cast<double>(packed));
  if (!(size < 1e6)) return "unknown";  // a damaged field: no coordinate the converter reads
  long long degrees = static_cast<long long>(std::trunc(size));
  long long minutes = std::llround((size - static_cast<double>(degrees)) * 100.0);
  if (minutes >= 100) {
    ++degrees;
    minutes -= 100;
  }
  return PrintfText("%0*lld%c%02lld", degreeDigits, degrees, packed < 0 ? negative : positive, minutes);
}

// The clock time «10:30 am» of seconds after midnight, «10:30:15 am» when
// it has seconds.
std::string ClockField(std::int64_t seconds) {
  const int hours = static_cast<int>(seconds / 3600);
  const int minutes = static_cast<int>(seconds / 60 % 60);
  const int twelveHour = hours % 12 == 0 ? 12 : hours % 12;
  const std::string secondsText = seconds % 60 == 0 ? "" : PrintfText(":%02d", static_cast<int>(seconds % 60));
  return PrintfText("%d:%02d", twelveHour, minutes) + secondsText + (hours < 12 ? " am" : " pm");
}

// How a line brings the clock time to the stored Universal Time: UT =
// clock - offset for a zone east of Greenwich ("-" in the line), clock +
// offset west of it ("+").
struct ClockAndOffset {
  std::int64_t clock = 0;          // seconds after midnight, whole minutes
  std::int64_t offsetSeconds = 0;  // the size of the offset
  bool east = true;
};

// Where the seconds of Universal Time go in a line: into the zone offset
// (the clock time to the minute, as people write it), or into the clock
// time (where the converter ignores the offset or would refuse it: a chart
// without a place, a zone of 14 hours).
enum class SecondsGo { kIntoTheOffset, kIntoTheClock };

// The clock time and offset that give `ut` with an offset of `zoneMinutes`
// (whole minutes of the zone) plus the seconds of UT (or with the seconds in
// the clock time); nothing when the clock time would leave the day.
std::optional<ClockAndOffset> ClockFor(std::int64_t ut, std::int64_t zoneMinutes, bool east,
                                       SecondsGo seconds = SecondsGo::kIntoTheOffset) {
  const std::int64_t zone = zoneMinutes * 60;
  ClockAndOffset result;
  result.east = east;
  if (seconds == SecondsGo::kIntoTheClock) {
    result.clock = east ? ut + zone : ut - zone;
    result.offsetSeconds = zone;
  } else if (east) {
    // ut = clock - (zone + s): clock - s = ut + zone.
    const std::int64_t local = ut + zone;
    result.clock = (local % 60 == 0 ? local : local + (60 - ((local % 60) + 60) % 60));
    result.offsetSeconds = zone + (result.clock - local);
  } else {
    // ut = clock + (zone + s): clock + s = ut - zone.
    const std::int64_t local = ut - zone;
    result.clock = local - ((local % 60) + 60) % 60;
    result.offsetSeconds = zone + (local - result.clock);
  }
  if (result.clock < 0 || result.clock >= kSecondsPerDay) return std::nullopt;
  return result;
}

std::string OffsetField(const ClockAndOffset& clock) {
  const std::int64_t size = clock.offsetSeconds;
  std::string text = PrintfText("%c%02d:%02d", clock.east ? '-' : '+', static_cast<int>(size / 3600),
                                static_cast<int>(size / 60 % 60));
  if (size % 60 != 0) text += PrintfText(":%02d", static_cast<int>(size % 60));
  return text;
}

}  // namespace

std::string LineOf(const ChartRecord& record, SecondsGo seconds) {
  const ZoneFieldReading zone = ReadZoneField(record);
  const bool westOfGreenwich = record.longitude < 0.0f;
  std::string kind = zone.form == ZoneForm::kLocalMean ? "LMT" : "STD";

  // The offset's size in whole minutes and the signs it may have, the
  // likelier first.
  std::int64_t zoneMinutes = 0;
  bool signs[2] = {!westOfGreenwich, westOfGreenwich};
  switch (zone.form) {
    case ZoneForm::kLocalMean:
      zoneMinutes = std::llabs(zone.offsetSeconds) / 60;
      signs[0] = signs[1] = zone.offsetSeconds >= 0;
      break;
    case ZoneForm::kUnsigned: zoneMinutes = std::llround(static_cast<double>(zone.offsetSeconds) / 60.0); break;
    case ZoneForm::kUniversal:
    case ZoneForm::kNotAZone: break;
  }

  // A chart without houses at a known place had no clock time (noon was
  // used), or a coordinate the converter could not read (it stored 0).
  const bool noHouses = record.houseSystem == 0 && !record.place.empty();
  std::optional<ClockAndOffset> clock;
  bool unknownTime = false;
  if (noHouses) {
    const std::int64_t offset = std::llabs(static_cast<std::int64_t>(record.time) - kNoon);
    const bool east = record.time <= kNoon;
    if (zone.form == ZoneForm::kLocalMean || offset / 60 == zoneMinutes) {
      clock = ClockAndOffset{kNoon, offset, east};
      unknownTime = true;
    }
  }
  for (bool east : signs) {
    if (!clock) clock = ClockFor(record.time, zoneMinutes, east, seconds);
  }
  // Where the zone's offset cannot bring a clock time of the chart's date to
  // its UT, and "LMT" gives the stored zone all the same (a local-mean-time
  // chart, or a zone of 0 at longitude 0), the line's offset is free: it is
  // the one from the nearest clock time of the date.
  const bool offsetFree = zone.form == ZoneForm::kLocalMean ||
                          (zone.form == ZoneForm::kUniversal && LocalMeanTimeZone(record.longitude) == 0.0);
  if (!clock && offsetFree) {
    const std::int64_t nearest = std::clamp<std::int64_t>(record.time, 0, kSecondsPerDay - 60);
    clock = ClockFor(record.time, std::llabs(nearest - record.time) / 60, nearest >= record.time);
    if (clock) kind = "LMT";
  }
  if (!clock) clock = ClockFor(((record.time % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay, 0, true);

  std::string longitude = CoordinateField(record.longitude, 3, 'E', 'W');
  std::string latitude = CoordinateField(record.latitude, 2, 'N', 'S');
  if (noHouses && !unknownTime) {
    // The coordinate stored as 0 is the one that was not read.
    (record.longitude == 0.0f ? longitude : latitude) = "unknown";
  }

  return Quoted(record.name.View()) + "," + Quoted(DateField(record)) + ",0,0," + Quoted(kind) + "," +
         Quoted(OffsetField(*clock)) + "," + Quoted(unknownTime ? "Unknown" : ClockField(clock->clock)) + "," +
         Quoted(record.place.View()) + "," + Quoted(longitude) + "," + Quoted(latitude) + "\r\n";
}

// What of the record no DAT line holds: the converter writes natal,
// geocentric charts with Placidus houses (system 1), those of its polar
// fallback (4) or none (0), of years with a four-character form.
std::vector<std::string> WhatNoLineHolds(const ChartRecord& record) {
  std::vector<std::string> losses;
  if (record.chartKind != 1) losses.push_back("chart kind " + std::to_string(record.chartKind) + " (not natal)");
  if (record.heliocentric != 0) losses.push_back("heliocentric");
  if (record.houseSystem != 0 && record.houseSystem != 1 && record.houseSystem != 4) {
    losses.push_back("house system " + std::to_string(record.houseSystem));
  }
  if (record.Day != -1) {
    const int year = DateFromDayNumber(record.Day).year;
    if (year < -999 || year == 0 || year > 9999) losses.push_back("year " + std::to_string(year));
  }
  return losses;
}

// A text field as a difference shows it: quoted, its controls replaced.
std::string Shown(std::string_view cp866) { return "\"" + ReadableText(cp866) + "\""; }

// A byte of a text field that the converter's reader takes for the end of
// the line (CR, LF) or of the file (Ctrl-Z), or another control character:
// the lines may go to a terminal, and no line carries what could steer it.
std::optional<std::string> ForbiddenByte(std::string_view field, const char* what) {
  for (const char c : field) {
    if (c == '\r' || c == '\n') return std::string(what) + " holds a line end, which splits the line";
    if (c == '\x1a') return std::string(what) + " holds Ctrl-Z, which ends the file";
  }
  for (const char c : field) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
      return std::string(what) + " " + Shown(field) + " holds a control character";
    }
  }
  return std::nullopt;
}

// What differs between `record` and the record the converter makes of
// `line`: the fields the line carries (the rest, Delta-T and the points, the
// converter computes from them).
std::vector<std::string> DifferencesOnReading(const ChartRecord& record, const std::string& line) {
  std::vector<std::string> differences;
  for (const auto& [field, what] : {std::pair{record.name.View(), "the name"}, {record.place.View(), "the place"}}) {
    if (const auto forbidden = ForbiddenByte(field, what)) differences.push_back(*forbidden);
  }
  if (!differences.empty()) return differences;
  // The converter takes a line whose bytes above 127 form valid UTF-8 for
  // UTF-8 where such lines are at least half of a file's: a CP866 name such
  // as "раА" (E0 A0 80) would come back as another name.
  const bool highBytes =
      std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) > 127; });
  if (highBytes && IsValidUtf8Line(std::string_view(line).substr(0, line.size() - 2), false)) {
    differences.push_back("its CP866 bytes read as UTF-8 too, and the converter may take them so");
    return differences;
  }

  ChartRecord back;
  ParseInputLine(std::string_view(line).substr(0, line.size() - 2), ParseSettings{}, back);
  const auto text = [&](const char* what, std::string_view stored, std::string_view read) {
    if (stored != read)
      differences.push_back(std::string(what) + " " + Shown(stored) + " comes back as " + Shown(read));
  };
  const auto number = [&](const char* what, auto stored, auto read) {
    if (!(stored == read)) {
      differences.push_back(std::string(what) + " " + ExactNumber(stored) + " comes back as " + ExactNumber(read));
    }
  };
  text("name", record.name.View(), back.name.View());
  text("place", record.place.View(), back.place.View());
  if (record.Day != back.Day) {
    differences.push_back("day number " + std::to_string(record.Day) + " comes back as " + std::to_string(back.Day));
  }
  if (record.time != back.time) {
    differences.push_back("UT " + std::to_string(record.time) + " s comes back as " + std::to_string(back.time) + " s");
  }
  number("longitude", record.longitude, back.longitude);
  number("latitude", record.latitude, back.latitude);
  number("zone", record.zone, Real6::Round(back.zone));  // stored as a Real6, as the record holds it
  if ((record.houseSystem == 0) != (back.houseSystem == 0)) {
    differences.push_back(record.houseSystem == 0 ? "it comes back with houses" : "it comes back without houses");
  }
  text("caption", record.caption.View(), back.caption.View());
  const bool sameRest = record.byte40 == back.byte40 && record.byte83 == back.byte83 &&
                        record.byte106 == back.byte106 && record.midpointDay1 == back.midpointDay1 &&
                        record.midpointTime1 == back.midpointTime1 && record.midpointDay2 == back.midpointDay2 &&
                        record.midpointTime2 == back.midpointTime2;
  if (!sameRest) differences.push_back("the reserved bytes or the midpoint moments differ");
  return differences;
}

std::string DatLine(const ChartRecord& record) { return LineOf(record, SecondsGo::kIntoTheOffset); }

DatExport DatLineExport(const ChartRecord& record) {
  DatExport result;
  result.line = DatLine(record);
  result.differences = WhatNoLineHolds(record);
  if (!result.differences.empty()) return result;
  result.differences = DifferencesOnReading(record, result.line);
  // The seconds of UT that the offset cannot carry may go into the clock
  // time instead.
  if (!result.differences.empty() && record.time % 60 != 0) {
    const std::string withSeconds = LineOf(record, SecondsGo::kIntoTheClock);
    if (DifferencesOnReading(record, withSeconds).empty()) {
      result.line = withSeconds;
      result.differences.clear();
    }
  }
  return result;
}

}  // namespace dat2vlb
