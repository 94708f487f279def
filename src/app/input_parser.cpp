#include "app/input_parser.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

#include "app/text_input.h"
#include "text/cp866.h"
#include "library/real6.h"
#include "platform/number_text.h"
#include "time/calendar.h"
#include "time/deltat.h"
#include "library/month_names.h"
#include "library/zone_field.h"

namespace dat2vlb {

using detail::ChartRecord;
using detail::Cp866;
using detail::DayNumberFromDate;
using detail::DeltaTForDayNumber;
using detail::LocalMeanTimeZone;
using detail::MonthFromName;
using detail::ToLowerCp866;
using detail::ToUpperCp866;

namespace {

constexpr std::size_t kPictureMax = 20;
constexpr std::int32_t kNoon = 12 * 3600;
constexpr int kFirstYear = -4710;
constexpr int kLastYear = 3999;
constexpr char kCyrillicSmallGe = '\xA3';  // «г» in CP866
// A standard zone further than this from its longitude's mean time may have
// its sign reversed (the widest real zones, in western China, are 3.1 hours
// off); a local-mean-time offset further than a minute (15') from it is not
// the longitude's.
constexpr std::int32_t kZoneTolerance = 3 * 3600 + 1800;
constexpr std::int32_t kLmtTolerance = 60;

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// The character at `index`, or NUL beyond the end of the text.
char CharAt(std::string_view text, std::size_t index) { return index < text.size() ? text[index] : '\0'; }

// A space, a tab or any other control character: what fields are trimmed of.
bool IsBlank(char c) { return Byte(c) <= ' '; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// ---------------------------------------------------------------------------
// Numbers in text

// The parts of a plain decimal «-118.15»: a sign, the digits before and after
// the point (either may be empty, not both). No exponent, no spaces.
struct DecimalText {
  bool negative = false;
  std::string_view whole;
  std::string_view fraction;
};

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::optional<DecimalText> SplitDecimal(std::string_view text) {
  DecimalText decimal;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    decimal.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::size_t point = text.find('.');
  decimal.whole = text.substr(0, point);
  if (point != std::string_view::npos) decimal.fraction = text.substr(point + 1);
  if (decimal.whole.empty() && decimal.fraction.empty()) return std::nullopt;
  if (!AllDigits(decimal.whole) || !AllDigits(decimal.fraction)) return std::nullopt;
  return decimal;
}

// A plain decimal as the nearest double, or nothing when it is not one.
std::optional<double> ReadDecimal(std::string_view text) {
  if (!SplitDecimal(text)) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);  // ReadDouble takes no plus sign
  return detail::platform::ReadDouble(text);
}

// The value of a text of digits, wrapping at 2^32 (callers keep what they need).
std::uint32_t DigitsValue(std::string_view digits) {
  std::uint32_t value = 0;
  for (char c : digits) value = value * 10 + static_cast<std::uint32_t>(c - '0');
  return value;
}

// An optionally signed whole number that fits 16 bits, or nothing.
std::optional<int> ReadInteger16(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.size() > 5 || !AllDigits(text)) return std::nullopt;
  const long value = negative ? -static_cast<long>(DigitsValue(text)) : static_cast<long>(DigitsValue(text));
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A letter of CP866 (Latin or Cyrillic): a character with two cases.
bool IsLetter(char c) { return ToUpperCp866(c) != ToLowerCp866(c); }

// A cursor over a short text, for the small grammars of dates, clock times
// and zones.
class TextScanner {
 public:
  explicit TextScanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return position_ >= text_.size(); }
  char Peek() const { return CharAt(text_, position_); }
  std::string_view Rest() const { return text_.substr(std::min(position_, text_.size())); }

