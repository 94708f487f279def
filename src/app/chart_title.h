// The title block of the chart wheel: the head of a record in the words an
// astrologer uses ("10:30 (UT+3)", "local mean time", "time unknown — noon
// chart, no houses"), where vlbdump's text form shows every field as stored.
#pragma once

#include <string>
#include <vector>

#include "library/chart_record.h"

namespace dat2vlb {

struct TitleLine {
  std::string label;
  std::string value;  // UTF-8, one line of any length
};

// Date, time (with the zone), UT, place, coordinates, houses and caption.
std::vector<TitleLine> ChartTitleLines(const detail::ChartRecord& record);

// An offset from UT as astrologers write it: «UT+3», «UT-5:30», «UT+2:30:28».
std::string ShortOffsetText(std::int64_t seconds);

}  // namespace dat2vlb
