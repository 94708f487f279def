// The chart computation: which points of a chart are computed, in which
// order, at which moment and into which entry of the point table.
//
// Bodies and the chart's own points are computed at Terrestrial Time, the
// houses, the East Point and the Vertex at Universal Time.
//
// The computation fills the public result (ChartResult): every point as a
// PointPosition with the reason it is absent, if it is. It knows nothing of
// the library file; the converter's records become requests, and the results
// records, in the record mapping (mapping/chart_record_mapping.h).
#pragma once

#include <cstdint>

#include "bodies/body_position.h"
#include "dat2vlb/chart.h"
#include "houses/house_cusps.h"
#include "houses/sun_source.h"

namespace dat2vlb::detail {

// The settings of the chart being computed that the Sun of the sunrise
// search shares, and what the tests watch.
struct ChartState {
  // The option word of the body computation: kOptHeliocentric while a
  // heliocentric chart is computed, else 0.
  std::uint16_t positionOptions = 0;
  // Points made absent because a value came out as no finite number. Never
  // expected; the tests watch it.
  long nonFinitePoints = 0;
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

// Computes the chart of `request` into `result`, as Calculator::Chart does
// in its form with a result: `result.points` holds points 1..47 or 1..55 and
// is what the chart takes as given (the parts it does not compute, and the
// other values of a point that turns out absent). The moment and the place
// are finite, the latitude within 90 degrees and the house system one of
// HouseSystem (the caller checks).
void ComputeChartPoints(ChartContext& context, const ChartRequest& request, ChartResult& result);

}  // namespace dat2vlb::detail
