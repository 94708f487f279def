// The one channel through which the converter tells the user something: the
// status line and the modal message box. The computation layers report codes
// (ChartWarnings, the results of the library file); the driver turns them
// into notices (app/run_notices.h) and decides how they reach the user (drawn
// on a terminal, or one line on standard error in a batch run), and the tests
// record them.
//
// All texts are CP866.
#pragma once

#include <string>
#include <string_view>

namespace dat2vlb {

// What the user answered to the message box about one chart.
enum class ChartMessageAnswer {
  kContinue,
  kNoMoreOfThese,  // the second choice: show no more notices of this kind in this run
};

class Notices {
 public:
  virtual ~Notices() = default;

  // The one-line status notice on screen row 24: "title:" and then the text.
  virtual void ShowStatus(std::string_view title, std::string_view text) = 0;
  // Removes the status notice, if one is shown.
  virtual void ClearStatus() = 0;
  // The modal message box. On a terminal it returns when the user has pressed
  // a key or a mouse button; elsewhere it returns at once.
  virtual void ShowMessage(std::string_view text) = 0;
  // The message box about one chart: `chart` names it (line number and name)
  // in the box's frame, and the box offers a second choice, shown with its
  // key, to see no more notices of this kind in this run. Where there is no
  // box, it is the one message "chart: text" and the answer is kContinue.
  virtual ChartMessageAnswer ShowChartMessage(std::string_view chart, std::string_view text) {
    ShowMessage(std::string(chart) + ": " + std::string(text));
    return ChartMessageAnswer::kContinue;
  }
  // Lets a status notice stay visible for a while. Only a terminal waits.
  virtual void Pause(int milliseconds) = 0;
};

}  // namespace dat2vlb
