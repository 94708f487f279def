// The chart wheel: where each part of the drawing of a chart lies, computed
// from what the record holds. The SVG writer (chart_wheel_svg.h) only draws
// what this lays out.
//
// Angles on the drawing are in degrees counter-clockwise from 3 o'clock. The
// Ascendant lies at 9 o'clock (180°) and longitudes increase
// counter-clockwise, as astrologers draw a chart; a chart without houses puts
// 0° Aries at 9 o'clock.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "library/chart_record.h"

namespace dat2vlb {

enum class AspectKind { kConjunction, kSextile, kSquare, kTrine, kOpposition };

struct AspectDefinition {
  AspectKind kind;
  std::string_view name;  // as the drawing names it: "conjunction", ...
  double angle;           // degrees
  double Orb;             // the largest departure from Angle that still counts
};

// The five major aspects with the orbs the wheel uses: 8° for the
// conjunction and the opposition, 7° for the trine and the square, 5° for the
// sextile, whichever planets they join.
inline constexpr std::array<AspectDefinition, 5> kAspectDefinitions = {{
    {AspectKind::kConjunction, "conjunction", 0.0, 8.0},
    {AspectKind::kSextile, "sextile", 60.0, 5.0},
    {AspectKind::kSquare, "square", 90.0, 7.0},
    {AspectKind::kTrine, "trine", 120.0, 7.0},
    {AspectKind::kOpposition, "opposition", 180.0, 8.0},
}};

const AspectDefinition& DefinitionOf(AspectKind kind);

// The points the wheel draws, in the order of the point table: the ten
// planets, the nodes, Chiron, Lilith, the two lots, the East Point and the
// Vertex.
inline constexpr std::array<int, 18> kWheelPoints = {
    detail::point::kSun,       detail::point::kSun + 1,    detail::point::kSun + 2,  detail::point::kSun + 3,
    detail::point::kSun + 4,   detail::point::kSun + 5,    detail::point::kSun + 6,  detail::point::kSun + 7,
    detail::point::kSun + 8,   detail::point::kSun + 9,    detail::point::kTrueNode, detail::point::kMeanNode,
    detail::point::kChiron,    detail::point::kMeanApogee, detail::point::kFirstLot, detail::point::kFirstLot + 1,
    detail::point::kEastPoint, detail::point::kVertex};

struct WheelPoint {
  int index = 0;            // in the point table
  double longitude = 0.0;   // as stored, degrees
  double angle = 0.0;       // of its true place on the drawing
  double glyphAngle = 0.0;  // of its glyph, spread apart from its neighbours
  bool retrograde = false;
};

struct WheelCusp {
  int number = 0;  // 1..12
  double longitude = 0.0;
  double angle = 0.0;
};

struct WheelAspect {
  AspectKind kind = AspectKind::kConjunction;
  int from = 0;  // point indices, From < To
  int To = 0;
  double departure = 0.0;  // from the exact aspect, degrees
};

struct WheelLayout {
  bool hasHouses = false;
  bool hasDate = true;                 // a record without a valid date draws no wheel
  double longitudeAtNineOClock = 0.0;  // the Ascendant, or 0° Aries without houses
  std::vector<WheelCusp> cusps;        // none without houses
  std::vector<WheelPoint> points;      // only those computed
  std::vector<WheelAspect> aspects;    // among the ten planets
  // Where each sign's glyph lies in its sector, degrees from the sign's
  // start: 15 but where an axis line would run through the glyph.
  std::array<double, 12> signGlyphOffsets{};
};

// The smallest angle between a cusp line and the middle of a point's label
// column (glyph, degree, sign, minute, R), degrees: the column's widest part,
// the two-letter index of the Lot Mars/Saturn beside its glyph, reaches
// 4.5° from the middle where the column stands at 12 or 6 o'clock.
inline constexpr double kLabelClearance = 4.8;

// Where a sign glyph may lie in its sector: its middle first, then further
// from an axis line that would cross it, never nearer the sign lines than 4°.
inline constexpr std::array<double, 7> kSignGlyphOffsets = {15.0, 9.0, 21.0, 5.5, 24.5, 12.0, 18.0};
inline constexpr double kSignGlyphClearance = 4.0;

// The smallest angle between two glyphs on the ring, degrees.
inline constexpr double kGlyphSeparation = 6.6;

// A longitude whose point was computed: finite and within 0..360.
bool IsDrawableLongitude(double longitude);

// The angle on the drawing of `longitude` when `atNineOClock` lies at 9 o'clock,
// in 0..360.
double WheelAngle(double longitude, double atNineOClock);

// Angles (degrees, any order) moved apart as little as they must so that any
// two are at least `separation` apart around the circle; each cluster of
// close angles is spread evenly about the mean of its members. Returned in
// the order given.
std::vector<double> SpreadAngles(const std::vector<double>& angles, double separation);

// The same around a circle with `walls` (angles of lines, degrees) that no
// angle may come nearer than `clearance`: the angles are spread along what
// the walls leave free, each kept as near its place as the others let it.
std::vector<double> SpreadAroundWalls(const std::vector<double>& angles, double separation,
                                      const std::vector<double>& walls, double clearance);

// Whether cusp 1 of house system `code` is the Ascendant and cusp 10 the MC;
// in the other systems (equal houses from the MC, as above the polar circle,
// whole signs, the Witte systems, ...) they are only the cusps.
bool CuspOneIsAscendant(int code);
bool CuspTenIsMidheaven(int code);

// The aspects among `points` (only the ten planets count), each pair at most
// once, the closest aspect kind when two would qualify.
std::vector<WheelAspect> FindAspects(const std::vector<WheelPoint>& points);

WheelLayout LayOutWheel(const detail::ChartRecord& record);

}  // namespace dat2vlb
