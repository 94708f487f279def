#include "ui/message_layout.h"

namespace dat2vlb {
namespace {

std::string_view DropTrailingSpaces(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string_view DropLeadingSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

// Takes the longest part of `rest` up to a space that fits in one line (or the
// first 48 characters of a longer word) and leaves `rest` at the next
// non-space character.
std::string TakeLine(std::string_view& rest) {
  std::size_t end = rest.size();
  if (rest.size() > kMessageLineWidth) {
    end = kMessageLineWidth;
    while (end > 0 && rest[end] != ' ') --end;
    if (end == 0) end = kMessageLineWidth;
  }
  std::string line(DropTrailingSpaces(rest.substr(0, end)));
  rest = DropLeadingSpaces(rest.substr(end));
  return line;
}

}  // namespace

MessageLines WrapMessage(std::string_view text) {
  MessageLines lines;
  std::string_view rest = text;
  lines.line1 = TakeLine(rest);
  lines.line2 = TakeLine(rest);
  lines.line3 = std::string(rest.substr(0, kMessageLineWidth));
  lines.count = lines.line3.empty() ? 2 : 3;
  return lines;
}

std::string CentreInField(std::string_view line, std::size_t width) {
  if (line.size() >= width) return std::string(line);
  const std::size_t left = (width - line.size()) / 2;
  return std::string(left, ' ') + std::string(line) + std::string(width - line.size() - left, ' ');
}

}  // namespace dat2vlb
