// Measures the body dispatcher against the apparent geocentric reference.
// Usage: body_accuracy GEOCENTRIC_CSV EPHEMERIS_DIRECTORY [NUTATION_CSV]
//
// Prints the errors of every body for 1800-2200 and 1700-2300, then the
// largest longitude and latitude errors per era (eras.h) for the moments the
// table holds there, the drift of the fitted series per 500 years, and, with
// the nutation table of the same moments, the error of the nutation in
// longitude per era.
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bodies/body_angles.h"
#include "bodies/body_position.h"
#include "bodycheck/eras.h"
#include "csv.h"

namespace {

using dat2vlb::detail::AngleDiff180;

struct Stat {
  double max = 0.0, sumSquares = 0.0, maxJd = 0.0;
  long count = 0;
  void Add(double error, double jd) {
    if (std::fabs(error) > max) {
      max = std::fabs(error);
      maxJd = jd;
    }
    sumSquares += error * error;
    ++count;
  }
  double Rms() const { return count ? std::sqrt(sumSquares / static_cast<double>(count)) : 0.0; }
};

struct BodyStats {
  Stat longitude, latitude, distance, speed;
  long wrongDirection = 0;  // retrograde where the reference is direct, or the other way
  long notComputed = 0;     // positions the dispatcher refused
};

const std::map<std::string, int> kBodies = {
    {"sun", 0},     {"moon", 1},         {"mercury", 2}, {"venus", 3},   {"mars", 4},       {"jupiter", 5},
    {"saturn", 6},  {"uranus", 7},       {"neptune", 8}, {"pluto", 9},   {"mean_node", 10}, {"true_node", 11},
    {"chiron", 12}, {"mean_apogee", 13}, {"ceres", 14},  {"pallas", 15}, {"juno", 16},      {"vesta", 17}};

// The span of years 1800-2200 and 1700-2300.
constexpr double kJd1700 = 2341972.5, kJd1800 = 2378496.5, kJd2200 = 2524593.5, kJd2300 = 2561117.5;

void PrintSpan(const char* title, const std::map<std::string, BodyStats>& stats) {
  std::printf("%s\n", title);
  std::printf("%-12s %21s %21s %23s %21s %s\n", "body", "lon max/rms \"", "lat max/rms \"", "dist max/rms AU",
              "speed max/rms \"/d", "wrong direction");
  for (const auto& [name, s] : stats) {
    std::printf("%-12s %10.3f %10.3f %10.3f %10.3f %11.3e %11.3e %10.3f %10.3f %ld of %ld\n", name.c_str(),
                s.longitude.max, s.longitude.Rms(), s.latitude.max, s.latitude.Rms(), s.distance.max, s.distance.Rms(),
                s.speed.max, s.speed.Rms(), s.wrongDirection, s.speed.count);
  }
}

void PrintEras(const std::map<std::size_t, std::map<std::string, BodyStats>>& byEra) {
  std::printf("\nBy era: largest longitude / latitude error (arcseconds)\n%-12s", "body");
  for (const auto& era : dat2vlb::eras::kEras) std::printf(" | %19s", era.name);
  std::printf("\n");
  for (const auto& [name, number] : kBodies) {
    (void)number;
    std::printf("%-12s", name.c_str());
    for (std::size_t era = 0; era < dat2vlb::eras::kEras.size(); ++era) {
      const auto found = byEra.find(era);
      const BodyStats* s = nullptr;
      if (found != byEra.end() && found->second.count(name)) s = &found->second.at(name);
      if (s == nullptr || s->longitude.count == 0) {
        std::printf(" | %19s", s != nullptr && s->notComputed > 0 ? "not computed" : "-");
      } else {
        std::printf(" | %9.2f %9.2f", s->longitude.max, s->latitude.max);
      }
    }
    std::printf("\n");
  }
  std::printf("%-12s", "moments");
  for (std::size_t era = 0; era < dat2vlb::eras::kEras.size(); ++era) {
    const auto found = byEra.find(era);
    const long count = found == byEra.end() ? 0 : found->second.at("sun").longitude.count;
    std::printf(" | %19ld", count);
  }
  std::printf("\n");
}

// How far the series of the Sun, the Moon and Mercury to Mars drift from the
// reference outside the years they were fitted to (1700-2300): the largest
// longitude error per 500 years.
void PrintDrift(const std::map<int, std::map<std::string, Stat>>& byHalfMillennium) {
  const char* const drifting[] = {"sun", "moon", "mercury", "venus", "mars"};
  std::printf("\nDrift of the series: largest longitude error (arcseconds) per 500 years\n%-11s", "from year");
  for (const char* name : drifting) std::printf(" %9s", name);
  std::printf("\n");
  for (const auto& [start, stats] : byHalfMillennium) {
    std::printf("%-11d", start);
    for (const char* name : drifting) {
      const auto found = stats.find(name);
      std::printf(" %9.1f", found == stats.end() ? 0.0 : found->second.max);
    }
    std::printf("\n");
  }
}

// The first year of the 500 years that hold `jd` (-1500, -1000, ..., 4000).
int HalfMillenniumOf(double jd) {
  const double year = (jd - 1721057.5) / 365.2425;
  return 500 * static_cast<int>(std::floor(year / 500.0));
}

// The nutation in longitude of the dispatcher against the reference table.
void MeasureNutation(dat2vlb::detail::BodyState& state, const char* nutationTable) {
  std::map<std::size_t, Stat> byEra;
  dat2vlb::fit::ForEachCsvRow(nutationTable, [&](const std::vector<std::string>& c) {
    const double jd = std::stod(c[0]);
    const auto era = dat2vlb::eras::EraOf(jd);
    if (!era) return;
    dat2vlb::detail::ComputeMeanElements(state.elements, jd - 2433282.0);
    byEra[*era].Add(state.elements.nutationLongitude * 3600.0 - std::stod(c[1]), jd);
  });
  std::printf("\nNutation in longitude, largest error (arcseconds) by era:");
  for (const auto& [era, stat] : byEra) std::printf("  %s %.3f", dat2vlb::eras::kEras[era].name, stat.max);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: body_accuracy GEOCENTRIC_CSV EPHEMERIS_DIRECTORY [NUTATION_CSV]\n");
    return 2;
  }
  dat2vlb::detail::BodyState state;
  state.ephemerisDirectorySetting = argv[2];
  std::map<std::string, BodyStats> spans[2];  // 1800-2200, 1700-2300
  std::map<std::size_t, std::map<std::string, BodyStats>> byEra;
  std::map<int, std::map<std::string, Stat>> byHalfMillennium;
  dat2vlb::fit::ForEachCsvRow(argv[1], [&](const std::vector<std::string>& c) {
    const double jd = std::stod(c[0]);
    const auto body = kBodies.find(c[1]);
    if (body == kBodies.end()) return;
    const std::optional<dat2vlb::detail::BodyCoordinates> position =
        dat2vlb::detail::BodyPosition(state, 0, jd - 2400000.5, dat2vlb::BodyOfNumber(body->second), true).position;
    const bool computed = position.has_value();
    const dat2vlb::detail::BodyCoordinates result = position.value_or(dat2vlb::detail::BodyCoordinates{});
    std::vector<BodyStats*> into;
    if (jd >= kJd1800 && jd < kJd2200) into.push_back(&spans[0][c[1]]);
    if (jd >= kJd1700 && jd < kJd2300) into.push_back(&spans[1][c[1]]);
    if (const auto era = dat2vlb::eras::EraOf(jd)) into.push_back(&byEra[*era][c[1]]);
    if (computed) {
      byHalfMillennium[HalfMillenniumOf(jd)][c[1]].Add(AngleDiff180(result.longitude, std::stod(c[2])) * 3600.0, jd);
    }
    for (BodyStats* s : into) {
      if (!computed) {
        ++s->notComputed;
        continue;
      }
      s->longitude.Add(AngleDiff180(result.longitude, std::stod(c[2])) * 3600.0, jd);
      s->latitude.Add((result.latitude - std::stod(c[3])) * 3600.0, jd);
      s->distance.Add(result.distance - std::stod(c[4]), jd);
      s->speed.Add((result.speed - std::stod(c[5])) * 3600.0, jd);
      if ((result.speed < 0) != (std::stod(c[5]) < 0)) ++s->wrongDirection;
    }
  });
  if (!spans[0].empty()) PrintSpan("1800-2200", spans[0]);
  if (!spans[1].empty()) PrintSpan("1700-2300", spans[1]);
  PrintEras(byEra);
  PrintDrift(byHalfMillennium);
  if (argc == 4) MeasureNutation(state, argv[3]);
  return 0;
}
