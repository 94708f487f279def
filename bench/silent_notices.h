// Notices that show nothing, for the benchmarks.
#pragma once

#include <string_view>

#include "ui/notices.h"

namespace dat2vlb::bench {

class SilentNotices : public Notices {
 public:
  void ShowStatus(std::string_view, std::string_view) override {}
  void ClearStatus() override {}
  void ShowMessage(std::string_view) override {}
  void Pause(int) override {}
};

}  // namespace dat2vlb::bench
