#include "bodies/moon.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bodies/body_angles.h"
#include "bodies/moon_series.h"
#include "time/angles.h"
#include "time/calendar.h"
#include "units/units.h"

namespace dat2vlb::detail {
namespace {

// The turn in radians as the lunar series turns revolutions into angles:
// 6.283185307179588, two units of the last place above the double nearest
// 2 pi (kTwoPi). The stored Moons were computed with it: with kTwoPi some of
// the golden libraries' records change.
constexpr double kLunarTurn = 6.283185307179588;

// Sine of an angle given in revolutions.
double SinRev(double revolutions) { return std::sin(kLunarTurn * revolutions); }
double CosRev(double revolutions) { return std::cos(kLunarTurn * revolutions); }

// The nine long-period arguments with their corrections of the mean
// longitude, perigee, node and solar anomaly, and the latitude factor.
struct LongPeriodCorrections {
  double L = 0.0;      // mean longitude, arcseconds
  double gamma = 0.0;  // perigee, arcseconds
  double node = 0.0;   // node, arcseconds
  double Sun = 0.0;    // Sun's mean anomaly, arcseconds
  double g = 1.0;      // latitude factor
};

LongPeriodCorrections LongPeriodTerms(double d) {
  const double c12 = d * 1e-12;
  const double c16 = d * d * 1e-16;
  const double s1 = SinRev(0.53733431 - 10104982 * c12 + 191 * c16);
  const double a2 = 0.71995354 - 147094228 * c12 + 43 * c16;
  const double s2 = SinRev(a2);
  const double k2 = CosRev(a2);
  const double s3 = SinRev(0.14222222 + 1536238 * c12);
  const double a4 = 0.48398132 - 147269147 * c12 + 43 * c16;
  const double s4 = SinRev(a4);
  const double k4 = CosRev(a4);
  const double s5 = SinRev(0.52453688 - 147162675 * c12 + 43 * c16);
  const double s6 = SinRev(0.84536324 - 11459387 * c12);
  const double s7 = SinRev(0.23363774 + 1232723 * c12 + 191 * c16);
  const double s8 = SinRev(0.5875 + 9050118 * c12);
  const double s9 = SinRev(0.61043085 - 67718733 * c12);

  LongPeriodCorrections c;
  c.L = 0.84 * s3 + 0.31 * s7 + 14.27 * s1 + 7.261 * s2 + 0.282 * s4 + 0.237 * s6;
  c.gamma = -2.1 * s3 - 2.076 * s2 - 0.84 * s4 - 0.593 * s6;
  c.node = 0.63 * s3 + 95.96 * s2 + 15.58 * s4 + 1.86 * s5;
  c.Sun = -6.4 * s3 - 0.27 * s8 - 1.89 * s6 + 0.2 * s9;
  c.g = 1.000002708 + 139.978 * (-4.318 * k2 - 0.698 * k4) / 3600.0 / 360.0;
  return c;
}

// Perturbations of the longitude by Venus, Mars and Jupiter, arcseconds.
double PlanetaryTerms(double d) {
  return 0.822 * SinRev(0.3248 - 0.0017125594 * d) + 0.307 * SinRev(0.14905 - 0.0034251187 * d) +
         0.348 * SinRev(0.68266 - 0.0006873156 * d) + 0.662 * SinRev(0.65162 + 0.0365724168 * d) +
         0.643 * SinRev(0.88098 - 0.0025069941 * d) + 1.137 * SinRev(0.85823 + 0.036448727 * d) +
         0.436 * SinRev(0.71892 + 0.036217918 * d) + 0.327 * SinRev(0.97639 + 0.000173491 * d);
}

// Cartesian position of a Moon in the ecliptic of date.
struct Vector3 {
  double x, y, z;
};

Vector3 ToCartesian(const LunarCoordinates& p) {
  const double rho = std::sqrt(p.distance * p.distance - p.Z * p.Z);
  return {rho * CosDeg(p.longitude), rho * SinDeg(p.longitude), p.Z};
}

// Longitude of the ascending node of the plane through the Earth's centre and
// two Moons, the early one first.
double NodeOfPair(const Vector3& e, const Vector3& l) {
  const double n = TinyGuard(e.x * l.y - l.x * e.y);
  const double X = (e.y * l.z - e.z * l.y) / n;
  const double Y = TinyGuard((e.x * l.z - e.z * l.x) / n);
  return Norm360(ArcTan2Deg(X, Y));
}

// The two auxiliary sums of the latitude: the coefficients (arcseconds) of
// the sines (N, with A1 = F - 2D and A2 = F - 4D) and of the cosines (Q) of
// their angles.
struct LatitudeTerm {
  double coefficient;
  int ml, ms, mF, mD;
};
constexpr std::array<LatitudeTerm, 10> kLatitudeTermsN = {{
    {-526.069, 0, 0, 1, -2},
    {-3.352, 0, 0, 1, -4},
    {44.297, 1, 0, 1, -2},
    {-6.0, 1, 0, 1, -4},
    {20.599, -1, 0, 1, 0},
    {-30.598, -1, 0, 1, -2},
    {-24.649, -2, 0, 1, 0},
    {-2.0, -2, 0, 1, -2},
    {-22.571, 0, 1, 1, -2},
    {10.985, 0, -1, 1, -2},
}};
constexpr std::array<LatitudeTerm, 17> kLatitudeTermsQ = {{
    {-0.725, 0, 0, 0, 1},
    {0.601, 0, 0, 0, 2},
    {0.394, 0, 0, 0, 3},
    {-0.445, 1, 0, 0, 4},
    {0.455, 1, 0, 0, 1},
    {5.679, 2, 0, 0, -2},
    {-1.3, 3, 0, 0, 0},
    {-1.302, 0, 1, 0, 0},
    {-0.416, 0, 1, 0, -4},
    {-0.74, 0, 2, 0, -2},
    {0.787, 1, 1, 0, 2},
    {0.461, 1, 1, 0, 0},
    {2.056, 1, 1, 0, -2},
    {-0.471, 1, 1, 0, -4},
    {-0.443, -1, 1, 0, 2},
    {0.679, -1, 1, 0, 0},
    {-1.54, -1, 1, 0, -2},
}};

// The sum of the coefficients times the values of their terms (value(i) of
// term i), from the first term on (a term subtracted is one added with the
// coefficient negated: the same number).
template <std::size_t N, class TermValue>
double SumOfTerms(const std::array<LatitudeTerm, N>& terms, TermValue value) {
  double sum = terms[0].coefficient * value(std::size_t{0});
  for (std::size_t i = 1; i < N; ++i) sum += terms[i].coefficient * value(i);
  return sum;
}

CosSin AngleOfTerm(const LunarArguments& a, const LatitudeTerm& t) { return LunarAngle(a, t.ml, t.ms, t.mF, t.mD); }

// The two series arranged for evaluation. The angle of a term is the sum of
// its multiples of l and l' and its multiples of F and D; the terms share few
// such pairs (about twenty of each for 120 terms), so the cosine and sine of
// every pair are formed once per moment, by the same operations as term by
// term, and the sums come out the same to the last bit.
class LunarSeriesPlan {
 public:
  struct Term {
    std::uint8_t anomalies = 0;  // index of the (l, l') pair
    std::uint8_t arguments = 0;  // index of the (F, D) pair
    std::uint8_t factor = 0;     // index of the main-series factor (see FactorIndex)
  };
  struct Pair {
    int first;
    int second;
  };

