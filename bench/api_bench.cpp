// Cost of the public API's three computations at a new moment every call:
// one body, the house cusps alone, and a whole chart.
#include <benchmark/benchmark.h>

#include <string>

#include "dat2vlb/chart.h"

namespace {

const std::string kShippedData = std::string(DAT2VLB_SOURCE_DIR) + "/data";
constexpr double kFirstMoment = 51544.5;
constexpr double kStep = 3.7137;  // days: a new sidereal time and new caches every call

dat2vlb::CalculatorOptions ShippedData() {
  dat2vlb::CalculatorOptions options;
  options.ephemerisDirectory = kShippedData;
  return options;
}

void MarsAt(benchmark::State& state) {
  dat2vlb::Calculator calculator(ShippedData());
  double mjd = kFirstMoment;
  for (auto _ : state) {
    mjd += kStep;
    benchmark::DoNotOptimize(calculator.BodyAt(dat2vlb::Body::kMars, dat2vlb::Moment::FromModifiedJulianDate(mjd)));
  }
}
BENCHMARK(MarsAt)->Unit(benchmark::kMicrosecond);

void PlacidusCuspsAt(benchmark::State& state) {
  dat2vlb::Calculator calculator(ShippedData());
  const dat2vlb::Place moscow{37.6, 55.75};
  double mjd = kFirstMoment;
  for (auto _ : state) {
    mjd += kStep;
    benchmark::DoNotOptimize(
        calculator.CuspsAt(dat2vlb::Moment::FromModifiedJulianDate(mjd), moscow, dat2vlb::HouseSystem::kPlacidus));
  }
}
BENCHMARK(PlacidusCuspsAt)->Unit(benchmark::kMicrosecond);

void PlacidusChart(benchmark::State& state) {
  dat2vlb::Calculator calculator(ShippedData());
  dat2vlb::ChartRequest request;
  request.place = dat2vlb::Place{37.6, 55.75};
  request.houseSystem = dat2vlb::HouseSystem::kPlacidus;
  double mjd = kFirstMoment;
  for (auto _ : state) {
    mjd += kStep;
    request.moment = dat2vlb::Moment::FromModifiedJulianDate(mjd);
    benchmark::DoNotOptimize(calculator.Chart(request));
  }
}
BENCHMARK(PlacidusChart)->Unit(benchmark::kMicrosecond);

}  // namespace
