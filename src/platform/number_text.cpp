// The shortest exact text of a number and the reading of a decimal, through
// the standard library where it has them and portably where it does not.
#include "platform/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <version>

#if defined(__cpp_lib_to_chars)
#include <charconv>
#include <system_error>
#define DAT2VLB_HAS_FLOAT_CHARCONV 1
#endif

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>

// In the browser the C library's printf and strtod compute in a long double
// that WebAssembly emulates in software: some 2 ms a chart for vlbdump's JSON.
// The browser's own shortest text of a number is the same text in a
// thousandth of the time: toExponential() without a digit count gives the
// fewest digits that read back as the number, the closest of them, as
// std::to_chars does. (A float has no such text in the browser: its digits
// are searched as printf's are, read back through Math.fround.)
// (The bodies are JavaScript, which clang-format would lay out as C++.)
// clang-format off
EM_JS(void, ShortestTextInBrowser, (double value, char* text, int size), {
  stringToUTF8(value.toExponential(), text, size);
});
EM_JS(void, ShortestSingleTextInBrowser, (float value, char* text, int size), {
  let written = value.toExponential(8);
  for (let digits = 0; digits < 8; ++digits) {
    const candidate = value.toExponential(digits);
    if (Math.fround(Number(candidate)) === value) {
      written = candidate;
      break;
    }
  }
  stringToUTF8(written, text, size);
});
// clang-format on
#endif

namespace dat2vlb::detail::platform {
namespace portable {
namespace {

// What the C library reads back from a text in scientific form.
template <typename Number>
Number ReadBack(const char* text) {
  if constexpr (std::is_same_v<Number, float>) {
    return std::strtof(text, nullptr);
  } else {
    return std::strtod(text, nullptr);
  }
}

// Writes `value` with `precision` digits after the point in scientific form
// into `text`; true when that text reads back as `value`.
template <typename Number>
bool WriteScientific(Number value, int precision, char (&text)[64]) {
  std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
  return ReadBack<Number>(text) == value;
}

// The shortest text in scientific form that reads back as `value`. printf
// rounds to the
// nearest, so the fewest digits that read back are the digits std::to_chars
// gives too. A text that reads back still does with one digit more, so the
// fewest are found by halving the range of digit counts, starting where most
// computed values are (15 digits).
template <typename Number>
void ShortestScientific(Number value, char (&text)[64]) {
  constexpr int kMostPrecision = std::is_same_v<Number, float> ? 8 : 16;  // digits after the point
  constexpr int kFirstGuess = std::is_same_v<Number, float> ? 5 : 14;
  int low = 0;                // fewer than low + 1 digits do not read back
  int high = kMostPrecision;  // high + 1 digits read back
  if (WriteScientific(value, kFirstGuess, text)) {
    high = kFirstGuess;
  } else {
    low = kFirstGuess + 1;
  }
  while (low < high) {
    const int middle = (low + high) / 2;
    if (WriteScientific(value, middle, text)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  WriteScientific(value, high, text);
}

// The digits and the exponent of a text in scientific form ("1.25e+02",
// "1e-7").
void ReadScientific(std::string_view written, std::string& digits, int& exponent) {
  const std::size_t e = written.find('e');
  digits.clear();
  for (char c : written.substr(0, e)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  exponent = std::atoi(written.data() + e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::string ScientificForm(const std::string& digits, int exponent) {
  std::string text(1, digits.front());
  if (digits.size() > 1) text += "." + digits.substr(1);
  const int magnitude = exponent < 0 ? -exponent : exponent;
  text += exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) text += '0';
  return text + std::to_string(magnitude);
}

// The fixed form of a number whose shortest digits are `digits` with the
// first at `exponent`. An integer longer than its digits is written with its
// exact digits, not padded with zeros, as std::to_chars writes it (the same
// number of characters).
template <typename Number>
std::string FixedForm(Number value, const std::string& digits, int exponent) {
  const int count = static_cast<int>(digits.size());
  if (exponent < 0) return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  if (exponent + 1 >= count) {
    char exact[512];
    std::snprintf(exact, sizeof exact, "%.0f", static_cast<double>(value));
    return exact;
  }
  const auto integerDigits = static_cast<std::size_t>(exponent + 1);
  return digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}

// Where the digits come from: the C library's printf, searched as above, or
// the browser's own shortest text of a number (see ShortestTextInBrowser).
enum class DigitSource { kPrintf, kBrowser };

template <typename Number>
void ShortestDigits(Number value, DigitSource source, std::string& digits, int& exponent) {
  char text[64];
#if defined(__EMSCRIPTEN__)
  if (source == DigitSource::kBrowser) {
    if constexpr (std::is_same_v<Number, float>) {
      ShortestSingleTextInBrowser(value, text, sizeof text);
    } else {
      ShortestTextInBrowser(value, text, sizeof text);
    }
    ReadScientific(text, digits, exponent);
    return;
  }
#else
  (void)source;
#endif
  ShortestScientific(value, text);
  ReadScientific(text, digits, exponent);
}

template <typename Number>
std::string Shortest(Number value, DigitSource source) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  std::string digits;
  int exponent = 0;
  ShortestDigits(std::fabs(value), source, digits, exponent);
  const std::string fixed = FixedForm(std::fabs(value), digits, exponent);
  const std::string scientific = ScientificForm(digits, exponent);
  return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True when `text` is a decimal number as std::from_chars reads one.
bool IsDecimal(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  std::size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == text.size();
}

}  // namespace

std::string ShortestTextPortable(double value) { return Shortest(value, DigitSource::kPrintf); }
std::string ShortestTextPortable(float value) { return Shortest(value, DigitSource::kPrintf); }

#if defined(__EMSCRIPTEN__)
std::string ShortestTextOfBrowser(double value) { return Shortest(value, DigitSource::kBrowser); }
std::string ShortestTextOfBrowser(float value) { return Shortest(value, DigitSource::kBrowser); }
#endif

std::optional<double> ReadDoublePortable(std::string_view text) {
  if (!IsDecimal(text)) return std::nullopt;
  const std::string terminated(text);
  errno = 0;
  const double value = std::strtod(terminated.c_str(), nullptr);
  if (errno == ERANGE) return std::nullopt;
  return value;
}

}  // namespace portable

#if defined(DAT2VLB_HAS_FLOAT_CHARCONV)
namespace {
template <typename Number>
std::string ShortestByStandardLibrary(Number value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
}  // namespace

std::string ShortestText(double value) { return ShortestByStandardLibrary(value); }
std::string ShortestText(float value) { return ShortestByStandardLibrary(value); }

std::optional<double> ReadDouble(std::string_view text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}
#elif defined(__EMSCRIPTEN__)
std::string ShortestText(double value) { return portable::ShortestTextOfBrowser(value); }
std::string ShortestText(float value) { return portable::ShortestTextOfBrowser(value); }
std::optional<double> ReadDouble(std::string_view text) { return portable::ReadDoublePortable(text); }
#else
std::string ShortestText(double value) { return portable::ShortestTextPortable(value); }
std::string ShortestText(float value) { return portable::ShortestTextPortable(value); }
std::optional<double> ReadDouble(std::string_view text) { return portable::ReadDoublePortable(text); }
#endif

}  // namespace dat2vlb::detail::platform
