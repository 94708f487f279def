#include "app/vlbdump_dat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "app/vlbdump_values.h"
#include "library/month_names.h"
#include "library/zone_field.h"
#include "time/calendar.h"

namespace dat2vlb {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kNoon = 12 * 3600;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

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

// The clock time «10:30 am» of seconds after midnight (whole minutes).
std::string ClockField(std::int64_t seconds) {
  const int hours = static_cast<int>(seconds / 3600);
  const int minutes = static_cast<int>(seconds / 60 % 60);
  const int twelveHour = hours % 12 == 0 ? 12 : hours % 12;
  return PrintfText("%d:%02d %s", twelveHour, minutes, hours < 12 ? "am" : "pm");
}

// How a line brings the clock time to the stored Universal Time: UT =
// clock - offset for a zone east of Greenwich ("-" in the line), clock +
// offset west of it ("+").
struct ClockAndOffset {
  std::int64_t clock = 0;          // seconds after midnight, whole minutes
  std::int64_t offsetSeconds = 0;  // the size of the offset
  bool east = true;
};

// The clock time and offset that give `ut` with an offset of `zoneMinutes`
// (whole minutes of the zone) plus the seconds of UT; nothing when the clock
// time would leave the day.
std::optional<ClockAndOffset> ClockFor(std::int64_t ut, std::int64_t zoneMinutes, bool east) {
  const std::int64_t zone = zoneMinutes * 60;
  ClockAndOffset result;
  result.east = east;
  if (east) {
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

std::string DatLine(const ChartRecord& record) {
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
    case ZoneForm::kUnsigned:
      zoneMinutes = std::llround(static_cast<double>(zone.offsetSeconds) / 60.0);
      break;
    case ZoneForm::kUniversal:
    case ZoneForm::kNotAZone:
      break;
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
    if (!clock) clock = ClockFor(record.time, zoneMinutes, east);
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

  const std::string place(record.place.View());
  return Quoted(std::string(record.name.View())) + "," + Quoted(DateField(record)) + ",0,0," + Quoted(kind) + "," +
         Quoted(OffsetField(*clock)) + "," + Quoted(unknownTime ? "Unknown" : ClockField(clock->clock)) + "," +
         Quoted(place) + "," + Quoted(longitude) + "," + Quoted(latitude) + "\r\n";
}

std::string DatLineLoss(const ChartRecord& record) {
  std::vector<std::string> losses;
  if (record.chartKind != 1) losses.push_back("chart kind " + std::to_string(record.chartKind) + " (not natal)");
  if (record.heliocentric != 0) losses.push_back("heliocentric");
  // The converter computes Placidus houses (system 1), or those of its
  // polar fallback (4), or none (0).
  if (record.houseSystem != 0 && record.houseSystem != 1 && record.houseSystem != 4) {
    losses.push_back("house system " + std::to_string(record.houseSystem));
  }
  if (record.Day != -1) {
    const int year = DateFromDayNumber(record.Day).year;
    if (year < -999 || year == 0 || year > 9999) losses.push_back("year " + std::to_string(year));
  }
  if (losses.empty()) return {};
  std::string text = "the DAT line cannot hold: ";
  for (std::size_t i = 0; i < losses.size(); ++i) text += (i == 0 ? "" : ", ") + losses[i];
  return text + " (converted back, it gives another chart)";
}

}  // namespace dat2vlb
