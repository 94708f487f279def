// The forms in which vlbdump shows a chart record: readable text for people,
// JSON and CSV for scripts. Every function here returns UTF-8; the text form
// is turned into the console's encoding by the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "library/chart_record.h"
#include "library/library_reader.h"

namespace dat2vlb {

// The name of point `index` of the point table for people ("Sun",
// "Cusp 10 (MC)", "Lilith (mean apogee)") and as a key for scripts ("Sun",
// "Cusp10", "Lilith"). Indices outside the table give "".
std::string_view PointName(int index);
std::string_view PointKey(int index);

// The English name of house system `code` (0..19), "" for other codes.
std::string_view HouseSystemEnglishName(int code);

enum class SignStyle { kAbbreviation, kGlyph };

// An ecliptic longitude in degrees, minutes and seconds of its sign:
// «26°08'52" Cap», or «26°08'52" ♑» with glyphs. Rounded to the second; a
// longitude that rounds up to 30° of a sign shows as 0° of the next one.
std::string ZodiacPosition(double longitude, SignStyle style);

// A packed degrees.minutes coordinate of the record head (55.45 = 55°45')
// with its hemisphere letter: «55°45' N», «118°15' W».
std::string PackedCoordinate(float packed, char positiveLetter, char negativeLetter);

// The civil date of a day number, «17 Jan 1956»; dates before 15 October 1582
// are Julian-calendar dates and say so: «4 Oct 1582 (Julian)».
std::string CalendarDateText(std::int32_t dayNumber);

// The same date as yyyy-mm-dd (astronomical year, Julian before 15 Oct 1582).
std::string IsoDateText(std::int32_t dayNumber);

// What the Zone field of a record says. The converter stores two forms: for
// local mean time the signed offset from the longitude in packed
// hours.minutes (east of Greenwich negative), otherwise the size of the
// line's offset in decimal hours without its sign.
enum class ZoneForm {
  kUniversal,  // 0: local time is Universal Time (either form)
  kLocalMean,  // negative, or exactly the local-mean-time offset of the record's longitude
  kUnsigned,   // a standard zone of which only the size is known
  kNotAZone,   // more than 24 hours either way: the field is damaged
};

struct ZoneReading {
  ZoneForm Form = ZoneForm::kUniversal;
  // kLocalMean: local mean time minus UT, seconds (east positive).
  // kUnsigned: the size of the offset, seconds.
  std::int64_t OffsetSeconds = 0;
};

ZoneReading ReadZone(const ChartRecord& record);

struct TextOptions {
  SignStyle Signs = SignStyle::kAbbreviation;
  bool AllPoints = false;  // also the points the converter leaves unused (0, 47, 48-55)
};

// One record as readable text, `number` counted from 1.
std::string ChartText(const ChartRecord& record, std::size_t number, std::size_t count,
                      const TextOptions& options);

// A damage report of the reader as one line of text (no line end).
std::string DamageText(const LibraryDamage& damage, const LibraryContents& contents);

// JSON: one object per record on one line, and the document around them.
std::string RecordJson(const ChartRecord& record, std::size_t number, const std::vector<std::string>& damage);
std::string LibraryJsonHead(const std::string& path, const LibraryContents& contents);
inline constexpr std::string_view kLibraryJsonTail = "]}\n";

// CSV: a header line and one line per record, each ending in "\n".
std::string CsvHeader();
std::string RecordCsv(const ChartRecord& record, std::size_t number);

// A number as the shortest decimal text that reads back as the same value.
std::string ExactNumber(double value);
std::string ExactNumber(float value);

}  // namespace dat2vlb
