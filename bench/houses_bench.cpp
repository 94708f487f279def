// Cost of the house cusps of one chart: Placidus (five semi-arc solutions)
// at an ordinary and at a high latitude, Koch for comparison, and the Vertex.
#include <benchmark/benchmark.h>

#include <string_view>

#include "houses/house_cusps.h"
#include "houses/sensitive_points.h"

namespace {

class NoSun : public dat2vlb::detail::SunSource {
 public:
  void SunPosition(double, double& longitude, double& latitude) override { longitude = latitude = 0.0; }
};

void HouseCuspsOverTheDay(benchmark::State& state, dat2vlb::HouseSystem system, double latitude) {
  dat2vlb::detail::HouseState houses;
  NoSun sun;
  double moment = 51544.0;
  for (auto _ : state) {
    const dat2vlb::detail::HouseCuspRequest request{moment, latitude, dat2vlb::detail::SystemAtLongitude{system, 37.6}};
    benchmark::DoNotOptimize(dat2vlb::detail::HouseCusps(houses, sun, request));
    moment += 0.0137;  // a new sidereal time every chart
    if (moment > 51545.0) moment = 51544.0;
  }
}

void BM_PlacidusAt55(benchmark::State& state) { HouseCuspsOverTheDay(state, dat2vlb::HouseSystem::kPlacidus, 55.75); }
void BM_PlacidusAt65(benchmark::State& state) { HouseCuspsOverTheDay(state, dat2vlb::HouseSystem::kPlacidus, 65.5); }
void BM_KochAt55(benchmark::State& state) { HouseCuspsOverTheDay(state, dat2vlb::HouseSystem::kKoch, 55.75); }

void BM_VertexAt55(benchmark::State& state) {
  dat2vlb::detail::HouseState houses;
  double moment = 51544.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(dat2vlb::detail::Vertex(houses, moment, 55.75, 37.6));
    moment += 0.0137;
    if (moment > 51545.0) moment = 51544.0;
  }
}

BENCHMARK(BM_PlacidusAt55);
BENCHMARK(BM_PlacidusAt65);
BENCHMARK(BM_KochAt55);
BENCHMARK(BM_VertexAt55);

}  // namespace
