// The progress of a conversion on a terminal: one line that is written again
// in place (a carriage return, no line feed) with the records written, the
// share of the input's lines read, the charts per second and the time left.
// Off a terminal the converter prints its dots instead, as it always has.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace dat2vlb {

// The line ends of a regular file, and one more where its last line has
// none: the lines the converter will read, near enough for a share of them
// (a blank line or text after the end of the text counts too). Nothing for
// what is not a regular file or cannot be read.
std::optional<std::uint64_t> CountLinesOfFile(const std::string& path);

struct ProgressFigures {
  std::uint64_t written = 0;  // records written
  std::uint64_t linesRead = 0;
  std::optional<std::uint64_t> lines;  // of the whole input, where known
  double seconds = 0.0;                // since the first record was read
};

// The line itself, without the carriage return: "Convert records: 12345
// written, 12% of 100000 lines, 2410 charts/s, 0:41 left"; at most `columns`
// characters, cut at a field where it is too long.
std::string ProgressText(const ProgressFigures& figures, std::size_t columns);

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  // `columns`: the terminal's width; the line keeps one column free so that
  // it never wraps.
  ProgressLine(std::optional<std::uint64_t> lines, std::size_t columns);

  // The text that moves the line on after a record, or "" until it is time
  // to draw it again (five times a second).
  std::string After(std::uint64_t written, std::uint64_t linesRead);
  // The line at the end of the run: all the lines read.
  std::string Final(std::uint64_t written, std::uint64_t linesRead);

 private:
  std::string Drawn(const ProgressFigures& figures);

  std::optional<std::uint64_t> lines_;
  std::size_t columns_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastDrawn_ = start_;
  std::size_t lastLength_ = 0;
};

}  // namespace dat2vlb
