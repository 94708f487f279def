#include "app/run_remarks.h"

#include <utility>

#include "app/input_parser.h"
#include "library/chart_record.h"
#include "app/text_input.h"
#include "platform/console.h"

namespace dat2vlb {

void LineList::Add(unsigned long lineNumber) {
  if (count_ < kListed) listed_[count_] = lineNumber;
  ++count_;
}

std::string LineList::Text() const {
  std::string text;
  for (std::size_t i = 0; i < count_ && i < kListed; ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(listed_[i]);
  }
  if (count_ > kListed) text += " and " + std::to_string(count_ - kListed) + " more";
  return text;
}

void RunRemarks::NoteLine(unsigned long lineNumber, const LineProblems& problems) {
  if (problems.unreadableDate) Note(LineRemark::kUnreadableDate, lineNumber);
  if (problems.unreadableTime) Note(LineRemark::kUnreadableTime, lineNumber);
  if (problems.unreadableCoordinate) Note(LineRemark::kUnreadableCoordinate, lineNumber);
  if (problems.unreadableZone) Note(LineRemark::kUnreadableZone, lineNumber);
  if (problems.packedDecimalCoordinate) Note(LineRemark::kPackedDecimalCoordinate, lineNumber);
  if (problems.currentYearTaken) Note(LineRemark::kCurrentYearTaken, lineNumber);
  if (problems.dayNumberMinusOne) Note(LineRemark::kDayNumberMinusOne, lineNumber);
  if (problems.nameCut) Note(LineRemark::kNameCut, lineNumber);
  if (problems.placeCut) Note(LineRemark::kPlaceCut, lineNumber);
  if (problems.charactersNotInCp866) Note(LineRemark::kCharactersNotInCp866, lineNumber);
}

// What a kind of remark says of its lines.
std::string RunRemarks::Text(LineRemark kind) const {
  switch (kind) {
    case LineRemark::kUnreadableDate:
      return "an unreadable date (no chart)";
    case LineRemark::kUnreadableTime:
      return "an unreadable time (computed for noon)";
    case LineRemark::kUnreadableCoordinate:
      return "an unreadable coordinate (computed without houses)";
    case LineRemark::kPolarNoticeNotShown:
      return "a polar-latitude notice that was not shown (equal houses from the MC)";
    case LineRemark::kUnreadableZone:
      return "an unreadable zone (the clock time taken as Universal Time, zone 0)";
    case LineRemark::kPackedDecimalCoordinate:
      return "a coordinate without a hemisphere letter, read as degrees and minutes (37.58 as 37 deg 58 min, "
             "not 37.58 deg)";
    case LineRemark::kCurrentYearTaken:
      return "a year that reads as 0, taken as the current year " + std::to_string(currentYear_) +
             " (the library depends on the day of the run)";
    case LineRemark::kCharactersNotInCp866:
      return "characters that CP866 cannot hold or malformed UTF-8 (written as ?)";
    case LineRemark::kDayNumberMinusOne:
      return "the date 16 November 1858, stored as day -1, which also marks a missing date (readers of the "
             "library may show the chart without a date)";
    case LineRemark::kNameCut:
      return "a name longer than " + std::to_string(decltype(ChartRecord::name)::kMaxLength) +
             " characters, cut to that length";
    case LineRemark::kPlaceCut:
      return "a place longer than " + std::to_string(decltype(ChartRecord::place)::kMaxLength) +
             " characters, cut to that length";
  }
  return {};
}

void RunRemarks::Note(LineRemark kind, unsigned long lineNumber) {
  lines_[static_cast<std::size_t>(kind)].Add(lineNumber);
}

void RunRemarks::NoteRun(std::string remark) { runRemarks_.push_back(std::move(remark)); }

void RunRemarks::NoteTextAfterEnd(const TextAfterEnd& afterEnd, unsigned long lastLine) {
  if (!afterEnd.ctrlZ || afterEnd.onlyLineEnds) return;
  const std::uint64_t lines = afterEnd.lines;
  NoteRun("the text ends at the Ctrl-Z after line " + std::to_string(lastLine) + ": the rest of the file (" +
          std::to_string(afterEnd.bytes) + (afterEnd.bytes == 1 ? " byte" : " bytes") + ", " +
          std::to_string(lines) + (lines == 1 ? " line end" : " line ends") + ") was not read");
}

bool RunRemarks::empty() const {
  for (const LineList& lines : lines_) {
    if (!lines.empty()) return false;
  }
  return runRemarks_.empty();
}

const LineList& RunRemarks::Lines(LineRemark kind) const { return lines_[static_cast<std::size_t>(kind)]; }

void RunRemarks::Report(std::FILE* err) const {
  for (std::size_t kind = 0; kind < kKindCount; ++kind) {
    const LineList& lines = lines_[kind];
    if (lines.empty()) continue;
    // Through the platform's console output: a folder named in the remarks
    // may hold letters that a Windows console shows only as Unicode.
    platform::WriteText(err, "dat2vlb: " + std::to_string(lines.Count()) + " line" + (lines.Count() == 1 ? "" : "s") +
                                 " with " + Text(static_cast<LineRemark>(kind)) + ": " + lines.Text() + "\n");
  }
  for (const std::string& remark : runRemarks_) platform::WriteText(err, "dat2vlb: " + remark + "\n");
}

}  // namespace dat2vlb
