#include "app/escaping.h"

#include <cstdio>

#include "ui/console_text.h"

namespace dat2vlb {
namespace {

std::string UnicodeEscape(unsigned character) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\u%04x", character);
  return escape;
}

// The length of a C1 or bidirectional control at the start of `text`, and
// its character; 0 when there is none. JSON allows these raw, but they steer
// a terminal (C1) or reorder the text shown (the bidirectional controls).
std::size_t ControlSequenceAt(std::string_view text, unsigned& character) {
  const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  if (byte(0) == 0xC2 && byte(1) >= 0x80 && byte(1) <= 0x9F) {
    character = byte(1);
    return 2;
  }
  if (byte(0) == 0xD8 && byte(1) == 0x9C) {
    character = 0x061C;
    return 2;
  }
  if (byte(0) == 0xE2 && (byte(1) == 0x80 || byte(1) == 0x81) && byte(2) >= 0x80 && byte(2) <= 0xBF) {
    const unsigned c = 0x2000u + ((byte(1) & 0x3Fu) << 6) + (byte(2) & 0x3Fu);
    if (c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) {
      character = c;
      return 3;
    }
  }
  return 0;
}

// The characters with which a spreadsheet begins a formula.
bool StartsAFormula(std::string_view text) {
  return !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@');
}

}  // namespace

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  while (!utf8.empty()) {
    const char c = utf8.front();
    const auto b = static_cast<unsigned char>(c);
    unsigned control = 0;
    if (const std::size_t length = ControlSequenceAt(utf8, control); length != 0) {
      out += UnicodeEscape(control);
      utf8.remove_prefix(length);
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20 || b == 0x7F) {
      out += UnicodeEscape(b);
    } else {
      out += c;
    }
    utf8.remove_prefix(1);
  }
  return out + "\"";
}

std::string CsvField(std::string_view utf8) {
  std::string out = "\"";
  if (StartsAFormula(utf8)) out += '\'';
  for (char c : ConsoleSafeText(utf8, ConsoleEncoding::kUtf8)) {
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
