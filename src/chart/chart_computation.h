// The chart computation: which points of a chart are computed, in which
// order, at which moment and into which entry of the point table.
//
// Bodies and the chart's own points are computed at Terrestrial Time, the
// houses, the East Point and the Vertex at Universal Time.
//
// The computation works on its own point table (ChartPointTable): every
// point with the reason it is absent, if it is. It knows nothing of the
// library file; the converter's records are read into a ChartInput and a
// table, and written back, by the record mapping (mapping/chart_record_mapping.h).
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "bodies/body_position.h"
#include "dat2vlb/chart.h"
#include "dat2vlb/points.h"
#include "houses/house_cusps.h"
#include "houses/sun_source.h"
namespace dat2vlb::detail {

// What a heliocentric record does to the charts that follow it in a run.
enum class HeliocentricPolicy {
  // Each chart starts from the full point set; a heliocentric chart leaves
  // out the points that have no heliocentric meaning for itself only.
  kPerChart,
  // The converter's rule: the first heliocentric record reduces the point set
  // for the rest of the run, so that later geocentric charts lack those
  // points too.
  kReducesTheRestOfTheRun,
};

// The run-wide settings of the chart computation.
struct ChartState {
  HeliocentricPolicy heliocentricPolicy = HeliocentricPolicy::kPerChart;
  // The bodies and own points that are computed, by point index; reduced by
  // a heliocentric record under HeliocentricPolicy::kReducesTheRestOfTheRun.
  std::bitset<256> pointSet = InitialPointSet();
  // The option word of the body computation; set for a heliocentric record
  // and restored afterwards.
  std::uint16_t positionOptions = 0;
  // Points stored as not computed because a value came out as no finite
  // number. Never expected; the tests watch it.
  long nonFinitePoints = 0;

  static std::bitset<256> InitialPointSet();
};

// The Sun for the sunrise search of house systems 17 and 18, from the body
// computation.
class BodySunSource : public SunSource {
 public:
  BodySunSource(BodyState& bodies, const ChartState& chart) : bodies_(bodies), chart_(chart) {}
  void SunPosition(double mjd, double& longitude, double& latitude) override;

 private:
  BodyState& bodies_;
  const ChartState& chart_;
};

// Everything the chart computation keeps from one chart to the next. Create
// one per thread that computes charts; a context is never shared.
struct ChartContext {
  ChartState chart;
  BodyState bodies;
  HouseState houses;
  BodySunSource sun{bodies, chart};
};

// What the computation of one chart has to tell, as codes; the caller decides
// what the user sees. The fields are filled in the order in which the
// computation meets them.
struct ChartWarnings {
  // The record's house system (1..19) needs the Ascendant, which the chart's
  // latitude beyond kPolarLimit does not have: the chart got equal houses from
  // the MC instead. None when not.
  std::optional<int> polarHouseSystem;
  // A house system refused by the cusp computation itself at a polar latitude:
  // the cusps are not computed. None when not.
  std::optional<int> polarSystemWithoutCusps;
  // The Vertex is not computed: the chart lies within 23°26' of the equator.
  bool vertexInTropics = false;
  // The bodies (by body number, see body_position.h) that came from a
  // built-in theory because no ephemeris file answered for them.
  std::bitset<kBodyCount> bodiesFromTheory;
  // Chiron is not computed: the chart lies before its known era (675).
  bool chironOutsideKnownEra = false;
};

// One entry of the point table. A point that is absent keeps the values it
// had (the computation refreshes what it computes and leaves the rest); only
// its reason says that it is absent.
struct ChartPointValues {
  NotComputedReason reason = NotComputedReason::kComputed;
  double longitude = 0.0;                     // ecliptic, degrees [0, 360)
  double latitude = 0.0;                      // degrees
  std::optional<double> housePosition = 0.0;  // [1, 13); none when no house holds the point
  std::optional<double> speed = 0.0;          // degrees per day; none for the cusps
  double distance = 0.0;                      // AU

  bool Computed() const { return reason == NotComputedReason::kComputed; }
  friend bool operator==(const ChartPointValues&, const ChartPointValues&) = default;
};

// Every point of a chart by point index (PointIndex): index 0 holds nothing,
// 1..47 the points of PointId, 48..55 are unused.
inline constexpr std::size_t kChartPointCount = static_cast<std::size_t>(PointIndex(PointId::kLastUnused)) + 1;
using ChartPointTable = std::array<ChartPointValues, kChartPointCount>;

// What one chart is computed for.
struct ChartInput {
  // The moment in Universal and Terrestrial Time (Modified Julian Dates with
  // day fraction); none: no chart at all, every point absent.
  std::optional<double> ut;
  double tt = 0.0;
  // A chart that has its MC (in the point table) instead of a time of day:
  // the MC gives the RAMC, the RAMC the moment of the day `ut` lies in; the
  // bodies are not computed.
  bool momentFromMidheaven = false;
  double longitude = 0.0;  // geographic, decimal degrees, east positive
  double latitude = 0.0;   // geographic, decimal degrees, north positive
  int houseSystem = 0;     // 0..19 (HouseSystem); others have no cusps
  // 1..14: every point; 15: of the lots, the midpoint and the angles only the
  // Vertex; above 15: 15 less (kind 16 is kind 1), once.
  int chartKind = 1;
  bool heliocentric = false;
  bool computeBodies = true;  // false: the bodies and own points of the table are kept
  bool computeHouses = true;  // false: the cusps of the table are kept, the bodies' house positions refreshed
};

// What the computation of one chart gives besides its points.
struct ChartOutcome {
  ChartWarnings warnings;
  // The house system and chart kind that a record of the chart stores: the
  // polar replacement, a heliocentric chart's 0, a kind above 15 brought down.
  int houseSystem = 0;
  int chartKind = 0;
};

// Computes the chart of `input` into `points`.
ChartOutcome ComputeChartPoints(ChartContext& context, const ChartInput& input, ChartPointTable& points);

}  // namespace dat2vlb::detail
