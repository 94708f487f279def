// Test inputs in the encodings people's files come in: CP1251 and UTF-16 of a
// UTF-8 text (ASCII and Russian letters for CP1251; any character for UTF-16).
#pragma once

#include <string>

namespace dat2vlb::testing {

// The code points of a UTF-8 text (valid UTF-8 assumed).
inline std::u32string CodePoints(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += static_cast<std::size_t>(length);
    out.push_back(c);
  }
  return out;
}

// CP1251 of ASCII and Russian letters; "?" for anything else.
inline std::string Cp1251FromUtf8Text(const std::string& utf8) {
  std::string out;
  for (const char32_t c : CodePoints(utf8)) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c >= 0x410 && c <= 0x44F) {
      out.push_back(static_cast<char>(0xC0 + (c - 0x410)));
    } else if (c == 0x401) {
      out.push_back('\xA8');
    } else if (c == 0x451) {
      out.push_back('\xB8');
    } else {
      out.push_back('?');
    }
  }
  return out;
}

// UTF-16 of a UTF-8 text, without a byte-order mark.
inline std::string Utf16FromUtf8Text(const std::string& utf8, bool bigEndian) {
  std::string out;
  const auto unit = [&](char32_t u) {
    const char high = static_cast<char>((u >> 8) & 0xFF);
    const char low = static_cast<char>(u & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
  };
  for (const char32_t c : CodePoints(utf8)) {
    if (c >= 0x10000) {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      unit(c);
    }
  }
  return out;
}

}  // namespace dat2vlb::testing
