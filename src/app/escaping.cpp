/*
 * Each function makes one pass over the bytes and rewrites only ASCII ones, so multi-byte UTF-8
 * characters pass through whole; the input is not checked for being valid UTF-8.
 */
#include "app/escaping.h"

#include <cstdio>

namespace dat2vlb {

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    // Where char is signed, a byte such as 0xD0 is negative and would pass for a control character
    // below.
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(b));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string CsvField(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    // Commas and line breaks need no escape, since the field is always quoted; a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string XmlText(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // The cast keeps UTF-8 bytes from 0x80 up out of this test.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
          out += '?';
        } else {
          out += c;
        }
    }
  }
  return out;
}

}  // namespace dat2vlb
