/*
 * Builds the label and value lines of a chart's title block. ChartTitleLines works out the zone
 * offset once and hands it to TimeText, which rules out a missing date and a noon chart before it
 * words the clock time by the form of the zone. Times are seconds from 0h of the record's day and
 * may fall outside that day; ClockOn turns them into a clock time and, if needed, another date.
 */
#include "app/chart_title.h"

#include <cstdlib>

#include "app/chart_reading.h"
#include "app/vlbdump_names.h"
#include "app/vlbdump_values.h"
#include "units/units.h"

namespace dat2vlb {

using detail::ChartRecord;
using detail::kNotComputed;
using detail::ZoneForm;
namespace point = detail::point;

namespace {

constexpr std::int64_t kNoon = 12 * 3600;

// Rounds down where plain division rounds towards zero, so times before 0h land on the previous
// day: -3600 s gives day -1 and leaves 82800 s, 23:00. `b` must not be zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// A clock time to the minute (to the second where it has seconds), with its
// date when it falls on another day than the record's.
std::string ClockOn(std::int32_t recordDay, std::int64_t seconds) {
  const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
  const std::int64_t time = seconds - days * kSecondsPerDay;
  std::string text = PrintfText("%02d:%02d", static_cast<int>(time / 3600), static_cast<int>(time / 60 % 60));
  if (time % 60 != 0) text += PrintfText(":%02d", static_cast<int>(time % 60));
  if (days != 0) text += " on " + CalendarDateText(static_cast<std::int32_t>(recordDay + days));
  return text;
}

bool HasHouses(const ChartRecord& record) { return record.points[point::kFirstCusp].longitude != kNotComputed; }

// The chart is a noon chart: no houses, and the local clock at 12:00 by
// the zone (by one of its signs where the side is not known).
bool IsNoonChart(const ChartRecord& record, const ZoneOffset& zone) {
  if (HasHouses(record) || record.Day == -1 || zone.form == ZoneForm::kNotAZone) return false;
  const auto atNoon = [&record](std::int64_t offset) {
    const std::int64_t local = record.time + offset;
    // Dropping whole days lets noon on a neighbouring date count too; the match is exact to the
    // second.
    return local - FloorDiv(local, kSecondsPerDay) * kSecondsPerDay == kNoon;
  };
  // With the side unknown, `seconds` is only a size, so both signs are tried.
  if (zone.side == ZoneSide::kUnknown) return atNoon(zone.seconds) || atNoon(-zone.seconds);
  return atNoon(zone.seconds);
}

std::string TimeText(const ChartRecord& record, const ZoneOffset& zone) {
  if (record.Day == -1) return "unknown (no valid date)";
  if (IsNoonChart(record, zone)) return "time unknown — noon chart, no houses";
  const std::int64_t ut = record.time;
  switch (zone.form) {
    case ZoneForm::kUniversal: return ClockOn(record.Day, ut) + " UT";
    case ZoneForm::kLocalMean:
      return ClockOn(record.Day, ut + zone.seconds) + " local mean time (" + ShortOffsetText(zone.seconds) + ")";
    case ZoneForm::kNotAZone: return "unknown (the zone field holds no zone)";
    // Leaves the switch, as the wording depends on whether the side is known.
    case ZoneForm::kUnsigned: break;
  }
  if (zone.side != ZoneSide::kUnknown)
    return ClockOn(record.Day, ut + zone.seconds) + " (" + ShortOffsetText(zone.seconds) + ")";
  // Either side may be meant: the longitude's hemisphere first.
  const std::int64_t first = record.longitude < 0 ? -zone.seconds : zone.seconds;
  // At 15:00 UT, longitude -10 and a size of 7200 s, this gives "13:00 (UT-2) or 17:00 (UT+2)".
  return ClockOn(record.Day, ut + first) + " (" + ShortOffsetText(first) + ") or " + ClockOn(record.Day, ut - first) +
         " (" + ShortOffsetText(-first) + ")";
}

std::string HousesText(const ChartRecord& record) {
  // A nonzero system without cusps reads "none computed", which keeps it apart from a chart that
  // names no system.
  if (!HasHouses(record)) return record.houseSystem == 0 ? "none" : "none computed";
  std::string name(HouseSystemEnglishName(record.houseSystem));
  if (name.empty()) name = "system " + std::to_string(record.houseSystem);
  if (record.houseSystem == 4) name += " (cusp 1 = MC + 90°)";
  return name;
}

}  // namespace

// The sign is taken before dividing, since -1800 / 3600 is 0 and would lose it: the result is
// "UT-0:30". Minutes depend on the remainder of the hour, so 3605 s gives "UT+1:00:05", not
// "UT+1:05".
std::string ShortOffsetText(std::int64_t seconds) {
  const char sign = seconds < 0 ? '-' : '+';
  const std::int64_t size = std::llabs(seconds);
  std::string text = PrintfText("UT%c%d", sign, static_cast<int>(size / 3600));
  if (size % 3600 != 0) text += PrintfText(":%02d", static_cast<int>(size / 60 % 60));
  if (size % 60 != 0) text += PrintfText(":%02d", static_cast<int>(size % 60));
  return text;
}

std::vector<TitleLine> ChartTitleLines(const ChartRecord& record) {
  const ZoneOffset zone = ZoneOffsetOf(record);
  std::vector<TitleLine> lines;
  lines.push_back({"Date", record.Day == -1 ? "none (not a valid date)" : CalendarDateText(record.Day)});
  lines.push_back({"Time", TimeText(record, zone)});
  // Left out without a valid day, from which ClockOn counts any change of date.
  if (record.Day != -1) lines.push_back({"UT", ClockOn(record.Day, record.time)});
  lines.push_back({"Place", record.place.empty() ? "not given" : ReadableText(record.place.View())});
  lines.push_back({"Coordinates",
                   PackedCoordinate(record.latitude, 'N', 'S') + ", " + PackedCoordinate(record.longitude, 'E', 'W')});
  lines.push_back({"Houses", HousesText(record)});
  if (!record.caption.empty()) lines.push_back({"Caption", ReadableText(record.caption.View())});
  return lines;
}

}  // namespace dat2vlb
