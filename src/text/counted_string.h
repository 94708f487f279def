// A string of at most `Max` characters, stored in records as one length byte
// followed by the characters (CP866). A longer value is cut silently to the
// maximum when it is assigned.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace dat2vlb::detail {

template <std::size_t Max>
class CountedString {
  static_assert(Max >= 1 && Max <= 255, "a counted string holds 1 to 255 characters");

 public:
  static constexpr std::size_t kMaxLength = Max;
  // Bytes the string takes in a record: the length byte and Max characters.
  static constexpr std::size_t kStoredSize = Max + 1;

  CountedString() = default;
  CountedString(std::string_view text) { Assign(text); }  // NOLINT: implicit like a string
  CountedString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }

  void Assign(std::string_view text) { text_.assign(text.substr(0, std::min(text.size(), Max))); }

  const std::string& String() const { return text_; }
  std::string_view View() const { return text_; }
  std::size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }

  friend bool operator==(const CountedString&, const CountedString&) = default;

 private:
  std::string text_;
};

}  // namespace dat2vlb::detail
