// Cost of one chart: the 26 bodies of one moment through the dispatcher (with
// the shipped ephemeris files and with the built-in fallbacks only), and the
// whole chart computation of one record.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string_view>

#include "bodies/body_position.h"
#include "mapping/chart_record_mapping.h"

namespace {

const std::string kShippedData = std::string(DAT2VLB_SOURCE_DIR) + "/data";
const std::string kNoData = "/nonexistent-ephemeris-directory";

// Every chart at a new moment, a few days apart, so that the caches of the
// Earth and the mean elements are missed as in a real run, and the
// ephemeris windows are read again every 20 (asteroids) or 80 days.
void AllBodiesOfOneMoment(benchmark::State& state, const std::string& directory) {
  auto bodies = std::make_unique<dat2vlb::detail::BodyState>();
  bodies->ephemerisDirectorySetting = directory;
  double mjd = 40000.123;
  for (auto _ : state) {
    mjd += 3.7;
    for (int body = 0; body < dat2vlb::kBodyCount; ++body) {
      dat2vlb::detail::BodyResult result =
          dat2vlb::detail::BodyPosition(*bodies, 0, mjd, dat2vlb::BodyOfNumber(body), true);
      benchmark::DoNotOptimize(result);
    }
  }
}
BENCHMARK_CAPTURE(AllBodiesOfOneMoment, with_ephemeris_files, kShippedData)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AllBodiesOfOneMoment, builtin_theories_only, kNoData)->Unit(benchmark::kMicrosecond);

// One converter chart: bodies, own points, Placidus houses, lots and angles.
void ComputeOneChart(benchmark::State& state) {
  dat2vlb::CalculatorOptions options;
  options.ephemerisDirectory = kShippedData;
  auto calculator = std::make_unique<dat2vlb::RecordCalculator>(options);
  dat2vlb::detail::ChartRecord record;
  record.Day = 40000;
  record.longitude = 37.35f;
  record.latitude = 55.45f;
  record.deltaT = 40.0;
  record.chartKind = 1;
  record.houseSystem = 1;
  record.midpointDay1 = record.midpointDay2 = -1;
  for (auto _ : state) {
    record.Day += 3;
    record.time = (record.time + 7919) % 86400;
    record.houseSystem = 1;
    dat2vlb::ComputeChart(*calculator, record, true, true);
    benchmark::DoNotOptimize(record);
  }
}
BENCHMARK(ComputeOneChart)->Unit(benchmark::kMicrosecond);

}  // namespace
