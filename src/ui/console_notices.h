// The two ways notices reach the user: drawn on the text screen of a real
// terminal (the box waits for a key or a mouse button), or, when standard
// input or output is not a terminal, printed as one line on standard error
// without waiting, so that a batch run never hangs.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "ui/console_text.h"
#include "ui/notices.h"
#include "ui/screen.h"
#include "ui/terminal.h"

namespace dat2vlb {

// The message box switches of the program settings.
struct NoticeSwitches {
  bool explodingWindows = false;
  bool soundOn = false;
};

// Notices drawn on a screen model and shown on a terminal.
class ScreenNotices : public Notices {
 public:
  ScreenNotices(Screen& screen, Terminal& terminal, NoticeSwitches switches, bool monochrome = false);

  void ShowStatus(std::string_view title, std::string_view text) override;
  void ClearStatus() override;
  void ShowMessage(std::string_view text) override;
  ChartMessageAnswer ShowChartMessage(std::string_view chart, std::string_view text) override;
  void Pause(int milliseconds) override;

 private:
  // The message box; with `chart`, the chart's title in its frame and the
  // second button. Returns what the user pressed.
  KeyOrClick ShowBox(std::string_view text, const std::string_view* chart);
  void DrawButton(const Window& box, int row, int column, const std::string& text);
  void ClearStatusRow();
  void AnimateOpening(int left, int top, int right, int bottom);

  Screen& screen_;
  Terminal& terminal_;
  NoticeSwitches switches_;
  bool monochrome_;
  std::string statusTitle_;
  bool statusShown_ = false;
};

// Notices of a batch run: a message is one line on `stream`, in the console
// encoding; the status line and pauses are skipped.
class BatchNotices : public Notices {
 public:
  BatchNotices(std::FILE* stream, ConsoleEncoding encoding) : stream_(stream), encoding_(encoding) {}

  void ShowStatus(std::string_view, std::string_view) override {}
  void ClearStatus() override {}
  void ShowMessage(std::string_view text) override;
  void Pause(int) override {}

 private:
  std::FILE* stream_;
  ConsoleEncoding encoding_;
};

}  // namespace dat2vlb
