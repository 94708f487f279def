// One input line of any bytes and any length, as the converter handles it:
// parsed, computed with the shipped ephemeris files and stored. What must hold
// for every line: the stored record is 2023 bytes whose reals all decode to
// finite values of sane size, every longitude is in [0, 360) or not computed,
// house positions are houses, the house system is one of the twenty, and no
// point had to be thrown away for a value that was not a number.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/input_parser.h"
#include "app/text_input.h"
#include "mapping/chart_record_mapping.h"
#include "library/chart_record.h"
#include "library/real6.h"

namespace {

using namespace dat2vlb;
using namespace dat2vlb::detail;

// The point being checked, named when a check fails.
char checking[200] = "";

void Fail(const char* condition, int line) {
  std::fprintf(stderr, "line_fuzz.cpp:%d: %s does not hold (%s)\n", line, condition, checking);
  std::abort();
}
#define Check(condition) ((condition) ? void() : Fail(#condition, __LINE__))

// Offsets of the reals in the stored record.
constexpr std::size_t kDeltaTOffset = 16;
constexpr std::size_t kZoneOffset = 100;
constexpr std::size_t kHouseSystemOffset = 39;

double StoredReal(const RecordBytes& bytes, std::size_t offset) {
  Real6::Bytes packed{};
  for (std::size_t i = 0; i < packed.size(); ++i) packed[i] = bytes[offset + i];
  return Real6::FromBytes(packed).ToDouble();
}

// A finite value that did not saturate the Real6 range (a saturated value
// is an overflow that reached the record).
bool SaneReal(double value) { return std::isfinite(value) && std::fabs(value) < Real6::MaxMagnitude(); }

bool Longitude(double value) { return value == kNotComputed || (value >= 0.0 && value < 360.0); }

// 0 for a point whose houses were not computed, not computed, or a house
// number plus the fraction of the house passed.
bool HousePosition(double value) { return value == 0.0 || value == kNotComputed || (value >= 1.0 && value < 13.0); }

// Every daily motion of a chart is well below this (the Moon makes about 15
// degrees a day); the cusps carry no motion (not computed).
constexpr double kFastestMotion = 20.0;
bool Speed(double value) { return value == kNotComputed || std::fabs(value) < kFastestMotion; }

void CheckStoredRecord(const RecordBytes& bytes) {
  Check(bytes.size() == kRecordSize);
  Check(SaneReal(StoredReal(bytes, kDeltaTOffset)));
  Check(SaneReal(StoredReal(bytes, kZoneOffset)));
  Check(bytes[kHouseSystemOffset] <= 19);
  for (std::size_t i = 0; i < kPointCount; ++i) {
    const std::size_t at = kRecordHeadSize + kPointSize * i;
    const double longitude = StoredReal(bytes, at);
    const double latitude = StoredReal(bytes, at + 6);
    const double house = StoredReal(bytes, at + 12);
    const double speed = StoredReal(bytes, at + 18);
    const double distance = StoredReal(bytes, at + 24);
    std::snprintf(checking, sizeof checking, "point %zu: %.17g %.17g %.17g %.17g %.17g", i, longitude, latitude, house,
                  speed, distance);
    Check(SaneReal(longitude) && SaneReal(latitude) && SaneReal(house) && SaneReal(speed) && SaneReal(distance));
    Check(Longitude(longitude));
    if (longitude == kNotComputed) continue;
    Check(std::fabs(latitude) <= 90.0);
    Check(HousePosition(house));
    Check(Speed(speed));
    Check(distance >= 0.0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The state of the chart computation lives for the whole run, as in the
  // converter: every line meets the caches the earlier lines left.
  static RecordCalculator* calculator = [] {
    CalculatorOptions options;
    options.ephemerisDirectory = DAT2VLB_DATA_DIR;
    return new RecordCalculator(options);
  }();

  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const ParseSettings settings{(size & 1) != 0, 2026};
  ChartRecord record;
  const LineProblems problems = ParseInputLine(line, settings, record);
  Check(problems.unreadableDate == (record.Day == -1));
  if (size > kMaxLineLength) {
    // A line is read as the driver reads it: its first 255 characters.
    ChartRecord cut;
    ParseInputLine(line.substr(0, kMaxLineLength), settings, cut);
    Check(cut == record);
  }
  Check(std::isfinite(record.longitude) && std::isfinite(record.latitude));

  ComputeChart(*calculator, record, true, true);
  Check(calculator->NonFinitePoints() == 0);
  Check(record.houseSystem <= 19);
  if (record.Day == -1) {
    for (std::size_t i = 1; i < kPointCount; ++i) Check(record.points[i].longitude == kNotComputed);
  }
  CheckStoredRecord(SerializeRecord(record));
  return 0;
}
