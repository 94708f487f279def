/*
 * Collects what was odd about the input during a run and writes it to a stream as a summary at the
 * end. Remarks about lines go through Note into one LineList for each LineRemark kind, while
 * remarks about the run as a whole are kept as finished sentences. Report then prints one line for
 * each kind that occurred, followed by the run's own remarks in the order they came. The wording
 * comes from the ProgramTexts in use, so this code deals only with kinds, numbers and arguments.
 */
#include "app/run_remarks.h"

#include <utility>

#include "app/input_parser.h"
#include "library/chart_record.h"
#include "app/text_input.h"
#include "platform/console.h"
#include "ui/console_text.h"

namespace dat2vlb {

using detail::ChartRecord;

// Only the first kListed numbers are stored, but each call is counted, so memory stays fixed
// however many lines have the problem. The numbers keep the order of the calls and are not checked
// for duplicates.
void LineList::Add(unsigned long lineNumber) {
  if (count_ < kListed) listed_[count_] = lineNumber;
  ++count_;
}

std::string LineList::Text(const ProgramTexts& texts) const {
  std::string text;
  for (std::size_t i = 0; i < count_ && i < kListed; ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(listed_[i]);
  }
  // The list made so far becomes {1} of the pattern and the remainder {2}: with three more lines
  // than kListed the text ends in "and 3 more".
  if (count_ > kListed) text = texts.Format(TextId::kLineListAndMore, {text, std::to_string(count_ - kListed)});
  return text;
}

// One line may have several problems and is then noted under each of them. The order of the tests
// does not affect the report, which follows the order of LineRemark. A new flag in LineProblems
// needs a test here, a kind in LineRemark and a case in Text. kPolarNoticeNotShown is not set
// here, as it comes from ChartNotices::Show.
void RunRemarks::NoteLine(unsigned long lineNumber, const LineProblems& problems) {
  if (problems.unreadableDate) Note(LineRemark::kUnreadableDate, lineNumber);
  if (problems.unreadableTime) Note(LineRemark::kUnreadableTime, lineNumber);
  if (problems.unreadableCoordinate) Note(LineRemark::kUnreadableCoordinate, lineNumber);
  if (problems.unknownPlaceWithCoordinates) Note(LineRemark::kUnknownPlaceWithCoordinates, lineNumber);
  if (problems.unreadableZone) Note(LineRemark::kUnreadableZone, lineNumber);
  if (problems.zoneFarFromLongitude) Note(LineRemark::kZoneFarFromLongitude, lineNumber);
  if (problems.unsignedZone) Note(LineRemark::kUnsignedZone, lineNumber);
  if (problems.lmtOffsetDisagrees) Note(LineRemark::kLmtOffsetDisagrees, lineNumber);
  if (problems.lmtNotInCapitals) Note(LineRemark::kLmtNotInCapitals, lineNumber);
  if (problems.dateOutsideBothCalendars) Note(LineRemark::kDateOutsideBothCalendars, lineNumber);
  if (problems.packedDecimalCoordinate) Note(LineRemark::kPackedDecimalCoordinate, lineNumber);
  if (problems.currentYearTaken) Note(LineRemark::kCurrentYearTaken, lineNumber);
  if (problems.dayNumberMinusOne) Note(LineRemark::kDayNumberMinusOne, lineNumber);
  if (problems.nameCut) Note(LineRemark::kNameCut, lineNumber);
  if (problems.placeCut) Note(LineRemark::kPlaceCut, lineNumber);
  if (problems.charactersNotInCp866) Note(LineRemark::kCharactersNotInCp866, lineNumber);
  if (problems.notUtf8ReadAsCp866) Note(LineRemark::kNotUtf8ReadAsCp866, lineNumber);
  if (problems.notUtf8ReadAsCp1251) Note(LineRemark::kNotUtf8ReadAsCp1251, lineNumber);
}

// What a kind of remark says of its lines.
std::string RunRemarks::Text(LineRemark kind) const {
  // There is no default case, so a compiler that checks switches over enums can point out a kind
  // without a text. The empty string after the switch serves only values that match no case.
  switch (kind) {
    case LineRemark::kUnreadableDate: return texts_.Format(TextId::kRemarkUnreadableDate);
    case LineRemark::kUnreadableTime: return texts_.Format(TextId::kRemarkUnreadableTime);
    case LineRemark::kUnreadableCoordinate: return texts_.Format(TextId::kRemarkUnreadableCoordinate);
    case LineRemark::kUnknownPlaceWithCoordinates: return texts_.Format(TextId::kRemarkUnknownPlaceWithCoordinates);
    case LineRemark::kPolarNoticeNotShown: return texts_.Format(TextId::kRemarkPolarNoticeNotShown);
    case LineRemark::kUnreadableZone: return texts_.Format(TextId::kRemarkUnreadableZone);
    case LineRemark::kZoneFarFromLongitude: return texts_.Format(TextId::kRemarkZoneFarFromLongitude);
    case LineRemark::kUnsignedZone: return texts_.Format(TextId::kRemarkUnsignedZone);
    case LineRemark::kLmtOffsetDisagrees: return texts_.Format(TextId::kRemarkLmtOffsetDisagrees);
    case LineRemark::kLmtNotInCapitals: return texts_.Format(TextId::kRemarkLmtNotInCapitals);
    case LineRemark::kDateOutsideBothCalendars: return texts_.Format(TextId::kRemarkDateOutsideBothCalendars);
    case LineRemark::kPackedDecimalCoordinate: return texts_.Format(TextId::kRemarkPackedDecimalCoordinate);
    case LineRemark::kCurrentYearTaken:
      return texts_.Format(TextId::kRemarkCurrentYearTaken, {std::to_string(currentYear_)});
    case LineRemark::kCharactersNotInCp866: return texts_.Format(TextId::kRemarkCharactersNotInCp866);
    case LineRemark::kNotUtf8ReadAsCp866: return texts_.Format(TextId::kRemarkNotUtf8ReadAsCp866);
    case LineRemark::kNotUtf8ReadAsCp1251: return texts_.Format(TextId::kRemarkNotUtf8ReadAsCp1251);
    case LineRemark::kDayNumberMinusOne: return texts_.Format(TextId::kRemarkDayNumberMinusOne);
    case LineRemark::kNameCut:
      // The limit is taken from the record's own field type, so the remark stays true if the
      // length of the field changes.
      return texts_.Format(TextId::kRemarkNameCut, {std::to_string(decltype(ChartRecord::name)::kMaxLength)});
    case LineRemark::kPlaceCut:
      return texts_.Format(TextId::kRemarkPlaceCut, {std::to_string(decltype(ChartRecord::place)::kMaxLength)});
  }
  return {};
}

void RunRemarks::Note(LineRemark kind, unsigned long lineNumber) {
  // The kind is itself the index, so the enumerators must run from 0 without reaching the size of
  // lines_; Report turns the index back into a kind in the same way.
  lines_[static_cast<std::size_t>(kind)].Add(lineNumber);
}

void RunRemarks::NoteRun(std::string remark) { runRemarks_.push_back(std::move(remark)); }

void RunRemarks::NoteTextAfterEnd(const TextAfterEnd& afterEnd, unsigned long lastLine) {
  // Remarks only on text that was really left unread: the input must have ended at a Ctrl-Z, and
  // more than line ends must follow it. Files that close with a Ctrl-Z and a few line ends thus
  // give no remark.
  if (!afterEnd.ctrlZ || afterEnd.onlyLineEnds) return;
  const std::uint64_t lines = afterEnd.lines;
  NoteRun(texts_.Format(TextId::kRemarkTextAfterCtrlZ,
                        {std::to_string(lastLine), texts_.Count(TextId::kCountBytes, afterEnd.bytes),
                         texts_.Count(TextId::kCountLineEnds, lines)}));
}

void RunRemarks::NoteInputReadAsCp1251() { NoteRun(texts_.Format(TextId::kRemarkInputReadAsCp1251)); }

// Both stores must be empty, as a run can have a remark of its own without any line being noted,
// such as input read as CP1251.
bool RunRemarks::empty() const {
  for (const LineList& lines : lines_) {
    if (!lines.empty()) return false;
  }
  return runRemarks_.empty();
}

const LineList& RunRemarks::Lines(LineRemark kind) const { return lines_[static_cast<std::size_t>(kind)]; }

// Changes nothing in the object, so a second call would print the same remarks again.
void RunRemarks::Report(std::FILE* err) const {
  // In the encoding of standard error: the Russian texts are UTF-8.
  const ConsoleEncoding encoding = ConsoleEncodingFor(err);
  // Kinds come out in the order of LineRemark, whichever was met first in the input.
  for (std::size_t kind = 0; kind < kKindCount; ++kind) {
    const LineList& lines = lines_[kind];
    if (lines.empty()) continue;
    // Through the platform's console output: a folder named in the remarks
    // may hold letters that a Windows console shows only as Unicode.
    const std::string remark = texts_.Format(
        TextId::kLinesRemark,
        {texts_.Count(TextId::kCountLines, lines.Count()), Text(static_cast<LineRemark>(kind)), lines.Text(texts_)});
    detail::platform::WriteText(err, "dat2vlb: " + InConsoleEncoding(remark, encoding) + "\n");
  }
  // A remark may name a folder of the configuration file: shown with its
  // control characters replaced.
  for (const std::string& remark : runRemarks_) {
    // The conversion comes first because ConsoleSafeText works on text already in the console's
    // encoding, which it is told.
    detail::platform::WriteText(err,
                                "dat2vlb: " + ConsoleSafeText(InConsoleEncoding(remark, encoding), encoding) + "\n");
  }
}

}  // namespace dat2vlb
