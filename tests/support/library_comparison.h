// Two chart libraries of the same input written on two systems: the header
// and the head of every record (person, event, zone, house system, Delta-T)
// must be the same bytes; the point values may differ by the last bits of the
// systems' math libraries, within bounds far below what a wrong term or a
// misread ephemeris step gives. tests/windows/vlb_compare.py holds the same
// rule for the script-level comparison of the Linux and Windows programs.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "library/chart_record.h"

namespace dat2vlb::testing {

// Largest allowed differences, in the values' own units.
inline constexpr double kPositionBound = 1e-8;  // degrees, houses, astronomical units
inline constexpr double kSpeedBound = 1e-7;     // degrees per day

inline double CircularDifference(double a, double b, double period) {
  const double difference = std::fmod(std::fabs(a - b), period);
  return std::min(difference, period - difference);
}

// An empty string when the libraries agree; otherwise where they first do not.
inline std::string LibraryDifferenceBeyondBounds(const std::string& actual, const std::string& expected) {
  constexpr std::size_t kHeaderSize = 58;
  if (actual.size() != expected.size()) {
    return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size());
  }
  if (actual.compare(0, kHeaderSize, expected, 0, kHeaderSize) != 0) return "the headers differ";
  for (std::size_t at = kHeaderSize; at + detail::kRecordSize <= actual.size(); at += detail::kRecordSize) {
    const std::string record = "record " + std::to_string((at - kHeaderSize) / detail::kRecordSize + 1);
    if (actual.compare(at, detail::kRecordHeadSize, expected, at, detail::kRecordHeadSize) != 0)
      return record + ": the heads differ";
    const auto bytes = [&](const std::string& library) {
      return std::span<const std::uint8_t, detail::kRecordSize>(
          reinterpret_cast<const std::uint8_t*>(library.data() + at), detail::kRecordSize);
    };
    const detail::ChartRecord a = detail::DeserializeRecord(bytes(actual));
    const detail::ChartRecord b = detail::DeserializeRecord(bytes(expected));
    for (std::size_t i = 0; i < detail::kPointCount; ++i) {
      const detail::ChartPoint& p = a.points[i];
      const detail::ChartPoint& q = b.points[i];
      const std::string point = record + ", point " + std::to_string(i) + ": ";
      if ((p.longitude == detail::kNotComputed) != (q.longitude == detail::kNotComputed))
        return point + "computed on one side only";
      const struct {
        const char* name;
        double difference;
        double bound;
      } values[] = {
          {"longitude", CircularDifference(p.longitude, q.longitude, 360.0), kPositionBound},
          {"latitude", std::fabs(p.latitude - q.latitude), kPositionBound},
          {"house position", CircularDifference(p.housePosition, q.housePosition, 12.0), kPositionBound},
          {"speed", std::fabs(p.speed - q.speed), kSpeedBound},
          {"distance", std::fabs(p.distance - q.distance), kPositionBound},
      };
      for (const auto& value : values) {
        if (!(value.difference <= value.bound)) {
          return point + value.name + " differs by " + std::to_string(value.difference);
        }
      }
    }
  }
  return "";
}

}  // namespace dat2vlb::testing
