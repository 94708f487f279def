// dat2vlb public API: the points of a chart, by name.
//
// Notes: the values are the indices of the point table of a chart library
// record (1..55); 48..55 are never computed. Points 1..14 and 34..45 are
// bodies (see body.h), 15, 16 and 46 points that move by rule, 17..28 the
// house cusps, 29..33 the lots, the Sun-Moon midpoint, the East Point and the
// Vertex, 47 the zero point (0 degrees Aries).
#pragma once

namespace dat2vlb {

enum class PointId : int {
  kSun = 1,
  kMoon,
  kMercury,
  kVenus,
  kMars,
  kJupiter,
  kSaturn,
  kUranus,
  kNeptune,
  kPluto,  // 1..10
  kTrueNode = 11,
  kMeanNode = 12,
  kChiron = 13,
  kMeanApogee = 14,
  kFastUniform = 15,
  kSlowUniform = 16,
  kCusp1 = 17,  // 17..28: cusps 1..12
  kAscendant = kCusp1,
  kMidheaven = 26,  // cusp 10
  kCusp12 = 28,
  kFirstLot = 29,
  kSecondLot = 30,
  kSunMoonMidpoint = 31,
  kEastPoint = 32,
  kVertex = 33,
  kCeres = 34,
  kPallas,
  kJuno,
  kVesta,  // 34..37
  kCupido = 38,
  kHades,
  kZeus,
  kKronos,
  kApollon,
  kAdmetos,
  kVulkanus,
  kPoseidon,  // 38..45
  kInclinedOrbit = 46,
  kZeroPoint = 47,
  kFirstUnused = 48,  // 48..55
  kLastUnused = 55,
};

constexpr int PointIndex(PointId id) { return static_cast<int>(id); }
constexpr PointId PointOfIndex(int index) { return static_cast<PointId>(index); }
// Cusp n (1..12).
constexpr PointId CuspPoint(int n) { return PointOfIndex(PointIndex(PointId::kCusp1) + n - 1); }

}  // namespace dat2vlb
