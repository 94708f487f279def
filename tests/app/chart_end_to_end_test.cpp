// The whole conversion, checked from outside: the built program converts DAT
// files, the library is read back, and every stored chart is checked
// - its bodies against the reference (a JPL DE431-based numerically
//   integrated ephemeris) at the reference moments of a fixture of charts,
// - its cusps, lots, midpoint, East Point and Vertex by their definitions,
//   with spherical astronomy of the test's own, from the stored values,
// - its house positions against the stored cusps.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "library/chart_record.h"
#include "library/library_reader.h"
#include "support/paths.h"
#include "support/reference_extract.h"
#include "support/run_program.h"
#include "support/sphere.h"
#include "support/temp_dir.h"
#include "support/whole_library.h"

namespace dat2vlb {

using detail::ChartPoint;
using detail::ChartRecord;
using detail::kNotComputed;
using detail::kPointCount;
namespace point = detail::point;

using testing::LibraryContents;
using testing::ReadLibrary;

namespace {

using testing::Arc;
using testing::SignedArc;

// Converts a DAT file with the built program and reads the library back.
LibraryContents Convert(const std::string& datFile) {
  testing::TempDir dir;
  std::filesystem::copy_file(datFile, dir.File("charts.dat"));
  const auto run = testing::RunProgram(DAT2VLB_PROGRAM, {"charts"}, dir.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  LibraryContents library = ReadLibrary(dir.File("charts.vlb"));
  EXPECT_FALSE(library.Damaged());
  return library;
}

double DecimalDegrees(float packed) {
  const double whole = std::trunc(packed);
  return whole + (packed - whole) / 0.6;
}

double UniversalJulianDate(const ChartRecord& r) { return r.Day + r.time / 86400.0 + 2400000.5; }

// Greenwich mean sidereal time (IAU 1982), degrees.
double GreenwichSiderealDegrees(double jdUt) {
  const double d = jdUt - 2451545.0, t = d / 36525.0;
  return std::fmod(280.46061837 + 360.98564736629 * d + 0.000387933 * t * t - t * t * t / 38710000.0, 360.0);
}

double Ramc(const ChartRecord& r) {
  const double ramc = std::fmod(GreenwichSiderealDegrees(UniversalJulianDate(r)) + DecimalDegrees(r.longitude), 360.0);
  return ramc < 0 ? ramc + 360.0 : ramc;
}

// Right ascension and declination of the ecliptic point at longitude lambda.
double RightAscensionOfLongitude(double lambda, double epsilon) {
  return testing::RightAscensionOfVec(testing::EclipticPoint(lambda, epsilon));
}
double DeclinationOfLongitude(double lambda, double epsilon) {
  return testing::DeclinationOfVec(testing::EclipticPoint(lambda, epsilon));
}

const ChartPoint& At(const ChartRecord& r, int index) { return r.points[static_cast<std::size_t>(index)]; }
double Cusp(const ChartRecord& r, int n) { return At(r, point::kFirstCusp + n - 1).longitude; }

// House position by the definition: the house whose arc from its cusp holds
// the longitude, plus the part of that arc passed.
double ExpectedHousePosition(const ChartRecord& r, double lambda) {
  for (int n = 1; n <= 12; ++n) {
    const double from = Cusp(r, n), to = Cusp(r, n % 12 + 1);
    const double width = std::fmod(to - from + 360.0, 360.0);
    const double passed = std::fmod(lambda - from + 360.0, 360.0);
    if (passed < width) return n + passed / width;
  }
  return -1.0;
}

// Every relation that holds between the stored values of one chart.
void CheckChartRelations(const ChartRecord& r, const std::string& label) {
  SCOPED_TRACE(label);
  for (int i = 1; i < static_cast<int>(kPointCount); ++i) {
    const double lambda = At(r, i).longitude;
    EXPECT_TRUE(lambda == kNotComputed || (lambda >= 0.0 && lambda < 360.0)) << "point " << i << ": " << lambda;
  }
  EXPECT_EQ(At(r, point::kZeroPoint).longitude, 0.0);
  for (int i = point::kFirstUnused; i < static_cast<int>(kPointCount); ++i) EXPECT_EQ(At(r, i).longitude, kNotComputed);

  const double sun = At(r, point::kSun).longitude, moon = At(r, point::kSun + 1).longitude;
  const double midpoint = At(r, point::kSunMoonMidpoint).longitude;
  EXPECT_LT(Arc(midpoint, sun) + Arc(midpoint, moon), 180.0 + 1e-6);
  EXPECT_NEAR(Arc(midpoint, sun), Arc(midpoint, moon), 1e-6);

  if (r.houseSystem == 0) {
    for (int i = point::kFirstCusp; i <= point::kVertex; ++i) {
      if (i != point::kSunMoonMidpoint) {
        EXPECT_EQ(At(r, i).longitude, kNotComputed) << i;
      }
    }
    return;
  }
  const double phi = DecimalDegrees(r.latitude);
  const double epsilon = testing::TestObliquity(UniversalJulianDate(r) - 2400000.5);
  const double ramc = Ramc(r);
  // The time bases of the program and of the test differ by under half a
  // second of time; at the latitudes of the fixtures that moves a cusp by
  // less than 0.01 degree.
  constexpr double kCuspTolerance = 0.01;

  EXPECT_NEAR(SignedArc(Cusp(r, 10), testing::MidheavenOf(ramc, epsilon)), 0.0, kCuspTolerance);
  if (r.houseSystem == 1) {
    EXPECT_NEAR(SignedArc(Cusp(r, 1), testing::AscendantOf(ramc, phi, epsilon)), 0.0, kCuspTolerance);
    // Placidus: cusps 11 and 12 a third and two thirds of their own diurnal
    // semi-arc east of the meridian, cusps 2 and 3 two thirds and a third of
    // their nocturnal semi-arc east of the lower meridian.
    struct Trisection {
      int cusp;
      double diurnalThirds;    // hour angle east of the meridian in thirds of the diurnal semi-arc ...
      double nocturnalThirds;  // ... plus thirds of the nocturnal semi-arc
    };
    for (const Trisection t : {Trisection{11, 1, 0}, Trisection{12, 2, 0}, Trisection{2, 3, 1}, Trisection{3, 3, 2}}) {
      const double lambda = Cusp(r, t.cusp);
      const double dsa = testing::DiurnalSemiArc(DeclinationOfLongitude(lambda, epsilon), phi);
      const double expected = t.diurnalThirds * dsa / 3.0 + t.nocturnalThirds * (180.0 - dsa) / 3.0;
      const double eastOfMeridian = std::fmod(RightAscensionOfLongitude(lambda, epsilon) - ramc + 720.0, 360.0);
      EXPECT_NEAR(eastOfMeridian, expected, kCuspTolerance) << "cusp " << t.cusp;
    }
  } else if (r.houseSystem == 4) {
    for (int n = 1; n <= 12; ++n) EXPECT_NEAR(SignedArc(Cusp(r, n), Cusp(r, 10) + (n - 10) * 30.0), 0.0, 1e-9) << n;
  }
  for (int n = 1; n <= 6; ++n) EXPECT_NEAR(Arc(Cusp(r, n), Cusp(r, n + 6)), 180.0, 1e-9) << n;

  // House positions of the bodies and points against the stored cusps.
  for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 29, 30, 31, 32, 33, 34, 37, 38, 45, 46}) {
    const ChartPoint& p = At(r, i);
    if (p.longitude == kNotComputed) continue;
    EXPECT_NEAR(p.housePosition, ExpectedHousePosition(r, p.longitude), 1e-9) << "point " << i;
  }

