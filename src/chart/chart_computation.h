// The chart computation: which points of a chart are computed, in which
// order, at which moment and into which entry of the point table.
//
// Bodies and the chart's own points are computed at Terrestrial Time, the
// houses, the East Point and the Vertex at Universal Time.
#pragma once

#include <bitset>
#include <cstdint>

#include "bodies/body_position.h"
#include "houses/house_cusps.h"
#include "houses/sun_source.h"
#include "library/chart_record.h"

namespace dat2vlb {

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
  // the MC instead. 0 when not.
  int polarHouseSystem = 0;
  // A house system refused by the cusp computation itself at a polar latitude:
  // the cusps are not computed. 0 when not.
  int polarSystemWithoutCusps = 0;
  // The Vertex is not computed: the chart lies within 23°26' of the equator.
  bool vertexInTropics = false;
  // The bodies (by body number, see body_position.h) that came from a
  // built-in theory because no ephemeris file answered for them.
  std::bitset<kBodyCount> bodiesFromTheory;
  // Chiron is not computed: the chart lies before its known era (675).
  bool chironOutsideKnownEra = false;
};

// What a record's Day of -1 means. Readers of a library take it as "no
// date"; the day number of 16 November 1858 is -1 as well, so the converter,
// which knows the date it read, says when -1 is that date.
enum class DayMinusOne { kNoDate, kSixteenNovember1858 };

// Fills the point table of `record` (and may rewrite HouseSystem and
// ChartKind). The converter passes true for both switches.
ChartWarnings ComputeChart(ChartContext& context, ChartRecord& record, bool computeBodies, bool computeHouses,
                           DayMinusOne dayMinusOne = DayMinusOne::kNoDate);

// The moment and place of a chart given as they are, for callers that hold no
// input line: day numbers (Modified Julian Dates with day fraction) in
// Universal and Terrestrial Time, geographic longitude (east positive) and
// latitude (north positive) in decimal degrees.
struct ChartMomentAndPlace {
  double ut = 0.0;
  double tt = 0.0;
  double longitude = 0.0;
  double latitude = 0.0;
};

// The same computation at that moment and place: the record's Day, Time,
// DeltaT, Longitude, Latitude and midpoint fields are not read (and not
// written); its HouseSystem, ChartKind and Heliocentric are.
ChartWarnings ComputeChartAt(ChartContext& context, ChartRecord& record, const ChartMomentAndPlace& given);

}  // namespace dat2vlb
