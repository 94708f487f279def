// Tabulated heliocentric positions of Jupiter to Pluto, Chiron and the four
// asteroids, read from the ".EPH" block files and interpolated with Everett's
// formula.
//
// A file holds one block of 100000 days of Julian Date: headerless signed
// 32-bit integers, most significant byte first, three per body and step
// (longitude in 0.001", radius and z in 1e-7 AU). A file is read whole
// into memory when it is first needed (a few hundred kilobytes at most), so
// that a chart costs no call to the system; the six steps around the
// requested moment are decoded once per kind and window and shared by all the
// bodies of that kind. The file of each kind is kept while the search for a
// window's file leads to it again (the same name, the same file: one replaced
// under its name is read anew). The search checks the directories once per
// `momentsPerFileCheck` moments. Every failure is silent: the caller falls
// back to a theory.
#pragma once

#include <array>
#include <optional>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "bodies/ephemeris_files_interpolation.h"
#include "bodies/ephemeris_files_lookup.h"
#include "text/counted_string.h"
#include "platform/files.h"

namespace dat2vlb::detail {

// Days in one block file.
inline constexpr int kBlockDays = 100000;
// The widest step (the planet kind: five bodies of three integers).
inline constexpr int kMaxIntegersPerStep = 15;
// An asteroid file must hold exactly this many integers.
inline constexpr long kAsteroidFileIntegers = 60000;

enum class EphemerisKind { kPlanet = 0, kChiron = 1, kAsteroid = 2 };
inline constexpr int kEphemerisKindCount = 3;

struct EphemerisKindInfo {
  std::string_view primaryPrefix;      // "EPLN_", ...
  std::string_view block24Alias;       // the name block 24 is also known by
  std::string_view alternativePrefix;  // older files, no extension
  int stepDays;                        // h
  int integersPerStep;                 // n
  int firstBody;                       // body number stored first in a step
  int bodyCount;
};

inline constexpr std::array<EphemerisKindInfo, kEphemerisKindCount> kEphemerisKinds = {{
    {"EPLN_", "PLANET.EPH", "LRZ5_", 80, 15, 5, 5},     // Jupiter, Saturn, Uranus, Neptune, Pluto
    {"ECHI_", "CHIRON.EPH", "CHI_", 80, 3, 12, 1},      // Chiron
    {"EASD_", "ASTEROID.EPH", "CPJ2_", 20, 12, 14, 4},  // Ceres, Pallas, Juno, Vesta
}};

inline constexpr const EphemerisKindInfo& KindInfo(EphemerisKind kind) {
  return kEphemerisKinds[static_cast<int>(kind)];
}
inline constexpr int StepsPerFile(EphemerisKind kind) { return kBlockDays / KindInfo(kind).stepDays; }

// The three names a block file may carry.
struct EphemerisFileNames {
  std::string name;         // "EPLN_24.EPH", "EPLN_M1.EPH" for block -1
  std::string alias;        // "PLANET.EPH" for block 24, otherwise the name
  std::string alternative;  // "LRZ5_24", no extension
};
EphemerisFileNames BuildEphemerisFileNames(EphemerisKind kind, int block);

// Six decoded steps g = 0..5 around a window; `key` is the Julian Date of
// step g = 2 they were read for (none before the first).
struct StepBlock {
  std::optional<double> key;
  std::array<std::array<std::int32_t, kMaxIntegersPerStep>, 6> steps{};
};

// The ephemeris files of a run, taken in once for all the chart contexts
// that share them (the computing threads of a run): each file is mapped or
// read once whatever the number of threads, and is kept until the last
// context lets it go. Safe to use from several threads at once.
class SharedEphemerisFiles {
 public:
  // The whole of the file `path` as it is now: what was taken in already
  // when the name still leads to the same file, else the file taken in
  // afresh. Null when it cannot be read.
  std::shared_ptr<const platform::FileContents> Open(const std::string& path);