  // The lots: Ascendant + Moon - Sun and Ascendant + Mars - Saturn by day (Sun
  // in houses 7 to 12), the other way round by night.
  const bool day = At(r, point::kSun).housePosition >= 7.0;
  const double asc = Cusp(r, 1), mars = At(r, 5).longitude, saturn = At(r, 7).longitude;
  const double fortune = day ? asc + moon - sun : asc + sun - moon;
  const double second = day ? asc + mars - saturn : asc + saturn - mars;
  EXPECT_NEAR(SignedArc(At(r, point::kFirstLot).longitude, fortune), 0.0, 1e-9);
  EXPECT_NEAR(SignedArc(At(r, point::kFirstLot + 1).longitude, second), 0.0, 1e-9);

  // The East Point: the ecliptic point whose right ascension is RAMC + 90.
  EXPECT_NEAR(SignedArc(RightAscensionOfLongitude(At(r, point::kEastPoint).longitude, epsilon), ramc + 90.0), 0.0,
              kCuspTolerance);
  // The Vertex: where the ecliptic meets the prime vertical in the west; not
  // computed within the tropics.
  const double vertex = At(r, point::kVertex).longitude;
  if (std::fabs(phi) < 23.44) {
    EXPECT_EQ(vertex, kNotComputed);
  } else {
    const testing::LocalSphere sphere(ramc, phi);
    EXPECT_NEAR(SignedArc(vertex, testing::EclipticMeets(sphere.north, -1.0 * sphere.east, epsilon)), 0.0,
                kCuspTolerance);
  }
}

// The reference bodies in the point table, with the largest error allowed
// (arcseconds); the nodes and the apogee are defined differently by the
// reference, so only a gross fault would break their bounds.
struct StoredBody {
  const char* name;
  int point;
  double longitudeBound;
  double latitudeBound;
};
// The bounds are the largest errors over 1700-2300 of the whole reference
// table, with 5% to spare. The latitudes take the light-time step (without
// it Pluto's bound would be 6.5", Pallas's 16").
constexpr StoredBody kStoredBodies[] = {
    {"sun", 1, 3.6, 1.2},      {"moon", 2, 11.8, 2.3},        {"mercury", 3, 5.2, 2.9},
    {"venus", 4, 6.2, 5.1},    {"mars", 5, 15.0, 7.8},        {"jupiter", 6, 1.2, 1.55},
    {"saturn", 7, 0.7, 3.75},  {"uranus", 8, 1.2, 0.7},       {"neptune", 9, 1.2, 0.63},
    {"pluto", 10, 0.45, 0.96}, {"true_node", 11, 68.0, 0.0},  {"mean_node", 12, 21.5, 0.0},
    {"chiron", 13, 0.6, 0.37}, {"mean_apogee", 14, 4.5, 1.5}, {"ceres", 34, 2.1, 0.73},
    {"pallas", 35, 9.5, 3.2},  {"juno", 36, 3.5, 1.86},       {"vesta", 37, 2.6, 0.92},
};

TEST(ChartEndToEnd, ReferenceMomentsGiveTheReferencePositions) {
  const LibraryContents library = Convert(testing::FixturePath("reference_charts.dat"));
  ASSERT_EQ(library.records.size(), 25u);
  std::map<std::string, std::map<std::string, testing::GeocentricRow>> reference;
  for (const auto& row : testing::GeocentricExtract()) reference[std::to_string(row.jd)][row.body] = row;

  for (const ChartRecord& r : library.records) {
    const double jdReference = std::stod(r.name.String().substr(std::string("Reference ").size()));
    const auto& rows = reference.at(std::to_string(jdReference));
    // The chart's own moment in TT, and how far it lies from the reference moment.
    const double jdChart = UniversalJulianDate(r) + r.deltaT / 86400.0;
    const double offsetDays = jdChart - jdReference;
    ASSERT_LT(std::fabs(offsetDays), 0.002) << r.name.String();
    for (const StoredBody& body : kStoredBodies) {
      const auto& row = rows.at(body.name);
      const ChartPoint& p = At(r, body.point);
      const double expected = row.longitude + row.speed * offsetDays;
      EXPECT_LE(Arc(p.longitude, expected) * 3600.0, body.longitudeBound) << r.name.String() << " " << body.name;
      EXPECT_LE(std::fabs(p.latitude - row.latitude) * 3600.0, body.latitudeBound + 1e-6)
          << r.name.String() << " " << body.name;
    }
    CheckChartRelations(r, r.name.String());
  }
}

// Charts of the far eras, from -979 to 3994 (outside 1600-2114), against the
// reference extract that spreads over all the years of the ephemeris files.
// Bounds: the largest errors of the whole reference table in the eras
// -1000..0 to 2400..4000, with 5% to spare (the series of the Sun, the Moon
// and Mercury to Mars drift far from the years they were fitted to). Before
// 675 Chiron is not computed: the reference has no Chiron there either.
constexpr StoredBody kFarEraBodies[] = {
    {"sun", 1, 64.0, 1.7},      {"moon", 2, 84.0, 23.5},          {"mercury", 3, 74.0, 4.0},
    {"venus", 4, 65.0, 14.7},   {"mars", 5, 170.0, 68.0},         {"jupiter", 6, 14.2, 1.7},
    {"saturn", 7, 7.4, 1.6},    {"uranus", 8, 3.5, 3.7},          {"neptune", 9, 2.0, 0.6},
    {"pluto", 10, 4.5, 1.12},   {"true_node", 11, 300.0, 0.0},    {"mean_node", 12, 251.0, 0.0},
    {"chiron", 13, 1.75, 0.28}, {"mean_apogee", 14, 275.0, 47.0}, {"ceres", 34, 38.5, 5.5},
    {"pallas", 35, 84.0, 31.5}, {"juno", 36, 39.5, 8.0},          {"vesta", 37, 40.0, 4.2},
};

TEST(ChartEndToEnd, FarEraMomentsGiveTheReferencePositions) {
  const LibraryContents library = Convert(testing::FixturePath("reference_charts_far.dat"));
  ASSERT_EQ(library.records.size(), 81u);
  std::map<std::string, std::map<std::string, testing::GeocentricRow>> reference;
  for (const auto& row : testing::GeocentricExtract("", "reference/geocentric_wide_extract.csv")) {
    reference[std::to_string(row.jd)][row.body] = row;
  }
  int withoutChiron = 0;
  for (const ChartRecord& r : library.records) {
    const double jdReference = std::stod(r.name.String().substr(std::string("Reference ").size()));
    const auto& rows = reference.at(std::to_string(jdReference));
    const double jdChart = UniversalJulianDate(r) + r.deltaT / 86400.0;
    const double offsetDays = jdChart - jdReference;
    ASSERT_LT(std::fabs(offsetDays), 0.0004) << r.name.String();  // the minute of the input line
    for (const StoredBody& body : kFarEraBodies) {
      const ChartPoint& p = At(r, body.point);
      const auto row = rows.find(body.name);
      if (row == rows.end()) {
        EXPECT_EQ(std::string(body.name), "chiron");
        EXPECT_EQ(p.longitude, kNotComputed) << r.name.String();
        ++withoutChiron;
        continue;
      }
      const double expected = row->second.longitude + row->second.speed * offsetDays;
      EXPECT_LE(Arc(p.longitude, expected) * 3600.0, body.longitudeBound) << r.name.String() << " " << body.name;
      EXPECT_LE(std::fabs(p.latitude - row->second.latitude) * 3600.0, body.latitudeBound + 1e-6)
          << r.name.String() << " " << body.name;
    }
    CheckChartRelations(r, r.name.String());
  }
  EXPECT_GT(withoutChiron, 10);
}

TEST(ChartEndToEnd, TheSampleFileGivesConsistentCharts) {
  const LibraryContents library = Convert(testing::SourcePath("examples/sample.dat"));
  ASSERT_EQ(library.records.size(), 20u);
  int withHouses = 0, withoutHouses = 0, equalFromMidheaven = 0;
  for (const ChartRecord& r : library.records) {
    CheckChartRelations(r, r.name.String());
    if (r.houseSystem == 1) ++withHouses;
    if (r.houseSystem == 0) ++withoutHouses;
    if (r.houseSystem == 4) ++equalFromMidheaven;
  }
  // Unknown times and places have no houses; the Murmansk chart lies beyond
  // the polar circle and is computed with equal houses from the MC.
  EXPECT_EQ(withoutHouses, 3);
  EXPECT_EQ(equalFromMidheaven, 1);
  EXPECT_EQ(withHouses, 16);
}

}  // namespace
}  // namespace dat2vlb
