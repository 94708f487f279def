// Bit casts and the shortest exact text of a number, where the standard
// library of a platform lacks them: the libc++ of Debian's Emscripten has no
// std::bit_cast and no floating-point std::to_chars / std::from_chars. Where
// the library has them they are used as they stand; elsewhere the portable
// forms below give the same results (tests/platform/number_text_test.cpp
// compares the two on the native build).
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#if __has_include(<bit>)
#include <bit>
#endif

namespace dat2vlb::detail::platform {

// The bits of `from` as a `To` of the same size.
template <typename To, typename From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>) inline To
    BitCast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
#endif
}

// The shortest text that reads back as exactly `value`, as std::to_chars
// without a format writes it: the fixed or the scientific form ("1e+20",
// "1.5e-07"), whichever is shorter, the fixed one on a tie; "inf", "-inf",
// "nan".
std::string ShortestText(double value);
std::string ShortestText(float value);

// A decimal number in the form std::from_chars reads (an optional minus sign,
// digits with an optional point and exponent; no blanks, no plus sign) as the
// nearest double; nothing unless all of `text` is such a number.
std::optional<double> ReadDouble(std::string_view text);

namespace portable {
// The portable forms, compiled on every platform so that the tests can hold
// them against the standard library's.
std::string ShortestTextPortable(double value);
std::string ShortestTextPortable(float value);
std::optional<double> ReadDoublePortable(std::string_view text);
}  // namespace portable

}  // namespace dat2vlb::detail::platform
