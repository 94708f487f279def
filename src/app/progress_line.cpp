/*
 * Builds the text of a progress line that is redrawn in place, and counts a file's lines
 * beforehand so that a share and a time left can be given. ProgressLine keeps the start time, the
 * last drawing time and the last length; After and Final gather the figures, ProgressText words
 * them, and Drawn adds the carriage return and the blanks. Nothing is printed here: the caller
 * writes the returned string, and must write each one, since the next is padded against its
 * length.
 */
#include "app/progress_line.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/files.h"

namespace dat2vlb {
namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(200);
constexpr char kPrefix[] = "Convert records: ";

// The pattern must hold exactly one %llu; the parameter type makes a std::uint64_t fit it on
// platforms where that is another integer type.
std::string Format(const char* pattern, unsigned long long value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

std::string Duration(double seconds) {
  // Rounded before it is split, so 59.6 seconds become 60 and print as "1:00", not "0:60"; 3725
  // print as "1:02:05".
  const auto whole = static_cast<unsigned long long>(seconds + 0.5);
  char buffer[64];
  if (whole >= 3600) {
    std::snprintf(buffer, sizeof buffer, "%llu:%02llu:%02llu", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(buffer, sizeof buffer, "%llu:%02llu", whole / 60, whole % 60);
  }
  return buffer;
}

}  // namespace

std::optional<std::uint64_t> CountLinesOfFile(const std::string& path) {
  // Only a regular file is opened a second time: a pipe's reader would wait
  // for a writer, or take lines from the converter.
  if (detail::platform::KindOfPath(path) != detail::platform::PathKind::kRegularFile) return std::nullopt;
  detail::platform::File file;
  // Asked again of the opened file, as the path may have come to name something else since the
  // check above.
  if (!file.Open(path, detail::platform::OpenMode::kRead) || !file.IsRegularFile()) return std::nullopt;
  std::vector<char> block(1 << 16);
  std::uint64_t lineEnds = 0;
  // Starts as a line end so that an empty file counts 0 lines; "a\nb" counts 1 + 1 = 2.
  char last = '\n';
  for (;;) {
    const std::optional<std::size_t> got = file.Read(block.data(), block.size());
    // A count broken off by a read error would give a wrong share, so none is returned.
    if (!got) return std::nullopt;
    if (*got == 0) break;
    lineEnds +=
        static_cast<std::uint64_t>(std::count(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(*got), '\n'));
    last = block[*got - 1];
  }
  return lineEnds + (last == '\n' ? 0 : 1);
}

std::string ProgressText(const ProgressFigures& figures, std::size_t columns) {
  std::vector<std::string> fields = {Format("%llu written", figures.written)};
  // Zero lines count as unknown, which keeps the division below from dividing by zero.
  const bool known = figures.lines && *figures.lines > 0;
  if (known) {
    // Held at the total, so the share stays at 100% if more lines are read than were counted.
    const std::uint64_t read = std::min(figures.linesRead, *figures.lines);
    fields.push_back(Format("%llu%%", read * 100 / *figures.lines) + Format(" of %llu lines", *figures.lines));
  } else {
    fields.push_back(Format("%llu lines read", figures.linesRead));
  }
  if (figures.seconds > 0.0 && figures.written > 0) {
    const double rate = static_cast<double>(figures.written) / figures.seconds;
    fields.push_back(Format("%llu charts/s", static_cast<unsigned long long>(rate + 0.5)));
    // The strict comparison also keeps the unsigned subtraction below from wrapping. With 250 of
    // 1000 lines read in 10 seconds, 750 / 25 gives "0:30 left".
    if (known && figures.linesRead > 0 && figures.linesRead < *figures.lines) {
      const double linesPerSecond = static_cast<double>(figures.linesRead) / figures.seconds;
      fields.push_back(Duration(static_cast<double>(*figures.lines - figures.linesRead) / linesPerSecond) + " left");
    }
  }
  std::string text = kPrefix;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string next = (i == 0 ? "" : ", ") + fields[i];
    // Stops at the first field that does not fit; a shorter one after it is not tried, so the
    // fields shown are always the leading ones.
    if (text.size() + next.size() > columns) break;
    text += next;
  }
  return text;
}

ProgressLine::ProgressLine(std::optional<std::uint64_t> lines, std::size_t columns)
    : lines_(lines), columns_(columns > 1 ? columns - 1 : 1) {}

std::string ProgressLine::After(std::uint64_t written, std::uint64_t linesRead) {
  const Clock::time_point now = Clock::now();
  // lastDrawn_ starts equal to start_, so a run shorter than the interval draws nothing until
  // Final, which skips this test.
  if (now - lastDrawn_ < kRedrawEvery) return {};
  lastDrawn_ = now;
  return Drawn({written, linesRead, lines_, std::chrono::duration<double>(now - start_).count()});
}

std::string ProgressLine::Final(std::uint64_t written, std::uint64_t linesRead) {
  const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
  // The lines were all read: the share is whole.
  return Drawn({written, linesRead, std::optional<std::uint64_t>(linesRead), seconds});
}

std::string ProgressLine::Drawn(const ProgressFigures& figures) {
  const std::string text = ProgressText(figures, columns_);
  // Blanks over what a longer line before left.
  const std::size_t blanks = lastLength_ > text.size() ? lastLength_ - text.size() : 0;
  // The length without the blanks: after a line of 60 characters, one of 52 gets 8 blanks, and the
  // next has only those 52 to cover.
  lastLength_ = text.size();
  return "\r" + text + std::string(blanks, ' ');
}

}  // namespace dat2vlb
