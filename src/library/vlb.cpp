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
#include "library/stored_point_record.h"
#include "text/cp866.h"
#include "units/units.h"

namespace dat2vlb::detail {

ChartPoint RecordPointOf(const StoredPoint& point) {
  ChartPoint stored;
  stored.longitude = point.computed ? point.longitude : kNotComputed;
  stored.latitude = point.latitude;
  stored.housePosition = point.housePosition.value_or(kNotComputed);
  stored.speed = point.speed.value_or(kNotComputed);
  stored.distance = point.distance;
  return stored;
}

}  // namespace dat2vlb::detail

namespace dat2vlb {

using detail::AppendResult;
using detail::AppendUtf8;
using detail::ChartLibrary;
using detail::ChartPoint;
using detail::ChartRecord;
using detail::CountedString;
using detail::Cp866FromUtf8;
using detail::FileError;
using detail::kNotComputed;
using detail::LibraryDamage;
using detail::LibraryHeader;
using detail::LibraryHeaderContents;
using detail::LibraryHold;
using detail::LibraryProblem;
using detail::LibraryReader;
using detail::PackedDegrees;
using detail::RecordPointOf;
using detail::SerializeRecord;
using detail::UnicodeFromCp866;
using detail::UnpackedDegrees;
using detail::Utf8FromCp866;

namespace {

std::optional<double> PresentUnless371(double stored) {
  if (stored == kNotComputed) return std::nullopt;
  return stored;
}

// Written in place: a chart read record after record (a search by name)
// spends its time here, and a point built aside and copied costs twice.
void AssignPublicPoint(const ChartPoint& stored, StoredPoint& p) {
  p.computed = stored.longitude != kNotComputed;
  p.longitude = p.computed ? stored.longitude : 0.0;
  p.latitude = stored.latitude;
  p.housePosition = PresentUnless371(stored.housePosition);
  p.speed = PresentUnless371(stored.speed);
  p.distance = stored.distance;
}

// `cp866` in UTF-8 into `utf8`, in the memory it has.
void AssignUtf8(std::string& utf8, std::string_view cp866) {
  utf8.clear();
  for (char c : cp866) AppendUtf8(utf8, UnicodeFromCp866(static_cast<std::uint8_t>(c)));
}

// The chart of `record` into `chart`, whose texts keep their memory: reading
// a library chart by chart into one StoredChart allocates nothing once its
// texts have room.
void AssignPublicChart(const ChartRecord& record, StoredChart& chart) {
  AssignUtf8(chart.name, record.name.View());
  AssignUtf8(chart.place, record.place.View());
  AssignUtf8(chart.caption, record.caption.View());
  chart.day = record.Day;
  chart.seconds = record.time;
  chart.longitude = UnpackedDegrees(record.longitude);
  chart.latitude = UnpackedDegrees(record.latitude);
  chart.deltaT = record.deltaT;
  chart.zone = record.zone;
  chart.houseSystem = record.houseSystem;
  chart.chartKind = record.chartKind;
  chart.heliocentric = record.heliocentric != 0;
  for (std::size_t i = 0; i < kStoredPointCount; ++i) AssignPublicPoint(record.points[i], chart.points[i]);
  StoredFileFields& stored = chart.asStored;
  stored.packedLongitude = record.longitude;
  stored.packedLatitude = record.latitude;
  stored.heliocentric = record.heliocentric;
  stored.byte40 = record.byte40;
  stored.byte83 = record.byte83;
  stored.byte106 = record.byte106;
  stored.midpointDay1 = record.midpointDay1;
  stored.midpointTime1 = record.midpointTime1;
  stored.midpointDay2 = record.midpointDay2;
  stored.midpointTime2 = record.midpointTime2;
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
  for (std::size_t i = 0; i < kStoredPointCount; ++i) record.points[i] = RecordPointOf(chart.points[i]);
  return record;
}

std::string_view ReasonWords(VlbUnreadable reason) {
  switch (reason) {
    case VlbUnreadable::kNoSuchFile: return "no such file";
    case VlbUnreadable::kNotARegularFile: return "not a regular file";
    case VlbUnreadable::kCannotOpen: return "it cannot be opened";
    case VlbUnreadable::kReadFailed: return "reading failed";
  }
  return "reading failed";
}

std::string Describe(const LibraryDamage& damage) {
  std::string text;
  switch (damage.problem) {
    case LibraryProblem::kUnreadable: text = "unreadable: " + std::string(ReasonWords(damage.unreadable)); break;
    case LibraryProblem::kShortHeader: text = "the file ends inside its header"; break;
    case LibraryProblem::kWrongSignature: text = "not a VL15 library"; break;
    case LibraryProblem::kPartialRecord: text = "the file ends inside record " + std::to_string(damage.record); break;
    case LibraryProblem::kOverlongString: text = "a text longer than its field"; break;
  }
  for (std::size_t i = 0; i < damage.fields.size(); ++i)
    text += (i == 0 ? ": " : ", ") + std::string(Name(damage.fields[i]));
  return text;
}

// The findings of one internal report, one per field.
void AddPublicDamage(const LibraryDamage& damage, std::vector<VlbDamage>& to) {
  VlbDamage found;
  found.record = damage.record;
  found.bytes = damage.bytes;
  switch (damage.problem) {
    case LibraryProblem::kUnreadable:
      found.problem = VlbProblem::kUnreadable;
      found.unreadable = damage.unreadable;
      break;
    case LibraryProblem::kShortHeader: found.problem = VlbProblem::kShortHeader; break;
    case LibraryProblem::kWrongSignature: found.problem = VlbProblem::kWrongSignature; break;
    case LibraryProblem::kPartialRecord: found.problem = VlbProblem::kPartialRecord; break;
    case LibraryProblem::kOverlongString:
      found.problem = VlbProblem::kOverlongText;
      for (VlbTextField field : damage.fields) {
        found.field = field;
        to.push_back(found);
      }
      return;
  }
  to.push_back(found);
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

std::string_view Name(VlbTextField field) {
  switch (field) {
    case VlbTextField::kTitle: return "Title";
    case VlbTextField::kPassword1: return "Password 1";
    case VlbTextField::kPassword2: return "Password 2";
    case VlbTextField::kPassword3: return "Password 3";
    case VlbTextField::kCaption: return "Caption";
    case VlbTextField::kName: return "Name";
    case VlbTextField::kPlace: return "Place";
  }
  return "";
}

std::size_t FieldCapacity(VlbTextField field) {
  switch (field) {
    case VlbTextField::kTitle: return 20;
    case VlbTextField::kPassword1:
    case VlbTextField::kPassword2:
    case VlbTextField::kPassword3: return 10;
    case VlbTextField::kName: return 40;
    case VlbTextField::kCaption:
    case VlbTextField::kPlace: return 15;
  }
  return 0;
}

struct VlbReader::State {
  explicit State(LibraryReader opened) : reader(std::move(opened)) {
    for (const LibraryDamage& found : reader.HeadDamage()) AddPublicDamage(found, damage);
    if (reader.PartialRecordDamage()) AddPublicDamage(*reader.PartialRecordDamage(), damage);
  }
  LibraryReader reader;
  std::vector<VlbDamage> damage;  // of the file as a whole
};

VlbReader::VlbReader(std::unique_ptr<State> state) : state_(std::move(state)) {}
VlbReader::~VlbReader() = default;
VlbReader::VlbReader(VlbReader&&) noexcept = default;
VlbReader& VlbReader::operator=(VlbReader&&) noexcept = default;

VlbReader VlbReader::Open(const std::string& path) {
  return VlbReader(std::make_unique<State>(LibraryReader::OpenFile(path)));
}

VlbReader VlbReader::OverBytes(std::span<const std::uint8_t> bytes) {
  return VlbReader(std::make_unique<State>(LibraryReader::OverBytes(bytes)));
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

const std::vector<VlbDamage>& VlbReader::Damage() const { return state_->damage; }

std::string VlbReader::Title() const { return Utf8FromCp866(state_->reader.Summary().header.title.View()); }

VlbHeader VlbReader::Header() const {
  const LibraryHeaderContents& stored = state_->reader.Summary().header;
  VlbHeader header;
  header.signature = Utf8FromCp866(stored.signature);
  header.title = Utf8FromCp866(stored.title.View());
  for (std::size_t i = 0; i < header.passwords.size(); ++i)
    header.passwords[i] = Utf8FromCp866(stored.passwords[i].View());
  return header;
}

std::uintmax_t VlbReader::FileSize() const { return state_->reader.Summary().fileSize; }

std::size_t VlbReader::ChartCount() const { return state_->reader.RecordCount(); }

std::optional<std::string> VlbReader::PartialChartName() const {
  const std::optional<CountedString<40>>& name = state_->reader.Summary().partialRecordName;
  if (!name) return std::nullopt;
  return Utf8FromCp866(name->View());
}

std::optional<StoredChart> VlbReader::Chart(std::size_t number) { return ReadChart(number).chart; }

VlbChartReading VlbReader::ReadChart(std::size_t number) {
  VlbChartReading reading;
  ReadChart(number, reading);
  return reading;
}

void VlbReader::ReadChart(std::size_t number, VlbChartReading& reading) {
  reading.damage.clear();
  const std::optional<LibraryReader::StoredRecord> stored =
      number < 1 || number > ChartCount() ? std::nullopt : state_->reader.ReadRecord(number);
  if (!stored) {
    reading.chart.reset();
    if (number >= 1 && number <= ChartCount()) {
      reading.damage.push_back({VlbProblem::kUnreadable, number, std::nullopt, VlbUnreadable::kReadFailed, 0});
    }
    return;
  }
  if (!reading.chart) reading.chart.emplace();
  AssignPublicChart(stored->record, *reading.chart);
  if (!stored->overlongFields.empty()) {
    AddPublicDamage({LibraryProblem::kOverlongString, number, stored->overlongFields, 0}, reading.damage);
  }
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
