// Measures what the semi-arc cusps, the Koch quadrants, the pole cusps, the
// Campanus house angle and the sunrise parabola cost in precision, comparing
// the simple forms (a stop at a change of 0.01 degree, a 90-degree quadrant
// test, the auxiliary-angle pole formula, a house angle offset by 1e-6
// degree, the bare hourly parabola) with the forms the program uses.
//
//   cmake --build build --target semiarc_study && build/tools/semiarc_study/semiarc_study
//
// Everything is computed here; nothing is read.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "houses/house_cusps.h"
#include "houses/semi_arc.h"
#include "houses/sunrise.h"
#include "time/angles.h"

namespace dat2vlb {

using detail::ArcCosDeg;
using detail::ArcSinDeg;
using detail::ArcTan2Deg;
using detail::ArcTanDeg;
using detail::CosDeg;
using detail::HouseState;
using detail::KochCusp;
using detail::Norm360;
using detail::QuadraticZeros;
using detail::QuadraticZerosResult;
using detail::RaToLongitude;
using detail::SemiArcCusp;
using detail::SemiArcMethod;
using detail::SemiArcSolution;
using detail::SiderealState;
using detail::SinAltitude;
using detail::SinDeg;
using detail::SolveSemiArc;
using detail::SunSource;
using detail::TanDeg;

namespace {

// A small deterministic generator, so that every run measures the same charts.
class Lcg {
 public:
  // The state wraps modulo 2^64. Its top 53 bits divided by 2^53 give a fraction from 0 up to but
  // not including 1, which a double holds exactly.
  double Uniform(double low, double high) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return low + (high - low) * static_cast<double>(state_ >> 11) / 9007199254740992.0;
  }

