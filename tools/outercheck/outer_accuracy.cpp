// Measures the analytic theory of Jupiter-Neptune, the osculating-element
// Pluto and the Keplerian bodies against reference tables of a JPL
// DE431-based numerically integrated ephemeris, and prints max / RMS
// differences per body and span of years.
//
//   build/tools/outercheck/outer_accuracy TABULATED_CHECK GEOCENTRIC NUTATION
//
// with the three CSV files of the reference (or extracts of the same columns,
// e.g. those under tests/fixtures/reference/). Heliocentric figures compare
// geometric positions, mean equinox of date. Geocentric figures compare with
// apparent positions of the true equinox: the theory's longitude plus the
// tabulated nutation ("apparent"), and the same plus the annual aberration
// computed from the reference Sun ("+aberration"), which the theory does not
// model; the Keplerian bodies are shown as the body computation returns them
// (no nutation).
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bodies/body_angles.h"
#include "bodies/kepler_bodies.h"
#include "bodies/outer_planets.h"
#include "fit/csv.h"
#include "time/angles.h"

namespace {

using namespace dat2vlb;
using namespace dat2vlb::detail;

// Julian date of 1900 January 0.5, subtracted from every table date because the theories take days
// counted from it. For example, 2451545.0 becomes 36525 days, exactly one Julian century.
constexpr double kJdOfTB0 = 2415020.0;
constexpr double kAberration = 20.49552;  // arcseconds

// The figure functions treat a window as half-open: a row at firstJd counts, a row at lastJd does
// not.
struct Window {
  const char* name;
  double firstJd;
  double lastJd;
};
// The first entry runs from 1800 January 1.0 to 2200 January 1.0. The second has limits wide
// enough to admit every row, so its label describes the span of the tables and filters nothing.
// PlutoOsculatingFigures picks these entries by index, so their order matters.
const Window kWindows[] = {
    {"1800-2200", 2378496.5, 2524593.5},
    {"1700-2300", 0.0, 1e9},
};
// Only the upper limit, 1825 January 1.0, selects rows here; the start is wherever the tables
// begin.
const Window kEarlyWindow = {"1700-1825", 0.0, 2387627.5};

// Accumulates signed differences. The RMS is taken about zero, not about the mean, so a constant
// offset counts in full: adding 3 and -4 gives max 4 and RMS sqrt(25 / 2), about 3.54.
struct Stats {
  double max = 0.0;
  double sumSquares = 0.0;
  long count = 0;
  void Add(double x) {
    // fmax ignores a NaN argument, so a NaN difference leaves max unchanged, while the sum of
    // squares and hence the RMS turn NaN.
    max = std::fmax(max, std::fabs(x));
    sumSquares += x * x;
    ++count;
  }
  // Without the test an empty window would divide zero by zero; it reports 0 instead.
  double Rms() const { return count ? std::sqrt(sumSquares / count) : 0.0; }
};

// Field order must match the braced initialiser in Load. Longitude is in degrees, and z is the
// height above the ecliptic in the same unit as r.
struct HelioRow {
  double jd, lon, r, z;
};
struct GeoRow {
  double jd, lon, lat, dist, speed;
};

// Keyed by the body name from the second CSV column. Rows keep the file's order, which is also the
// order in which the state objects below meet the dates. Looking up an absent name yields an empty
// list, so its figures print as zeros.
std::map<std::string, std::vector<HelioRow>> helio;
std::map<std::string, std::vector<GeoRow>> geo;
// Keys are compared as exact doubles, so a nutation date must parse to the same value as the
// geocentric row's date. A date without an entry reads as zero.
std::map<double, double> dpsi;  // arcseconds by jd

double Arcsec(double degrees) { return degrees * 3600.0; }
double LatitudeOf(const HelioRow& row) { return RadToDeg(std::asin(row.z / row.r)); }

// Columns are taken by position, with the date first. Must run before any figures are computed,
// since they all read the three maps it fills.
void Load(const char* tabulated, const char* geocentric, const char* nutation) {
  fit::ForEachCsvRow(tabulated, [](const std::vector<std::string>& c) {
    helio[c[1]].push_back({std::stod(c[0]), std::stod(c[2]), std::stod(c[3]), std::stod(c[4])});
  });
  fit::ForEachCsvRow(geocentric, [](const std::vector<std::string>& c) {
    geo[c[1]].push_back({std::stod(c[0]), std::stod(c[2]), std::stod(c[3]), std::stod(c[4]), std::stod(c[5])});
  });
  fit::ForEachCsvRow(nutation, [](const std::vector<std::string>& c) { dpsi[std::stod(c[0])] = std::stod(c[1]); });
}

// Exact comparison works because the Sun's rows come from the same geocentric file as the planets'
// rows, so equal date texts parse to equal doubles. With no match the NaN carries through into the
// aberration-corrected RMS.
double SunLongitudeAt(double jd) {
  for (const GeoRow& row : geo["sun"]) {
    if (row.jd == jd) return row.lon;
  }
  return std::nan("");
}

// Annual aberration in longitude and latitude (degrees) of a body at (lon, lat).
void Aberration(double sunLon, double lon, double lat, double& dLon, double& dLat) {
  // At latitude 0, a body in line with the Sun shifts by -20.5 arcseconds and one at opposition by
  // +20.5. The division by the cosine converts the shift to longitude and grows without limit
  // towards the ecliptic poles.
  dLon = -kAberration / 3600.0 * CosDeg(sunLon - lon) / CosDeg(lat);
  // Largest when the body is 90 degrees from the Sun: at latitude 2 degrees it is about 0.7
  // arcseconds.
  dLat = -kAberration / 3600.0 * SinDeg(lat) * SinDeg(sunLon - lon);
}

// Indexed by k - kFirstOuterPlanet; the names must also match the body names in the CSV files.
const char* kPlanetNames[] = {"jupiter", "saturn", "uranus", "neptune"};

// Works on a copy, so the built-in table stays as it is for the other runs. Both conditions are
// needed because only the mean-longitude row numbered 10 is to change sign.
std::vector<OuterTerm> TermsWithSaturnRow10Reversed() {
  const auto terms = OuterPerturbationTerms(OuterPlanet::kSaturn);
  std::vector<OuterTerm> copy(terms.begin(), terms.end());
  for (OuterTerm& t : copy) {
    if (t.output == OuterOutput::kMeanLongitude && t.seq == 10) {
      t.c0 = -t.c0;
      t.c1 = -t.c1;
      t.c2 = -t.c2;
    }
  }
  return copy;
}

std::span<const OuterTerm> NoTerms() { return {}; }

// Compares one planet under a given set of perturbation terms, so runs that differ only in terms
// can be set side by side.
void AnalyticHeliocentric(const char* variant, int k, std::span<const OuterTerm> terms) {
  const char* name = kPlanetNames[k - kFirstOuterPlanet];
  for (const Window& w : kWindows) {
    Stats lon, lat, rad;
    // A fresh state for each window is passed from row to row, so nothing carries over between
    // windows or variants.
    OuterState state;
    const SolarHandoff none;
    for (const HelioRow& row : helio[name]) {
      if (row.jd < w.firstJd || row.jd >= w.lastJd) continue;
      const OuterPlanetPosition p = AnalyticOuterPlanet(state, none, row.jd - kJdOfTB0, k, false, terms);
      // Longitudes go through the angle difference because 359.999 against 0.001 degrees is a
      // small error, not one of nearly 360. Latitudes cannot wrap and are subtracted directly.
      lon.Add(Arcsec(AngleDiff180(RadToDeg(p.helioLongitude), row.lon)));
      lat.Add(Arcsec(RadToDeg(p.helioLatitude) - LatitudeOf(row)));
      // Scaled to units of 1e-6 AU: an error of 0.00012 AU prints as 120.
      rad.Add((p.radius - row.r) * 1e6);
    }
    std::printf("%-8s %-9s %-16s helio lon %7.1f / %6.1f  lat %5.1f / %4.1f  r %6.0f / %5.0f  (%ld)\n", name, w.name,
                variant, lon.max, lon.Rms(), lat.max, lat.Rms(), rad.max, rad.Rms(), lon.count);
  }
}

void AnalyticGeocentric(const char* variant, int k, std::span<const OuterTerm> terms) {
  const char* name = kPlanetNames[k - kFirstOuterPlanet];
  for (const Window& w : kWindows) {
    Stats lon, lonAberr, lat, latAberr, speed;
    OuterState state;
    const SolarHandoff none;
    for (const GeoRow& row : geo[name]) {
      if (row.jd < w.firstJd || row.jd >= w.lastJd) continue;
      const OuterPlanetPosition p = AnalyticOuterPlanet(state, none, row.jd - kJdOfTB0, k, true, terms);
      // Nutation is added to the longitude alone, since it moves the equinox along the ecliptic
      // and leaves latitude unchanged.
      const double longitude = Norm360(RadToDeg(p.geoLongitude)) + dpsi[row.jd] / 3600.0;
      const double later = Norm360(RadToDeg(p.geoLongitudeLater));
      const double latitude = RadToDeg(p.geoLatitude);
      double dLon, dLat;
      Aberration(SunLongitudeAt(row.jd), longitude, latitude, dLon, dLat);
      lon.Add(Arcsec(AngleDiff180(longitude, row.lon)));
      lonAberr.Add(Arcsec(AngleDiff180(longitude + dLon, row.lon)));
      lat.Add(Arcsec(latitude - row.lat));
      latAberr.Add(Arcsec(latitude + dLat - row.lat));
      // The difference of the two longitudes is taken as the daily motion. Both are used without
      // nutation, so its change over the interval is not part of the speed.
      speed.Add(Arcsec(AngleDiff180(later, Norm360(RadToDeg(p.geoLongitude))) - row.speed));
    }
    std::printf(
        "%-8s %-9s %-16s geo lon %6.1f / %5.1f (+aberration %6.1f / %5.1f)  lat %5.1f / %4.1f (%5.1f / %4.1f)  "
        "speed %5.1f / %4.1f \"/day\n",
        name, w.name, variant, lon.max, lon.Rms(), lonAberr.max, lonAberr.Rms(), lat.max, lat.Rms(), latAberr.max,
        latAberr.Rms(), speed.max, speed.Rms());
  }
}

// Saturn's residual in heliocentric longitude at the two frequencies of the
// product sin(zeta) sin(Q), P and 2Q - P: amplitudes by least squares.
void SaturnResidualComponents(const char* variant, std::span<const OuterTerm> terms) {
  // Normal equations for residual = x0 cos P + x1 sin P + x2 cos(2Q-P) + x3 sin(2Q-P). Columns 0
  // to 3 hold the matrix and column 4 the right-hand side. With zeta = Q - P, sin(zeta) sin(Q)
  // equals half of cos P - cos(2Q-P), so an error in such a term shows up at both frequencies.
  double s[4][5] = {};
  OuterState state;
  const SolarHandoff none;
  for (const HelioRow& row : helio["saturn"]) {
    const double daysSince1900 = row.jd - kJdOfTB0;
    const OuterPlanetPosition p = AnalyticOuterPlanet(state, none, daysSince1900, 4, false, terms);
    const double residual = Arcsec(AngleDiff180(RadToDeg(p.helioLongitude), row.lon));
    const OuterArgumentSet a = OuterArguments(daysSince1900 / 36525.0);
    const double f[4] = {std::cos(a.P), std::sin(a.P), std::cos(2 * a.Q - a.P), std::sin(2 * a.Q - a.P)};
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) s[i][j] += f[i] * f[j];
      s[i][4] += f[i] * residual;
    }
  }
  // Gaussian elimination of the 4x4 normal equations.
  for (int i = 0; i < 4; ++i) {
    // No row exchanges are needed while the four functions are independent over the sampled dates,
    // because the matrix is then positive definite and its pivots stay positive. With no Saturn
    // rows the pivots are zero and the result is NaN.
    for (int r = i + 1; r < 4; ++r) {
      const double m = s[r][i] / s[i][i];
      for (int c = i; c < 5; ++c) s[r][c] -= m * s[i][c];
    }
  }
  double x[4];
  // Back substitution runs from the last unknown upwards, as each row needs the ones after it.
  for (int i = 3; i >= 0; --i) {
    double sum = s[i][4];
    for (int c = i + 1; c < 4; ++c) sum -= s[i][c] * x[c];
    x[i] = sum / s[i][i];
  }
  // Combining the cosine and sine coefficients gives an amplitude independent of phase: 3 and 4
  // make 5.
  std::printf("saturn   1700-2300 %-16s residual at P %5.1f\", at 2Q-P %5.1f\"\n", variant, std::hypot(x[0], x[1]),
              std::hypot(x[2], x[3]));
}

