// Writes the chart variants of the golden comparison: the lines of a DAT file
// parsed as the converter parses them, then computed in-process with what the
// converter never asks for (every house-system code 0..19, the vertex-only and
// higher chart kinds, records of other origin with midpoint moments, charts
// without bodies or without houses, and heliocentric records), into a library;
// the notices the driver would show go to standard output, one line each, in
// UTF-8.
//
//     chart_variants INPUT.dat OUTPUT.vlb EPHEMERIS-DIRECTORY
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "app/input_parser.h"
#include "app/run_notices.h"
#include "mapping/chart_record_mapping.h"
#include "text/cp866.h"
#include "library/library_file.h"
#include "ui/notices.h"

namespace dat2vlb {

using detail::AppendRecord;
using detail::AppendResult;
using detail::ChartLibrary;
using detail::ChartRecord;
using detail::CreateLibrary;
using detail::FileError;
using detail::Utf8FromCp866;
namespace point = detail::point;

namespace {

constexpr int kHouseSystemCount = 20;
constexpr std::size_t kHeliocentricLines = 400;
constexpr std::size_t kHeliocentricEvery = 7;

class PrintedNotices : public Notices {
 public:
  void ShowStatus(std::string_view, std::string_view) override {}
  void ClearStatus() override {}
  void ShowMessage(std::string_view text) override { std::printf("%s\n", Utf8FromCp866(text).c_str()); }
  void Pause(int) override {}
};

// The variant of line `index` (from 0) in the first run.
void MakeVariant(std::size_t index, ChartRecord& record, bool& bodies, bool& houses) {
  record.houseSystem = static_cast<std::uint8_t>(index % kHouseSystemCount);
  if (index % 11 == 0) record.chartKind = 15;
  if (index % 11 == 1) record.chartKind = static_cast<std::uint8_t>(16 + index % 5);
  if (index % 23 == 0 && record.Day != -1) {
    // A record of other origin: no date, two moments and its own MC.
    record.midpointDay1 = record.Day;
    record.midpointTime1 = record.time;
    record.midpointDay2 = index % 2 == 0 ? -1 : record.Day + static_cast<std::int32_t>(index % 40);
    record.midpointTime2 = static_cast<std::int32_t>(index * 97 % 86400);
    record.Day = -1;
    record.points[point::kMidheaven].longitude = static_cast<double>(index * 37 % 360);
  }
  bodies = index % 31 != 0;
  houses = index % 29 != 0;
}

bool Convert(const std::vector<std::string>& lines, const ChartLibrary& library, const std::string& ephemeris,
             bool heliocentricRun) {
  PrintedNotices notices;
  RunRemarks remarks;
  // Every notice of every chart, as a box would show them one after another.
  ChartNotices chartNotices(notices, NoticeForm::kBoxes, remarks);
  CalculatorOptions options;
  options.ephemerisDirectory = ephemeris;
  auto calculator = std::make_unique<RecordCalculator>(options);
  calculator->heliocentricPolicy = HeliocentricPolicy::kReducesTheRestOfTheRun;  // as the converter
  FileError error;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (heliocentricRun && i >= kHeliocentricLines) break;
    ChartRecord record;
    ParseInputLine(lines[i], {}, record);
    bool bodies = true;
    bool houses = true;
    if (heliocentricRun) {
      record.houseSystem = static_cast<std::uint8_t>(i % kHouseSystemCount);
      record.heliocentric = i % kHeliocentricEvery == kHeliocentricEvery - 1 ? 1 : 0;
    } else {
      MakeVariant(i, record, bodies, houses);
    }
    chartNotices.Show(ComputeChart(*calculator, record, bodies, houses), i + 1, record.name.View());
    if (AppendRecord(record, library, error) != AppendResult::kWritten) return false;
  }
  return true;
}

}  // namespace
}  // namespace dat2vlb

int main(int argc, char** argv) {
  using namespace dat2vlb;
  if (argc != 4) {
    std::fprintf(stderr, "usage: chart_variants INPUT.dat OUTPUT.vlb EPHEMERIS-DIRECTORY\n");
    return 2;
  }
  std::ifstream input(argv[1], std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(input, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  ChartLibrary library;
  library.path = argv[2];
  library.title = "Variants";
  FileError error;
  if (lines.empty() || !CreateLibrary(library, error) || !Convert(lines, library, argv[3], false) ||
      !Convert(lines, library, argv[3], true)) {
    std::fprintf(stderr, "chart_variants: cannot read %s or write %s\n", argv[1], argv[2]);
    return 1;
  }
  return 0;
}