 private:
  // The fixed seed makes runs repeatable, and the order of the draws matters too: one more Uniform
  // call in a loop shifts every value drawn after it.
  std::uint64_t state_ = 20240917;
};

// Obliquity in degrees from a cubic in t, the centuries of 36525 days since 51544.5. The bracket
// is in arcseconds, hence the 3600. At t = 1 it is 46.813777, so the result is 23.43929111 -
// 0.01300383 = 23.42628728.
double ObliquityOf(double moment) {
  const double t = (moment - 51544.5) / 36525.0;
  return 23.43929111 - ((0.00059 - 0.001813 * t) * t + 46.815) * t / 3600.0;
}

// The semi-arc iteration with the stop at a change of 0.01 degree. Gives up
// after `cap` passes (the iteration itself has no cap), reporting the passes.
double ClassicSemiArc(double ramc, double epsilon, double start, double divisor, bool lower, double latitude, long cap,
                      long& passes) {
  // k and s fold the upper and lower cases into one formula. At latitude 0 the arccosine is 90, so
  // the upper case with divisor 3 gives ramc + 30 and the lower case with divisor 1.5 gives 180 +
  // ramc - 60 = ramc + 120, the start offsets in kCusps.
  const double k = lower ? 180.0 : 0.0;
  const double s = lower ? 1.0 : -1.0;
  double old = start;
  double next = start;
  for (passes = 1; passes <= cap; ++passes) {
    next = k + ramc - s * ArcCosDeg(s * SinDeg(old) * TanDeg(epsilon) * TanDeg(latitude)) / divisor;
    // This bounds the last step, not the distance from the root. When the iteration converges
    // slowly, many small steps may still lie ahead, and that remainder is the error being
    // measured.
    if (std::fabs(old - next) < 0.01) return Norm360(next);
    old = next;
  }
  // NaN marks an iteration that never met the stop, and callers must test for it with isnan. By
  // then passes is cap + 1.
  return std::nan("");
}

// The root of the same equation by bisection in long double, for |tan e tan
// phi| < 1 where it is unique.
double ReferenceSemiArc(double ramc, double epsilon, double divisor, bool lower, double latitude) {
  const long double pi = 3.141592653589793238462643383279502884L;
  const long double rad = pi / 180.0L;
  const long double t =
      std::tan(static_cast<long double>(epsilon) * rad) * std::tan(static_cast<long double>(latitude) * rad);
  const long double s = lower ? 1.0L : -1.0L;
  const long double base = (lower ? 180.0L : 0.0L) + ramc;
  // With |t| < 1 the arccosine term changes more slowly than a, so f rises steadily and has a
  // single zero. That is what lets the sign of f(mid) choose the half to keep.
  auto f = [&](long double a) { return a - (base - s * std::acos(s * t * std::sin(a * rad)) / rad / divisor); };
  // The arccosine lies between 0 and 180 degrees, so the root lies within 180 / divisor below base
  // in the lower case and above it in the upper case. The bracket therefore holds the root without
  // any search.
  long double low = lower ? base - 180.0L / divisor : base;
  long double high = low + 180.0L / divisor;
  // 200 halvings go far beyond the resolution of long double. Once the midpoint rounds to one of
  // the ends, further passes do no harm.
  for (int i = 0; i < 200; ++i) {
    const long double mid = 0.5L * (low + high);
    (f(mid) < 0 ? low : high) = mid;
  }
  return Norm360(static_cast<double>(0.5L * (low + high)));
}

// Sets just the obliquity in a fresh state. Every solution and its reference pass through the same
// conversion, so the comparison is between right ascensions seen as longitudes.
double LongitudeOfRa(double alpha, double epsilon) {
  HouseState state;
  state.obliquity = epsilon;
  return RaToLongitude(state, alpha);
}

// Shortest separation on the circle, so inputs need not be normalised. For 359.9 and 0.1 the
// remainder is 359.8, which folds to 0.2 degree, or 12 arcminutes.
double ArcMinutes(double a, double b) {
  double d = std::fabs(std::fmod(a - b, 360.0));
  if (d > 180.0) d = 360.0 - d;
  return 60.0 * d;
}

struct CuspSpec {
  const char* name;
  // An offset in degrees that callers add to the RAMC to get the first iterate; it is not an
  // absolute right ascension.
  double start;
  // Divides the semi-arc: 1 takes all of it, 1.5 two thirds and 3 one third.
  double divisor;
  bool lower;
};
constexpr CuspSpec kCusps[] = {
    {"Ascendant", 90, 1, true}, {"cusp 11", 30, 3, false}, {"cusp 12", 60, 1.5, false},
    {"cusp 2", 120, 1.5, true}, {"cusp 3", 150, 3, true},
};

struct Tally {
  double worstOld = 0;      // arcminutes, the 0.01-degree stop
  double worstNew = 0;      // arcminutes, the full-precision solution
  int oldNeverStopped = 0;  // within 10^5 passes
  int maxPasses = 0;
  // Print divides this by count for the mean, so a tally needs at least one Measure call before it
  // is printed.
  long totalPasses = 0;
  int bracketed = 0;
  int maxEvaluations = 0;
  int count = 0;
};

// Runs both solvers from the same first iterate and scores them against the bisection root. Charts
// where the simple iteration gave up are counted apart, so worstOld covers just those where it
// stopped.
void Measure(Tally& tally, double ramc, double epsilon, const CuspSpec& c, double latitude) {
  long oldPasses = 0;
  const double old = ClassicSemiArc(ramc, epsilon, ramc + c.start, c.divisor, c.lower, latitude, 100000, oldPasses);
  const SemiArcSolution now = SolveSemiArc(ramc, epsilon, ramc + c.start, c.divisor, c.lower, latitude);
  const double reference = ReferenceSemiArc(ramc, epsilon, c.divisor, c.lower, latitude);
  const double referenceLongitude = LongitudeOfRa(reference, epsilon);
  if (!std::isnan(old)) {
    const double e = ArcMinutes(LongitudeOfRa(old, epsilon), referenceLongitude);
    if (e > tally.worstOld) tally.worstOld = e;
  } else {
    ++tally.oldNeverStopped;
  }
  const double e = ArcMinutes(LongitudeOfRa(now.rightAscension, epsilon), referenceLongitude);
  if (e > tally.worstNew) tally.worstNew = e;
  if (now.passes > tally.maxPasses) tally.maxPasses = now.passes;
  tally.totalPasses += now.passes;
  if (now.method == SemiArcMethod::kBracketed) ++tally.bracketed;
  if (now.evaluations > tally.maxEvaluations) tally.maxEvaluations = now.evaluations;
  ++tally.count;
}

void Print(const char* title, const Tally& t) {
  std::printf(
      "%s\n  0.01-degree stop: max %.4f', %d of %d never stopped within 10^5 passes\n"
      "  full precision:   max %.2e', passes mean %.1f max %d, root finder for %d (up to %d evaluations)\n",
      title, t.worstOld, t.oldNeverStopped, t.count, t.worstNew, static_cast<double>(t.totalPasses) / t.count,
      t.maxPasses, t.bracketed, t.maxEvaluations);
}

void SemiArcCusps() {
  std::printf(
      "Semi-arc cusps over 1000 charts each (dates 1800-2100, RAMC uniform), error against the exact\n"
      "root of the same equation, as ecliptic longitude in arcminutes:\n");
  Lcg random;
  Tally ordinary[5];
  Tally polar;
  Tally vertex;
  for (int i = 0; i < 1000; ++i) {
    const double moment = random.Uniform(-21000.0, 88500.0);
    const double epsilon = ObliquityOf(moment);
    const double ramc = random.Uniform(0.0, 360.0);
    const double latitude = random.Uniform(-60.0, 60.0);
    for (int c = 0; c < 5; ++c) Measure(ordinary[c], ramc, epsilon, kCusps[c], latitude);
    // Odd passes take a northern latitude and even passes a southern one, so both signs of tan phi
    // are covered equally.
    const double high = random.Uniform(63.0, 66.56) * (i % 2 ? 1.0 : -1.0);
    Measure(polar, ramc, epsilon, kCusps[0], high);
    // The Vertex: the Ascendant of the opposite meridian at the colatitude,
    // for latitudes 23.44..66.56 (colatitudes 66.56..23.44).
    const double colatitude = 90.0 - random.Uniform(23.44, 66.56);
    Measure(vertex, Norm360(ramc + 180.0), epsilon, kCusps[0], colatitude);
  }
  for (int c = 0; c < 5; ++c) {
    char title[64];
    std::snprintf(title, sizeof title, "|lat| <= 60, %s", kCusps[c].name);
    Print(title, ordinary[c]);
  }
  Print("63 <= |lat| <= 66.56, Ascendant", polar);
  Print("Vertex, lat 23.44..66.56", vertex);
}

void AtTheLimit() {
  std::printf("\nAt exactly 66.56 degrees with an obliquity of 23.44 (tan e tan phi = 1):\n");
  int stopped = 0;
  long worst = 0;
  int bracketed = 0;
  for (int k = 0; k < 360; ++k) {
    const double ramc = k + 0.5;
    long passes = 0;
    // Since 23.44 + 66.56 = 90, the product of tangents is 1 and the iteration is no longer sure
    // to contract. The cap is ten times that of Measure, to tell slow convergence from none.
    const double old = ClassicSemiArc(ramc, 23.44, ramc + 90.0, 1.0, true, 66.56, 1000000, passes);
    if (!std::isnan(old)) {
      ++stopped;
      if (passes > worst) worst = passes;
    }
    if (SolveSemiArc(ramc, 23.44, ramc + 90.0, 1.0, true, 66.56).method == SemiArcMethod::kBracketed) ++bracketed;
  }
  std::printf("  the 0.01-degree iteration stops for %d of 360 RAMCs within 10^6 passes", stopped);
  if (stopped > 0) std::printf(" (the slowest after %ld)", worst);
  std::printf(";\n  the program's solver goes to the root finder for %d of them.\n", bracketed);
  // One RAMC in detail: the iterates of a cycle.
  long passes = 0;
  const double ramc = 100.5;
  // In exact arithmetic this case is a cycle of two. The start 190.5 gives 280.5 - arccos(sin
  // 190.5) = 280.5 - 100.5 = 180, and 180 gives 280.5 - 90 = 190.5 again.
  if (std::isnan(ClassicSemiArc(ramc, 23.44, ramc + 90.0, 1.0, true, 66.56, 1000000, passes))) {
    double a = ramc + 90.0;
    std::printf("  RAMC %.1f, iterates after 10^6 passes:", ramc);
    // Repeats the lower-case formula of ClassicSemiArc with divisor 1, because that function
    // returns NaN and not its last iterate. The two must be kept in step.
    for (int i = 0; i < 1000000; ++i) a = 180.0 + ramc - ArcCosDeg(SinDeg(a) * TanDeg(23.44) * TanDeg(66.56));
    for (int i = 0; i < 4; ++i) {
      const double next = 180.0 + ramc - ArcCosDeg(SinDeg(a) * TanDeg(23.44) * TanDeg(66.56));
      std::printf(" %.6f", next);
      a = next;
    }
    std::printf("\n");
  }
}

// Koch: the quadrant test "within 90 degrees of a reference" against the arc
// test, over RAMC at a set of latitudes.
void KochQuadrants() {
  std::printf("\nKoch cusps put in the wrong half turn by the 90-degree nearness test (RAMC in 0.5-degree steps):\n");
  for (double latitude : {50.0, 55.0, 58.0, 60.0, 62.0, 64.0, 66.0, 66.56}) {
    int wrong = 0;
    int total = 0;
    for (int k = 0; k < 720; ++k) {
      HouseState state;
      // The 0.1 keeps the RAMC off exact multiples of 90 degrees.
      const double ramc = 0.5 * k + 0.1;
      state.obliquity = 23.44;
      const double mc = RaToLongitude(state, ramc);
      const double asc = RaToLongitude(state, SemiArcCusp(state, ramc, ramc + 90.0, 1.0, true, latitude));
      auto distance = [](double a, double b) { return ArcMinutes(a, b) / 60.0; };
      // Tests membership going forward from the start, so an arc may cross 0. For x = 10 on the
      // arc from 350 to 80 it compares 20 with 90 and accepts. The start counts as inside and the
      // end does not.
      auto onArc = [](double x, double from, double to) { return Norm360(x - from) < Norm360(to - from); };
      // Each row holds a cusp number, the reference point for the nearness test, and the arc the
      // cusp must lie on: Ascendant to lower meridian for 2 and 3, Midheaven to Ascendant for 11
      // and 12.
      const struct {
        int n;
        double reference;
        double from, to;
      } cusps[] = {{2, asc, asc, mc + 180}, {3, mc + 180, asc, mc + 180}, {11, mc, mc, asc}, {12, asc, mc, asc}};
      for (const auto& c : cusps) {
        const double raw = KochCusp(state, ramc, c.n, latitude);
        const double byNearness = distance(raw, c.reference) > 90.0 ? Norm360(raw + 180.0) : raw;
        const double byArc = onArc(raw, c.from, Norm360(c.to)) ? raw : Norm360(raw + 180.0);
        // Both choices are either raw or raw + 180, so they agree or differ by half a turn. The
        // threshold of 1 degree merely absorbs rounding.
        if (distance(byNearness, byArc) > 1.0) ++wrong;
        ++total;
      }
    }
    std::printf("  latitude %5.2f: %4d of %d cusps\n", latitude, wrong, total);
  }
}

// Topocentric: the pole cusp through N = arctan(tan P / cos M) against the
// two-argument form, worst difference near cos M = 0.
void PoleCuspForms() {
  double worst = 0;
  double worstAt = 0;
  for (int k = 0; k <= 2000; ++k) {
    const double m = 90.0 + (k - 1000) * 1e-6;  // within 1e-3 degree of 90
    for (double p : {10.0, 40.0, 60.0}) {
      const double epsilon = 23.44;
      const double n = ArcTanDeg(TanDeg(p) / CosDeg(m));
      // A one-argument arctangent covers half a turn, so the two tests below pick the other half
      // from the signs of lambda and of sin M.
      double lambda = ArcTanDeg(CosDeg(n) * TanDeg(m) / CosDeg(n + epsilon));
      if (lambda < 0) lambda += 180;
      if (SinDeg(m) < 0) lambda += 180;
      const double exact = Norm360(ArcTan2Deg(SinDeg(m), CosDeg(m) * CosDeg(epsilon) - TanDeg(p) * SinDeg(epsilon)));
      const double d = ArcMinutes(lambda, exact) * 60.0;
      if (d > worst) {
        worst = d;
        worstAt = m;
      }
    }
  }
  std::printf("\nPole cusp by the auxiliary angle N: worst %.3f arcseconds from the exact form (at M = %.7f)\n", worst,
              worstAt);
}

// Campanus: the house angle 30 n + 60.000001 against 30 n + 60 with the
// two-argument arctangent.
void CampanusOffset() {
  double worst = 0;
  // A step of 0.5 is exact in binary, so the loop does reach 66.5 and runs over 267 latitudes.
  for (double latitude = -66.5; latitude <= 66.5; latitude += 0.5) {
    for (int k = 0; k < 360; ++k) {
      const double ramc = k + 0.3;
      for (int n : {11, 12, 1, 2, 3}) {
        const double epsilon = 23.44;
        // Turns an arc a along the equator from the RAMC into a cusp longitude. Both forms of the
        // angle go through it, so the result shows the effect of the angle alone.
        auto cusp = [&](double a) {
          const double m = ramc + a;
          return Norm360(
              ArcTan2Deg(SinDeg(m), CosDeg(m) * CosDeg(epsilon) - SinDeg(a) * TanDeg(latitude) * SinDeg(epsilon)));
        };
        // For n = 1 the angle without the offset would be 90, where the tangent has its pole; the
        // offset steps past it.
        const double h = 30.0 * n + 60.000001;
        double a = ArcTanDeg(TanDeg(h) * CosDeg(latitude));
        // Restores the half turn the arctangent loses. For n = 2, h is about 120 and its tangent
        // negative, so a comes out negative and 180 puts it back in the second quadrant.
        if (a < 0) a += 180;
        if (SinDeg(h) < 0) a += 180;
        const double exactH = 30.0 * n + 60.0;
        // The cosine of the latitude is positive over this range, so the two-argument form keeps
        // the angle in the quadrant of exactH and needs no correction, even at 90.
        const double exactA = Norm360(ArcTan2Deg(SinDeg(exactH) * CosDeg(latitude), CosDeg(exactH)));
        const double d = ArcMinutes(cusp(a), cusp(exactA)) * 60.0;
        if (d > worst) worst = d;
      }
    }
  }
  std::printf("Campanus house angle offset by 1e-6 degree: cusps move by up to %.4f arcseconds\n", worst);
}

// The hourly parabola of the sunrise search alone, before the refinement.
class AlmanacSun : public SunSource {
 public:
  void SunPosition(double mjd, double& longitude, double& latitude) override {
    const double n = mjd - 51544.5;
    const double g = (357.528 + 0.9856003 * n) * 3.14159265358979323846 / 180.0;
    longitude = Norm360(280.460 + 0.9856474 * n + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g));
    latitude = 0.0;
  }
};

