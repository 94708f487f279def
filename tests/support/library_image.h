// Chart libraries made byte by byte for the tests of the reader and of
// vlbdump: the 58-byte header and the stored records.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "library/chart_record.h"
#include "text/cp866.h"
#include "library/real6.h"

namespace dat2vlb::testing {

// The header of a library: "VL15", the title (CP866, length byte first) and
// three empty passwords.
inline std::vector<std::uint8_t> LibraryHeaderBytes(std::string_view title, std::string_view signature = "VL15") {
  std::vector<std::uint8_t> bytes(58, 0);
  for (std::size_t i = 0; i < 4 && i < signature.size(); ++i) bytes[i] = static_cast<std::uint8_t>(signature[i]);
  bytes[4] = static_cast<std::uint8_t>(title.size());
  for (std::size_t i = 0; i < title.size() && i < 20; ++i) bytes[5 + i] = static_cast<std::uint8_t>(title[i]);
  return bytes;
}

inline std::vector<std::uint8_t> LibraryBytes(std::string_view title, const std::vector<detail::ChartRecord>& records) {
  std::vector<std::uint8_t> bytes = LibraryHeaderBytes(title);
  for (const detail::ChartRecord& record : records) {
    const detail::RecordBytes stored = detail::SerializeRecord(record);
    bytes.insert(bytes.end(), stored.begin(), stored.end());
  }
  return bytes;
}

// A record as the converter writes one: the head of a natal chart and a
// point table with a value in every field the computation fills. Every value
// is a Real6 already, so that a stored and read-back record compares equal.
inline detail::ChartRecord SampleRecord(std::string_view utf8Name, std::int32_t day, std::int32_t seconds,
                                        double seed) {
  detail::ChartRecord r;
  r.name = detail::Cp866(utf8Name);
  r.Day = day;
  r.time = seconds;
  r.longitude = 37.35f;
  r.latitude = 55.45f;
  r.deltaT = detail::Real6::Round(31.3 + seed);
  r.chartKind = 1;
  r.caption = detail::Cp866("НАТАЛЬНАЯ КАРТА");
  r.houseSystem = 1;
  r.place = "Moscow";
  r.zone = detail::Real6::Round(3.0);
  r.midpointDay1 = -1;
  r.midpointDay2 = -1;
  for (std::size_t i = 1; i < detail::kPointCount; ++i) {
    detail::ChartPoint& p = r.points[i];
    p.longitude = detail::Real6::Round(std::fmod(seed * 17.0 + static_cast<double>(i) * 29.7731, 360.0));
    p.latitude = detail::Real6::Round(std::sin(seed + static_cast<double>(i)) * 5.0);
    p.housePosition = detail::Real6::Round(1.0 + std::fmod(static_cast<double>(i) * 1.37 + seed, 12.0));
    p.speed = detail::Real6::Round(std::cos(seed * 3.0 + static_cast<double>(i)) * 1.2);
    p.distance = detail::Real6::Round(0.5 + static_cast<double>(i) * 0.731);
  }
  r.points[detail::point::kZeroPoint].longitude = 0.0;
  for (std::size_t i = detail::point::kFirstUnused; i < detail::kPointCount; ++i)
    r.points[i].longitude = detail::kNotComputed;
  return r;
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace dat2vlb::testing