 private:
  struct Entry {
    std::string path;
    std::shared_ptr<const platform::FileContents> contents;
  };
  std::mutex mutex_;
  std::vector<Entry> entries_;
};

// The file of one kind that is held (or none) and the block it holds.
struct OpenEphemerisFile {
  std::shared_ptr<const platform::FileContents> file;  // the whole file, taken in when it was opened
  bool IsOpen() const { return file != nullptr; }
  int block = -10000;              // -10000: none known
  std::string name;                // as it was found
  unsigned long long lastUse = 0;  // the state's use count when it last served
  // The file search in which the name was last found to lead to this file.
  unsigned long long checkedInSearch = 0;
};

// Files kept open per kind: the blocks of a few hundred thousand days, so that
// charts of a few centuries do not open and close their files by turns.
inline constexpr int kOpenFilesPerKind = 4;

// What the reader did, for the tests and the measurements.
struct EphemerisCounters {
  long fileOpens = 0;   // files opened successfully
  long blockReads = 0;  // six-step windows read (or attempted)
  long stepReads = 0;   // single steps read successfully
};

// The candidate names of one block file, in the order of the search (see
// FindEphemerisFile), for the directory setting they were made for.
struct BlockCandidates {
  EphemerisKind kind;
  int block;
  std::string directory;
  std::array<std::string, 6> candidates;
};

// Everything the reader keeps between calls. Create one per run.
struct EphemerisFileState {
  // Where the files are looked for after the current directory (the folder
  // the driver made of the setting: it may be longer than the setting holds).
  std::string ephemerisDirectory;
  // The files shared with the other chart contexts of the run (none: this
  // state takes in its files itself).
  std::shared_ptr<SharedEphemerisFiles> sharedFiles;
  std::array<StepBlock, kEphemerisKindCount> blocks;
  std::array<std::array<OpenEphemerisFile, kOpenFilesPerKind>, kEphemerisKindCount> files;
  unsigned long long fileUses = 0;
  EverettCoefficients coefficients;
  EphemerisCounters counters;
  // The directories searched for files without regard to case.
  mutable FileLookupCache lookup;
  mutable std::vector<BlockCandidates> blockCandidates;
  // The Julian Date being read and the one the last file search was for: the
  // searches of one moment check each directory once (NaN: none).
  double moment = std::numeric_limits<double>::quiet_NaN();
  mutable double searchedMoment = std::numeric_limits<double>::quiet_NaN();
  // How many consecutive moments share one file search (one look at each
  // directory and file): 1 looks again at every moment, so that a file
  // replaced or removed is noticed at once; a run of many charts looks once
  // per batch of charts and notices such a change within the batch.
  int momentsPerFileCheck = 1;
  mutable int momentsSinceFileCheck = 0;  // since the moment that began the last search
};

struct TabulatedResult {
  double longitude, radius, z, longitudeRate, radiusRate, zRate;  // degrees, AU, per day
};

// The heliocentric position of body 5..9, 12 or 14..17 at daysSince1950 (days since
// JD 2433282.0); false on any failure (nothing is reported),
// also for a file whose numbers are no positions: a longitude outside the
// circle, a radius vector that is not positive or shorter than the height
// above the ecliptic, in a step or interpolated. The longitude may lie
// slightly outside [0, 360); the caller reduces it.
bool TabulatedPosition(EphemerisFileState& state, int body, double daysSince1950, TabulatedResult& result);

// The first existing candidate for the block file of `kind`: the name, the
// alias, both in the ephemeris directory, the alternative name, and that in
// the ephemeris directory. The name as it is spelt on disk is returned;
// without any match the plain name.
std::string FindEphemerisFile(const EphemerisFileState& state, EphemerisKind kind, int block);

// Drops the held file of every kind.
void CloseEphemerisFiles(EphemerisFileState& state);

}  // namespace dat2vlb::detail
