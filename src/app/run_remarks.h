// The remarks after the run: which input lines were not read as they stand,
// one line on standard error for each kind of remark, naming the first lines
// of that kind and counting the rest (a file of a million bad lines must not
// make the run grow).
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "app/program_texts.h"

namespace dat2vlb {

struct LineProblems;
struct TextAfterEnd;

// The numbers of some input lines: the first kListed of them and how many
// there were in all.
class LineList {
 public:
  static constexpr std::size_t kListed = 20;

  void Add(unsigned long lineNumber);
  std::size_t Count() const { return count_; }
  bool empty() const { return count_ == 0; }
  // "3, 7, 12" or, past kListed lines, "1, 2, ..., 20 and 5 more".
  std::string Text(const ProgramTexts& texts = ProgramTexts()) const;

 private:
  std::array<unsigned long, kListed> listed_{};
  std::size_t count_ = 0;
};

// The kinds of line remarks, in the order the remarks are printed.
enum class LineRemark {
  kUnreadableDate,
  kUnreadableTime,
  kUnreadableCoordinate,
  kUnknownPlaceWithCoordinates,
  kPolarNoticeNotShown,
  kUnreadableZone,
  kZoneFarFromLongitude,
  kUnsignedZone,
  kLmtOffsetDisagrees,
  kLmtNotInCapitals,
  kPackedDecimalCoordinate,
  kCurrentYearTaken,
  kDayNumberMinusOne,
  kDateOutsideBothCalendars,
  kNameCut,
  kPlaceCut,
  kCharactersNotInCp866,
  kNotUtf8ReadAsCp866,
  kNotUtf8ReadAsCp1251,
  kLast = kNotUtf8ReadAsCp1251,  // keep last: the number of kinds
};

class RunRemarks {
 public:
  // `currentYear`: the year taken for dates whose year reads as 0; the
  // remarks are worded in the language of `texts`.
  explicit RunRemarks(int currentYear = 2000, ProgramTexts texts = ProgramTexts())
      : currentYear_(currentYear), texts_(texts) {}

  // Notes every problem the parser found in one line.
  void NoteLine(unsigned long lineNumber, const LineProblems& problems);
  void Note(LineRemark kind, unsigned long lineNumber);
  // A remark about the run as a whole, printed after the line remarks.
  void NoteRun(std::string remark);
  // Says what followed the Ctrl-Z that ended the text after line `lastLine`,
  // when anything but line ends did.
  void NoteTextAfterEnd(const TextAfterEnd& afterEnd, unsigned long lastLine);
  // Says that the input was found to be CP1251 and read so.
  void NoteInputReadAsCp1251();

  bool empty() const;
  const LineList& Lines(LineRemark kind) const;

  // One line per kind that occurred:
  // "dat2vlb: 2 lines with an unreadable date (no chart): 3, 9".
  void Report(std::FILE* err) const;

 private:
  static constexpr std::size_t kKindCount = static_cast<std::size_t>(LineRemark::kLast) + 1;
  std::string Text(LineRemark kind) const;

  int currentYear_;
  ProgramTexts texts_;
  std::array<LineList, kKindCount> lines_{};
  std::vector<std::string> runRemarks_;
};

}  // namespace dat2vlb
