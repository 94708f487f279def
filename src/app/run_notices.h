// The notices of a conversion run: what the driver shows for the codes that
// the library file and the chart computation report. Texts are CP866.
#pragma once

#include <string>

#include "chart/chart_computation.h"
#include "ui/notices.h"

namespace dat2vlb {

// The status line after the library has been created, shown for a second.
void ShowLibraryCreated(Notices& notices);

// The message box for a record that found no library file to append to.
void ShowLibraryNotFound(Notices& notices);

// The warnings of the charts of one run: the polar notice for every chart
// that has one, the Vertex notice for the first chart of the run only.
class ChartNotices {
 public:
  explicit ChartNotices(Notices& notices) : notices_(notices) {}
  void Show(const ChartWarnings& warnings);

 private:
  Notices& notices_;
  bool vertexNoticeShown_ = false;
};

// The polar notice for house system `system`.
std::string PolarNoticeText(int system);

// The Vertex notice.
std::string VertexNoticeText();

}  // namespace dat2vlb
