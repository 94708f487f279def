// Notices that remember what they were asked to show, for the tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/notices.h"

namespace dat2vlb::testing {

class RecordingNotices : public Notices {
 public:
  struct Status {
    std::string title;
    std::string text;
  };

  void ShowStatus(std::string_view title, std::string_view text) override {
    statuses.push_back({std::string(title), std::string(text)});
    statusShown = true;
  }
  void ClearStatus() override { statusShown = false; }
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  // Recorded as the message "chart: text"; the box numbered
  // `noMoreOfTheseAtBox` (from 1) is answered with the second choice.
  ChartMessageAnswer ShowChartMessage(std::string_view chart, std::string_view text) override {
    messages.push_back(std::string(chart) + ": " + std::string(text));
    ++chartMessages;
    return chartMessages == noMoreOfTheseAtBox ? ChartMessageAnswer::kNoMoreOfThese : ChartMessageAnswer::kContinue;
  }
  void Pause(int milliseconds) override { pausedMilliseconds += milliseconds; }

  std::vector<Status> statuses;
  std::vector<std::string> messages;  // CP866, in the order shown
  bool statusShown = false;
  int chartMessages = 0;
  int noMoreOfTheseAtBox = 0;  // 0: never
  int pausedMilliseconds = 0;
};

}  // namespace dat2vlb::testing