void SunriseParabola() {
  std::printf("\nSunrise and sunset from the hourly parabola alone (a year of days, longitudes all round):\n");
  for (double latitude : {0.0, 30.0, 50.0, 60.0, 65.0}) {
    double worstAltitude = 0;
    double worstSeconds = 0;
    for (int i = 0; i < 365; ++i) {
      AlmanacSun sun;
      SiderealState sidereal;
      const double day = 51544 + i;
      const double longitude = -180.0 + 0.98 * i;
      const double s0 = SinDeg(-50.0 / 60.0);
      const double sinPhi = SinDeg(latitude);
      const double cosPhi = CosDeg(latitude);
      // Sine of the altitude less the sine of -50 arcminutes, so that a rise or set is a zero of
      // this function.
      auto altitude = [&](double hour) {
        return SinAltitude(sun, sidereal, day, hour, longitude, cosPhi, sinPhi) - s0;
      };
      // Twelve windows centred on hours 1, 3 up to 23, each reaching one hour either side, cover
      // the day from 0 to 24 without gaps.
      for (int hour = 1; hour < 25; hour += 2) {
        const QuadraticZerosResult q = QuadraticZeros(altitude(hour - 1), altitude(hour), altitude(hour + 1));
        for (int z = 0; z < q.nz; ++z) {
          // The zeros are offsets from the middle sample in hours: -0.25 in the window around 7
          // means 6.75.
          const double at = hour + (z == 0 ? q.z1 : q.z2);
          // An exact parabola would leave zero here, so what remains is its error in the sine of
          // the altitude.
          const double sinError = altitude(at);
          const double rate = (altitude(at + 1e-4) - altitude(at - 1e-4)) / 2e-4;  // per hour
          const double arcminutes = std::fabs(ArcSinDeg(sinError + s0) * 60.0 + 50.0);
          // Dividing by the slope is one linear step to the true crossing, in hours, so this is an
          // estimate of the time error and not a second search.
          const double seconds = std::fabs(sinError / rate * 3600.0);
          if (arcminutes > worstAltitude) worstAltitude = arcminutes;
          if (seconds > worstSeconds) worstSeconds = seconds;
        }
      }
    }
    std::printf("  latitude %4.1f: altitude off by up to %.2f', time by up to %.1f s\n", latitude, worstAltitude,
                worstSeconds);
  }
}

}  // namespace
}  // namespace dat2vlb

// The studies share no state, as each creates its own generator or tallies, so their order affects
// just the order of the printout.
int main() {
  dat2vlb::SemiArcCusps();
  dat2vlb::AtTheLimit();
  dat2vlb::KochQuadrants();
  dat2vlb::PoleCuspForms();
  dat2vlb::CampanusOffset();
  dat2vlb::SunriseParabola();
  return 0;
}
