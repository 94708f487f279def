#include "bodies/ephemeris_files.h"
#include "time/calendar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace dat2vlb::detail {
namespace {

// Julian Date of the origin of daysSince1950.
constexpr double kEpoch1950JulianDate = kJulianDateOfDayZero + kEpoch1950;  // JD 2433282.0
// Moments farther out than this are refused: their block numbers would leave
// the range of 16-bit block numbers.
constexpr double kLargestJulianDate = 3.2e9;
constexpr double kLongitudeUnitsPerDegree = 3600000.0;  // 0.001"
constexpr double kDistanceUnitsPerAu = 10000000.0;      // 1e-7 AU

struct BodySlot {
  EphemerisKind kind;
  int firstInteger;  // of the body's three integers within a step
};

std::optional<BodySlot> SlotOfBody(int body) {
  for (int k = 0; k < kEphemerisKindCount; ++k) {
    const EphemerisKindInfo& info = kEphemerisKinds[k];
    if (body >= info.firstBody && body < info.firstBody + info.bodyCount) {
      return BodySlot{static_cast<EphemerisKind>(k), 3 * (body - info.firstBody)};
    }
  }
  return std::nullopt;
}

// The whole of the file `name`: through the files shared by the run's chart
// contexts, or taken in by this state alone.
std::shared_ptr<const platform::FileContents> TakeIn(EphemerisFileState& state, const std::string& name) {
  if (state.sharedFiles) return state.sharedFiles->Open(name);
  auto contents = std::make_shared<platform::FileContents>();
  if (!contents->Read(name)) return nullptr;
  return contents;
}

// The file of `kind` for `block`, read, or nullptr. A file already held for
// the block serves when the search finds it again under the same name (and,
// for the asteroids, at the size they need); otherwise the block's file, or
// the one of the kind that served longest ago, is dropped and the file found
// is read in its place.
const platform::FileContents* OpenBlockFile(EphemerisFileState& state, EphemerisKind kind, int block) {
  std::array<OpenEphemerisFile, kOpenFilesPerKind>& files = state.files[static_cast<int>(kind)];
  const std::string name = FindEphemerisFile(state, kind, block);
  const unsigned long long search = state.lookup.searches;
  const auto fits = [&](const platform::FileContents& file) {
    return kind != EphemerisKind::kAsteroid || file.size() == std::size_t{kAsteroidFileIntegers * 4};
  };
  OpenEphemerisFile* slot = &files[0];
  for (OpenEphemerisFile& open : files) {
    if (open.IsOpen() && open.block == block) {
      slot = &open;
      break;
    }
    if (!open.IsOpen() || (slot->IsOpen() && open.lastUse < slot->lastUse)) slot = &open;
  }
  slot->lastUse = ++state.fileUses;
  // Unless the directories vouch for the name, it must still lead to the file
  // (looked at once per search).
  if (slot->IsOpen() && slot->block == block && slot->name == name &&
      (slot->checkedInSearch == search || state.lookup.lastAnswerVouched ||
       platform::IdentityOfPath(name) == slot->file->Identity()) &&
      fits(*slot->file)) {
    slot->checkedInSearch = search;
    return slot->file.get();
  }
  slot->file.reset();
  slot->block = -10000;

  slot->file = TakeIn(state, name);
  if (!slot->file) return nullptr;
  ++state.counters.fileOpens;
  if (!fits(*slot->file)) {
    slot->file.reset();
    return nullptr;
  }
  slot->block = block;
  slot->name = name;
  slot->checkedInSearch = search;
  return slot->file.get();
}

// Where the step at `stepJulianDate` (0h of a date) lies: its block and the
// index of its first integer in the block file.
struct StepLocation {
  int block;
  long firstInteger;
};

StepLocation LocateStep(EphemerisKind kind, double stepJulianDate) {
  const EphemerisKindInfo& info = KindInfo(kind);
  const auto day = static_cast<std::int64_t>(stepJulianDate - 0.5);  // exact: the date ends in .5
  std::int64_t block = day / kBlockDays;
  if (day % kBlockDays < 0) --block;  // rounded towards minus infinity
  const std::int64_t dayInBlock = day - block * kBlockDays;
  return {static_cast<int>(block), static_cast<long>(dayInBlock / info.stepDays) * info.integersPerStep};
}

// A full circle in the longitude unit of the files.
constexpr std::int64_t kFullCircleUnits = 360 * 3600000LL;

// Every body of a step has a longitude within the circle, a positive radius
// vector and a height above the ecliptic no larger than it. A damaged file
// (or one that is not an ephemeris at all) fails here, and the body falls back
// to its theory instead of being computed from numbers of no meaning.
bool PlausibleStep(const EphemerisKindInfo& info, const std::array<std::int32_t, kMaxIntegersPerStep>& step) {
  for (int body = 0; body < info.bodyCount; ++body) {
    const std::int64_t longitude = step[static_cast<std::size_t>(3 * body)];
    const std::int64_t radius = step[static_cast<std::size_t>(3 * body + 1)];
    const std::int64_t z = step[static_cast<std::size_t>(3 * body + 2)];
    if (longitude < 0 || longitude >= kFullCircleUnits || radius <= 0 || std::abs(z) > radius) return false;
  }
  return true;
}

// Reads `steps` consecutive steps from the kind's file of `block`, from
// integer `firstInteger` on, into block.steps[first...]. The integers are
// stored most significant byte first.
bool ReadSteps(EphemerisFileState& state, EphemerisKind kind, int block, long firstInteger, int first, int steps,
               StepBlock& into) {
  const platform::FileContents* file = OpenBlockFile(state, kind, block);
  if (file == nullptr) return false;
  const int perStep = KindInfo(kind).integersPerStep;
  const auto offset = static_cast<std::size_t>(firstInteger) * 4;
  const auto wanted = static_cast<std::size_t>(steps * perStep * 4);
  // The file ends before the step.
  if (offset > file->size() || file->size() - offset < wanted) return false;
  const unsigned char* bytes = file->data() + offset;
  for (int g = 0; g < steps; ++g) {
    for (int i = 0; i < perStep; ++i) {
      const unsigned char* b = &bytes[static_cast<std::size_t>(4 * (g * perStep + i))];
      const std::uint32_t bigEndian =
          (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]};
      into.steps[static_cast<std::size_t>(first + g)][static_cast<std::size_t>(i)] =
          static_cast<std::int32_t>(bigEndian);
    }
    if (!PlausibleStep(KindInfo(kind), into.steps[static_cast<std::size_t>(first + g)])) return false;
    ++state.counters.stepReads;
  }
  return true;
}

