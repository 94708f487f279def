// What the converter and the tests reach inside a Calculator, past the public
// API: the chart computation's context, for the ephemeris files that the
// Calculators of a run's threads share, how often a Calculator looks for
// changed files, and the count of non-finite points the tests watch.
#pragma once

#include "chart/chart_computation.h"
#include "dat2vlb/chart.h"

namespace dat2vlb::detail {

struct CalculatorAccess {
  static ChartContext& Context(Calculator& calculator);
};

}  // namespace dat2vlb::detail
