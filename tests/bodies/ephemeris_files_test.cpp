// The ephemeris-file reader on small block files written for each test.
#include "bodies/ephemeris_files.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "ephemgen/ephemeris_writer.h"
#include "support/temp_dir.h"

namespace dat2vlb::detail {
namespace {

namespace fs = std::filesystem;

// A fresh directory that is the current one while it lives: the reader looks
// for its files in the current directory first.
class ScratchDirectory {
 public:
  const fs::path& Path() const { return directory_.Path(); }

 private:
  testing::TempDir directory_;
  testing::CurrentDirectory inside_{directory_.Path()};
};

constexpr double kEpoch1950JulianDate = 2433282.0;
constexpr int kAllBodies[] = {5, 6, 7, 8, 9, 12, 14, 15, 16, 17};

EphemerisKind KindOfBody(int body) {
  if (body <= 9) return EphemerisKind::kPlanet;
  return body == 12 ? EphemerisKind::kChiron : EphemerisKind::kAsteroid;
}
int SlotOfBody(int body) { return body <= 9 ? body - 5 : (body == 12 ? 0 : body - 14); }
double StepDays(EphemerisKind kind) { return KindInfo(kind).stepDays; }

// The fixture content: integer i of the step u steps after the window's
// step T0 is Base(i) + a polynomial in u with a quartic term `quartic`.
// Steps far from the window hold Base(i) only; they are never read. Each
// body's height above the ecliptic (i = 2, 5, ...) stays below its radius
// vector, as in a real file.
double Base(int i) { return 50000000.0 * (i + 1) / (i % 3 == 2 ? 10 : 1); }
double Polynomial(double u, int quartic) {
  return 7000.0 * u + 300.0 * u * u - 20.0 * u * u * u + quartic * u * u * u * u;
}
double PolynomialRate(double u, int quartic) { return 7000.0 + 600.0 * u - 60.0 * u * u + 4.0 * quartic * u * u * u; }

// Writes the block file `path` of `kind` for `block` with `steps` steps; the
// polynomial counts from the step at Julian Date `t0`.
void WriteFixtureBlock(const fs::path& path, EphemerisKind kind, int block, int steps, double t0, int quartic = 0) {
  const EphemerisKindInfo& info = KindInfo(kind);
  std::vector<std::int32_t> integers;
  for (int k = 0; k < steps; ++k) {
    const double stepJulianDate = block * 100000.0 + k * info.stepDays + 0.5;
    const double u = (stepJulianDate - t0) / info.stepDays;
    for (int i = 0; i < info.integersPerStep; ++i) {
      const double value = Base(i) + (std::fabs(u) <= 10 ? Polynomial(u, quartic) : 0.0);
      integers.push_back(static_cast<std::int32_t>(value));
    }
  }
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  ASSERT_TRUE(ephemgen::WriteEphemerisFile(path.string(), integers));
}

void WriteFile(const fs::path& path, std::size_t bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  ASSERT_TRUE(ephemgen::WriteEphemerisFile(path.string(), std::vector<std::int32_t>(bytes / 4)));
  fs::resize_file(path, bytes);
}

double E2(double x) { return x * (x + 1) * (x - 1) / 6; }
double E4(double x) { return E2(x) * (x + 2) * (x - 2) / 20; }
double F4(double x) { return (5 * x * x * x * x - 15 * x * x + 4) / 120; }

// Checks `result` against the fixture polynomial at fraction p. Jupiter and
// Saturn reproduce it exactly; the others drop the fourth differences (24
// times the quartic coefficient).
void ExpectFixturePosition(const TabulatedResult& result, int body, double p, int quartic) {
  const bool fourthDifferences = body == 5 || body == 6;
  const double h = StepDays(KindOfBody(body));
  const double q = 1 - p;
  const double valueLoss = fourthDifferences ? 0.0 : 24.0 * quartic * (E4(p) + E4(q));
  const double rateLoss = fourthDifferences ? 0.0 : 24.0 * quartic * (F4(p) - F4(q));
  const int first = 3 * SlotOfBody(body);
  const double value[3] = {result.longitude, result.radius, result.z};
  const double rate[3] = {result.longitudeRate, result.radiusRate, result.zRate};
  for (int c = 0; c < 3; ++c) {
    const double unitsPerValue = c == 0 ? 3600000.0 : 10000000.0;
    const double expected = (Base(first + c) + Polynomial(p, quartic) - valueLoss) / unitsPerValue;
    const double expectedRate = (PolynomialRate(p, quartic) - rateLoss) / unitsPerValue / h;
    EXPECT_NEAR(value[c], expected, 1e-10 * std::fabs(expected)) << "body " << body << " coordinate " << c;
    EXPECT_NEAR(rate[c], expectedRate, 1e-9 * std::fabs(expectedRate)) << "body " << body << " coordinate " << c;
  }
}

// Step T0 of the window around `julianDate` and the fraction p.
struct Window {
  double t0;
  double p;
};
// T0 counts whole steps from JD 0.5 towards zero, so before JD 0.5 the
// fraction p is negative.
Window WindowOf(EphemerisKind kind, double julianDate) {
  const double h = StepDays(kind);
  const double t0 = std::trunc((julianDate - 0.5) / h) * h + 0.5;
  return {t0, (julianDate - t0) / h};
}

// ---------------------------------------------------------------------------
// File names

TEST(DirectoryPrefix, EndsWithSlashTranslatesBackslashesAndIgnoresOneCharacter) {
  struct Case {
    const char* directory;
    const char* prefix;
  };
  const Case cases[] = {
      {"", ""},
      {"C", ""},
      {"/", ""},
      {"ab", "ab/"},
      {"ab/", "ab/"},
      {".\\ephem", "./ephem/"},
      {"d:\\eph\\", "d:/eph/"},
      {"/usr/share/x", "/usr/share/x/"},
  };
  for (const Case& c : cases) EXPECT_EQ(DirectoryPrefix(c.directory), c.prefix) << "\"" << c.directory << "\"";
}

TEST(EphemerisFileNames, PrefixSignDigitsAliasAndAlternative) {
  struct Case {
    EphemerisKind kind;
    int block;
    const char* name;
    const char* alias;
    const char* alternative;
  };
  const Case cases[] = {
      {EphemerisKind::kPlanet, 24, "EPLN_24.EPH", "PLANET.EPH", "LRZ5_24"},
      {EphemerisKind::kChiron, 24, "ECHI_24.EPH", "CHIRON.EPH", "CHI_24"},
      {EphemerisKind::kAsteroid, 24, "EASD_24.EPH", "ASTEROID.EPH", "CPJ2_24"},
      {EphemerisKind::kPlanet, 25, "EPLN_25.EPH", "EPLN_25.EPH", "LRZ5_25"},
      {EphemerisKind::kAsteroid, 0, "EASD_0.EPH", "EASD_0.EPH", "CPJ2_0"},
      {EphemerisKind::kPlanet, -1, "EPLN_M1.EPH", "EPLN_M1.EPH", "LRZ5_M1"},
      {EphemerisKind::kChiron, -124, "ECHI_M124.EPH", "ECHI_M124.EPH", "CHI_M124"},
  };
  for (const Case& c : cases) {
    const EphemerisFileNames names = BuildEphemerisFileNames(c.kind, c.block);
    EXPECT_EQ(names.name, c.name);
    EXPECT_EQ(names.alias, c.alias);
    EXPECT_EQ(names.alternative, c.alternative);
  }
}

// Which of the candidates for planet block 24 is chosen. Entries ending in
// "/" are directories.
struct CandidateCase {
  std::vector<std::string> present;
  const char* ephemerisDirectory;
  const char* chosen;
};
void PrintTo(const CandidateCase& c, std::ostream* out) {
  *out << "files {";
  for (const std::string& entry : c.present) *out << " " << entry;
  *out << " }, directory \"" << c.ephemerisDirectory << "\" -> " << c.chosen;
}

class FindEphemerisFileTest : public ::testing::TestWithParam<CandidateCase> {};

TEST_P(FindEphemerisFileTest, TakesTheFirstExistingCandidate) {
  ScratchDirectory scratch;
  for (const std::string& entry : GetParam().present) {
    if (entry.back() == '/') {
      fs::create_directories(entry);
    } else {
      WriteFile(entry, 4);
    }
  }
  EphemerisFileState state;
  state.ephemerisDirectory = GetParam().ephemerisDirectory;
  EXPECT_EQ(FindEphemerisFile(state, EphemerisKind::kPlanet, 24), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    CandidateOrder, FindEphemerisFileTest,
    ::testing::Values(
        CandidateCase{{"EPLN_24.EPH", "PLANET.EPH", "eph/EPLN_24.EPH", "LRZ5_24"}, "eph", "EPLN_24.EPH"},
        CandidateCase{{"PLANET.EPH", "eph/EPLN_24.EPH", "eph/PLANET.EPH", "LRZ5_24"}, "eph", "PLANET.EPH"},
        CandidateCase{{"eph/EPLN_24.EPH", "eph/PLANET.EPH", "LRZ5_24"}, "eph", "eph/EPLN_24.EPH"},
        CandidateCase{{"eph/PLANET.EPH", "LRZ5_24", "eph/LRZ5_24"}, "eph", "eph/PLANET.EPH"},
        CandidateCase{{"LRZ5_24", "eph/LRZ5_24"}, "eph", "LRZ5_24"},
        CandidateCase{{"eph/LRZ5_24"}, "eph", "eph/LRZ5_24"}, CandidateCase{{}, "eph", "EPLN_24.EPH"},
        // A single file under each kind of name.
        CandidateCase{{"PLANET.EPH"}, "eph", "PLANET.EPH"},
        CandidateCase{{"eph/EPLN_24.EPH"}, "eph", "eph/EPLN_24.EPH"}, CandidateCase{{"LRZ5_24"}, "eph", "LRZ5_24"},
        // Letter case of the file name does not matter; the name on disk is returned.
        CandidateCase{{"planet.eph"}, "eph", "planet.eph"}, CandidateCase{{"eph/Lrz5_24"}, "eph", "eph/Lrz5_24"},
        // Directories are no files.
        CandidateCase{{"EPLN_24.EPH/", "PLANET.EPH/", "LRZ5_24"}, "eph", "LRZ5_24"},
        // A directory written with backslashes; a one-character directory counts as empty.
        CandidateCase{{"eph/EPLN_24.EPH"}, "eph\\", "eph/EPLN_24.EPH"},
        CandidateCase{{"e/EPLN_24.EPH"}, "e", "EPLN_24.EPH"}));

TEST(FileExists, RegularFilesOnlyAndLetterCaseOfTheNameIgnored) {
  ScratchDirectory scratch;
  WriteFile("eph/Planet.Eph", 8);
  fs::create_directories("eph/EPLN_24.EPH");
  EXPECT_TRUE(FileExists("eph/Planet.Eph"));
  EXPECT_TRUE(FileExists("eph/PLANET.EPH"));
  EXPECT_TRUE(FileExists("eph/planet.eph"));
  // The folder is matched as the file system matches names: in any letter
  // case where the system ignores case (Windows), exactly elsewhere.
  EXPECT_EQ(FileExists("EPH/PLANET.EPH"), platform::FileNamesIgnoreCase());
  EXPECT_FALSE(FileExists("eph/EPLN_24.EPH"));
  EXPECT_FALSE(FileExists("eph/"));
  EXPECT_FALSE(FileExists("nowhere/PLANET.EPH"));
}

// ---------------------------------------------------------------------------
// Interpolation

TEST(EverettInterpolate, LongitudesAcross360AreInterpolatedContinuously) {
  // f(s) = base +- 0.3 s + 0.01 s^2 (exact for both orders), stored reduced
  // to [0, 360); each base puts the crossing of 0/360 into another gap of the
  // table, for direct and for retrograde motion.
  const double bases[] = {0.4, 0.1, 359.9, 359.5, 359.2};
  for (double slope : {0.3, -0.3}) {
    for (double base : bases) {
      const double start = slope > 0 ? base : 360.0 - base;
      auto f = [start, slope](double s) { return start + slope * s + 0.01 * s * s; };
      std::array<double, 6> y{};
      for (int g = 0; g < 6; ++g) y[static_cast<std::size_t>(g)] = std::fmod(f(g - 2) + 360.0, 360.0);
      for (int order : {3, 5}) {
        EverettCoefficients coefficients;
        double previous = EverettInterpolate(coefficients, y, 0.0, order).value;
        for (int i = 0; i <= 20; ++i) {
          const double p = i / 20.0;
          const EverettResult r = EverettInterpolate(coefficients, y, p, order);
          const double reduced = std::fmod(r.value + 720.0, 360.0);
          EXPECT_NEAR(reduced, std::fmod(f(p) + 360.0, 360.0), 1e-9) << "start " << start << " order " << order;
          EXPECT_NEAR(r.rate, slope + 0.02 * p, 1e-9) << "start " << start << " order " << order;
          EXPECT_LT(std::fabs(r.value - previous), 0.05) << "jump at p = " << p << ", start " << start;
          previous = r.value;
        }
      }
    }
  }
  // 359.9 then 0.1: a quarter of the way the value is 359.95, given as -0.05.
  EverettCoefficients coefficients;
  const std::array<double, 6> y = {359.5, 359.7, 359.9, 0.1, 0.3, 0.5};
  EXPECT_NEAR(EverettInterpolate(coefficients, y, 0.25, 3).value, -0.05, 1e-12);
}

TEST(EverettInterpolate, CoefficientsAreComputedOncePerFraction) {
  EverettCoefficients coefficients;
  const std::array<double, 6> y = {1, 2, 3, 4, 5, 6};
  EverettInterpolate(coefficients, y, 0.3, 5);
  EverettInterpolate(coefficients, y, 0.3, 3);
  EXPECT_EQ(coefficients.computations, 1);
  EverettInterpolate(coefficients, y, 0.7, 5);
  EXPECT_EQ(coefficients.computations, 2);
  EXPECT_EQ(coefficients.p, 0.7);
}

// ---------------------------------------------------------------------------
// TabulatedPosition on fixture files

constexpr double kJ2000 = 2451545.0;

// One file per kind for block 24, under the aliases, with a quartic in it.
void WriteBlock24Files(int quartic) {
  for (EphemerisKind kind : {EphemerisKind::kPlanet, EphemerisKind::kChiron, EphemerisKind::kAsteroid}) {
    WriteFixtureBlock(BuildEphemerisFileNames(kind, 24).alias, kind, 24, StepsPerFile(kind), WindowOf(kind, kJ2000).t0,
                      quartic);
  }
}

TEST(TabulatedPosition, EveryBodyFromItsSlotWithItsDifferenceOrder) {
  ScratchDirectory scratch;
  const int quartic = 5;
  WriteBlock24Files(quartic);
  EphemerisFileState state;
  for (int body : kAllBodies) {
    TabulatedResult result{};
    ASSERT_TRUE(TabulatedPosition(state, body, kJ2000 - kEpoch1950JulianDate, result)) << "body " << body;
    ExpectFixturePosition(result, body, WindowOf(KindOfBody(body), kJ2000).p, quartic);
  }
}

TEST(TabulatedPosition, J2000IsReadFromPlanetBlock24AtStep2451520) {
  ScratchDirectory scratch;
  // Only the last candidate exists: the alternative name in the ephemeris directory.
  WriteFixtureBlock("eph/LRZ5_24", EphemerisKind::kPlanet, 24, 1250, 2451520.5);
  EphemerisFileState state;
  state.ephemerisDirectory = "eph";
  TabulatedResult result{};
  ASSERT_TRUE(TabulatedPosition(state, 5, 18263.0, result));
  EXPECT_EQ(state.blocks[0].key, 2451520.5);
  EXPECT_EQ(state.coefficients.p, 0.30625);
  ExpectFixturePosition(result, 5, 0.30625, 0);
}

// How many files of `kind` the reader holds open.
int OpenFiles(const EphemerisFileState& state, EphemerisKind kind) {
  int count = 0;
  for (const OpenEphemerisFile& open : state.files[static_cast<int>(kind)]) count += open.IsOpen() ? 1 : 0;
  return count;
}

TEST(TabulatedPosition, OneReadOfSixStepsPerKindAndWindowAndTheFilesStayOpen) {
  ScratchDirectory scratch;
  WriteBlock24Files(0);
  EphemerisFileState state;
  TabulatedResult result{};
  for (int body : kAllBodies) {
    ASSERT_TRUE(TabulatedPosition(state, body, kJ2000 - kEpoch1950JulianDate, result));
    EXPECT_EQ(OpenFiles(state, KindOfBody(body)), 1);
  }
  EXPECT_EQ(state.counters.fileOpens, 3);
  EXPECT_EQ(state.counters.blockReads, 3);
  EXPECT_EQ(state.counters.stepReads, 18);
  EXPECT_EQ(state.coefficients.computations, 2);  // one fraction for 80-day, one for 20-day steps

  // A day later every kind is still in its window: nothing is read, even
  // with the files gone.
  fs::remove_all(scratch.Path() / "PLANET.EPH");
  fs::remove_all(scratch.Path() / "ASTEROID.EPH");
  fs::remove_all(scratch.Path() / "CHIRON.EPH");
  for (int body : kAllBodies) {
    ASSERT_TRUE(TabulatedPosition(state, body, kJ2000 + 1.0 - kEpoch1950JulianDate, result));
    ExpectFixturePosition(result, body, WindowOf(KindOfBody(body), kJ2000 + 1.0).p, 0);
  }
  EXPECT_EQ(state.counters.fileOpens, 3);
  EXPECT_EQ(state.counters.blockReads, 3);
}

// The file kept open serves the next windows while the search finds it under
// its name; a file put in its place (a new file renamed over it) is opened
// and read instead, and a file removed is missed at once. So in a directory
// changed moments ago (whose listing is read again at every search) and in
// one that has long been as it is (whose stamp vouches for its listing).
class KeptOpen : public ::testing::TestWithParam<bool> {};

TEST_P(KeptOpen, AFileKeptOpenServesUntilItIsReplacedOrRemoved) {
#ifdef _WIN32
  if (GetParam()) {
    GTEST_SKIP() << "the C runtime cannot set a folder's time on Windows (_wutime opens no folder); a folder's "
                    "stamp never vouches for its listing there";
  }
#endif
  ScratchDirectory scratch;
  WriteBlock24Files(0);
  if (GetParam()) fs::last_write_time(scratch.Path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
  EphemerisFileState state;
  TabulatedResult result{};
  ASSERT_TRUE(TabulatedPosition(state, 5, kJ2000 - kEpoch1950JulianDate, result));
  ASSERT_TRUE(TabulatedPosition(state, 5, kJ2000 + 400.0 - kEpoch1950JulianDate, result));
  EXPECT_EQ(state.counters.fileOpens, 1);
  EXPECT_EQ(state.counters.blockReads, 2);

#ifdef _WIN32
  // The kept-open file has served the next window; what follows cannot be
  // done there.
  GTEST_SKIP() << "Windows refuses to rename a file over one that is open (MoveFileExW: access denied), and "
                  "Wine keeps a deleted file that is still open findable and openable under its name until it is "
                  "closed";
#endif
  const double later = kJ2000 + 800.0;
  WriteFixtureBlock("replacement.eph", EphemerisKind::kPlanet, 24, StepsPerFile(EphemerisKind::kPlanet),
                    WindowOf(EphemerisKind::kPlanet, later).t0, 5);
  fs::rename("replacement.eph", "PLANET.EPH");
  ASSERT_TRUE(TabulatedPosition(state, 5, later - kEpoch1950JulianDate, result));
  ExpectFixturePosition(result, 5, WindowOf(EphemerisKind::kPlanet, later).p, 5);
  EXPECT_EQ(state.counters.fileOpens, 2);

  fs::remove("PLANET.EPH");
  EXPECT_FALSE(TabulatedPosition(state, 5, later + 400.0 - kEpoch1950JulianDate, result));
}

// A run of many charts looks at the files once per batch of moments: a file
// replaced within the batch serves until the batch is through (its contents
// were read whole), and the first moment of the next batch reads the new one.
TEST(TabulatedPosition, ABatchOfMomentsSharesOneLookAtTheFiles) {
  ScratchDirectory scratch;
  WriteBlock24Files(0);
  EphemerisFileState state;
  state.momentsPerFileCheck = 3;
  TabulatedResult result{};
  ASSERT_TRUE(TabulatedPosition(state, 5, kJ2000 - kEpoch1950JulianDate, result));  // the first moment of a batch
  // 25 steps later: the first file holds nothing but the base values there.
  const double later = kJ2000 + 2000.0;
  WriteFixtureBlock("replacement.eph", EphemerisKind::kPlanet, 24, StepsPerFile(EphemerisKind::kPlanet),
                    WindowOf(EphemerisKind::kPlanet, later).t0, 5);
  fs::rename("replacement.eph", "PLANET.EPH");
  for (const double moment : {later, later + 400.0}) {  // the second and third moments
    ASSERT_TRUE(TabulatedPosition(state, 5, moment - kEpoch1950JulianDate, result));
    EXPECT_EQ(result.longitude, Base(0) / 3600000.0) << "the file read at the batch's first moment";
  }
  EXPECT_EQ(state.counters.fileOpens, 1);
  ASSERT_TRUE(TabulatedPosition(state, 5, later - kEpoch1950JulianDate, result));  // the next batch
  ExpectFixturePosition(result, 5, WindowOf(EphemerisKind::kPlanet, later).p, 5);
  EXPECT_EQ(state.counters.fileOpens, 2);
}

INSTANTIATE_TEST_SUITE_P(Directories, KeptOpen, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "Settled" : "JustChanged");
                         });

TEST(TabulatedPosition, WindowAcrossABlockBoundaryReadsBothFiles) {
  ScratchDirectory scratch;
  // T0 = 2499920.5 is the last step of block 24; steps g = 3..5 lie in block 25.
  const double julianDate = 2499950.0;
  const Window window = WindowOf(EphemerisKind::kPlanet, julianDate);
  ASSERT_EQ(window.t0, 2499920.5);
  WriteFixtureBlock("PLANET.EPH", EphemerisKind::kPlanet, 24, 1250, window.t0, 5);
  EphemerisFileState state;
  TabulatedResult result{};

  EXPECT_FALSE(TabulatedPosition(state, 5, julianDate - kEpoch1950JulianDate, result));  // block 25 missing
  EXPECT_NE(state.blocks[0].key, window.t0);

  WriteFixtureBlock("EPLN_25.EPH", EphemerisKind::kPlanet, 25, 1250, window.t0, 5);
  for (int body : {5, 7}) {
    ASSERT_TRUE(TabulatedPosition(state, body, julianDate - kEpoch1950JulianDate, result));
    ExpectFixturePosition(result, body, window.p, 5);
  }
  EXPECT_EQ(state.counters.blockReads, 2);
  EXPECT_EQ(state.counters.fileOpens, 2);  // 24 (kept open from the failed window) and 25
}

TEST(TabulatedPosition, NegativeBlocksCountFromMinusInfinity) {
  ScratchDirectory scratch;
  // Block -1 holds the days -100000..-1, block 0 the days 0..99999.
  struct Case {
    double julianDate;
    double t0;
    double p;
  };
  const Case cases[] = {{-50000.3, -49999.5, -0.01}, {100.0, 80.5, 0.24375}, {-79.5, -79.5, 0.0}};
  for (const Case& c : cases) {
    const Window window = WindowOf(EphemerisKind::kPlanet, c.julianDate);
    ASSERT_EQ(window.t0, c.t0);
    ASSERT_NEAR(window.p, c.p, 1e-12);
    WriteFixtureBlock("EPLN_M1.EPH", EphemerisKind::kPlanet, -1, 1250, window.t0, 5);
    WriteFixtureBlock("EPLN_0.EPH", EphemerisKind::kPlanet, 0, 1250, window.t0, 5);
    EphemerisFileState state;
    TabulatedResult result{};
    ASSERT_TRUE(TabulatedPosition(state, 6, c.julianDate - kEpoch1950JulianDate, result)) << c.julianDate;
    ExpectFixturePosition(result, 6, window.p, 5);
  }
}

TEST(TabulatedPosition, FileSizes) {
  struct Case {
    EphemerisKind kind;
    std::size_t bytes;
    bool found;
  };
  const Case cases[] = {
      {EphemerisKind::kAsteroid, 239996, false},
      {EphemerisKind::kAsteroid, 240000, true},
      {EphemerisKind::kAsteroid, 240004, false},
      {EphemerisKind::kPlanet, 75000, true},          // J2000 needs steps 642..647 of block 24
      {EphemerisKind::kPlanet, 648 * 60, true},       // planet files are not size-checked: steps to 647 suffice
      {EphemerisKind::kPlanet, 648 * 60 - 4, false},  // the last integer of step 647 missing
      {EphemerisKind::kChiron, 0, false},
  };
  for (const Case& c : cases) {
    ScratchDirectory scratch;
    const std::string name = BuildEphemerisFileNames(c.kind, 24).alias;
    WriteFixtureBlock(name, c.kind, 24, StepsPerFile(c.kind), WindowOf(c.kind, kJ2000).t0);
    fs::resize_file(name, c.bytes);
    EphemerisFileState state;
    TabulatedResult result{};
    const int body = c.kind == EphemerisKind::kPlanet ? 5 : (c.kind == EphemerisKind::kChiron ? 12 : 14);
    EXPECT_EQ(TabulatedPosition(state, body, kJ2000 - kEpoch1950JulianDate, result), c.found) << name << " " << c.bytes;
    if (c.found) ExpectFixturePosition(result, body, WindowOf(c.kind, kJ2000).p, 0);
  }
}

// Overwrites integer `slot` of steps `first`..`last` of a block file.
void PatchSteps(const std::string& path, EphemerisKind kind, int first, int last, int slot,
                const std::vector<std::int32_t>& values) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  for (int k = first; k <= last; ++k) {
    const auto bits = static_cast<std::uint32_t>(values[static_cast<std::size_t>(k - first) % values.size()]);
    const char bytes[4] = {static_cast<char>(bits >> 24), static_cast<char>(bits >> 16), static_cast<char>(bits >> 8),
                           static_cast<char>(bits)};
    file.seekp((static_cast<std::streamoff>(k) * KindInfo(kind).integersPerStep + slot) * 4);
    file.write(bytes, 4);
  }
  ASSERT_TRUE(file.good());
}

// A damaged file, or one that holds no ephemeris, is refused as if it were
// missing, so that the body falls back to its theory: a longitude outside the
// circle, a radius vector that is not positive, a height above the ecliptic
// larger than the radius vector, or steps that interpolate to such a place.
TEST(TabulatedPosition, NumbersThatAreNoPositionsAreRefused) {
  struct Case {
    const char* what;
    int slot;  // 0 longitude, 1 radius, 2 z of Jupiter
    std::vector<std::int32_t> values;
  };
  const Case cases[] = {
      {"longitude below 0", 0, {-1}},
      {"longitude of a full circle", 0, {1296000000}},
      {"radius 0", 1, {0}},
      {"radius negative", 1, {-50000000}},
      {"height above the radius", 2, {200000000}},
      // Each step has z <= r, but r swings from 1.0 AU to 1e-7 AU and back:
      // halfway between the two small ones it interpolates below zero.
      {"interpolated radius below the height", 1, {10000000, 10000000, 1, 1, 10000000, 10000000}},
  };
  const Window window = WindowOf(EphemerisKind::kPlanet, kJ2000);
  const int t0Step = static_cast<int>((window.t0 - 2400000.5) / 80.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory scratch;
    WriteFixtureBlock("PLANET.EPH", EphemerisKind::kPlanet, 24, 1250, window.t0);
    if (c.values.size() == 6) PatchSteps("PLANET.EPH", EphemerisKind::kPlanet, t0Step - 2, t0Step + 3, 2, {1});
    PatchSteps("PLANET.EPH", EphemerisKind::kPlanet, t0Step - 2, t0Step + 3, c.slot, c.values);
    EphemerisFileState state;
    TabulatedResult result{};
    const double daysSince1950 = window.t0 + 0.5 * 80.0 - kEpoch1950JulianDate;
    EXPECT_FALSE(TabulatedPosition(state, 5, daysSince1950, result));
    const bool stepRefused = c.values.size() == 1;
    if (stepRefused) {
      // Saturn's numbers in the same steps are fine, but steps with one body
      // of no meaning are not used for any.
      EXPECT_NE(state.blocks[0].key, window.t0);
      EXPECT_FALSE(TabulatedPosition(state, 6, daysSince1950, result));
    } else {
      EXPECT_TRUE(TabulatedPosition(state, 6, daysSince1950, result));
    }
  }
}

TEST(TabulatedPosition, RefusesOtherBodiesAndMomentsWithoutTouchingFiles) {
  ScratchDirectory scratch;
  WriteBlock24Files(0);
  EphemerisFileState state;
  TabulatedResult result{};
  for (int body : {-1, 0, 1, 4, 10, 11, 13, 18, 25, 32767}) {
    EXPECT_FALSE(TabulatedPosition(state, body, kJ2000 - kEpoch1950JulianDate, result)) << body;
  }
  for (double daysSince1950 : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -4e9}) {
    EXPECT_FALSE(TabulatedPosition(state, 5, daysSince1950, result)) << daysSince1950;
  }
  EXPECT_EQ(state.counters.fileOpens, 0);
  EXPECT_EQ(state.counters.blockReads, 0);
  // Moments without files (block 23, block -1) fail quietly.
  EXPECT_FALSE(TabulatedPosition(state, 5, 2350000.0 - kEpoch1950JulianDate, result));
  EXPECT_FALSE(TabulatedPosition(state, 14, -3000.0 - kEpoch1950JulianDate, result));
}

}  // namespace
}  // namespace dat2vlb::detail