  LunarSeriesPlan() {
    for (std::size_t i = 0; i < kMainLunarTermCount; ++i) {
      const MainLunarTerm& term = kMainLunarSeries[i];
      main[i] = TermOf(term.ml, term.ms, term.mF, term.mD);
      main[i].factor = static_cast<std::uint8_t>(FactorIndex(term.ms, term.mF));
    }
    for (const ComplementaryLunarTerm& term : kComplementaryLunarSeries) {
      if (term.ml == kLunarSeriesEnd) break;
      complementary.push_back(TermOf(term.ml, term.ms, term.mF, term.mD));
    }
    for (std::size_t i = 0; i < kLatitudeTermsN.size(); ++i) latitudeN[i] = TermOf(kLatitudeTermsN[i]);
    for (std::size_t i = 0; i < kLatitudeTermsQ.size(); ++i) latitudeQ[i] = TermOf(kLatitudeTermsQ[i]);
  }

  // MainTermFactor depends on l' only through "none, 2 or another" and on F
  // through "none or some": six values.
  static int FactorIndex(int ms, int mF) { return 2 * (ms == 0 ? 0 : std::abs(ms) == 2 ? 2 : 1) + (mF != 0 ? 1 : 0); }
  static constexpr int kFactorCount = 6;
  static constexpr int kFactorMs[3] = {0, 1, 2};

  std::vector<Pair> anomalyPairs;   // (ml, ms)
  std::vector<Pair> argumentPairs;  // (mF, mD)
  std::array<Term, kMainLunarTermCount> main{};
  std::vector<Term> complementary;
  std::array<Term, kLatitudeTermsN.size()> latitudeN{};
  std::array<Term, kLatitudeTermsQ.size()> latitudeQ{};

