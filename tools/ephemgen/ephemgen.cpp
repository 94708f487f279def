// ephemgen: writes the ".EPH" block files from the tables of heliocentric
// positions at the tabular steps (planets.csv, chiron.csv, asteroids.csv:
// columns jd_tt, body, lon_deg, r_au, z_au; the bodies of a step in storage
// order).
//
//   build/tools/ephemgen/ephemgen ../shared/reference/ephemeris-steps data
//
// A block file is written when its steps are present from some step to the
// end of the block. Steps missing at the start (Chiron before its data begin)
// are written as steps without data: every integer 0, a radius vector the
// reader refuses, so that the body falls back there instead of being
// interpolated from made-up numbers. A block with a gap anywhere else is not
// written. Block 24 is written under its alias (PLANET.EPH, CHIRON.EPH,
// ASTEROID.EPH).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bodies/ephemeris_files.h"
#include "ephemgen/ephemeris_writer.h"
#include "fit/csv.h"

namespace dat2vlb::ephemgen {

using detail::BuildEphemerisFileNames;
using detail::EphemerisKind;
using detail::EphemerisKindInfo;
using detail::kBlockDays;
using detail::KindInfo;
using detail::StepsPerFile;

namespace {

struct KindTable {
  EphemerisKind kind;
  const char* file;
  std::vector<std::string> bodies;  // storage order
};

const std::vector<KindTable>& Tables() {
  static const std::vector<KindTable> kTables = {
      {EphemerisKind::kPlanet, "planets.csv", {"jupiter", "saturn", "uranus", "neptune", "pluto"}},
      {EphemerisKind::kChiron, "chiron.csv", {"chiron"}},
      {EphemerisKind::kAsteroid, "asteroids.csv", {"ceres", "pallas", "juno", "vesta"}},
  };
  return kTables;
}

// The encoded steps of one kind, by day (JD - 0.5).
using StepMap = std::map<std::int64_t, std::vector<std::int32_t>>;

StepMap ReadSteps(const std::string& path, const KindTable& table) {
  StepMap steps;
  std::int64_t currentDay = 0;
  std::vector<std::int32_t> current;
  std::size_t bodyIndex = 0;
  auto finishStep = [&] {
    if (bodyIndex == 0) return;
    if (bodyIndex != table.bodies.size()) throw std::runtime_error(path + ": incomplete step");
    if (!steps.emplace(currentDay, current).second) throw std::runtime_error(path + ": step twice");
    current.clear();
    bodyIndex = 0;
  };
  fit::ForEachCsvRow(path, [&](const std::vector<std::string>& cells) {
    if (cells.size() != 5) throw std::runtime_error(path + ": expected 5 columns");
    const double jd = std::stod(cells[0]);
    const double dayValue = jd - 0.5;
    if (dayValue != std::floor(dayValue)) throw std::runtime_error(path + ": step not at 0h: " + cells[0]);
    const auto day = static_cast<std::int64_t>(dayValue);
    if (bodyIndex > 0 && day != currentDay) finishStep();
    if (bodyIndex == 0) currentDay = day;
    if (bodyIndex >= table.bodies.size() || cells[1] != table.bodies[bodyIndex]) {
      throw std::runtime_error(path + ": unexpected body " + cells[1] + " at " + cells[0]);
    }
    current.push_back(EncodeLongitude(std::stod(cells[2])));
    current.push_back(EncodeDistance(std::stod(cells[3])));
    current.push_back(EncodeDistance(std::stod(cells[4])));
    ++bodyIndex;
  });
  finishStep();
  return steps;
}

std::int64_t BlockOfDay(std::int64_t day) {
  std::int64_t block = day / kBlockDays;
  if (day % kBlockDays < 0) --block;
  return block;
}

// The first step of each block that holds data, when the block's steps are
// present from that step to its end; blocks with other gaps are left out.
std::map<std::int64_t, int> FirstStepOfWritableBlocks(const StepMap& steps, const KindTable& table) {
  const EphemerisKindInfo& info = KindInfo(table.kind);
  const int stepsPerFile = StepsPerFile(table.kind);
  std::map<std::int64_t, std::vector<int>> present;  // step indices by block
  for (const auto& [day, values] : steps) {
    const std::int64_t block = BlockOfDay(day);
    if ((day - block * kBlockDays) % info.stepDays != 0) {
      throw std::runtime_error(std::string(table.file) + ": day off the tabular grid");
    }
    present[block].push_back(static_cast<int>((day - block * kBlockDays) / info.stepDays));
  }
  std::map<std::int64_t, int> writable;
  for (const auto& [block, indices] : present) {
    // The map keeps the days in order, so the indices are ascending.
    const int first = indices.front();
    const bool runsToTheEnd =
        indices.back() == stepsPerFile - 1 && static_cast<int>(indices.size()) == stepsPerFile - first;
    if (runsToTheEnd) {
      writable[block] = first;
    } else {
      std::printf("%-13s block %3lld: %zu of %d steps with a gap, not written\n", table.file,
                  static_cast<long long>(block), indices.size(), stepsPerFile);
    }
  }
  return writable;
}

// Writes every block that can be written; returns the number of files.
int WriteBlocks(const StepMap& steps, const KindTable& table, const std::string& outputDirectory) {
  const EphemerisKindInfo& info = KindInfo(table.kind);
  const int stepsPerFile = StepsPerFile(table.kind);
  int written = 0;
  for (const auto& [block, firstWithData] : FirstStepOfWritableBlocks(steps, table)) {
    std::vector<std::int32_t> integers;
    integers.reserve(static_cast<std::size_t>(stepsPerFile * info.integersPerStep));
    // Steps without data: longitude, radius and height 0.
    integers.assign(static_cast<std::size_t>(firstWithData * info.integersPerStep), 0);
    for (int k = firstWithData; k < stepsPerFile; ++k) {
      const std::vector<std::int32_t>& values = steps.at(block * kBlockDays + std::int64_t{k} * info.stepDays);
      integers.insert(integers.end(), values.begin(), values.end());
    }
    const std::string name = BuildEphemerisFileNames(table.kind, static_cast<int>(block)).alias;
    if (!WriteEphemerisFile(outputDirectory + "/" + name, integers)) {
      throw std::runtime_error("cannot write " + outputDirectory + "/" + name);
    }
    std::printf("%-13s block %3lld: %-12s %zu bytes", table.file, static_cast<long long>(block), name.c_str(),
                integers.size() * 4);
    if (firstWithData > 0) std::printf(", steps 0-%d without data", firstWithData - 1);
    std::printf("\n");
    ++written;
  }
  return written;
}

}  // namespace
}  // namespace dat2vlb::ephemgen

int main(int argc, char** argv) {
  using namespace dat2vlb::ephemgen;
  if (argc != 3) {
    std::fprintf(stderr, "usage: ephemgen STEP-TABLE-DIRECTORY OUTPUT-DIRECTORY\n");
    return 2;
  }
  try {
    std::filesystem::create_directories(argv[2]);
    int files = 0;
    for (const KindTable& table : Tables()) {
      const StepMap steps = ReadSteps(std::string(argv[1]) + "/" + table.file, table);
      files += WriteBlocks(steps, table, argv[2]);
    }
    std::printf("%d files written\n", files);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "ephemgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
