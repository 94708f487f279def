// A chart library of any bytes: the reader accounts for every byte (whole
// records, a partial one, a report of what is wrong), and vlbdump's three
// forms of every record can be written, the JSON one as valid JSON, and so
// can its chart wheel and its DAT line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "../app/json_test_parser.h"
#include "../support/whole_library.h"
#include "app/chart_wheel_svg.h"
#include "app/vlbdump_csv.h"
#include "app/vlbdump_dat.h"
#include "app/vlbdump_json.h"
#include "app/vlbdump_record.h"
#include "app/vlbdump_text.h"
#include "library/library_reader.h"

namespace {

void Fail(const char* condition, int line) {
  std::fprintf(stderr, "library_fuzz.cpp:%d: %s does not hold\n", line, condition);
  std::abort();
}
#define Check(condition) ((condition) ? void() : Fail(#condition, __LINE__))

using dat2vlb::testing::LibraryContents;

bool Has(const LibraryContents& contents, dat2vlb::detail::LibraryProblem problem) {
  for (const auto& damage : contents.damage) {
    if (damage.problem == problem) return true;
  }
  return false;
}

// All of the JSON document before the records, as vlbdump writes it while it
// reads the library: every record is read for its damage.
std::string LibraryJsonHead(const std::string& path, dat2vlb::VlbReader& library) {
  using dat2vlb::VlbDamage;
  using dat2vlb::VlbProblem;
  std::vector<VlbDamage> damage;
  for (const VlbDamage& found : library.Damage()) {
    if (found.problem != VlbProblem::kPartialRecord) damage.push_back(found);
  }
  for (std::size_t number = 1; number <= library.ChartCount(); ++number) {
    const dat2vlb::VlbChartReading reading = library.ReadChart(number);
    damage.insert(damage.end(), reading.damage.begin(), reading.damage.end());
    if (!reading.chart) break;
  }
  for (const VlbDamage& found : library.Damage()) {
    if (found.problem == VlbProblem::kPartialRecord) damage.push_back(found);
  }
  std::string out = dat2vlb::LibraryJsonOpening(path, library);
  bool first = true;
  for (std::span<const VlbDamage> line : dat2vlb::DamageLines(damage)) {
    out += (first ? "" : ",") + dat2vlb::DamageJson(line, library);
    first = false;
  }
  return out + std::string(dat2vlb::kLibraryJsonRecordsOpening);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dat2vlb;
  using namespace dat2vlb::detail;
  const LibraryContents contents = dat2vlb::testing::ReadLibraryBytes(std::span<const std::uint8_t>(data, size));
  Check(contents.readable);
  Check(contents.fileSize == size);
  const std::size_t records = size > 58 ? (size - 58) / kRecordSize : 0;
  const std::size_t rest = size > 58 ? (size - 58) % kRecordSize : 0;
  Check(contents.records.size() == records);
  Check(contents.partialRecordBytes == rest);
  Check(Has(contents, LibraryProblem::kShortHeader) == (size < 58));
  Check(Has(contents, LibraryProblem::kPartialRecord) == (rest != 0));
  Check(!contents.partialRecordName || rest != 0);
  Check(!Has(contents, LibraryProblem::kUnreadable));

  // The public reader over the same bytes: the same charts, every field of
  // them kept (the record they give is the one read here), and a line of
  // text for every fault in either language.
  VlbReader library = VlbReader::OverBytes(std::span<const std::uint8_t>(data, size));
  Check(library.ChartCount() == records);
  const VlbdumpTexts english(Language::kEnglish), russian(Language::kRussian);
  for (std::span<const VlbDamage> line : DamageLines(library.Damage())) {
    Check(!DamageText(line, library, english).empty());
    Check(!DamageText(line, library, russian).empty());
  }
  for (std::size_t i = 0; i < records; ++i) {
    const VlbChartReading reading = library.ReadChart(i + 1);
    Check(reading.chart.has_value());
    Check(SerializeRecord(RecordOfStoredChart(*reading.chart)) == SerializeRecord(contents.records[i]));
    for (std::span<const VlbDamage> line : DamageLines(reading.damage)) {
      Check(!DamageText(line, library, english).empty());
      Check(!DamageText(line, library, russian).empty());
    }
  }
  for (std::size_t i = 0; i < contents.records.size(); ++i) {
    const ChartRecord& record = contents.records[i];
    // A record read back is stored and read again without change (bytes
    // compared: a single of the head may be NaN).
    const RecordBytes stored = SerializeRecord(record);
    Check(SerializeRecord(DeserializeRecord(stored)) == stored);
    Check(!ChartText(record, i + 1, records, TextOptions{}).empty());
    const std::string json = RecordJson(record, i + 1, {});
    Check(dat2vlb::testing::JsonParser(json).Parse().has_value());
    Check(!RecordCsv(record, i + 1).empty());
    // The wheel and the DAT line of any record: whole, and no stray bytes
    // that would break the SVG or split the line.
    const std::string svg = ChartWheelSvg(record, i + 1, contents.records.size());
    Check(svg.ends_with("</svg>\n"));
    Check(svg.find('\0') == std::string::npos);
    const std::string line = DatLine(record);
    Check(line.ends_with("\r\n"));
    // A line that is written converts back whole: it holds no line end
    // before its own.
    const DatExport exported = DatLineExport(record);
    Check(!exported.differences.empty() || exported.line.find_first_of("\r\n\x1a") == exported.line.size() - 2);
  }
  std::string document = LibraryJsonHead("fuzz.vlb", library) + std::string(kLibraryJsonTail);
  Check(dat2vlb::testing::JsonParser(document).Parse().has_value());
  return 0;
}
