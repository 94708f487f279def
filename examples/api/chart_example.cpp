// Computes the chart of 17 January 1956, 10:30 in Moscow (UT+3), 37°35' E,
// 55°45' N, Placidus houses, and prints every point; then the Moon on its own,
// the Koch cusps of the same moment with their angles, the cusps at 70° N and
// by the RAMC, and keeps the chart in a library that it reads back.
//
//     chart_example [EPHEMERIS-DIRECTORY [LIBRARY.vlb]]
#include <cstdio>
#include <optional>
#include <string>

#include <dat2vlb/chart.h>
#include <dat2vlb/names.h>
#include <dat2vlb/vlb.h>

namespace {

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  dat2vlb::CalculatorOptions options;
  if (argc > 1) options.ephemerisDirectory = argv[1];
  dat2vlb::Calculator calculator(options);

  dat2vlb::ChartRequest request;
  request.moment = dat2vlb::Moment::FromCivilTime(1956, 1, 17, 10, 30, 0.0, +3.0);
  request.place = dat2vlb::Place::FromLatitudeLongitude(55.0 + 45.0 / 60.0, 37.0 + 35.0 / 60.0);
  request.houseSystem = dat2vlb::HouseSystem::kPlacidus;
  const dat2vlb::ChartResult chart = calculator.Chart(request);

  std::printf("Chart of JD %.6f UT, %.4f E %.4f N, %s houses\n", request.moment.JulianDay(), request.place.longitude,
              request.place.latitude, std::string(dat2vlb::Name(chart.houseSystemUsed)).c_str());
  std::printf("%-12s %11s %10s %11s %12s %7s\n", "point", "longitude", "latitude", "speed", "distance", "house");
  for (const dat2vlb::PointPosition& p : chart.points) {
    const std::string name(dat2vlb::Name(p.point));
    if (!p.Computed()) {
      std::printf("%-12s not computed: %s\n", name.c_str(), std::string(dat2vlb::Name(p.reason)).c_str());
      continue;
    }
    // A cusp has no speed, a chart without houses no house positions.
    const std::string speed = p.speed ? Fixed(*p.speed, 6) : "-";
    const std::string house = p.housePosition ? Fixed(*p.housePosition, 3) : "-";
    std::printf("%-12s %11.6f %10.6f %11s %12.8f %7s\n", name.c_str(), p.longitude, p.latitude, speed.c_str(),
                p.distance, house.c_str());
  }
  std::printf("warnings: %zu, bodies from a built-in theory: %zu\n", chart.warnings.size(),
              chart.bodiesFromTheory.size());

  const dat2vlb::PointPosition moon = calculator.BodyAt(dat2vlb::Body::kMoon, request.moment);
  std::printf("Moon alone: %.6f (chart: %.6f)\n", moon.longitude, chart[dat2vlb::PointId::kMoon].longitude);

  const dat2vlb::HouseCuspSet koch = calculator.CuspsAt(request.moment, request.place, dat2vlb::HouseSystem::kKoch);
  std::printf("Koch cusps:");
  for (double cusp : koch.cusps) std::printf(" %.3f", cusp);
  std::printf("\n");
  std::printf("Koch angles: Ascendant %.3f MC %.3f ARMC %.3f East Point %.3f Vertex %.3f\n", koch.ascendant.longitude,
              koch.midheaven.longitude, koch.armc.value_or(0.0), koch.eastPoint.longitude, koch.vertex.longitude);

  // The cusps asked for in the other ways: beyond 66.56 degrees a system that
  // needs the Ascendant becomes equal houses from the MC, and says so; a
  // system at a RAMC gives the cusps of the place whose sidereal time that is.
  const dat2vlb::HouseCuspSet polar = calculator.CuspsAt(
      request.moment,
      dat2vlb::SystemAtPlace{dat2vlb::HouseSystem::kPlacidus, dat2vlb::Place::FromLatitudeLongitude(70.0, 20.0)});
  std::printf("Placidus at 70 N: house system %d, replaced: %s\n", static_cast<int>(polar.houseSystemUsed),
              std::string(dat2vlb::Name(polar.replacedBecause)).c_str());
  const dat2vlb::HouseCuspSet byRamc = calculator.CuspsAt(
      request.moment,
      dat2vlb::SystemAtRamc{dat2vlb::HouseSystem::kKoch, koch.armc.value_or(0.0), request.place.latitude});
  std::printf("Koch by its RAMC: cusp 1 %.3f (by the place: %.3f)\n", byRamc.cusps[0], koch.cusps[0]);

  // The chart kept in a library, and read back.
  const std::string library = argc > 2 ? argv[2] : "chart_example.vlb";
  std::string problem;
  std::optional<dat2vlb::VlbWriter> writer = dat2vlb::VlbWriter::Create(library, "Example", problem);
  dat2vlb::StoredChart stored = dat2vlb::StoredChartOf(request, chart);
  stored.name = "Anna Petrova";
  stored.place = "Moscow";
  if (!writer || !writer->Append(stored, problem)) {
    std::fprintf(stderr, "%s: %s\n", library.c_str(), problem.c_str());
    return 1;
  }
  writer.reset();
  dat2vlb::VlbReader reader = dat2vlb::VlbReader::Open(library);
  const std::optional<dat2vlb::StoredChart> back = reader.Chart(1);
  if (!back) {
    std::fprintf(stderr, "%s: %s\n", library.c_str(), reader.Problem().c_str());
    return 1;
  }
  std::printf("Library %s: %zu chart, %s, Sun %.6f\n", reader.Title().c_str(), reader.ChartCount(), back->name.c_str(),
              (*back)[dat2vlb::PointId::kSun].longitude);
  return chart[dat2vlb::PointId::kSun].Computed() ? 0 : 1;
}
