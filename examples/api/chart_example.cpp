// Computes the chart of 17 January 1956, 10:30 in Moscow (UT+3), 37°35' E,
// 55°45' N, Placidus houses, and prints every point; then the Moon on its own
// and the Koch cusps of the same moment.
//
//     chart_example [EPHEMERIS-DIRECTORY]
#include <cstdio>

#include <dat2vlb/chart.h>

namespace {

const char* const kPointNames[] = {
    "Sun",          "Moon",       "Mercury",    "Venus",       "Mars",        "Jupiter",     "Saturn",
    "Uranus",       "Neptune",    "Pluto",      "True node",   "Mean node",   "Chiron",      "Mean apogee",
    "Fast point",   "Slow point", "Cusp 1",     "Cusp 2",      "Cusp 3",      "Cusp 4",      "Cusp 5",
    "Cusp 6",       "Cusp 7",     "Cusp 8",     "Cusp 9",      "Cusp 10",     "Cusp 11",     "Cusp 12",
    "Lot 1",        "Lot 2",      "Sun/Moon",   "East Point",  "Vertex",      "Ceres",       "Pallas",
    "Juno",         "Vesta",      "Cupido",     "Hades",       "Zeus",        "Kronos",      "Apollon",
    "Admetos",      "Vulkanus",   "Poseidon",   "Inclined",    "Zero point"};

const char* Reason(dat2vlb::NotComputedReason reason) {
  switch (reason) {
    case dat2vlb::NotComputedReason::kComputed: return "computed";
    case dat2vlb::NotComputedReason::kNoHouseSystem: return "no house system";
    case dat2vlb::NotComputedReason::kPolarLatitude: return "polar latitude";
    case dat2vlb::NotComputedReason::kTropicalLatitude: return "tropical latitude";
    case dat2vlb::NotComputedReason::kOutsideKnownEra: return "outside its known era";
    case dat2vlb::NotComputedReason::kNotInHeliocentricChart: return "not in a heliocentric chart";
    case dat2vlb::NotComputedReason::kNoSunriseOrSunset: return "no sunrise or sunset";
    case dat2vlb::NotComputedReason::kMissingInput: return "a point it needs is missing";
    case dat2vlb::NotComputedReason::kNotComputable: return "not computable";
  }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  dat2vlb::CalculatorOptions options;
  if (argc > 1) options.ephemerisDirectory = argv[1];
  dat2vlb::Calculator calculator(options);

  dat2vlb::ChartRequest request;
  request.moment = dat2vlb::Moment::FromCivilTime(1956, 1, 17, 10, 30, 0.0, +3.0);
  request.place = {37.0 + 35.0 / 60.0, 55.0 + 45.0 / 60.0};
  request.houseSystem = dat2vlb::HouseSystem::kPlacidus;
  const dat2vlb::ChartResult chart = calculator.Chart(request);

  std::printf("Chart of MJD %.6f UT, %.4f E %.4f N, house system %d\n", request.moment.ModifiedJulianDate(),
              request.place.longitude, request.place.latitude, static_cast<int>(chart.houseSystemUsed));
  std::printf("%-12s %11s %10s %11s %12s %7s\n", "point", "longitude", "latitude", "speed", "distance", "house");
  for (const dat2vlb::PointPosition& p : chart.points) {
    const char* name = kPointNames[dat2vlb::PointIndex(p.point) - 1];
    if (!p.Computed()) {
      std::printf("%-12s not computed: %s\n", name, Reason(p.reason));
      continue;
    }
    std::printf("%-12s %11.6f %10.6f %11.6f %12.8f %7.3f\n", name, p.longitude, p.latitude, p.speed, p.distance,
                p.housePosition);
  }
  std::printf("warnings: %zu, bodies from a built-in theory: %zu\n", chart.warnings.size(),
              chart.bodiesFromTheory.size());

  const dat2vlb::PointPosition moon = calculator.BodyAt(dat2vlb::Body::kMoon, request.moment);
  std::printf("Moon alone: %.6f (chart: %.6f)\n", moon.longitude, chart[dat2vlb::PointId::kMoon].longitude);

  const dat2vlb::HouseCuspSet koch = calculator.CuspsAt(request.moment, request.place, dat2vlb::HouseSystem::kKoch);
  std::printf("Koch cusps:");
  for (double cusp : koch.cusps) std::printf(" %.3f", cusp);
  std::printf("\n");
  return chart[dat2vlb::PointId::kSun].Computed() ? 0 : 1;
}
