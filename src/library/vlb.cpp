// The public face of the library file component (dat2vlb/vlb.h): the stored
// records of library/chart_record.h in the terms of the public API.
#include "dat2vlb/vlb.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "library/chart_record.h"
#include "library/library_file.h"
#include "library/library_reader.h"
#include "library/packed_degrees.h"
#include "text/cp866.h"
#include "units/units.h"

namespace dat2vlb {

using detail::Cp866FromUtf8;
using detail::Utf8FromCp866;

namespace {

std::optional<double> PresentUnless371(double stored) {
  if (stored == kNotComputed) return std::nullopt;
  return stored;
}

StoredPoint PublicPoint(const ChartPoint& stored) {
  StoredPoint p;
  p.computed = stored.longitude != kNotComputed;
  p.longitude = p.computed ? stored.longitude : 0.0;
  p.latitude = stored.latitude;
  p.housePosition = PresentUnless371(stored.housePosition);
  p.speed = PresentUnless371(stored.speed);
  p.distance = stored.distance;
  return p;
}

ChartPoint RecordPoint(const StoredPoint& p) {
  ChartPoint stored;
  stored.longitude = p.computed ? p.longitude : kNotComputed;
  stored.latitude = p.latitude;
  stored.housePosition = p.housePosition.value_or(kNotComputed);
  stored.speed = p.speed.value_or(kNotComputed);
  stored.distance = p.distance;
  return stored;
}

StoredChart PublicChart(const ChartRecord& record) {
  StoredChart chart;
  chart.name = Utf8FromCp866(record.name.View());
  chart.place = Utf8FromCp866(record.place.View());
  chart.caption = Utf8FromCp866(record.caption.View());
  chart.day = record.Day;
  chart.seconds = record.time;
  chart.longitude = UnpackedDegrees(record.longitude);
  chart.latitude = UnpackedDegrees(record.latitude);
  chart.deltaT = record.deltaT;
  chart.zone = record.zone;
  chart.houseSystem = record.houseSystem;
  chart.chartKind = record.chartKind;
  chart.heliocentric = record.heliocentric != 0;
  for (std::size_t i = 0; i < kStoredPointCount; ++i) chart.points[i] = PublicPoint(record.points[i]);
  return chart;
}

std::uint8_t ByteOf(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

ChartRecord RecordOf(const StoredChart& chart) {
  ChartRecord record;
  record.name = Cp866FromUtf8(chart.name);
  record.place = Cp866FromUtf8(chart.place);
  record.caption = Cp866FromUtf8(chart.caption);
  record.Day = chart.day;
  record.time = chart.seconds;
  record.longitude = static_cast<float>(PackedDegrees(chart.longitude));
  record.latitude = static_cast<float>(PackedDegrees(chart.latitude));
  record.deltaT = chart.deltaT;
  record.zone = chart.zone;
  record.houseSystem = ByteOf(chart.houseSystem);
  record.chartKind = ByteOf(chart.chartKind);
  record.heliocentric = chart.heliocentric ? 1 : 0;
  record.midpointDay1 = record.midpointDay2 = -1;
  for (std::size_t i = 0; i < kStoredPointCount; ++i) record.points[i] = RecordPoint(chart.points[i]);
  return record;
}

std::string Describe(const LibraryDamage& damage) {
  std::string text;
  switch (damage.problem) {
    case LibraryProblem::kUnreadable: text = "unreadable"; break;
    case LibraryProblem::kShortHeader: text = "the file ends inside its header"; break;
    case LibraryProblem::kWrongSignature: text = "not a VL15 library"; break;
    case LibraryProblem::kPartialRecord: text = "the file ends inside record " + std::to_string(damage.record); break;
    case LibraryProblem::kOverlongString: text = "a text longer than its field"; break;
  }
  for (const std::string& field : damage.fields) text += (&field == &damage.fields.front() ? ": " : ", ") + field;
  return text;
}

std::string ProblemText(const FileError& error) {
  return error.action + ": " + detail::platform::ErrorText(error.osError);
}

}  // namespace

StoredChart StoredChartOf(const ChartRequest& request, const ChartResult& chart) {
  StoredChart stored;
  const double mjd = request.moment.ModifiedJulianDate();
  if (std::isfinite(mjd)) {
    const double day = std::floor(mjd);
    auto seconds = static_cast<std::int32_t>(std::lround((mjd - day) * kSecondsPerDay));
    stored.day = static_cast<std::int32_t>(day);
    if (seconds == static_cast<std::int32_t>(kSecondsPerDay)) {
      ++stored.day;
      seconds = 0;
    }
    stored.seconds = seconds;
  }
  stored.longitude = request.place.longitude;
  stored.latitude = request.place.latitude;
  stored.deltaT = chart.deltaT;
  stored.houseSystem = static_cast<int>(chart.houseSystemUsed);
  stored.chartKind = chart.chartKind;
  stored.heliocentric = request.heliocentric;
  for (const PointPosition& position : chart.points) {
    StoredPoint& p = stored[position.point];
    p.computed = position.Computed();
    p.longitude = position.Computed() ? position.longitude : 0.0;
    p.latitude = position.latitude;
    p.housePosition = position.housePosition;
    p.speed = position.speed;
    p.distance = position.distance;
  }
  return stored;
}

std::optional<double> StoredChart::ModifiedJulianDate() const {
  if (day == -1) return std::nullopt;
  return day + static_cast<double>(seconds) / kSecondsPerDay;
}

struct VlbReader::State {
  explicit State(LibraryReader opened) : reader(std::move(opened)) {}
  LibraryReader reader;
};

VlbReader::VlbReader(std::unique_ptr<State> state) : state_(std::move(state)) {}
VlbReader::~VlbReader() = default;
VlbReader::VlbReader(VlbReader&&) noexcept = default;
VlbReader& VlbReader::operator=(VlbReader&&) noexcept = default;

VlbReader VlbReader::Open(const std::string& path) {
  return VlbReader(std::make_unique<State>(LibraryReader::OpenFile(path)));
}

bool VlbReader::Readable() const { return state_->reader.Readable(); }

std::string VlbReader::Problem() const {
  std::string problems;
  const auto add = [&problems](const LibraryDamage& damage) {
    problems += (problems.empty() ? "" : "; ") + Describe(damage);
  };
  for (const LibraryDamage& damage : state_->reader.HeadDamage()) add(damage);
  if (state_->reader.PartialRecordDamage()) add(*state_->reader.PartialRecordDamage());
  return problems;
}

std::string VlbReader::Title() const { return Utf8FromCp866(state_->reader.Summary().header.title.View()); }

std::size_t VlbReader::ChartCount() const { return state_->reader.RecordCount(); }

std::optional<StoredChart> VlbReader::Chart(std::size_t number) {
  if (number < 1 || number > ChartCount()) return std::nullopt;
  const std::optional<LibraryReader::StoredRecord> stored = state_->reader.ReadRecord(number);
  if (!stored) return std::nullopt;
  return PublicChart(stored->record);
}

struct VlbWriter::State {
  LibraryHold hold;
};

VlbWriter::VlbWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}
VlbWriter::~VlbWriter() {
  if (!state_) return;
  FileError ignored;
  state_->hold.Release(ignored);
}
VlbWriter::VlbWriter(VlbWriter&&) noexcept = default;
VlbWriter& VlbWriter::operator=(VlbWriter&&) noexcept = default;

std::optional<VlbWriter> VlbWriter::Create(const std::string& path, const std::string& title, std::string& problem) {
  auto state = std::make_unique<State>();
  FileError error;
  switch (state->hold.Take(path, error)) {
    case LibraryHold::Result::kHeld: break;
    case LibraryHold::Result::kHeldByOther: problem = "another program is writing the library"; return std::nullopt;
    case LibraryHold::Result::kFailed: problem = ProblemText(error); return std::nullopt;
  }
  ChartLibrary library;
  library.title = Cp866FromUtf8(title);
  if (!state->hold.ReplaceContents(LibraryHeader(library), error)) {
    problem = ProblemText(error);
    return std::nullopt;
  }
  return VlbWriter(std::move(state));
}

bool VlbWriter::Append(const StoredChart& chart, std::string& problem) {
  FileError error;
  switch (state_->hold.Append(SerializeRecord(RecordOf(chart)), error)) {
    case AppendResult::kWritten: return true;
    case AppendResult::kLibraryMissing: problem = "the library was deleted or moved"; return false;
    case AppendResult::kWriteFailed: problem = ProblemText(error); return false;
  }
  return false;
}

}  // namespace dat2vlb
