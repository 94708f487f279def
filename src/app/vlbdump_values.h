// Values of a chart record as vlbdump writes them: positions in zodiac-sign
// notation, packed coordinates, dates, exact numbers and the record's text
// fields. Every function returns UTF-8.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace dat2vlb {

// printf-style formatting into a string (at most 127 bytes).
template <typename... Args>
std::string PrintfText(const char* pattern, Args... args) {
  char buffer[128];
  const int length = std::snprintf(buffer, sizeof buffer, pattern, args...);
  if (length < 0) return {};
  return std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof buffer - 1));
}

enum class SignStyle { kAbbreviation, kGlyph };

// A longitude in whole seconds of arc within its sign, rounded; a longitude
// that rounds up to 30° of a sign is 0° of the next one.
struct SignPosition {
  int sign = 0;  // 0 Aries .. 11 Pisces
  int degrees = 0;
  int minutes = 0;
  int seconds = 0;
};
// Only for finite longitudes (any value, reduced to 0..360).
SignPosition SignPositionOf(double longitude);

// An ecliptic longitude in degrees, minutes and seconds of its sign:
// «26°08'52" Cap», or «26°08'52" ♑» with glyphs.
std::string ZodiacPosition(double longitude, SignStyle style);

// A packed degrees.minutes coordinate of the record head (55.45 = 55°45')
// with its hemisphere letter: «55°45' N», «118°15' W».
std::string PackedCoordinate(float packed, char positiveLetter, char negativeLetter);

// The civil date of a day number, «17 Jan 1956»; dates before 15 October 1582
// are Julian-calendar dates and say so: «4 Oct 1582 (Julian)».
std::string CalendarDateText(std::int32_t dayNumber);

// The same date as yyyy-mm-dd (astronomical year, Julian before 15 Oct 1582).
std::string IsoDateText(std::int32_t dayNumber);

// CP866 text of a record in UTF-8, control characters shown as "?" so that a
// damaged name cannot steer the terminal.
std::string ReadableText(std::string_view cp866);

// A number as the shortest decimal text that reads back as the same value.
std::string ExactNumber(double value);
std::string ExactNumber(float value);

}  // namespace dat2vlb
