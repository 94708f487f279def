// The notices of a conversion run: what the driver shows for the codes that
// the library file and the chart computation report. Texts are CP866.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/run_remarks.h"
#include "mapping/chart_record_mapping.h"
#include "ui/notices.h"

namespace dat2vlb {

// The status line after the library has been created, shown for a second.
void ShowLibraryCreated(Notices& notices);

// The message box for a record that found no library file to append to.
void ShowLibraryNotFound(Notices& notices);

// How the notices of a run reach the user: message boxes on a terminal, or
// lines on standard error.
enum class NoticeForm { kBoxes, kLines };

// The warnings of the charts of one run. A polar notice names its chart (line
// number and name). As boxes, every polar notice is shown until the user
// chooses to see no more of them; as lines, the first kPolarLinesShown are
// printed. The polar notices not shown are noted in the remarks after the
// run. The Vertex notice comes for the first chart of the run only.
class ChartNotices {
 public:
  static constexpr std::size_t kPolarLinesShown = 20;

  ChartNotices(Notices& notices, NoticeForm form, RunRemarks& remarks)
      : notices_(notices), form_(form), remarks_(remarks) {}
  // The warnings of the chart of input line `lineNumber`, whose name (CP866)
  // is `name`.
  void Show(const ChartWarnings& warnings, unsigned long lineNumber, std::string_view name);
  // Whether Show may show a notice for these warnings (or tell that one was
  // not shown).
  bool MayShow(const ChartWarnings& warnings) const {
    return warnings.polarHouseSystem.has_value() || warnings.polarSystemWithoutCusps.has_value() ||
           (warnings.vertexInTropics && !vertexNoticeShown_);
  }

 private:
  // Shows one polar notice, or tells that it was not shown.
  bool ShowPolar(const std::string& text, const std::string& chart);

  Notices& notices_;
  NoticeForm form_;
  RunRemarks& remarks_;
  bool vertexNoticeShown_ = false;
  bool noMorePolarNotices_ = false;  // the user chose so in a box
  std::size_t polarNoticesShown_ = 0;
};

// The chart of an input line as notices name it: "Строка 12 (Ivan)", or
// "Строка 12" when the name is empty (CP866).
std::string ChartLabel(unsigned long lineNumber, std::string_view name);

// The polar notice for house system `system`.
std::string PolarNoticeText(int system);

// The Vertex notice.
std::string VertexNoticeText();

}  // namespace dat2vlb
