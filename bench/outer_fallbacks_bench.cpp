// Cost of the fallback routes of one chart: the analytic theory of Jupiter to
// Neptune with speed, and the Keplerian bodies (Pluto, Chiron, the four
// asteroids and the eight transneptunian points), geocentric, each at a new
// moment per iteration as in a run over many charts.
#include <benchmark/benchmark.h>

#include "bodies/kepler_bodies.h"
#include "bodies/outer_planets.h"

namespace {

using namespace dat2vlb;
using namespace dat2vlb::detail;

void BM_AnalyticOuterPlanetsOfOneChart(benchmark::State& bench) {
  OuterState state;
  double daysSince1900 = 30000.0;
  for (auto _ : bench) {
    daysSince1900 += 0.371;
    // The inner-planet theory hands its Sun over for the chart's moment.
    SolarHandoff handoff;
    handoff.daysSince1900 = daysSince1900;
    handoff.sunLongitudeRad = 1.0;
    handoff.radius = 1.0;
    for (int k = kFirstOuterPlanet; k <= kLastOuterPlanet; ++k) {
      benchmark::DoNotOptimize(AnalyticOuterPlanet(state, handoff, daysSince1900, k, true));
    }
  }
}
BENCHMARK(BM_AnalyticOuterPlanetsOfOneChart);

void BM_KeplerBodiesOfOneChart(benchmark::State& bench) {
  KeplerState state;
  double daysSince1900 = 30000.0;
  for (auto _ : bench) {
    daysSince1900 += 0.371;
    KeplerResult out;
    for (int body : {9, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}) {
      KeplerPosition(state, body, daysSince1900, false, out);
      benchmark::DoNotOptimize(out);
    }
  }
}
BENCHMARK(BM_KeplerBodiesOfOneChart);

void BM_PlutoOsculatingGeocentric(benchmark::State& bench) {
  double daysSince1900 = -40000.0;
  for (auto _ : bench) {
    daysSince1900 += 0.371;
    benchmark::DoNotOptimize(
        PlutoOsculatingGeocentric(daysSince1900, true, EarthFromAnalyticSun(SolarHandoff{}, daysSince1900)));
  }
}
BENCHMARK(BM_PlutoOsculatingGeocentric);

}  // namespace
