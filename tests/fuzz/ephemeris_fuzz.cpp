// The ephemeris-file reader over a file of any contents and any size, laid in
// a temporary ephemeris directory under one of the names of its kind. What
// must hold: every answer is a failure (-1) or finite numbers; an answer from
// the cache is the answer of a fresh reader; a reader keeps its files open
// between answers, but none stays open once the reader is gone; and the body
// computation on top of it gives a
// sane position whatever the file holds (a failure falls back to a theory).
//
// Input: byte 0 the kind and the name of the file, bytes 1-2 the tabular
// step asked for, byte 3 the fraction of the step, byte 4 how the file is
// made (bit 0: sized; bits 1-2: bytes beyond whole integers; bit 3: padded
// with zeros rather than repeated), bytes 5-6 the size in integers, byte 7 a
// second step further on; the rest is the file's contents.
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bodies/body_position.h"
#include "bodies/ephemeris_files.h"

namespace {

using namespace dat2vlb;
using namespace dat2vlb::detail;

// What is being checked, named when a check fails.
char checking[160] = "";

void Fail(const char* condition, int line) {
  std::fprintf(stderr, "ephemeris_fuzz.cpp:%d: %s does not hold (%s)\n", line, condition, checking);
  std::abort();
}
#define Check(condition) ((condition) ? void() : Fail(#condition, __LINE__))

constexpr int kBlock = 24;  // JD 2400000.5 to 2500000.5
constexpr double kModifiedJulianOrigin = 2400000.5;
constexpr double kEpoch1950JulianDate = 2433282.0;
constexpr std::size_t kHeaderBytes = 8;
// Larger than any file of the three kinds.
constexpr std::size_t kLargestFile = 300000;

// The temporary ephemeris directory of this run, removed at its end (a
// plain array: it outlives every exit handler).
char directory[] = "/tmp/dat2vlb-fuzz-ephemeris-XXXXXX";

const std::string& Directory() {
  static const std::string kPath = [] {
    if (::mkdtemp(directory) == nullptr) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(directory, ignored);
    });
    return std::string(directory);
  }();
  return kPath;
}

std::string FileName(EphemerisKind kind, int variant) {
  const EphemerisFileNames names = BuildEphemerisFileNames(kind, kBlock);
  switch (variant) {
    case 0: return names.name;
    case 1: return names.alias;
    case 2: return names.alternative;
    default: {
      std::string lower = names.name;  // found whatever the case on disk
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return lower;
    }
  }
}

std::vector<std::uint8_t> FileContents(const std::uint8_t* header, const std::uint8_t* data, std::size_t size) {
  const bool sized = (header[4] & 1) != 0;
  if (!sized) return std::vector<std::uint8_t>(data, data + size);
  const std::size_t integers = static_cast<std::size_t>(header[5]) | static_cast<std::size_t>(header[6]) << 8;
  const std::size_t bytes = std::min(kLargestFile, integers * 4 + ((header[4] >> 1) & 3));
  const bool zeroPadded = (header[4] & 8) != 0;
  std::vector<std::uint8_t> contents(bytes, 0);
  for (std::size_t i = 0; i < bytes && size > 0; ++i) {
    if (zeroPadded && i >= size) break;
    contents[i] = data[i % size];
  }
  return contents;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& contents) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  return std::fclose(file) == 0 && written;
}

// The lowest free file descriptor: it moves when a file is leaked.
int LowestFreeDescriptor() {
  const int fd = ::open("/dev/null", O_RDONLY);
  ::close(fd);
  return fd;
}

bool Finite(const TabulatedResult& r) {
  return std::isfinite(r.longitude) && std::isfinite(r.radius) && std::isfinite(r.z) &&
         std::isfinite(r.longitudeRate) && std::isfinite(r.radiusRate) && std::isfinite(r.zRate);
}

bool Same(const TabulatedResult& a, const TabulatedResult& b) {
  return a.longitude == b.longitude && a.radius == b.radius && a.z == b.z && a.longitudeRate == b.longitudeRate &&
         a.radiusRate == b.radiusRate && a.zRate == b.zRate;
}

void CheckReader(EphemerisKind kind, double daysSince1950) {
  const EphemerisKindInfo& info = KindInfo(kind);
  EphemerisFileState cached;
  cached.ephemerisDirectory = Directory();
  for (int body = info.firstBody; body < info.firstBody + info.bodyCount; ++body) {
    TabulatedResult result{};
    if (!TabulatedPosition(cached, body, daysSince1950, result)) continue;
    Check(Finite(result));
    // The first body read the window; the others take it from the cache.
    EphemerisFileState fresh;
    fresh.ephemerisDirectory = Directory();
    TabulatedResult again{};
    Check(TabulatedPosition(fresh, body, daysSince1950, again));
    Check(Same(result, again));
  }
}

// The body computation on top of the reader: a sane geocentric position,
// from the file or from the fallback.
void CheckBodies(EphemerisKind kind, double daysSince1950) {
  const EphemerisKindInfo& info = KindInfo(kind);
  auto state = std::make_unique<BodyState>();
  state->ephemerisDirectorySetting = Directory();
  const double mjd = daysSince1950 + kEpoch1950JulianDate - kModifiedJulianOrigin;
  for (int body = info.firstBody; body < info.firstBody + info.bodyCount; ++body) {
    const std::optional<BodyCoordinates> found = BodyPosition(*state, 0, mjd, BodyOfNumber(body), true).position;
    Check(found.has_value());
    const BodyCoordinates& result = *found;
    std::snprintf(checking, sizeof checking, "body %d at MJD %.6f: %.17g %.17g %.17g %.17g", body, mjd,
                  result.longitude, result.latitude, result.distance, result.speed);
    Check(result.longitude >= 0.0 && result.longitude < 360.0);
    Check(std::isfinite(result.latitude) && std::fabs(result.latitude) <= 90.0);
    Check(std::isfinite(result.distance) && result.distance > 0.0);
    Check(std::isfinite(result.speed));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::string previousFile;
  if (size < kHeaderBytes) return 0;
  const int lowestFree = LowestFreeDescriptor();

  const auto kind = static_cast<EphemerisKind>(data[0] % kEphemerisKindCount);
  const EphemerisKindInfo& info = KindInfo(kind);
  const std::vector<std::uint8_t> contents = FileContents(data, data + kHeaderBytes, size - kHeaderBytes);
  if (!previousFile.empty()) std::remove(previousFile.c_str());
  previousFile = Directory() + "/" + FileName(kind, (data[0] / kEphemerisKindCount) % 4);
  if (!WriteFile(previousFile, contents)) std::abort();

  // A step the file holds, mostly, or one of the few after its end.
  const std::size_t stepsInFile = contents.size() / (4 * static_cast<std::size_t>(info.integersPerStep));
  const std::size_t step = (static_cast<std::size_t>(data[1]) | static_cast<std::size_t>(data[2]) << 8) %
                           (std::min<std::size_t>(stepsInFile, StepsPerFile(kind)) + 4);
  const double fraction = data[3] / 256.0;
  const double blockStart = kBlock * 100000.0 + 0.5;
  for (const std::size_t s : {step, step + data[7] % 8}) {
    const double julianDate = blockStart + (static_cast<double>(s) + fraction) * info.stepDays;
    CheckReader(kind, julianDate - kEpoch1950JulianDate);
    CheckBodies(kind, julianDate - kEpoch1950JulianDate);
  }
  Check(LowestFreeDescriptor() == lowestFree);
  return 0;
}