  // The value of `least` to `most` digits (as many as there are), or nothing
  // when fewer than `least` follow.
  std::optional<int> Digits(std::size_t least, std::size_t most) {
    std::size_t count = 0;
    int value = 0;
    while (count < most && IsDigit(CharAt(text_, position_ + count))) {
      value = value * 10 + (text_[position_ + count] - '0');
      ++count;
    }
    if (count < least) return std::nullopt;
    position_ += count;
    return value;
  }
  // Takes the next character when it is one of `characters`.
  bool TakeOneOf(std::string_view characters) {
    if (AtEnd() || characters.find(text_[position_]) == std::string_view::npos) return false;
    ++position_;
    return true;
  }
  // Takes the next character, whatever it is.
  char Take() { return AtEnd() ? '\0' : text_[position_++]; }
  void SkipBlanks() {
    while (Peek() == ' ') ++position_;
  }
  // The run of letters that follows.
  std::string_view Letters() {
    const std::size_t start = position_;
    while (!AtEnd() && IsLetter(text_[position_])) ++position_;
    return text_.substr(start, position_ - start);
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

// ---------------------------------------------------------------------------
// Splitting

bool IsBareField(std::size_t index) { return index == 2 || index == 3; }

// A quoted field that is closed: «"Anna"», blanks around it allowed.
bool IsClosedQuotedField(std::string_view text) {
  text = Trim(text);
  return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// A comma separates fields when the next character is at most "A" and not a
// space; so does a comma at the end of the line. Blanks after the comma are
// outside the fields when the field before it is complete (a bare field, or
// a closed quoted one): «"Anna", "17 Jan 1956", 5, 3» splits as it reads,
// while «"Smith, John"» stays one field.
bool IsDelimiterAt(std::string_view line, std::size_t fieldStart, std::size_t comma, bool bareField) {
  std::size_t next = comma + 1;
  if (next >= line.size()) return true;
  if (Byte(line[next]) <= 'A' && line[next] != ' ') return true;
  if (line[next] != ' ') return false;
  while (next < line.size() && line[next] == ' ') ++next;
  if (next < line.size() && Byte(line[next]) > 'A') return false;
  return bareField || IsClosedQuotedField(line.substr(fieldStart, comma - fieldStart));
}

std::size_t FindDelimiter(std::string_view line, std::size_t from, bool bareField) {
  for (std::size_t comma = line.find(',', from); comma != std::string_view::npos; comma = line.find(',', comma + 1)) {
    if (IsDelimiterAt(line, from, comma, bareField)) return comma;
  }
  return std::string_view::npos;
}

// A field that begins and ends with a quote (blanks around it aside) without
// them, "" inside read as one quote; any other field as it stands. Either is
// trimmed of characters up to the space.
std::string FieldText(std::string_view text) {
  const std::string_view trimmed = Trim(text);
  if (trimmed.size() < 2 || trimmed.front() != '"' || trimmed.back() != '"') return std::string(trimmed);
  const std::string_view inside = trimmed.substr(1, trimmed.size() - 2);
  std::string unquoted;
  unquoted.reserve(inside.size());
  for (std::size_t i = 0; i < inside.size(); ++i) {
    unquoted.push_back(inside[i]);
    if (inside[i] == '"' && i + 1 < inside.size() && inside[i + 1] == '"') ++i;
  }
  return std::string(Trim(unquoted));
}

// A quote at `at` that closes its field: nothing but blanks follow it up to
// a comma or the end of the line.
bool IsClosingQuote(std::string_view line, std::size_t at) {
  std::size_t next = at + 1;
  while (next < line.size() && IsBlank(line[next])) ++next;
  return next >= line.size() || line[next] == ',';
}

// Where a quoted field that begins at `openingQuote` ends: the index after
// its closing quote (IsClosingQuote), or nothing when it is not closed so.
// Read strictly, as a spreadsheet writes it, "" is always a quote of the text
// and any other quote must close the field. Read leniently, for fields that
// are not written so («"Smith, "Bob""»), "" is a quote of the text unless its
// second quote closes the field, and any other quote that does not close the
// field is a character of it.
std::optional<std::size_t> ClosingQuoteEnd(std::string_view line, std::size_t openingQuote, bool strict) {
  for (std::size_t i = openingQuote + 1; i < line.size(); ++i) {
    if (line[i] != '"') continue;
    const bool doubled = i + 1 < line.size() && line[i + 1] == '"';
    if (strict && doubled) {
      ++i;
      continue;
    }
    if (IsClosingQuote(line, i)) return i + 1;
    if (strict) return std::nullopt;
    if (doubled && !IsClosingQuote(line, i + 1)) ++i;
  }
  return std::nullopt;
}

// The comma that ends a field without quotes: the next one, unless blanks
// and then a character above "A" follow it («Smith, John» stays one field,
// as a spreadsheet writes no blank after its commas).
std::size_t UnquotedFieldEnd(std::string_view line, std::size_t from) {
  for (std::size_t comma = line.find(',', from); comma != std::string_view::npos; comma = line.find(',', comma + 1)) {
    std::size_t next = comma + 1;
    if (next >= line.size() || line[next] != ' ') return comma;
    while (next < line.size() && line[next] == ' ') ++next;
    if (next >= line.size() || Byte(line[next]) <= 'A') return comma;
  }
  return std::string_view::npos;
}

// Where the field that begins at `start` ends (the comma after it, or npos
// for the end of the line). A field that begins with a quote runs to its
// closing quote, commas inside it included; one that begins with none runs to
// its comma (UnquotedFieldEnd). A quoted field that is never closed is split
// as the first versions of the converter split every line (FindDelimiter).
std::size_t FieldEnd(std::string_view line, std::size_t start, bool bareField) {
  std::size_t first = start;
  while (first < line.size() && IsBlank(line[first])) ++first;
  if (first < line.size() && line[first] == '"') {
    std::optional<std::size_t> closed = ClosingQuoteEnd(line, first, true);
    if (!closed) closed = ClosingQuoteEnd(line, first, false);
    if (closed) return line.find(',', *closed);
    return FindDelimiter(line, start, bareField);
  }
  return UnquotedFieldEnd(line, start);
}

// ---------------------------------------------------------------------------
// Dates

bool IsLeapYear(int year) { return year % 4 == 0 && year % 4000 != 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int month, int year) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(int day, int month, int year) {
  if (month < 1 || month > 12 || year < kFirstYear || year > kLastYear) return false;
  return day >= 1 && day <= DaysInMonth(month, year);
}

struct DateParts {
  int day = 0;
  int month = 0;
  int year = 0;  // 0: taken as the current year
};

// «17.01.1956» or «1956-01-17».
std::optional<DateParts> ReadNumericDate(std::string_view text) {
  TextScanner dayFirst(text);
  const auto day = dayFirst.Digits(1, 2);
  if (day && dayFirst.TakeOneOf(".")) {
    const auto month = dayFirst.Digits(1, 2);
    if (!month || !dayFirst.TakeOneOf(".")) return std::nullopt;
    const auto year = dayFirst.Digits(4, 4);
    if (!year || !dayFirst.AtEnd()) return std::nullopt;
    return DateParts{*day, *month, *year};
  }
  TextScanner yearFirst(text);
  const auto year = yearFirst.Digits(4, 4);
  if (!year || !yearFirst.TakeOneOf("-")) return std::nullopt;
  const auto month = yearFirst.Digits(1, 2);
  if (!month || !yearFirst.TakeOneOf("-")) return std::nullopt;
  const auto dayOfMonth = yearFirst.Digits(1, 2);
  if (!dayOfMonth || !yearFirst.AtEnd()) return std::nullopt;
  return DateParts{*dayOfMonth, *month, *year};
}

// «17 Jan 1956»: one or two digits of day, one separator that is no letter
// or digit, a month name, one separator, and four characters of year read as
// a picture (spaces removed; a text that is not a number reads as 0).
std::optional<DateParts> ReadMonthNameDate(std::string_view text) {
  TextScanner scanner(text);
  const auto day = scanner.Digits(1, 2);
  if (!day) return std::nullopt;
  const char daySeparator = scanner.Take();
  if (daySeparator == '\0' || IsDigit(daySeparator) || IsLetter(daySeparator)) return std::nullopt;
  const auto month = MonthFromName(scanner.Letters());
  if (!month) return std::nullopt;
  const char monthSeparator = scanner.Take();
  if (monthSeparator == '\0' || IsDigit(monthSeparator) || IsLetter(monthSeparator)) return std::nullopt;
  const std::string_view yearText = scanner.Rest();
  if (yearText.size() != 4) return std::nullopt;
  return DateParts{*day, *month, ReadPictureValue("yyyy", yearText, 'y')};
}

// A date without the Russian mark of the year after it: «1998 г.», «2001г»,
// «1998 Г» become «1998».
std::string_view WithoutYearMark(std::string_view text) {
  std::string_view rest = text;
  if (rest.ends_with('.')) rest.remove_suffix(1);
  if (rest.empty() || ToLowerCp866(rest.back()) != kCyrillicSmallGe) return text;
  rest.remove_suffix(1);
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  return !rest.empty() && IsDigit(rest.back()) ? rest : text;
}

// ---------------------------------------------------------------------------
// Clock times

// Applies the am/pm letter to the hours; false when it makes the time
// invalid.
bool ApplyAmPm(char letter, int& hours) {
  switch (ToUpperCp866(letter)) {
    case 'A':
    case ' ':
      if (hours > 12) return false;
      if (hours == 12) hours = 0;
      return true;
    case 'P':
      if (hours > 12) return false;
      if (hours < 12) hours += 12;
      return true;
    default: return false;
  }
}

// ---------------------------------------------------------------------------
// The conversions of one line

bool IsMissingPlace(std::string_view place) { return place.empty() || place == "Adelaide"; }

// A line without a place is computed at Greenwich in Universal Time.
void ApplyMissingPlace(InputFields& fields) {
  fields[field::kZoneOffset] = "-0.00";
  fields[field::kPlace].clear();
  fields[field::kLongitude] = "000E00";
  fields[field::kLatitude] = "00N00";
}

// A line without a place that gives coordinates or a zone all the same:
// a coordinate or an offset that reads as something other than 0.
bool GivesAPlaceOrZone(const InputFields& fields) {
  const CoordinateReading longitude = ReadCoordinate(fields[field::kLongitude], CoordinateAxis::kLongitude);
  const CoordinateReading latitude = ReadCoordinate(fields[field::kLatitude], CoordinateAxis::kLatitude);
  const std::optional<ZoneOffsetReading> zone = ReadZone(fields[field::kZoneOffset]);
  return (longitude.value && *longitude.value != 0.0) || (latitude.value && *latitude.value != 0.0) ||
         (zone && zone->seconds != 0);
}

bool IsLmtInAnyCase(std::string_view kind) {
  return kind.size() == 3 && ToUpperCp866(kind[0]) == 'L' && ToUpperCp866(kind[1]) == 'M' &&
         ToUpperCp866(kind[2]) == 'T';
}

// How far a zone offset (seconds to add to the clock time for Universal
// Time) is from the mean time of a packed longitude (east positive), in
// seconds, within 12 hours either way.
std::int32_t SecondsOffMeanTime(std::int32_t zoneSeconds, double packedLongitude) {
  const double size = std::abs(packedLongitude);
  const double degrees = std::trunc(size);
  const double minutes = std::round((size - degrees) * 100.0);
  const double east = std::copysign(degrees + minutes / 60.0, packedLongitude);
  // The mean time east of Greenwich is ahead: its offset is -240 s a degree.
  constexpr std::int32_t kDay = 24 * 3600;
  std::int32_t off = zoneSeconds + static_cast<std::int32_t>(std::lround(east * 240.0));
  off = ((off % kDay) + kDay + kDay / 2) % kDay - kDay / 2;
  return off;
}

void FillNatalChartConstants(ChartRecord& record) {
  record.chartKind = 1;
  record.caption = Cp866("НАТАЛЬНАЯ КАРТА");
  record.byte83 = 0;
  record.byte40 = 0;
  record.heliocentric = 0;
  record.midpointDay1 = -1;
  record.midpointTime1 = 0;
  record.midpointDay2 = -1;
  record.midpointTime2 = 0;
}

}  // namespace

InputFields SplitFields(std::string_view line) {
  InputFields fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i < kFieldCount && start <= line.size(); ++i) {
    const bool last = i + 1 == kFieldCount;
    std::size_t end = last ? std::string_view::npos : FieldEnd(line, start, IsBareField(i));
    if (end == std::string_view::npos) end = line.size();
    const std::string_view text = line.substr(start, end - start);
    start = end + 1;  // beyond the end when the line has ended: the remaining fields stay empty
    fields[i] = FieldText(text);
  }
  return fields;
}

int ReadPictureValue(std::string_view picture, std::string_view text, char letter) {
  picture = picture.substr(0, kPictureMax);
  text = text.substr(0, kPictureMax);
  if (text.size() != picture.size()) return 0;
  const char upper = ToUpperCp866(letter);
  const std::size_t first = picture.find_first_of(std::string{letter, upper});
  if (first == std::string_view::npos) return 0;
  std::size_t end = first;
  while (end < picture.size() && picture[end] == picture[first]) ++end;
  std::string digits;
  for (char c : text.substr(first, end - first)) {
    if (c != ' ') digits += c;
  }
  return ReadInteger16(digits).value_or(0);
}

DateReading ReadDate(std::string_view text, int currentYear) {
  text = WithoutYearMark(text);
  std::optional<DateParts> parts = ReadNumericDate(text);
  if (!parts) parts = ReadMonthNameDate(text);
  DateReading date;
  if (!parts) return date;
  if (parts->day != 0 && parts->month != 0 && parts->year == 0) {
    parts->year = currentYear;
    date.currentYearTaken = true;
  }
  if (!IsValidDate(parts->day, parts->month, parts->year)) return DateReading{};
  date.readable = true;
  date.outsideBothCalendars = parts->year == 1582 && parts->month == 10 && parts->day >= 5 && parts->day <= 14;
  date.day = static_cast<std::int32_t>(DayNumberFromDate(parts->day, parts->month, parts->year, 0.0));
  return date;
}

std::optional<std::int32_t> ReadClockTime(std::string_view text) {
  TextScanner scanner(text);
  auto hours = scanner.Digits(1, 2);
  if (!hours) return std::nullopt;
  const char separator = scanner.Peek();
  if (!scanner.TakeOneOf(":.hH")) return std::nullopt;
  if ((separator == 'h' || separator == 'H') && scanner.AtEnd()) {
    // «10h»: the full hour.
    if (*hours > 23) return std::nullopt;
    return *hours * 3600;
  }
  const auto minutes = scanner.Digits(2, 2);
  if (!minutes) return std::nullopt;
  int seconds = 0;
  if (scanner.TakeOneOf(":")) {
    const auto secondsRead = scanner.Digits(2, 2);
    if (!secondsRead) return std::nullopt;
    seconds = *secondsRead;
  }
  scanner.SkipBlanks();
  const bool hourMark = scanner.Rest() == "h" || scanner.Rest() == "H";  // «10:30 h», 24-hour
  if (!scanner.AtEnd() && !hourMark) {
    // am or pm: "am", "AM", "a.m.", "a".
    const char letter = ToUpperCp866(scanner.Take());
    if (letter != 'A' && letter != 'P') return std::nullopt;
    scanner.TakeOneOf(".");
    if (scanner.TakeOneOf("mM")) scanner.TakeOneOf(".");
    if (!scanner.AtEnd() || !ApplyAmPm(letter, *hours)) return std::nullopt;
  }
  if (*hours > 23 || *minutes > 59 || seconds > 59) return std::nullopt;
  return *hours * 3600 + *minutes * 60 + seconds;
}

bool IsUnknownTime(std::string_view clockTime) {
  if (clockTime.empty() || clockTime == "?") return true;
  constexpr std::string_view kUnknown = "UNKNOWN";
  if (clockTime.size() != kUnknown.size()) return false;
  for (std::size_t i = 0; i < kUnknown.size(); ++i) {
    if (ToUpperCp866(clockTime[i]) != kUnknown[i]) return false;
  }
  return true;
}

CoordinateReading ReadCoordinate(std::string_view text, CoordinateAxis axis) {
  const bool longitude = axis == CoordinateAxis::kLongitude;
  CoordinateReading reading;
  if (text.size() < 3) return reading;
  const std::size_t separator = text.size() - 3;  // the hemisphere letter or the decimal point
  std::string_view degrees = text.substr(0, separator);
  const std::string_view minutes = text.substr(separator + 1);
  bool negative = false;
  if (text[separator] == '.') {
    reading.withoutHemisphere = true;
    if (!degrees.empty() && (degrees.front() == '+' || degrees.front() == '-')) {
      negative = degrees.front() == '-';
      degrees.remove_prefix(1);
    }
  } else {
    const char letter = ToUpperCp866(text[separator]);
    const char positive = longitude ? 'E' : 'N';
    const char negativeLetter = longitude ? 'W' : 'S';
    if (letter != positive && letter != negativeLetter) return reading;
    negative = letter == negativeLetter;
  }
  if (degrees.empty() || !AllDigits(degrees) || !AllDigits(minutes)) return reading;
  while (degrees.size() > 1 && degrees.front() == '0') degrees.remove_prefix(1);
  const int limit = longitude ? 180 : 90;
  const int minuteValue = static_cast<int>(DigitsValue(minutes));
  if (degrees.size() > 3 || minuteValue >= 60) return reading;
  const int degreeValue = static_cast<int>(DigitsValue(degrees));
  if (degreeValue * 60 + minuteValue > limit * 60) return reading;
  // The nearest double to the packed text as written.
  reading.value = ReadDecimal((negative ? "-" : "") + std::string(degrees) + "." + std::string(minutes));
  reading.decimalReadingDiffers = reading.withoutHemisphere && minuteValue != 0;
  return reading;
}

std::int16_t ParseZoneValue(std::string_view text) {
  if (text.empty()) return 0;
  const unsigned char first = Byte(text.front());
  if (first > 0x40) {
    const int rest = ReadInteger16(text.substr(1)).value_or(0);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(256u * first + (static_cast<unsigned>(rest) & 0xFFu)));
  }
  const auto decimal = SplitDecimal(text);
  if (!decimal) return 0;
  // (hours + minutes / 60) × 1000 with minutes = the fraction × 100: the
  // minutes add the first four decimals / 6, truncated (5.30 -> 3000 / 6 =
  // 500); further decimals never reach the next thousandth. The result is kept
  // to 16 bits like the integer it is (unsigned arithmetic wraps modulo 2^32,
  // which keeps the low 16 bits exact however long the text).
  const std::string fourDecimals = (std::string(decimal->fraction) + "0000").substr(0, 4);
  std::uint32_t thousandths = DigitsValue(decimal->whole) * 1000u + DigitsValue(fourDecimals) / 6;
  if (decimal->negative) thousandths = 0u - thousandths;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(thousandths & 0xFFFFu));
}

