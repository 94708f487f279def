// Text layout of the notices: the word-wrap of the message box and the
// centring of its lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dat2vlb {

inline constexpr std::size_t kMessageLineWidth = 48;

struct MessageLines {
  std::string line1, line2, line3;
  int count = 2;  // 3 when a third line exists, else 2
};

// Breaks a message into at most three lines of up to 48 characters at spaces;
// a word longer than a line is cut; whatever remains after line 2 becomes
// line 3, cut to 48 characters.
MessageLines WrapMessage(std::string_view text);

// The line centred in a field of `width` columns; the extra blank of an odd
// difference goes to the right, and a line as long as the field or longer is
// returned unchanged.
std::string CentreInField(std::string_view line, std::size_t width);

}  // namespace dat2vlb
