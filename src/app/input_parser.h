// The input parser: one line of the DAT file (ten comma-separated fields,
// CP866) becomes the person and event fields of a chart record.
//
// Fields: 1 name, 2 date («17 Jan 1956», «7-Jan-1956», «17.01.1956»,
// «1956-01-17»; month names in any case, English or Russian), 3 and 4 unused
// (bare), 5 zone kind ("LMT" or other), 6 zone offset («-03:00», «-3»,
// «+10:00:00»; "-" is east of Greenwich), 7 clock time («10:30 am», «10:30am»,
// «14:30», «10h30»; empty, "Unknown" in any case or "?" when not known), 8
// place (empty or "Adelaide" when not known), 9 longitude («037E35»,
// «118w15»), 10 latitude («55N45»). Fields may be quoted or not (see
// SplitFields); blanks outside the quotes are not part of a field. What
// cannot be read whole, or may not say what its writer meant, is reported in
// LineProblems.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "library/chart_record.h"

namespace dat2vlb {

inline constexpr std::size_t kFieldCount = 10;
using InputFields = std::array<std::string, kFieldCount>;

// Indices of the fields in InputFields (field number - 1).
namespace field {
inline constexpr std::size_t kName = 0;
inline constexpr std::size_t kDate = 1;
inline constexpr std::size_t kZoneKind = 4;
inline constexpr std::size_t kZoneOffset = 5;
inline constexpr std::size_t kClockTime = 6;
inline constexpr std::size_t kPlace = 7;
inline constexpr std::size_t kLongitude = 8;
inline constexpr std::size_t kLatitude = 9;
}  // namespace field

// The ten field texts of a line. A field that begins with a quote (after
// blanks) runs to its closing quote: a quote followed by nothing but blanks up
// to a comma or the end of the line. Commas inside belong to the field
// («"Smith,Anna"», «"Flat 5,2 Main St"») and "" inside is one quote of the
// text. Where a quote inside is neither doubled nor closing («"Smith,
// "Bob""»), the field is read leniently: such a quote is a character of the
// text, and "" whose second quote closes the field is a quote and the close. A field that begins with no
// quote ends at the next comma, unless blanks and then a character above "A"
// follow that comma («Smith, John» stays one field; a spreadsheet's
// «Anna Petrova,17.01.1956,5,3,MSK,...» splits at every comma). A quoted field
// that is never closed is split as the converter always split: at a comma
// followed by a character up to "A" that is not a space, or by blanks and such
// a character. A field that begins and ends with a quote (blanks around them
// aside) is taken without them; any other is taken as it stands; both are
// trimmed of characters up to the space. A line with fewer fields leaves the
// missing ones empty; field 10 runs to the end of the line.
//
// This is the contract for whoever writes DAT lines: a field whose text holds
// a comma or a quote (and no blank at its ends) can always be written quoted
// with its quotes doubled, «"Say ""hi"", Anna"», and reads back as written.
InputFields SplitFields(std::string_view line);

// The value of `letter` ("d", "m", "y", "h", "s") in `text` read through
// `picture` such as "dd.mm.yyyy": the characters of the text under the first
// run of that letter (either case) in the picture, spaces removed, as a
// 16-bit integer. 0 when the letter is not in the picture, when text and
// picture differ in length, or when the characters are not a number. Picture
// and text are cut to 20 characters first.
int ReadPictureValue(std::string_view picture, std::string_view text, char letter);

// A date as people write it: day, one separator, month name, one separator,
// four characters of year («17 Jan 1956», «7-jan-1956», «17 JANUARY 1956»,
// «17 Янв 1956», «17 января 1956», «17 Январь 1956»: any month name of
// MonthFromName), «17.01.1956» or «1956-01-17»; the Russian mark of the year
// may follow it («1998 г.», «2001г», «1998 Г»). A year that reads as 0
// («0000», «19x6») is the current year. Slashed forms («01/02/1956») are
// ambiguous and not read.
struct DateReading {
  bool readable = false;
  std::int32_t day = -1;              // the day number; -1 is also 16 November 1858
  bool currentYearTaken = false;      // the year read as 0
  bool outsideBothCalendars = false;  // 5-14 October 1582, read in the Gregorian calendar
};
DateReading ReadDate(std::string_view text, int currentYear);

// A clock time as people write it: hours, ":", "." or "h", two digits of
// minutes, optionally ":" and two digits of seconds, then optionally blanks
// and "am" or "pm" in any case, or "h" («10:30am», «10:30 AM», «10.30 am»,
// «1:30  pm», «14:30», «10h30», «10:30 h»); or hours and "h" alone («10h»).
// With am/pm the hours run to 12 (12 am is midnight), without to 23. Nothing
// for any other text («10-04», «25:10», «13:30 pm», «0104»).
std::optional<std::int32_t> ReadClockTime(std::string_view text);

// The clock-time field says that the time is not known: empty, "Unknown" in
// any case, or "?".
bool IsUnknownTime(std::string_view clockTime);

// A coordinate «037E35» / «118W15» / «55N45» / «33S52» as its packed
// degrees.minutes value (118.15 = 118°15'), negative for "W" and "S": digits
// of degrees, the hemisphere letter of its axis in either case, two digits of
// minutes. A text without a letter («37.58», «-37.35») is packed degrees and
// minutes as well, "-" for west or south. Nothing when the text is none of
// these, when the minutes are 60 or more, or beyond 180° of longitude or 90°
// of latitude.
enum class CoordinateAxis { kLongitude, kLatitude };
struct CoordinateReading {
  std::optional<double> value;
  bool withoutHemisphere = false;      // read from a text without a hemisphere letter
  bool decimalReadingDiffers = false;  // without a letter, and 37.58 read as decimal degrees is another place
};
CoordinateReading ReadCoordinate(std::string_view text, CoordinateAxis axis);

// A zone text «5.30» (packed hours.minutes) in thousandths of an hour,
// truncated and kept to 16 bits: 5500. Read from the digits, so that no binary
// fraction cuts it to 5499. A text that is not a number gives 0; a text
// whose first character is above "@" gives 256 × its code + the rest read as
// an integer (low 8 bits).
std::int16_t ParseZoneValue(std::string_view text);

// A zone offset «-03:00», «+5:30», «-3», «+10:00:00», «-3.00»: a sign ("+"
// west of Greenwich, "-" or none east), hours, and optionally ":" or "." with
// two digits of minutes and again of seconds. Nothing when it is none of
// these, or beyond 14 hours, or has minutes or seconds of 60 or more.
struct ZoneOffsetReading {
  std::int32_t seconds = 0;  // to add to the clock time for Universal Time
  double hours = 0.0;        // the unsigned decimal hours the record stores
  bool withSign = false;     // written with "+" or "-" («3:00» has none: east)
};
std::optional<ZoneOffsetReading> ReadZone(std::string_view text);

struct ParseSettings {
  bool replaceSpacesInNames = false;  // the name option: spaces in names become "_"
  int currentYear = 2000;             // for dates whose year reads as 0
};

// What of a line could not be read, or was read in a way its writer may not
// have meant; the record is filled all the same.
struct LineProblems {
  bool unreadableDate = false;               // Day is -1, no chart
  bool unreadableTime = false;               // a clock time that was given but not readable: noon without houses
  bool unreadableCoordinate = false;         // a coordinate that is not one: 0 was stored, no houses
  bool packedDecimalCoordinate = false;      // «37.58» read as 37°58', which as decimal degrees is another place
  bool unreadableZone = false;               // the clock time was taken as Universal Time, zone 0
  bool zoneFarFromLongitude = false;         // more than 3.5 hours from the longitude's mean time: a reversed sign?
  bool unsignedZone = false;                 // «3:00»: read as east of Greenwich
  bool lmtOffsetDisagrees = false;           // LMT whose offset is more than a minute off the longitude's mean time
  bool lmtNotInCapitals = false;             // «lmt»: read as a standard zone
  bool unknownPlaceWithCoordinates = false;  // an empty place or «Adelaide» with coordinates or a zone
  bool dateOutsideBothCalendars = false;     // 5-14 October 1582
  bool currentYearTaken = false;             // the year read as 0 and became the current year
  bool dayNumberMinusOne = false;            // 16 November 1858: Day -1, the chart computed from the date
  bool nameCut = false;                      // the name was longer than its field and was cut
  bool placeCut = false;                     // the place was longer than its field and was cut
  bool charactersNotInCp866 = false;         // set by the reader: characters of the line became "?"
  bool notUtf8ReadAsCp866 = false;           // set by the reader: a line of a UTF-8 file that is not UTF-8
  bool notUtf8ReadAsCp1251 = false;          // the same, read as CP1251

  bool operator==(const LineProblems&) const = default;
};

// Fills the head of `record` from one input line (CP866 bytes, line end
// removed): Name, Place, Day, Time (Universal Time in seconds), Longitude,
// Latitude, Zone, HouseSystem, DeltaT and the constant fields of a natal
// chart. The line is read as the driver reads it, at most 255 characters; any
// length and any bytes are safe. The point table is not touched.
LineProblems ParseInputLine(std::string_view line, const ParseSettings& settings, detail::ChartRecord& record);

// The day number of 16 November 1858, which the record cannot tell from a
// missing date.
inline constexpr std::int32_t kDayNumberOfMissingDate = -1;

}  // namespace dat2vlb
