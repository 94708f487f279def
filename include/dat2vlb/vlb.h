// dat2vlb public API: chart libraries, the .vlb files of the VELMAR astrology
// program, read and written without the converter or the computation.
//
// Link dat2vlb::vlb (find_package(dat2vlb)); it needs nothing of
// dat2vlb::dat2vlb, and a program may link both.
//
// A library is a 58-byte header (the signature "VL15", a title of up to 20
// characters, three passwords) followed by 2023-byte chart records. Texts are
// CP866 in the file and UTF-8 here; numbers are six-byte reals in the file,
// read exactly into doubles, and rounded to the nearest six-byte real when
// written. The file marks a value that is absent by 371: a point not computed
// by its longitude, the speed of a cusp, the house position of a point that
// no house holds; here they are `computed == false` and std::nullopt.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dat2vlb/chart.h"
#include "dat2vlb/points.h"

namespace dat2vlb {

// One entry of a chart's point table (see PointId: 1..47; 48..55 unused).
struct StoredPoint {
  bool computed = false;                // false: the file marks the point as not computed
  double longitude = 0.0;               // ecliptic, degrees [0, 360); only when computed
  double latitude = 0.0;                // degrees
  std::optional<double> housePosition;  // [1, 13); none: no house holds the point
  std::optional<double> speed;          // degrees per day; none for the cusps
  double distance = 0.0;                // AU
};

inline constexpr std::size_t kStoredPointCount = 56;

// The fields of a record that a chart does not need but the file holds, exactly
// as stored: for a program that shows a record field by field. VlbReader
// fills them; VlbWriter writes its own (the coordinates packed from
// StoredChart's, the other fields as the converter writes them).
struct StoredFileFields {
  // The geographic coordinates as packed in the file: degrees plus minutes
  // divided by 100 (52.31 for 52 deg 31'), as single-precision numbers.
  float packedLongitude = 0.0f;
  float packedLatitude = 0.0f;
  std::uint8_t heliocentric = 0;  // 1 for a heliocentric chart; other values as found
  // Bytes between the fields that the converter writes as 0.
  std::uint8_t byte40 = 0;
  std::uint8_t byte83 = 0;
  std::uint8_t byte106 = 0;
  // The two moments of a composite chart (a Modified Julian Day number and
  // seconds, as `day` and `seconds`); the converter writes -1 and 0.
  std::int32_t midpointDay1 = -1;
  std::int32_t midpointTime1 = 0;
  std::int32_t midpointDay2 = -1;
  std::int32_t midpointTime2 = 0;
};

// One chart of a library.
struct StoredChart {
  std::string name;     // UTF-8; the file holds at most 40 characters
  std::string place;    // at most 15
  std::string caption;  // at most 15
  // The moment as stored: the Modified Julian Day number of 0h UT (-1: no
  // date) and the seconds of Universal Time after it.
  std::int32_t day = -1;
  std::int32_t seconds = 0;
  double longitude = 0.0;  // geographic, decimal degrees, east positive
  double latitude = 0.0;   // geographic, decimal degrees, north positive
  double deltaT = 0.0;     // TT - UT, seconds
  double zone = 0.0;       // the zone value of the chart's input line
  int houseSystem = 0;     // the codes of HouseSystem (dat2vlb/house_system.h)
  int chartKind = 1;
  bool heliocentric = false;
  std::array<StoredPoint, kStoredPointCount> points{};
  StoredFileFields asStored;