const struct {
  int body;
  const char* name;
} kKeplerBodies[] = {{9, "pluto"}, {12, "chiron"}, {14, "ceres"}, {15, "pallas"}, {16, "juno"}, {17, "vesta"}};

void KeplerFigures() {
  for (const auto& b : kKeplerBodies) {
    for (const Window& w : kWindows) {
      Stats hLon, hLat, gLon, gLat, gSpeed;
      // One state serves the heliocentric and then the geocentric pass of a window.
      KeplerState state;
      for (const HelioRow& row : helio[b.name]) {
        if (row.jd < w.firstJd || row.jd >= w.lastJd) continue;
        KeplerResult r;
        KeplerPosition(state, b.body, row.jd - kJdOfTB0, true, r);
        hLon.Add(AngleDiff180(r.longitude, row.lon));
        hLat.Add(r.latitude - LatitudeOf(row));
      }
      for (const GeoRow& row : geo[b.name]) {
        if (row.jd < w.firstJd || row.jd >= w.lastJd) continue;
        KeplerResult r;
        KeplerPosition(state, b.body, row.jd - kJdOfTB0, false, r);
        gLon.Add(AngleDiff180(r.longitude, row.lon));
        gLat.Add(r.latitude - row.lat);
        gSpeed.Add(r.speed - row.speed);
      }
      std::printf(
          "%-8s %-9s kepler   helio lon %7.3f / %6.3f deg  lat %6.3f / %6.3f   geo lon %7.3f / %6.3f  lat %6.3f / "
          "%6.3f  speed %6.4f / %6.4f deg/day\n",
          b.name, w.name, hLon.max, hLon.Rms(), hLat.max, hLat.Rms(), gLon.max, gLon.Rms(), gLat.max, gLat.Rms(),
          gSpeed.max, gSpeed.Rms());
    }
  }
}

