// The chart record: the 2023 bytes that carry one chart from the input parser
// through the chart computation into the library file.
//
// In memory the record holds plain values (doubles where the file has Real6);
// SerializeRecord and DeserializeRecord convert to and from the stored layout,
// whose byte offsets are part of the library file format.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dat2vlb/points.h"
#include "text/counted_string.h"

namespace dat2vlb {
// The text fields of the file (dat2vlb/vlb.h).
enum class VlbTextField;
}  // namespace dat2vlb

namespace dat2vlb::detail {

// The longitude that marks a point that was not computed.
inline constexpr double kNotComputed = 371.0;

inline constexpr std::size_t kRecordSize = 2023;
inline constexpr std::size_t kRecordHeadSize = 343;
inline constexpr std::size_t kPointCount = 56;
inline constexpr std::size_t kPointSize = 30;

// One entry of the point table: five Real6 values in the file.
struct ChartPoint {
  double longitude = 0.0;      // ecliptic longitude, degrees; NotComputed when not computed
  double latitude = 0.0;       // ecliptic latitude, degrees
  double housePosition = 0.0;  // house number plus the fraction of the house passed
  double speed = 0.0;          // daily motion in longitude, degrees per day
  double distance = 0.0;       // astronomical units

  friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

// Indices of the point table as integers, for loops and tables.
namespace point {
inline constexpr int kSun = PointIndex(PointId::kSun);
inline constexpr int kTrueNode = PointIndex(PointId::kTrueNode);
inline constexpr int kMeanNode = PointIndex(PointId::kMeanNode);
inline constexpr int kChiron = PointIndex(PointId::kChiron);
inline constexpr int kMeanApogee = PointIndex(PointId::kMeanApogee);
inline constexpr int kFastUniform = PointIndex(PointId::kFastUniform);
inline constexpr int kSlowUniform = PointIndex(PointId::kSlowUniform);
inline constexpr int kFirstCusp = PointIndex(PointId::kCusp1);
inline constexpr int kAscendant = PointIndex(PointId::kAscendant);
inline constexpr int kMidheaven = PointIndex(PointId::kMidheaven);
inline constexpr int kFirstLot = PointIndex(PointId::kFirstLot);
inline constexpr int kSunMoonMidpoint = PointIndex(PointId::kSunMoonMidpoint);
inline constexpr int kEastPoint = PointIndex(PointId::kEastPoint);
inline constexpr int kVertex = PointIndex(PointId::kVertex);
inline constexpr int kFirstAsteroid = PointIndex(PointId::kCeres);
inline constexpr int kFirstTransneptunian = PointIndex(PointId::kCupido);
inline constexpr int kInclinedOrbit = PointIndex(PointId::kInclinedOrbit);
inline constexpr int kZeroPoint = PointIndex(PointId::kZeroPoint);
inline constexpr int kFirstUnused = PointIndex(PointId::kFirstUnused);
}  // namespace point

struct ChartRecord {
  std::int32_t Day = 0;    // Modified Julian Day number at 0h; -1 = no valid date
  std::int32_t time = 0;   // Universal Time, seconds after 0h of Day (not normalised)
  float longitude = 0.0f;  // geographic, packed degrees.minutes, east positive
  float latitude = 0.0f;   // geographic, packed degrees.minutes, north positive
  double deltaT = 0.0;     // TT - UT, seconds
  std::uint8_t chartKind = 0;
  CountedString<15> caption;
  std::uint8_t houseSystem = 0;  // house-system code 0..19
  std::uint8_t byte40 = 0;
  std::uint8_t heliocentric = 0;
  CountedString<40> name;
  std::uint8_t byte83 = 0;
  CountedString<15> place;
  double zone = 0.0;  // zone value of the line (two forms, see the parser)
  std::uint8_t byte106 = 0;
  std::int32_t midpointDay1 = 0;
  std::int32_t midpointTime1 = 0;
  std::int32_t midpointDay2 = 0;
  std::int32_t midpointTime2 = 0;
  std::array<ChartPoint, kPointCount> points{};

  friend bool operator==(const ChartRecord&, const ChartRecord&) = default;

  ChartPoint& Point(PointId id) { return points[static_cast<std::size_t>(PointIndex(id))]; }
  const ChartPoint& Point(PointId id) const { return points[static_cast<std::size_t>(PointIndex(id))]; }
};

using RecordBytes = std::array<std::uint8_t, kRecordSize>;

// The stored form of a record. Bytes that no field covers are zero, and so are
// the bytes of a string field beyond its length. A value that is not finite is
// never written: the Real6 codec turns it into zero (NaN) or the largest
// Real6 of its sign (infinity); the chart computation stores NotComputed
// before it comes to that.
RecordBytes SerializeRecord(const ChartRecord& record);

// Reads a stored record back. A string whose length byte claims more than its
// field holds is cut to the field's maximum, and that field (the caption, the
// name, the place) is added to `overlongFields` when given.
ChartRecord DeserializeRecord(std::span<const std::uint8_t, kRecordSize> bytes,
                              std::vector<VlbTextField>* overlongFields = nullptr);

}  // namespace dat2vlb::detail