  // The moment as a Modified Julian Date in UT with its day fraction; none
  // when the chart has no date.
  std::optional<double> ModifiedJulianDate() const;
  const StoredPoint& operator[](PointId point) const { return points[static_cast<std::size_t>(PointIndex(point))]; }
  StoredPoint& operator[](PointId point) { return points[static_cast<std::size_t>(PointIndex(point))]; }
};

// A chart computed by a Calculator as a library stores it: the moment of the
// request (to the second) with the result's Delta-T, the place, the house
// system used (0 for a heliocentric chart), the result's chart kind, and
// every point with its values (a speed or house position the point has none
// of stored as none), a point that was not computed marked so. The name, place and caption are empty: set them.
StoredChart StoredChartOf(const ChartRequest& request, const ChartResult& chart);

// What can be wrong with a library file.
enum class VlbProblem {
  kUnreadable,      // the file, or one record of it, cannot be read (VlbDamage::unreadable says why)
  kShortHeader,     // the file ends inside its 58-byte header: it holds no charts
  kWrongSignature,  // the file does not begin with "VL15": it may be no library (it is read all the same)
  kPartialRecord,   // the file ends inside a record, which is not read
  kOverlongText,    // a length byte claims more characters than its text field holds: the text is cut to them
};

// Why a file or a record cannot be read.
enum class VlbUnreadable {
  kNoSuchFile,
  kNotARegularFile,  // a directory, a device, ...
  kCannotOpen,       // no permission, or the system refused it
  kReadFailed,       // opened, but reading its bytes failed
};

// The texts of a library file, each in a field of a fixed number of
// characters (FieldCapacity).
enum class VlbTextField {
  kTitle,      // of the library: 20 characters
  kPassword1,  // of the library: 10 characters each
  kPassword2,
  kPassword3,
  kCaption,  // of a chart: 15 characters
  kName,     // of a chart: 40 characters
  kPlace,    // of a chart: 15 characters
};

// The field's name as the file format calls it: "Title", "Password 1",
// "Caption", "Name", "Place".
std::string_view Name(VlbTextField field);
// The characters the field holds.
std::size_t FieldCapacity(VlbTextField field);

// One fault found in a library file: where it is (the file and its header,
// or one record), and what is wrong. A record with two overlong texts has
// two of them.
struct VlbDamage {
  VlbProblem problem = VlbProblem::kUnreadable;
  // The record concerned, counted from 1; 0 for the file and its header.
  std::size_t record = 0;
  // kOverlongText: the text that was cut.
  std::optional<VlbTextField> field;
  // kUnreadable: why.
  std::optional<VlbUnreadable> unreadable;
  // kShortHeader: the bytes the file has; kPartialRecord: the bytes of the
  // record that are present.
  std::size_t bytes = 0;
};

// The header of a library as the file holds it, texts in UTF-8.
struct VlbHeader {
  std::string signature;  // "VL15" in a sound file; fewer bytes when the file is shorter
  std::string title;
  std::array<std::string, 3> passwords;  // empty: not set
};

// A chart as read, with the faults of its record.
struct VlbChartReading {
  std::optional<StoredChart> chart;  // none when its bytes cannot be read (damage says so)
  std::vector<VlbDamage> damage;     // in the order of the record's fields
};

// Reads a library chart by chart, as they are asked for: the memory it takes
// does not grow with the file. A damaged file is read as far as it can be.
class VlbReader {
 public:
  // The library file at `path`. A file that cannot be read gives a reader
  // that is not Readable(); Problem() says why.
  static VlbReader Open(const std::string& path);
  // The library held in `bytes` (a whole file), which must outlive the reader.
  static VlbReader OverBytes(std::span<const std::uint8_t> bytes);
  ~VlbReader();
  VlbReader(VlbReader&&) noexcept;
  VlbReader& operator=(VlbReader&&) noexcept;

  bool Readable() const;
  // Empty for a sound file; else what is wrong, in words (unreadable, short
  // header, wrong signature, a record cut off at the end, an overlong text).
  std::string Problem() const;
  // What is wrong with the file as a whole, found when it was opened: the
  // reason it cannot be read, a short header, a wrong signature, overlong
  // texts of the header, and last a record cut off at the end. Empty for a
  // sound file; the faults of the records come with them (ReadChart).
  const std::vector<VlbDamage>& Damage() const;
  std::string Title() const;  // UTF-8
  VlbHeader Header() const;
  std::uintmax_t FileSize() const;
  std::size_t ChartCount() const;
  // The name (UTF-8) of the record cut off at the end of the file, when all
  // bytes of the name are there.
  std::optional<std::string> PartialChartName() const;
  // Chart `number` (1..ChartCount()); none when its bytes cannot be read.
  std::optional<StoredChart> Chart(std::size_t number);
  // Chart `number` with the faults of its record: a record that cannot be
  // read, the texts that were cut to their fields.
  VlbChartReading ReadChart(std::size_t number);
  // The same into `reading`, which keeps its memory: a loop that reads chart
  // after chart into one VlbChartReading allocates nothing once its texts
  // have room.
  void ReadChart(std::size_t number, VlbChartReading& reading);

 private:
  struct State;
  explicit VlbReader(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// Writes a new library: Create replaces the file `path` by a library that
// holds only its header, and every Append adds one chart at its end, so the
// file holds whole charts after every call.
class VlbWriter {
 public:
  // The library `path` titled `title` (UTF-8, cut at 20 characters); none,
  // with the reason in `problem`, when the file cannot be written.
  static std::optional<VlbWriter> Create(const std::string& path, const std::string& title, std::string& problem);
  ~VlbWriter();
  VlbWriter(VlbWriter&&) noexcept;
  VlbWriter& operator=(VlbWriter&&) noexcept;

  // Appends the chart (texts cut at their fields); false, with the reason in
  // `problem`, when it cannot be written or the library is gone.
  bool Append(const StoredChart& chart, std::string& problem);

 private:
  struct State;
  explicit VlbWriter(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace dat2vlb
