// Quoting text for the machine-readable forms: JSON strings, CSV fields and
// XML character data. Each takes and returns UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace dat2vlb {

// A JSON string with its quotes: « " » and « \ » escaped, control characters
// as \u00XX.
std::string JsonString(std::string_view utf8);

// A CSV field in quotes, each quote inside doubled.
std::string CsvField(std::string_view utf8);

// Text that can stand inside an XML element or a quoted attribute: &, <, >,
// " and ' as entities; control characters other than tab, line feed and
// carriage return (which XML does not allow) as "?".
std::string XmlText(std::string_view utf8);

}  // namespace dat2vlb
