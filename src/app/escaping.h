// Quoting text for the machine-readable forms: JSON strings, CSV fields and
// XML character data. Each takes and returns UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace dat2vlb {

// A JSON string with its quotes: « " » and « \ » escaped; control characters
// (C0, DEL, C1) and the bidirectional controls as \uXXXX, so that the
// document keeps every character and still cannot steer a terminal.
std::string JsonString(std::string_view utf8);

// A CSV text field in quotes, each quote inside doubled. A field that a
// spreadsheet would take for a formula (beginning with =, +, - or @) gets a
// leading ' so that it is shown as text; control characters (as
// ConsoleSafeText says) become "?". Numeric columns do not pass through here.
std::string CsvField(std::string_view utf8);

// Text that can stand inside an XML element or a quoted attribute: &, <, >,
// " and ' as entities; control characters other than tab, line feed and
// carriage return (which XML does not allow) as "?".
std::string XmlText(std::string_view utf8);

}  // namespace dat2vlb
