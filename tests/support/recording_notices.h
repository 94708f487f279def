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
  void Pause(int milliseconds) override { pausedMilliseconds += milliseconds; }

  std::vector<Status> statuses;
  std::vector<std::string> messages;  // CP866, in the order shown
  bool statusShown = false;
  int pausedMilliseconds = 0;
};

}  // namespace dat2vlb::testing