 private:
  static std::uint8_t IndexOf(std::vector<Pair>& pairs, int first, int second) {
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      if (pairs[i].first == first && pairs[i].second == second) return static_cast<std::uint8_t>(i);
    }
    pairs.push_back({first, second});
    return static_cast<std::uint8_t>(pairs.size() - 1);
  }
  Term TermOf(int ml, int ms, int mF, int mD) {
    Term t;
    t.anomalies = IndexOf(anomalyPairs, ml, ms);
    t.arguments = IndexOf(argumentPairs, mF, mD);
    return t;
  }
  Term TermOf(const LatitudeTerm& term) { return TermOf(term.ml, term.ms, term.mF, term.mD); }
};

// The plan is derived from the constant series alone; it is built once, on
// first use (thread-safe), and never changes.
const LunarSeriesPlan& SeriesPlan() {
  static const LunarSeriesPlan kPlan;
  return kPlan;
}

// Every pair has at most one entry per term.
constexpr std::size_t kMaxPairs =
    kMainLunarTermCount + kComplementaryLunarTermCount + kLatitudeTermsN.size() + kLatitudeTermsQ.size();

}  // namespace

LunarArguments ComputeLunarArguments(const MeanElements& elements) {
  const OrbitalElements& moon = elements.body[kElementMoon];
  const OrbitalElements& earth = elements.body[kElementEarth];
  LunarArguments a;
  a.d = kDaysPerCentury * moon.T;
  const LongPeriodCorrections c = LongPeriodTerms(a.d);
  a.l = DegToRad(moon.M + (c.L - c.gamma) / 3600.0);
  a.lSun = DegToRad(earth.M + c.Sun / 3600.0);
  a.F = DegToRad(moon.L - moon.node + (c.L - c.node) / 3600.0);
  a.D = DegToRad(moon.L + 180.0 - earth.L + (c.L - c.Sun) / 3600.0);
  a.Ef = 1.0 - 6.832e-8 * a.d;
  a.g = c.g;
  a.G = c.g * c.g;
  a.meanLongitude = moon.L;
  a.deltaL = c.L;
  a.planetary = PlanetaryTerms(a.d);
  // The series reach 4 l, 3 l', 4 F and 6 D.
  a.lMultiples.Set(a.l, 4);
  a.lSunMultiples.Set(a.lSun, 3);
  a.fMultiples.Set(a.F, 4);
  a.dMultiples.Set(a.D, 6);
  return a;
}

double MainTermFactor(const LunarArguments& a, int ms, int mF) {
  double factor = 1.0;
  if (ms != 0) factor *= a.Ef;
  if (ms == 2 || ms == -2) factor *= a.Ef;
  if (mF != 0) factor *= a.G;
  return factor;
}

double MainTermArgument(const LunarArguments& a, int ml, int ms, int mF, int mD) {
  return ml * a.l + mD * a.D + mF * a.F + ms * a.lSun;
}

double ComplementaryTermArgument(const LunarArguments& a, int ml, int ms, int mF, int mD) {
  return ml * a.l + ms * a.lSun + mF * a.F + mD * a.D;
}

double LatitudeTermN(const LunarArguments& a) {
  return SumOfTerms(kLatitudeTermsN, [&](std::size_t i) { return AngleOfTerm(a, kLatitudeTermsN[i]).sin; });
}

double LatitudeTermQ(const LunarArguments& a) {
  return SumOfTerms(kLatitudeTermsQ, [&](std::size_t i) { return AngleOfTerm(a, kLatitudeTermsQ[i]).cos; });
}

double LatitudeFromArgument(double S, double K, double g, double N) {
  return K * g * std::sin(S) - 0.000336992 * K * g * g * g * std::sin(3.0 * S) + (K / kLatitudeConstant) * N;
}

