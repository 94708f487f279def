/*
 * Turns raw chart values into UTF-8 text for display. Angles are first rounded to whole seconds of
 * arc and then split by integer division, so a field never shows 60. Values that cannot be shown
 * in their notation fall back to a plain number instead of failing.
 */
#include "app/vlbdump_values.h"

#include <cmath>

#include "app/vlbdump_names.h"
#include "text/cp866.h"
#include "library/month_names.h"
#include "library/packed_degrees.h"
#include "platform/number_text.h"
#include "time/calendar.h"
#include "ui/console_text.h"

namespace dat2vlb {

using detail::CalendarDate;
using detail::DateFromDayNumber;
using detail::DayNumberFromDate;
using detail::EnglishMonthAbbreviation;
using detail::UnpackedDegrees;
using detail::Utf8FromCp866;

SignPosition SignPositionOf(double longitude) {
  double reduced = std::fmod(longitude, 360.0);
  // fmod keeps the sign of its dividend: -10 stays -10 and becomes 350 here.
  if (reduced < 0) reduced += 360.0;
  constexpr long long kFullCircle = 360LL * 3600;
  // The modulo catches rounding up to the full circle: 359.9999° gives 1296000 seconds, which must
  // become 0 of sign 0, not sign 12.
  const long long seconds = std::llround(reduced * 3600.0) % kFullCircle;
  const long long inSign = seconds % (30 * 3600);
  // 296.1478° is 1066132 seconds: sign 9, remainder 94132, hence 26°08'52".
  return {static_cast<int>(seconds / (30 * 3600)), static_cast<int>(inSign / 3600), static_cast<int>(inSign / 60 % 60),
          static_cast<int>(inSign % 60)};
}

std::string ZodiacPosition(double longitude, SignStyle style) {
  if (!std::isfinite(longitude)) return ExactNumber(longitude);
  const SignPosition p = SignPositionOf(longitude);
  const std::string_view sign = style == SignStyle::kGlyph ? SignGlyph(p.sign) : SignAbbreviation(p.sign);
  return PrintfText("%2d°%02d'%02d\" ", p.degrees, p.minutes, p.seconds) + std::string(sign);
}

std::string PackedCoordinate(float packed, char positiveLetter, char negativeLetter) {
  if (!std::isfinite(packed) || std::fabs(packed) > 1e6f) return ExactNumber(packed) + " (not a coordinate)";
  const double degrees = UnpackedDegrees(packed);
  const long long seconds = std::llround(std::fabs(degrees) * 3600.0);
  std::string text = PrintfText("%lld°%02lld'", seconds / 3600, seconds / 60 % 60);
  if (seconds % 60 != 0) text += PrintfText("%02lld\"", seconds % 60);
  text += ' ';
  // The sign is read before rounding, so a tiny negative value prints 0°00' with the negative
  // letter; zero takes the positive one.
  text += degrees < 0 ? negativeLetter : positiveLetter;
  return text;
}

std::string CalendarDateText(std::int32_t dayNumber) {
  const CalendarDate date = DateFromDayNumber(dayNumber);
  // Must precede the month-name lookup.
  if (date.month < 1 || date.month > 12) return "day number " + std::to_string(dayNumber);
  std::string text = std::to_string(date.day) + " " + std::string(EnglishMonthAbbreviation(date.month)) + " " +
                     std::to_string(date.year);
  if (dayNumber < DayNumberFromDate(15, 10, 1582, 0.0)) text += " (Julian)";
  return text;
}

std::string IsoDateText(std::int32_t dayNumber) {
  const CalendarDate date = DateFromDayNumber(dayNumber);
  if (date.month < 1 || date.month > 12) return "day number " + std::to_string(dayNumber);
  // The width counts a minus sign: year -44 prints as -044.
  return PrintfText("%04d-%02d-%02d", date.year, date.month, date.day);
}

std::string ReadableText(std::string_view cp866) {
  return ConsoleSafeText(Utf8FromCp866(cp866), ConsoleEncoding::kUtf8);
}

std::string ExactNumber(double value) { return detail::platform::ShortestText(value); }

// Widening to double first would print 55.45f as 55.4500007...
std::string ExactNumber(float value) { return detail::platform::ShortestText(value); }

}  // namespace dat2vlb
