// Measures the body dispatcher against the apparent geocentric reference.
// Usage: body_accuracy GEOCENTRIC_CSV EPHEMERIS_DIRECTORY
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bodies/body_angles.h"
#include "bodies/body_position.h"
#include "csv.h"

namespace {

using dat2vlb::AngleDiff180;

struct Stat {
  double max = 0.0, sumSquares = 0.0;
  long count = 0;
  void Add(double error) {
    max = std::max(max, std::fabs(error));
    sumSquares += error * error;
    ++count;
  }
  double Rms() const { return count ? std::sqrt(sumSquares / static_cast<double>(count)) : 0.0; }
};

struct BodyStats {
  Stat longitude, latitude, distance, speed;
  long wrongDirection = 0;  // retrograde where the reference is direct, or the other way
};

const std::map<std::string, int> kBodies = {
    {"sun", 0},      {"moon", 1},       {"mercury", 2}, {"venus", 3},   {"mars", 4},   {"jupiter", 5},
    {"saturn", 6},   {"uranus", 7},     {"neptune", 8}, {"pluto", 9},   {"mean_node", 10},
    {"true_node", 11}, {"chiron", 12},  {"mean_apogee", 13}, {"ceres", 14}, {"pallas", 15}, {"juno", 16},
    {"vesta", 17}};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: body_accuracy GEOCENTRIC_CSV EPHEMERIS_DIRECTORY\n");
    return 2;
  }
  dat2vlb::BodyState state;
  state.ephemerisDirectorySetting = argv[2];
  // Span 0: 1800-2200, span 1: 1700-2300.
  std::map<std::string, BodyStats> stats[2];
  const double jd1800 = 2378496.5, jd2200 = 2524593.5;
  dat2vlb::fit::ForEachCsvRow(argv[1], [&](const std::vector<std::string>& c) {
    const double jd = std::stod(c[0]);
    const auto body = kBodies.find(c[1]);
    if (body == kBodies.end()) return;
    dat2vlb::BodyResult result;
    dat2vlb::BodyPosition(state, 0, jd - 2400000.5, body->second, result, true);
    for (int span = 0; span < 2; ++span) {
      if (span == 0 && (jd < jd1800 || jd >= jd2200)) continue;
      BodyStats& s = stats[span][c[1]];
      s.longitude.Add(AngleDiff180(result.Longitude, std::stod(c[2])) * 3600.0);
      s.latitude.Add((result.Latitude - std::stod(c[3])) * 3600.0);
      s.distance.Add(result.Distance - std::stod(c[4]));
      s.speed.Add((result.Speed - std::stod(c[5])) * 3600.0);
      if ((result.Speed < 0) != (std::stod(c[5]) < 0)) ++s.wrongDirection;
    }
  });
  for (int span = 0; span < 2; ++span) {
    std::printf("%s\n", span == 0 ? "1800-2200" : "1700-2300");
    std::printf("%-12s %21s %21s %23s %21s %s\n", "body", "lon max/rms \"", "lat max/rms \"", "dist max/rms AU",
                "speed max/rms \"/d", "wrong direction");
    for (const auto& [name, number] : kBodies) {
      (void)number;
      const BodyStats& s = stats[span][name];
      std::printf("%-12s %10.3f %10.3f %10.3f %10.3f %11.3e %11.3e %10.3f %10.3f %ld of %ld\n", name.c_str(),
                  s.longitude.max, s.longitude.Rms(), s.latitude.max, s.latitude.Rms(), s.distance.max, s.distance.Rms(),
                  s.speed.max, s.speed.Rms(), s.wrongDirection, s.speed.count);
    }
  }
  return 0;
}