LunarCoordinates LunarPosition(const MeanElements& elements) {
  const LunarArguments a = ComputeLunarArguments(elements);

  const LunarSeriesPlan& plan = SeriesPlan();
  std::array<CosSin, kMaxPairs> anomalies;
  for (std::size_t i = 0; i < plan.anomalyPairs.size(); ++i) {
    anomalies[i] = Add(a.lMultiples.Of(plan.anomalyPairs[i].first), a.lSunMultiples.Of(plan.anomalyPairs[i].second));
  }
  std::array<CosSin, kMaxPairs> arguments;
  for (std::size_t i = 0; i < plan.argumentPairs.size(); ++i) {
    arguments[i] = Add(a.fMultiples.Of(plan.argumentPairs[i].first), a.dMultiples.Of(plan.argumentPairs[i].second));
  }
  std::array<double, LunarSeriesPlan::kFactorCount> factors{};
  for (int ms : LunarSeriesPlan::kFactorMs) {
    for (int mF : {0, 1})
      factors[static_cast<std::size_t>(LunarSeriesPlan::FactorIndex(ms, mF))] = MainTermFactor(a, ms, mF);
  }

  const auto angleOf = [&](const LunarSeriesPlan::Term& t) {
    return Add(anomalies[t.anomalies], arguments[t.arguments]);
  };

  // The same sums, in the same order, as term by term with LunarAngle.
  double sumL = 0.0;
  double sumS = 0.0;
  double sumP = 0.0;
  for (std::size_t i = 0; i < kMainLunarTermCount; ++i) {
    const MainLunarTerm& term = kMainLunarSeries[i];
    const CosSin theta = angleOf(plan.main[i]);
    const double s = theta.sin * factors[plan.main[i].factor];
    sumL += term.cL * s;
    sumS += term.cS * s;
    sumP += term.cP * theta.cos;
  }
  double sum2 = 0.0;
  for (std::size_t i = 0; i < plan.complementary.size(); ++i) {
    sum2 += kComplementaryLunarSeries[i].coefficient * angleOf(plan.complementary[i]).sin;
  }

  LunarCoordinates p;
  p.longitude = Norm360(a.meanLongitude + (a.deltaL + sumL + sum2 + a.planetary) / 3600.0);

  const double S = a.F + sumS / kArcsecondsPerRadian;
  const double N = SumOfTerms(kLatitudeTermsN, [&](std::size_t i) { return angleOf(plan.latitudeN[i]).sin; });
  const double Q = SumOfTerms(kLatitudeTermsQ, [&](std::size_t i) { return angleOf(plan.latitudeQ[i]).cos; });
  const double K = kLatitudeConstant + Q;
  const double latitude = LatitudeFromArgument(S, K, a.g, N) / kArcsecondsPerRadian;

  const double parallax = kParallaxConstant + sumP;
  p.distance = kParallaxDistanceFactor / parallax;
  p.Z = std::sin(latitude) * p.distance;
  return p;
}

LunarCoordinates LunarPositionAt(double daysSince1950) {
  MeanElements elements;
  ComputeLunarElements(elements, daysSince1950);
  return LunarPosition(elements);
}

void RememberMoon(MoonState& moon, double daysSince1950, const LunarCoordinates& position) {
  moon.longitude = position.longitude;
  moon.distance = position.distance;
  moon.Z = position.Z;
  moon.key = daysSince1950;
}

LunarPointPosition MeanNode(const MeanElements& elements) {
  LunarPointPosition node;
  node.longitude = Norm360(elements.body[kElementMoon].node);
  node.distance = kMeanLunarDistance;
  node.latitude = 0.0;
  node.speed = kMeanNodeSpeed;
  return node;
}

LunarPointPosition TrueNode(MeanElements& elements, const MoonState& moon, double daysSince1950) {
  const Vector3 later = ToCartesian(LunarPositionAt(daysSince1950 + kTrueNodeStep));
  const Vector3 earlier = ToCartesian(LunarPositionAt(daysSince1950 - kTrueNodeStep));
  ComputeMeanElements(elements, daysSince1950);
  const Vector3 now = ToCartesian(moon.key == daysSince1950 ? LunarCoordinates{moon.longitude, moon.distance, moon.Z}
                                                            : LunarPosition(elements));

  const double nodeA = NodeOfPair(now, later);
  const double nodeB = NodeOfPair(earlier, now);
  const double change = AngleDiff180(nodeA, nodeB);
  LunarPointPosition node;
  // The mean of the two estimates taken on the circle.
  node.longitude = Norm360(nodeB + change / 2.0);
  node.speed = change / kTrueNodeStep;
  node.distance = kMeanLunarDistance;
  node.latitude = 0.0;
  return node;
}

LunarPointPosition MeanApogee(const MeanElements& elements) {
  const OrbitalElements& moon = elements.body[kElementMoon];
  // The apogee's angle from the node, in the orbit plane.
  const double v = Norm360(moon.perihelion - moon.node + 180.0);
  double w = v;
  if (moon.inclination != 0.0 && !(std::fabs(v - 90.0) < 1e-10) && !(std::fabs(v - 270.0) < 1e-10)) {
    w = ArcTanDeg(TanDeg(v) * CosDeg(moon.inclination));
    if (v > 90.0 && v < 270.0) w += 180.0;
  }
  LunarPointPosition apogee;
  apogee.longitude = Norm360(w + moon.node);
  apogee.latitude = ArcSinDeg(SinDeg(v) * SinDeg(moon.inclination));
  // Twice the focal distance of the mean orbit.
  apogee.distance = 2.0 * kMeanLunarDistance * moon.e;
  apogee.speed = kMeanApogeeSpeed;
  return apogee;
}

}  // namespace dat2vlb::detail
