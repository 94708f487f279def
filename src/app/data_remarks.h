// The remarks after the run about where the positions came from: the charts
// whose bodies were taken from a built-in theory because no ephemeris file
// answered (the program copied without its data, or a date outside the
// files), and the charts before Chiron's known era.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/run_remarks.h"
#include "dat2vlb/body.h"
#include "mapping/chart_record_mapping.h"

namespace dat2vlb {

class DataSourceRemarks {
 public:
  // `ephemerisDirectory` is the directory of the program settings, where the
  // files are looked for after the current directory; the remarks are
  // worded in the language of `texts`.
  explicit DataSourceRemarks(std::string ephemerisDirectory, ProgramTexts texts = ProgramTexts())
      : ephemerisDirectory_(std::move(ephemerisDirectory)), texts_(texts) {}

  void Note(unsigned long lineNumber, const ChartWarnings& warnings);

  // One remark per kind that occurred, without the "dat2vlb: " prefix:
  // "3 lines with bodies from a built-in theory, as no ephemeris file
  // answered (Pluto in 3, Chiron in 1; looked for in the current directory
  // and in "data/"): 2, 5, 9".
  std::vector<std::string> Remarks() const;

 private:
  std::string ephemerisDirectory_;
  ProgramTexts texts_;
  LineList theoryLines_;
  std::array<unsigned long, kBodyCount> theoryCharts_{};  // per body number
  LineList chironOutsideEraLines_;
};

}  // namespace dat2vlb