std::optional<ZoneOffsetReading> ReadZone(std::string_view text) {
  TextScanner scanner(text);
  const int sign = scanner.Peek() == '+' ? +1 : -1;  // "+" is west of Greenwich
  scanner.TakeOneOf("+-");
  const auto hours = scanner.Digits(1, 2);
  if (!hours) return std::nullopt;
  int minutes = 0;
  int seconds = 0;
  if (scanner.TakeOneOf(":.")) {
    const auto minutesRead = scanner.Digits(2, 2);
    if (!minutesRead) return std::nullopt;
    minutes = *minutesRead;
    if (scanner.TakeOneOf(":.")) {
      const auto secondsRead = scanner.Digits(2, 2);
      if (!secondsRead) return std::nullopt;
      seconds = *secondsRead;
    }
  }
  constexpr int kWidestZone = 14 * 3600;
  const int total = *hours * 3600 + minutes * 60 + seconds;
  if (!scanner.AtEnd() || minutes > 59 || seconds > 59 || total > kWidestZone) return std::nullopt;
  ZoneOffsetReading zone;
  zone.seconds = sign * total;
  zone.withSign = text.starts_with('+') || text.starts_with('-');
  // The record's zone: hours and minutes packed and read as thousandths.
  const std::string packed = std::to_string(*hours) + "." + (minutes < 10 ? "0" : "") + std::to_string(minutes);
  zone.hours = ParseZoneValue(packed) / 1000.0;
  return zone;
}