void PlutoOsculatingFigures() {
  // The windows overlap, so a row can count in more than one printed line.
  const Window windows[] = {kEarlyWindow, kWindows[0], kWindows[1]};
  for (const Window& w : windows) {
    Stats hLon, hLat, hRad, gLon, gLat, gDist, gSpeed;
    for (const HelioRow& row : helio["pluto"]) {
      if (row.jd < w.firstJd || row.jd >= w.lastJd) continue;
      const PlutoPlace p = PlutoOsculating(row.jd - kJdOfTB0, false);
      hLon.Add(AngleDiff180(p.longitude, row.lon));
      hLat.Add(p.latitude - LatitudeOf(row));
      hRad.Add(p.distance - row.r);
    }
    const SolarHandoff none;
    for (const GeoRow& row : geo["pluto"]) {
      if (row.jd < w.firstJd || row.jd >= w.lastJd) continue;
      const double daysSince1900 = row.jd - kJdOfTB0;
      // The Earth's place is derived for the same date as Pluto's, so that both ends of the line
      // of sight belong together.
      const PlutoPlace p = PlutoOsculatingGeocentric(daysSince1900, true, EarthFromAnalyticSun(none, daysSince1900));
      gLon.Add(AngleDiff180(p.longitude, row.lon));
      gLat.Add(p.latitude - row.lat);
      gDist.Add(p.distance - row.dist);
      gSpeed.Add(p.speed - row.speed);
    }
    std::printf(
        "pluto    %-9s osculating helio lon %6.3f / %6.3f deg  lat %6.3f / %6.3f  r %6.3f / %6.3f AU   geo lon %6.3f "
        "/ %6.3f  lat %6.3f / %6.3f  dist %6.3f  speed %7.5f / %7.5f deg/day\n",
        w.name, hLon.max, hLon.Rms(), hLat.max, hLat.Rms(), hRad.max, hRad.Rms(), gLon.max, gLon.Rms(), gLat.max,
        gLat.Rms(), gDist.max, gSpeed.max, gSpeed.Rms());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s TABULATED_CHECK GEOCENTRIC NUTATION\n", argv[0]);
    return 2;
  }
  Load(argv[1], argv[2], argv[3]);
  std::printf("Analytic theory: arcseconds (radius 1e-6 AU), max / RMS\n");
  // Must stay alive through all the calls below, which receive only a non-owning span of it.
  const std::vector<OuterTerm> saturnReversed = TermsWithSaturnRow10Reversed();
  for (int k = kFirstOuterPlanet; k <= kLastOuterPlanet; ++k) {
    // The enumeration counts from zero while k starts at kFirstOuterPlanet, hence the subtraction
    // before the cast.
    const auto builtIn = OuterPerturbationTerms(static_cast<OuterPlanet>(k - kFirstOuterPlanet));
    AnalyticHeliocentric("built-in terms", k, builtIn);
    if (k == 4) AnalyticHeliocentric("row 10 flipped", k, saturnReversed);
    AnalyticHeliocentric("no terms", k, NoTerms());
  }
  SaturnResidualComponents("built-in terms", OuterPerturbationTerms(OuterPlanet::kSaturn));
  SaturnResidualComponents("row 10 flipped", saturnReversed);
  for (int k = kFirstOuterPlanet; k <= kLastOuterPlanet; ++k) {
    AnalyticGeocentric("built-in terms", k, OuterPerturbationTerms(static_cast<OuterPlanet>(k - kFirstOuterPlanet)));
    if (k == 4) AnalyticGeocentric("row 10 flipped", k, saturnReversed);
  }
  std::printf("\nKeplerian bodies: degrees, max / RMS\n");
  KeplerFigures();
  std::printf("\nOsculating-element Pluto: degrees, max / RMS\n");
  PlutoOsculatingFigures();
  return 0;
}