// Reads the six steps around `t0` into the kind's block: with one read when
// they lie in one block file, step by step when the window crosses into the
// next file. On any failure the block stays without a key, so none of it is
// used.
bool ReadStepBlock(EphemerisFileState& state, EphemerisKind kind, double t0) {
  StepBlock& block = state.blocks[static_cast<int>(kind)];
  block.key.reset();
  ++state.counters.blockReads;
  const double h = KindInfo(kind).stepDays;
  const StepLocation first = LocateStep(kind, t0 - 2 * h);
  const StepLocation last = LocateStep(kind, t0 + 3 * h);
  if (first.block == last.block) {
    if (!ReadSteps(state, kind, first.block, first.firstInteger, 0, 6, block)) return false;
  } else {
    for (int g = 0; g < 6; ++g) {
      const StepLocation step = LocateStep(kind, t0 + (g - 2) * h);
      if (!ReadSteps(state, kind, step.block, step.firstInteger, g, 1, block)) return false;
    }
  }
  block.key = t0;
  return true;
}

}  // namespace

EphemerisFileNames BuildEphemerisFileNames(EphemerisKind kind, int block) {
  const EphemerisKindInfo& info = KindInfo(kind);
  const std::string sign = block < 0 ? "M" : "";
  const std::string digits = std::to_string(block < 0 ? -static_cast<long>(block) : static_cast<long>(block));
  EphemerisFileNames names;
  names.name = std::string(info.primaryPrefix) + sign + digits + ".EPH";
  names.alias = block == 24 ? std::string(info.block24Alias) : names.name;
  names.alternative = std::string(info.alternativePrefix) + sign + digits;
  return names;
}