LineProblems ParseInputLine(std::string_view line, const ParseSettings& settings, ChartRecord& record) {
  InputFields fields = SplitFields(line.substr(0, std::min(line.size(), kMaxLineLength)));
  LineProblems problems;

  // A chart with houses needs both the place and the time.
  bool natal = true;
  const bool placeKnown = !IsMissingPlace(fields[field::kPlace]);
  if (!placeKnown) {
    problems.unknownPlaceWithCoordinates = GivesAPlaceOrZone(fields);
    ApplyMissingPlace(fields);
    natal = false;
  }
  const bool timeGiven = !IsUnknownTime(fields[field::kClockTime]);
  if (!timeGiven) natal = false;

  // The date.
  const DateReading date = ReadDate(fields[field::kDate], settings.currentYear);
  record.Day = date.readable ? date.day : -1;
  problems.unreadableDate = !date.readable;
  problems.currentYearTaken = date.readable && date.currentYearTaken;
  problems.dayNumberMinusOne = date.readable && date.day == kDayNumberOfMissingDate;
  problems.dateOutsideBothCalendars = date.readable && date.outsideBothCalendars;

  // The zone offset; an unreadable one leaves the clock time as Universal Time.
  const std::optional<ZoneOffsetReading> zone = ReadZone(fields[field::kZoneOffset]);
  problems.unreadableZone = !zone;

  // The coordinates; a place that cannot be located gets no houses.
  const CoordinateReading longitude = ReadCoordinate(fields[field::kLongitude], CoordinateAxis::kLongitude);
  const CoordinateReading latitude = ReadCoordinate(fields[field::kLatitude], CoordinateAxis::kLatitude);
  if (!longitude.value || !latitude.value) {
    problems.unreadableCoordinate = true;
    natal = false;
  }
  problems.packedDecimalCoordinate =
      (longitude.value && longitude.decimalReadingDiffers) || (latitude.value && latitude.decimalReadingDiffers);

  // The clock time, moved to Universal Time by the zone offset.
  const std::optional<std::int32_t> clock =
      timeGiven ? ReadClockTime(fields[field::kClockTime]) : std::optional<std::int32_t>{};
  problems.unreadableTime = timeGiven && !clock;
  if (problems.unreadableTime) natal = false;  // computed as an unknown time
  const std::int32_t universalTime = clock.value_or(kNoon) + (zone ? zone->seconds : 0);

  // The name option.
  if (settings.replaceSpacesInNames) {
    for (char& c : fields[field::kName]) {
      if (c == ' ') c = '_';
    }
  }

  // The person and the place.
  record.time = universalTime;
  record.name = fields[field::kName];
  record.place = fields[field::kPlace];
  problems.nameCut = fields[field::kName].size() > record.name.kMaxLength;
  problems.placeCut = fields[field::kPlace].size() > record.place.kMaxLength;
  record.longitude = static_cast<float>(longitude.value.value_or(0.0));
  record.latitude = static_cast<float>(latitude.value.value_or(0.0));

  // The zone, in one of its two forms.
  const bool localMeanTime = fields[field::kZoneKind] == "LMT";
  if (localMeanTime) {
    record.zone = LocalMeanTimeZone(record.longitude);
  } else {
    record.zone = zone ? zone->hours : 0.0;
  }
  problems.lmtNotInCapitals = !localMeanTime && IsLmtInAnyCase(fields[field::kZoneKind]);
  if (placeKnown && zone) {
    problems.unsignedZone = !zone->withSign;
    if (longitude.value) {
      const std::int32_t off = SecondsOffMeanTime(zone->seconds, *longitude.value);
      problems.lmtOffsetDisagrees = localMeanTime && std::abs(off) > kLmtTolerance;
      problems.zoneFarFromLongitude = !localMeanTime && std::abs(off) > kZoneTolerance;
    }
  }

  // Houses, Delta-T and the constant fields.
  record.byte106 = 0;
  record.houseSystem = natal ? 1 : 0;
  record.deltaT = DeltaTForDayNumber(record.Day);
  FillNatalChartConstants(record);
  return problems;
}

}  // namespace dat2vlb
