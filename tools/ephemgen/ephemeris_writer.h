// Writing ".EPH" block files: signed 32-bit integers, most significant byte
// first, no header. Used by the generator of the shipped files and by the
// tests that need small files of their own.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace dat2vlb::ephemgen {

// A longitude in degrees as 0.001" units, in [0, 1296000000).
inline std::int32_t EncodeLongitude(double degrees) {
  long long units = std::llround(degrees * 3600000.0) % 1296000000LL;
  if (units < 0) units += 1296000000LL;
  return static_cast<std::int32_t>(units);
}

// A radius or height in AU as 1e-7 AU units.
inline std::int32_t EncodeDistance(double au) { return static_cast<std::int32_t>(std::llround(au * 10000000.0)); }

// Writes `integers` to `path` (created or truncated); false on any error.
inline bool WriteEphemerisFile(const std::string& path, std::span<const std::int32_t> integers) {
  std::vector<unsigned char> bytes;
  bytes.reserve(integers.size() * 4);
  for (std::int32_t value : integers) {
    const auto bits = static_cast<std::uint32_t>(value);
    bytes.push_back(static_cast<unsigned char>(bits >> 24));
    bytes.push_back(static_cast<unsigned char>(bits >> 16));
    bytes.push_back(static_cast<unsigned char>(bits >> 8));
    bytes.push_back(static_cast<unsigned char>(bits));
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace dat2vlb::ephemgen