std::string FindEphemerisFile(const EphemerisFileState& state, EphemerisKind kind, int block) {
  // The names of a block are made once per directory setting.
  const BlockCandidates* known = nullptr;
  for (const BlockCandidates& candidates : state.blockCandidates) {
    if (candidates.kind == kind && candidates.block == block && candidates.directory == state.ephemerisDirectory) {
      known = &candidates;
    }
  }
  if (known == nullptr) {
    const EphemerisFileNames names = BuildEphemerisFileNames(kind, block);
    const std::string directory = DirectoryPrefix(state.ephemerisDirectory);
    known = &state.blockCandidates.emplace_back(
        BlockCandidates{kind,
                        block,
                        state.ephemerisDirectory,
                        {names.name, names.alias, directory + names.name, directory + names.alias, names.alternative,
                         directory + names.alternative}});
  }
  // A new moment (also after NaN) starts a new search once the moments of
  // the last one are through.
  bool newSearch = false;
  if (!(state.moment == state.searchedMoment)) {
    newSearch = state.momentsSinceFileCheck == 0;
    state.momentsSinceFileCheck = (state.momentsSinceFileCheck + 1) % std::max(1, state.momentsPerFileCheck);
  }
  state.searchedMoment = state.moment;
  return FirstExistingFile(state.lookup, known->candidates, newSearch).value_or(known->candidates[0]);
}

void CloseEphemerisFiles(EphemerisFileState& state) {
  for (auto& files : state.files) {
    for (OpenEphemerisFile& open : files) open.file.reset();
  }
}

std::shared_ptr<const platform::FileContents> SharedEphemerisFiles::Open(const std::string& path) {
  const std::optional<platform::FileIdentity> identity = platform::IdentityOfPath(path);
  if (!identity) return nullptr;
  {
    const std::lock_guard lock(mutex_);
    for (const Entry& entry : entries_) {
      if (entry.path == path && entry.contents->Identity() == *identity) return entry.contents;
    }
  }
  // Taken in outside the lock: two threads may take in one file at once, and
  // the later one's is kept.
  auto contents = std::make_shared<platform::FileContents>();
  if (!contents->Read(path)) return nullptr;
  const std::lock_guard lock(mutex_);
  for (Entry& entry : entries_) {
    if (entry.path == path) {
      entry.contents = contents;
      return contents;
    }
  }
  entries_.push_back({path, contents});
  return contents;
}

bool TabulatedPosition(EphemerisFileState& state, int body, double daysSince1950, TabulatedResult& result) {
  const std::optional<BodySlot> slot = SlotOfBody(body);
  if (!slot) return false;
  const double julianDate = daysSince1950 + kEpoch1950JulianDate;
  if (!(std::fabs(julianDate) < kLargestJulianDate)) return false;  // also NaN
  state.moment = julianDate;

  const EphemerisKind kind = slot->kind;
  const double h = KindInfo(kind).stepDays;
  const double t0 = std::trunc((julianDate - 0.5) / h) * h + 0.5;
  const double p = (julianDate - t0) / h;
  StepBlock& block = state.blocks[static_cast<int>(kind)];
  if (block.key != t0 && !ReadStepBlock(state, kind, t0)) return false;

  const int order = (body == 5 || body == 6) ? 5 : 3;
  std::array<EverettResult, 3> coordinates{};
  for (int c = 0; c < 3; ++c) {
    const double unitsPerValue = c == 0 ? kLongitudeUnitsPerDegree : kDistanceUnitsPerAu;
    std::array<double, 6> y{};
    for (std::size_t g = 0; g < 6; ++g) {
      y[g] = block.steps[g][static_cast<std::size_t>(slot->firstInteger + c)] / unitsPerValue;
    }
    coordinates[static_cast<std::size_t>(c)] = EverettInterpolate(state.coefficients, y, p, order);
  }
  // Plausible steps that swing wildly can still interpolate to a place that
  // is no place (a radius vector shorter than the height above the ecliptic).
  if (!(coordinates[1].value > 0.0) || std::fabs(coordinates[2].value) > coordinates[1].value) {
    CloseEphemerisFiles(state);
    return false;
  }
  result.longitude = coordinates[0].value;
  result.radius = coordinates[1].value;
  result.z = coordinates[2].value;
  result.longitudeRate = coordinates[0].rate / h;
  result.radiusRate = coordinates[1].rate / h;
  result.zRate = coordinates[2].rate / h;
  return true;
}

}  // namespace dat2vlb::detail
