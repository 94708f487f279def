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
#include <string>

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

// Reads a library chart by chart, as they are asked for: the memory it takes
// does not grow with the file. A damaged file is read as far as it can be.
class VlbReader {
 public:
  // The library file at `path`. A file that cannot be read gives a reader
  // that is not Readable(); Problem() says why.
  static VlbReader Open(const std::string& path);
  ~VlbReader();
  VlbReader(VlbReader&&) noexcept;
  VlbReader& operator=(VlbReader&&) noexcept;

  bool Readable() const;
  // Empty for a sound file; else what is wrong, in words (unreadable, short
  // header, wrong signature, a record cut off at the end, an overlong text).
  std::string Problem() const;
  std::string Title() const;  // UTF-8
  std::size_t ChartCount() const;
  // Chart `number` (1..ChartCount()); none when its bytes cannot be read.
  std::optional<StoredChart> Chart(std::size_t number);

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
