#include "app/input_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>

#include "app/text_input.h"
#include "library/cp866.h"
#include "library/real6.h"
#include "time/calendar.h"
#include "time/deltat.h"

namespace dat2vlb {
namespace {

constexpr std::size_t kPictureMax = 20;
constexpr std::int32_t kNoon = 12 * 3600;
constexpr int kFirstYear = -4710;
constexpr int kLastYear = 3999;

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// The character at `index`, or NUL beyond the end of the text.
char CharAt(std::string_view text, std::size_t index) { return index < text.size() ? text[index] : '\0'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && Byte(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && Byte(text.back()) <= ' ') text.remove_suffix(1);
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
  if (text.front() == '+') text.remove_prefix(1);  // from_chars takes no plus sign
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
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

// ---------------------------------------------------------------------------
// Splitting

bool IsBareField(std::size_t index) { return index == 2 || index == 3; }

// A comma separates fields when the next character is at most "A" and not a
// space; so does a comma at the end of the line.
bool IsDelimiterAt(std::string_view line, std::size_t comma) {
  if (comma + 1 >= line.size()) return true;
  const unsigned char next = Byte(line[comma + 1]);
  return next <= 'A' && next != ' ';
}

std::size_t FindDelimiter(std::string_view line, std::size_t from) {
  for (std::size_t comma = line.find(',', from); comma != std::string_view::npos; comma = line.find(',', comma + 1)) {
    if (IsDelimiterAt(line, comma)) return comma;
  }
  return std::string_view::npos;
}

std::string_view WithoutFirstAndLast(std::string_view text) {
  if (text.size() < 2) return {};
  return text.substr(1, text.size() - 2);
}

// ---------------------------------------------------------------------------
// Dates

constexpr std::array<std::string_view, 12> kMonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::optional<int> MonthNumber(std::string_view abbreviation) {
  for (std::size_t i = 0; i < kMonthAbbreviations.size(); ++i) {
    if (abbreviation == kMonthAbbreviations[i]) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

bool IsLeapYear(int year) { return year % 4 == 0 && year % 4000 != 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int month, int year) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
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
    default:
      return false;
  }
}

// «14:30» or «9:05»: a 24-hour clock time without am/pm.
std::optional<std::int32_t> ReadTwentyFourHourTime(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon != 1 && colon != 2) return std::nullopt;
  const std::string_view hoursText = text.substr(0, colon);
  const std::string_view minutesText = text.substr(colon + 1);
  if (minutesText.size() != 2 || !AllDigits(hoursText) || !AllDigits(minutesText)) return std::nullopt;
  const auto hours = DigitsValue(hoursText);
  const auto minutes = DigitsValue(minutesText);
  if (hours > 23 || minutes > 59) return std::nullopt;
  return static_cast<std::int32_t>(hours * 3600 + minutes * 60);
}

// ---------------------------------------------------------------------------
// The conversions of one line

bool IsMissingPlace(std::string_view place) { return place.empty() || place == "Adelaide"; }
bool IsUnknownTime(std::string_view clockTime) { return clockTime.empty() || clockTime == "Unknown"; }

// A line without a place is computed at Greenwich in Universal Time.
void ApplyMissingPlace(InputFields& fields) {
  fields[field::kZoneOffset] = "-0.00";
  fields[field::kPlace].clear();
  fields[field::kLongitude] = "000E00";
  fields[field::kLatitude] = "00N00";
}

// The zone offset brought to the form "hh:mm:ss" with its sign apart:
// «+3:00» gives «03:00:00», «-05:30» gives «05:30:00», «+10:00:00» gives
// «10:00:00». "+" is west of Greenwich, anything else east.
struct ZoneOffset {
  int sign = -1;
  std::string text;
};

ZoneOffset RewriteZoneOffset(std::string text) {
  if (text.size() <= 6) text += ":00";
  ZoneOffset offset;
  offset.sign = text.front() == '+' ? +1 : -1;
  if (text.size() == 9) {
    text.erase(0, 1);
  } else {
    text.front() = '0';
  }
  offset.text = std::move(text);
  return offset;
}

// The clock time of field 7 in seconds after midnight: a 12-hour time «10:30
// am» or «1:05 pm», else a 24-hour time «14:30»; noon when it is neither.
struct ClockReading {
  std::int32_t seconds = kNoon;
  bool readable = false;
};

ClockReading ReadClockTime(std::string_view clockTime) {
  std::string text(clockTime);
  if (text.size() < 8) text.insert(0, "0");
  const std::int32_t twelveHour = ParseClockTime("hh:mm te", text);
  if (twelveHour != -1) return {twelveHour, true};
  if (const auto twentyFourHour = ReadTwentyFourHourTime(clockTime)) return {*twentyFourHour, true};
  return {};
}

// The zone offset in seconds with its sign, 0 when it is not a time.
std::int32_t ZoneAdjustment(const ZoneOffset& offset) {
  const std::int32_t seconds = ParseClockTime("hh:mm:ss", offset.text);
  return seconds == -1 ? 0 : offset.sign * seconds;
}

// Local mean time: the zone of the longitude in packed hours.minutes,
// negative east of Greenwich.
double LocalMeanTimeZone(float longitude) {
  const double packed = longitude;
  const double degrees = std::trunc(packed) + (packed - std::trunc(packed)) / 0.6;
  const double hours = Real6::Round(-degrees / 15.0);
  return std::trunc(hours) + (hours - std::trunc(hours)) * 0.6 + 0.0;  // + 0.0: no negative zero
}

// Any other zone: the hours and minutes of the rewritten offset as decimal
// hours, unsigned: «05:30:00» gives 5.5.
double ZoneHours(std::string_view offsetText) {
  std::string text(offsetText.substr(0, offsetText.size() >= 3 ? offsetText.size() - 3 : 0));
  if (const std::size_t colon = text.find(':'); colon != std::string::npos) text[colon] = '.';
  if (!text.empty() && text.front() == '0') text.erase(0, 1);
  return ParseZoneValue(Trim(text)) / 1000.0;
}

// The decimal year of a day number at 0h.
double DecimalYear(std::int32_t day) { return (day - kJ2000) / 365.25 + 2000.0; }

void FillNatalChartConstants(ChartRecord& record) {
  record.ChartKind = 1;
  record.Caption = Cp866("НАТАЛЬНАЯ КАРТА");
  record.Byte83 = 0;
  record.Byte40 = 0;
  record.Heliocentric = 0;
  record.MidpointDay1 = -1;
  record.MidpointTime1 = 0;
  record.MidpointDay2 = -1;
  record.MidpointTime2 = 0;
}

}  // namespace

InputFields SplitFields(std::string_view line) {
  InputFields fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i < kFieldCount && start <= line.size(); ++i) {
    const bool last = i + 1 == kFieldCount;
    std::size_t end = last ? std::string_view::npos : FindDelimiter(line, start);
    if (end == std::string_view::npos) end = line.size();
    std::string_view text = line.substr(start, end - start);
    start = end + 1;  // beyond the end when the line has ended: the remaining fields stay empty
    if (!IsBareField(i)) text = WithoutFirstAndLast(text);
    fields[i] = std::string(Trim(text));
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

std::int32_t ModifiedJulianDay(int day, int month, int year) {
  if (month < 1 || month > 12 || year < kFirstYear || year > kLastYear) return -1;
  if (day < 1 || day > DaysInMonth(month, year)) return -1;
  return static_cast<std::int32_t>(DayNumberFromDate(day, month, year, 0.0));
}

std::int32_t ParseDate(std::string_view text, int currentYear) {
  std::string date(text);
  if (date.size() <= 10) date.insert(0, "0");  // a one-digit day
  if (date.size() < 7) return -1;
  const auto month = MonthNumber(std::string_view(date).substr(3, 3));
  if (!month) return -1;
  date.replace(3, 3, {static_cast<char>('0' + *month / 10), static_cast<char>('0' + *month % 10)});
  date[2] = '.';
  date[5] = '.';
  constexpr std::string_view kPicture = "dd.mm.yyyy";
  const int dayValue = ReadPictureValue(kPicture, date, 'd');
  const int monthValue = ReadPictureValue(kPicture, date, 'm');
  int yearValue = ReadPictureValue(kPicture, date, 'y');
  if (dayValue != 0 && monthValue != 0 && yearValue == 0) yearValue = currentYear;
  return ModifiedJulianDay(dayValue, monthValue, yearValue);
}

std::int32_t ParseClockTime(std::string_view picture, std::string_view text) {
  picture = picture.substr(0, kPictureMax);
  text = text.substr(0, kPictureMax);
  int hours = ReadPictureValue(picture, text, 'h');
  const int minutes = ReadPictureValue(picture, text, 'm');
  const int seconds = ReadPictureValue(picture, text, 's');
  if (const std::size_t t = picture.find('t'); t != std::string_view::npos) {
    if (!ApplyAmPm(CharAt(text, t), hours)) return -1;
  }
  if (const std::size_t e = picture.find('e'); e != std::string_view::npos) {
    const char after = CharAt(text, e);
    if (after != 'M' && after != 'm' && after != ' ') return -1;
  }
  if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) return -1;
  return hours * 3600 + minutes * 60 + seconds;
}

std::optional<double> ParseCoordinate(std::string_view text) {
  if (text.size() < 3) return std::nullopt;  // no hemisphere letter
  std::string number(text);
  const std::size_t hemisphere = number.size() - 3;
  const bool negative = number[hemisphere] == 'W' || number[hemisphere] == 'S';
  number[hemisphere] = '.';
  if (negative) number.insert(0, "-");
  while (!number.empty() && number.back() == ' ') number.pop_back();
  const auto value = ReadDecimal(number);
  // The record holds a single: a value beyond its range is no coordinate.
  if (value && std::fabs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
  return value;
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

LineProblems ParseInputLine(std::string_view line, const ParseSettings& settings, ChartRecord& record) {
  InputFields fields = SplitFields(line.substr(0, std::min(line.size(), kMaxLineLength)));
  LineProblems problems;

  // A chart with houses needs both the place and the time.
  bool natal = true;
  if (IsMissingPlace(fields[field::kPlace])) {
    ApplyMissingPlace(fields);
    natal = false;
  }
  const bool timeGiven = !IsUnknownTime(fields[field::kClockTime]);
  if (!timeGiven) natal = false;

  // The date.
  record.Day = ParseDate(fields[field::kDate], settings.currentYear);
  problems.unreadableDate = record.Day == -1;

  // The zone offset as "hh:mm:ss" and its sign.
  const ZoneOffset zoneOffset = RewriteZoneOffset(fields[field::kZoneOffset]);

  // The coordinates; a place that cannot be located gets no houses.
  const auto longitude = ParseCoordinate(fields[field::kLongitude]);
  const auto latitude = ParseCoordinate(fields[field::kLatitude]);
  if (!longitude || !latitude) {
    problems.unreadableCoordinate = true;
    natal = false;
  }

  // The clock time, moved to Universal Time by the zone offset.
  const ClockReading clock = ReadClockTime(fields[field::kClockTime]);
  problems.unreadableTime = timeGiven && !clock.readable;
  const std::int32_t universalTime = clock.seconds + ZoneAdjustment(zoneOffset);

  // The name option.
  if (settings.replaceSpacesInNames) {
    for (char& c : fields[field::kName]) {
      if (c == ' ') c = '_';
    }
  }

  // The person and the place.
  record.Time = universalTime;
  record.Name = fields[field::kName];
  record.Place = fields[field::kPlace];
  record.Longitude = static_cast<float>(longitude.value_or(0.0));
  record.Latitude = static_cast<float>(latitude.value_or(0.0));

  // The zone, in one of its two forms.
  record.Zone = fields[field::kZoneKind] == "LMT" ? LocalMeanTimeZone(record.Longitude) : ZoneHours(zoneOffset.text);

  // Houses, Delta-T and the constant fields.
  record.Byte106 = 0;
  record.HouseSystem = natal ? 1 : 0;
  record.DeltaT = DeltaTForYear(DecimalYear(record.Day));
  FillNatalChartConstants(record);
  return problems;
}

int CurrentYearFromClock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) return 2000;
  return local.tm_year + 1900;
}

}  // namespace dat2vlb
