// ephemcheck: measures the shipped ".EPH" files as the converter reads them.
//
//   build/tools/ephemgen/ephemcheck data ../shared/reference/fit/tabulated-check-wide.csv
//
// 1. Accuracy: every row of the check table (heliocentric positions between
//    the tabular steps) against the interpolated files, per body: largest and
//    RMS error of longitude (arcseconds), radius and z (AU). For comparison
//    the same windows interpolated with the other difference order. Then the
//    same per era (tools/bodycheck/eras.h).
// 2. File traffic of 1000 charts: 1000 pseudo-random moments in 1900-2100
//    (fixed seed), all ten tabulated bodies per moment, in random and in
//    chronological order: file opens, six-step windows and single steps read.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bodies/ephemeris_files.h"
#include "bodycheck/eras.h"
#include "fit/csv.h"

namespace {

using namespace dat2vlb;
using namespace dat2vlb::detail;

struct Body {
  const char* name;
  int number;
};
// The order here is the row order of both tables and the order of lookups within a chart. The
// names must match the check table's body column, and the numbers must suit KindIndexOf and
// FirstIntegerOf.
constexpr Body kBodies[] = {{"jupiter", 5}, {"saturn", 6}, {"uranus", 7},  {"neptune", 8}, {"pluto", 9},
                            {"chiron", 12}, {"ceres", 14}, {"pallas", 15}, {"juno", 16},   {"vesta", 17}};

// Errors are taken by absolute value, so max and RMS carry no sign. When two errors tie for the
// largest, maxJd keeps the first moment.
struct ErrorStats {
  double max = 0.0;
  double sumSquares = 0.0;
  double maxJd = 0.0;
  long count = 0;
  void Add(double error, double jd) {
    const double a = std::fabs(error);
    if (a > max) {
      max = a;
      maxJd = jd;
    }
    sumSquares += a * a;
    ++count;
  }
  // With no rows the result is 0 instead of a division by zero.
  double Rms() const { return count ? std::sqrt(sumSquares / count) : 0.0; }
};

struct BodyStats {
  ErrorStats longitude, radius, z;  // arcseconds, AU, AU
  // The same rows interpolated with the other order; z is not compared.
  ErrorStats otherOrderLongitude, otherOrderRadius;
};

// The difference is folded into -180 to 180 degrees before scaling to arcseconds, so a pair
// astride 0 degrees does not count as a full turn: computed 359.9999 against 0.0001 gives
// 359.9998, then -0.0002 degrees, or -0.72".
double LongitudeError(double computed, double reference) {
  double d = std::fmod(computed - reference, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return d * 3600.0;
}

// Index into kEphemerisKinds and state.blocks: 0 for bodies 5 to 9, 1 for body 12, 2 for 14 to 17.
int KindIndexOf(int body) { return body <= 9 ? 0 : (body == 12 ? 1 : 2); }
// Position of a body's longitude within a step. Each body takes three integers (longitude, radius,
// z), so Juno, number 16, starts at 3 * (16 - 14) = 6.
int FirstIntegerOf(int body) { return body <= 9 ? 3 * (body - 5) : (body == 12 ? 0 : 3 * (body - 14)); }

// The value of the window just read, interpolated with the given order.
double Reinterpolate(EphemerisFileState& state, int body, double daysSince1950, int coordinate, int order) {
  // Reads nothing from disk: TabulatedPosition must just have succeeded for the same body and
  // moment, or the block holds another window. A block without a key makes key.value() throw.
  const int kind = KindIndexOf(body);
  const double h = kEphemerisKinds[static_cast<std::size_t>(kind)].stepDays;
  const StepBlock& block = state.blocks[static_cast<std::size_t>(kind)];
  // The moment's distance from the window's key, in tabular steps.
  const double p = (daysSince1950 + 2433282.0 - block.key.value()) / h;
  std::array<double, 6> y{};
  for (std::size_t g = 0; g < 6; ++g) {
    // Coordinate 0 is the longitude, stored in 0.001" and turned into degrees; 1 and 2 are radius
    // and z, stored in 1e-7 AU.
    y[g] = block.steps[g][static_cast<std::size_t>(FirstIntegerOf(body) + coordinate)] /
           (coordinate == 0 ? 3600000.0 : 10000000.0);
  }
  EverettCoefficients scratch;
  return EverettInterpolate(scratch, y, p, order).value;
}

int MeasureAccuracy(const std::string& checkTable) {
  std::map<std::string, int> numbers;
  for (const Body& b : kBodies) numbers[b.name] = b.number;
  std::map<int, BodyStats> stats;
  std::map<std::size_t, std::map<int, BodyStats>> statsByEra;
  EphemerisFileState state;
  long failures = 0;
  fit::ForEachCsvRow(checkTable, [&](const std::vector<std::string>& cells) {
    const double jd = std::stod(cells[0]);
    // A body name not in kBodies throws here instead of being skipped.
    const int body = numbers.at(cells[1]);
    // The same offset that Reinterpolate adds back; the two must change together.
    const double daysSince1950 = jd - 2433282.0;
    TabulatedResult r{};
    // A failed row enters no statistics, but it makes the function return 1. A successful call
    // also leaves in state the window that Reinterpolate uses below.
    if (!TabulatedPosition(state, body, daysSince1950, r)) {
      ++failures;
      return;
    }
    BodyStats& s = stats[body];
    s.longitude.Add(LongitudeError(r.longitude, std::stod(cells[2])), jd);
    s.radius.Add(r.radius - std::stod(cells[3]), jd);
    s.z.Add(r.z - std::stod(cells[4]), jd);
    // Rows outside the five eras still count in the overall table.
    if (const auto era = eras::EraOf(jd)) {
      BodyStats& e = statsByEra[*era][body];
      e.longitude.Add(LongitudeError(r.longitude, std::stod(cells[2])), jd);
      e.radius.Add(r.radius - std::stod(cells[3]), jd);
      e.z.Add(r.z - std::stod(cells[4]), jd);
    }
    // The comparison only means something while this differs from the order TabulatedPosition uses
    // for the body.
    const int otherOrder = (body == 5 || body == 6) ? 3 : 5;
    s.otherOrderLongitude.Add(
        LongitudeError(Reinterpolate(state, body, daysSince1950, 0, otherOrder), std::stod(cells[2])), jd);
    s.otherOrderRadius.Add(Reinterpolate(state, body, daysSince1950, 1, otherOrder) - std::stod(cells[3]), jd);
  });
  std::printf("Interpolated files against %s (%ld failures)\n", checkTable.c_str(), failures);
  std::printf("%-8s %5s | %10s %10s %12s | %10s %10s | %10s %10s | other order: %9s %9s %10s %10s\n", "body", "rows",
              "lon max\"", "lon rms\"", "at JD", "r max AU", "r rms AU", "z max AU", "z rms AU", "lon max\"",
              "lon rms\"", "r max AU", "r rms AU");
  for (const Body& b : kBodies) {
    // A body without rows gets an empty entry here and prints as zeros.
    const BodyStats& s = stats[b.number];
    std::printf("%-8s %5ld | %10.5f %10.5f %12.4f | %10.3e %10.3e | %10.3e %10.3e | %22.5f %9.5f %10.3e %10.3e\n",
                b.name, s.longitude.count, s.longitude.max, s.longitude.Rms(), s.longitude.maxJd, s.radius.max,
                s.radius.Rms(), s.z.max, s.z.Rms(), s.otherOrderLongitude.max, s.otherOrderLongitude.Rms(),
                s.otherOrderRadius.max, s.otherOrderRadius.Rms());
  }
  std::printf("\nBy era: largest longitude error (arcseconds), largest radius and z errors (1e-7 AU), rows\n");
  std::printf("%-8s", "body");
  for (const eras::Era& era : eras::kEras) std::printf(" | %-24s", era.name);
  std::printf("\n");
  for (const Body& b : kBodies) {
    std::printf("%-8s", b.name);
    for (std::size_t i = 0; i < eras::kEras.size(); ++i) {
      const BodyStats& s = statsByEra[i][b.number];
      if (s.longitude.count == 0) {
        std::printf(" | %-24s", "-");
      } else {
        // Radius and z are scaled to the files' own unit, so 2.5e-7 AU prints as 2.5. The four
        // fields and their spaces fill the 24 columns of the heading.
        std::printf(" | %7.4f %5.1f %5.1f %4ld", s.longitude.max, s.radius.max * 1e7, s.z.max * 1e7, s.longitude.count);
      }
    }
    std::printf("\n");
  }
  return failures == 0 ? 0 : 1;
}

void MeasureFileTraffic() {
  // The fixed seed repeats the same moments from run to run, so the counts can be compared.
  std::mt19937_64 random(19002100);
  const double first = 2415020.5;  // 1900 Jan 1
  const double last = 2488069.5;   // 2100 Jan 1
  std::uniform_real_distribution<double> moment(first, last);
  std::vector<double> moments(1000);
  for (double& m : moments) m = moment(random);

  auto run = [](const std::vector<double>& jds, const char* label) {
    // A fresh state for each run starts the counters at zero and keeps windows read in the first
    // order from helping the second.
    EphemerisFileState state;
    long failures = 0;
    for (double jd : jds) {
      for (const Body& b : kBodies) {
        TabulatedResult r{};
        if (!TabulatedPosition(state, b.number, jd - 2433282.0, r)) ++failures;
      }
    }
    std::printf("1000 charts x 10 bodies, %-13s: %ld file opens, %ld six-step windows, %ld steps read, %ld failures\n",
                label, state.counters.fileOpens, state.counters.blockReads, state.counters.stepReads, failures);
  };
  run(moments, "random order");
  // Sorting the same moments in place leaves their order as the only difference between the two
  // runs.
  std::sort(moments.begin(), moments.end());
  run(moments, "by time");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ephemcheck DATA-DIRECTORY TABULATED-CHECK-CSV\n");
    return 2;
  }
  try {
    // Made absolute before the directory changes; a relative path would otherwise be looked up
    // inside the data directory.
    const std::string checkTable = std::filesystem::absolute(argv[2]).string();
    std::filesystem::current_path(argv[1]);  // the files are found in the current directory
    // Failed rows do not stop the traffic measurement; they only set the exit status to 1.
    // Failures in the traffic runs are printed but leave the status alone.
    const int status = MeasureAccuracy(checkTable);
    MeasureFileTraffic();
    return status;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "ephemcheck: %s\n", error.what());
    return 1;
  }
}
