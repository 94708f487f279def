#include "bodies/kepler_bodies.h"

#include <array>
#include <cmath>

#include "time/angles.h"
#include "time/calendar.h"
#include "units/units.h"

namespace dat2vlb::detail {
namespace {

// The Gaussian constant as the velocities use it (radians per day).
constexpr double kGauss = 0.01720209;
// The light time per AU of the orbital-element bodies, days: one of three
// deliberate variants (see kLightTimePerAu in body_position.cpp).
constexpr double kLightTimePerAu = 0.0057756;
// Kepler's equation by five fixed-point steps E = M + e sin E, enough for the
// small eccentricities of this table. One of three solvers on purpose: the
// inner planets iterate Newton's method to a tolerance
// (inner_planets.cpp), the analytic outer planets Newton's method to 1e-6 rad
// with a cap (outer_kepler.cpp); each is the one its theory was measured with.
constexpr int kKeplerIterations = 5;
// Stands in for an exact zero where the polar operations would otherwise meet
// a vector on an axis.
constexpr double kSubstituteAngle = 1.7453e-9;

// M0, M1, M2 (mean anomaly, degrees), e0, e1, e2, a (AU), w0, w1, w2 (argument
// of perihelion, degrees), N0, N1, N2 (node, degrees), i0, i1, i2
// (inclination, degrees); each a polynomial in T.
struct KeplerElementEntry {
  double M0, M1, M2;
  double e0, e1, e2;
  double a;
  double w0, w1, w2;
  double N0, N1, N2;
  double i0, i1, i2;
};
static_assert(sizeof(KeplerElementEntry) == 128);

constexpr std::array<KeplerElementEntry, kKeplerEntries> kKeplerElements = {{
    // 0: the Earth
    {358.4758, 35999.0498, -0.0002, 0.01675, -0.00004, 0, 1, 101.2208, 1.7192, 0.00045, 0, 0, 0, 0, 0, 0},
    // 1: Pluto (body 9)
    {229.781, 145.1781, 0, 0.24797, 0.002898, 0, 39.539, 113.5366, 0.2086, 0, 108.944, 1.3739, 0, 17.1514, -0.0161, 0},
    // 2: Chiron (body 12)
    {34.6127752, 713.5756219, 0, 0.382270369, -0.004694073, 0, 13.66975144, 337.407213, 2.163306646, 0, 208.1482658,
     1.247724355, 0, 6.911179715, 0.011236955, 0},
    // 3: Ceres (14)
    {108.2925, 7820.36556, 0, 0.0794314, 0, 0, 2.7672273, 71.0794444, 0, 0, 80.23555556, 1.3960111, 0, 10.59694444, 0,
     0},
    // 4: Pallas (15)
    {106.6641667, 7806.531667, 0, 0.2347096, 0, 0, 2.7704955, 310.166111, 0, 0, 172.497222, 1.39601111, 0, 34.81416667,
     0, 0},
    // 5: Juno (16)
    {267.685, 8256.081111, 0, 0.2562318, 0, 0, 2.6689897, 245.3752778, 0, 0, 170.137777, 1.396011111, 0.0003083333,
     13.01694444, 0, 0},
    // 6: Vesta (17)
    {138.7733333, 9924.931111, 0, 0.0902807, 0, 0, 2.360723, 149.6386111, 0, 0, 103.2197222, 1.396011111, 0.000308333,
     7.139444444, 0, 0},
    // 7-14: Cupido, Hades, Zeus, Kronos, Apollon, Admetos, Vulkanus, Poseidon (18-25)
    {104.5959, 138.5369, 0, 0, 0, 0, 40.99837, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {337.4517, 101.2176, 0, 0, 0, 0, 50.667443, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {104.0904, 80.4057, 0, 0, 0, 0, 59.214362, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {17.7346, 70.3863, 0, 0, 0, 0, 64.816896, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {138.0354, 62.5, 0, 0, 0, 0, 70.361652, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {-8.678, 58.3468, 0, 0, 0, 0, 73.736476, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {55.9826, 54.2986, 0, 0, 0, 0, 77.445895, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {165.3595, 48.6486, 0, 0, 0, 0, 83.493733, 0, 0, 0, 0, 0, 0, 0, 0, 0},
}};

// Periodic corrections of Pluto's heliocentric y, x and z (AU), three blocks
// in this order, each c0, c1, c2 of a polynomial in T followed by terms
// A, B, C giving A cos(B T + C), the argument in degrees.
constexpr std::array<double, 42> kKeplerCorrections = {
    // y
    -0.0426,
    0.073,
    -0.029,  //
    0.0371,
    372.0,
    -331.3,
    -0.0049,
    3049.6,
    -39.2,
    -0.0108,
    566.2,
    318.3,
    0.0003,
    1746.5,
    -238.3,
    // x
    -0.0603,
    0.5002,
    -0.6126,  //
    0.049,
    273.97,
    89.97,
    -0.0049,
    3030.6,
    61.3,
    0.0027,
    1075.3,
    -28.1,
    -0.0007,
    1402.3,
    20.3,
    // z
    0.0145,
    -0.0928,
    0.1195,  //
    0.0117,
    302.6,
    -77.3,
    0.00198,
    528.1,
    48.6,
    -0.0002,
    1000.4,
    -46.1,
};
constexpr int kPlutoEntry = 1;

// The correction of one block: its polynomial and `terms` cosine terms, read
// from `at` onwards; `at` ends behind the block.
double CorrectionBlock(double T, int terms, int& at) {
  const double* c = &kKeplerCorrections[at];
  double sum = c[0] + (c[1] + c[2] * T) * T;
  for (int j = 0; j < terms; ++j) {
    const double* term = c + 3 + 3 * j;
    sum += term[0] * CosDeg(term[1] * T + term[2]);
  }
  at += 3 + 3 * terms;
  return sum;
}

// Angle of the vector (x, y) in [0, 2 pi), with the axis cases of the table.
double AngleOf(double x, double y) {
  double a;
  if (x != 0.0 && y != 0.0) {
    a = std::atan(y / x);
  } else if (y == 0.0) {
    a = x > 0.0 ? 0.0 : kPi;
  } else {
    a = y >= 0.0 ? kPi / 2.0 : -kPi / 2.0;
  }
  if (a < 0.0) a += kPi;
  if (y < 0.0) a += kPi;
  return a;
}

struct Polar {
  double angle;
  double r;
};

Polar ToPolar(double x, double y) {
  if (y == 0.0) y = kSubstituteAngle;
  return {AngleOf(x, y), std::sqrt(x * x + y * y)};
}

void FromPolar(double angle, double r, double& x, double& y) {
  if (angle == 0.0) angle = kSubstituteAngle;
  x = r * std::cos(angle);
  y = r * std::sin(angle);
}

// Turns a vector of the orbit plane (x, y) into the ecliptic frame: by the
// argument of perihelion in the plane, by the inclination about the line of
// nodes, by the node about the pole of the ecliptic. z is only written.
void RotateIntoEcliptic(double& x, double& y, double& z, double omega, double inclination, double node) {
  Polar p = ToPolar(x, y);
  FromPolar(p.angle + omega, p.r, x, y);
  p = ToPolar(y, 0.0);
  FromPolar(p.angle + inclination, p.r, y, z);
  p = ToPolar(x, y);
  double angle = p.angle + node;
  if (angle < 0.0) angle += kTwoPi;
  FromPolar(angle, p.r, x, y);
}

// Longitude (moved back by `correction` degrees), latitude and rho of a vector.
void KeplerAngles(KeplerOrbitSlot& s, double correction) {
  double longitude = RadToDeg(AngleOf(s.x, s.y)) - correction;
  ReduceToPeriod(longitude, 360.0);
  s.longitude = longitude;
  s.rho = std::sqrt(s.x * s.x + s.y * s.y);
  double latitude = RadToDeg(AngleOf(s.rho, s.z));
  while (latitude > 90.0) latitude -= 180.0;
  while (latitude < -90.0) latitude += 180.0;
  s.latitude = latitude;
}

double Polynomial(double c0, double c1, double c2, double T) { return c0 + (c1 + c2 * T) * T; }

}  // namespace

std::optional<int> KeplerEntryOf(int body) {
  if (body == 9) return 1;
  if (body == 12) return 2;
  if (body >= 14 && body <= 25) return body - 11;
  return std::nullopt;
}

KeplerOrbitSlot KeplerOrbit(int entry, double T) {
  const KeplerElementEntry& el = kKeplerElements[entry];
  double M = DegToRad(Polynomial(el.M0, el.M1, el.M2, T));
  ReduceToPeriod(M, kTwoPi);
  const double e = Polynomial(el.e0, el.e1, el.e2, T);
  double E = M;
  // On a circle (the transneptunian points) every iteration gives M itself.
  if (e != 0.0) {
    for (int i = 0; i < kKeplerIterations; ++i) E = M + e * std::sin(E);
  }

  const double omega = DegToRad(Polynomial(el.w0, el.w1, el.w2, T));
  const double node = DegToRad(Polynomial(el.N0, el.N1, el.N2, T));
  const double inclination = DegToRad(Polynomial(el.i0, el.i1, el.i2, T));
  const double sqrtOneMinusE2 = std::sqrt(1.0 - e * e);

  KeplerOrbitSlot s;
  const double edot = kGauss / (Power(el.a, 1.5) * (1.0 - e * std::cos(E)));
  s.vx = -el.a * edot * std::sin(E);
  s.vy = el.a * edot * sqrtOneMinusE2 * std::cos(E);
  RotateIntoEcliptic(s.vx, s.vy, s.vz, omega, inclination, node);

  s.x = (std::cos(E) - e) * el.a;
  s.y = std::sin(E) * el.a * sqrtOneMinusE2;
  RotateIntoEcliptic(s.x, s.y, s.z, omega, inclination, node);
  // An orbit without inclination (the Earth's, the transneptunian points')
  // lies in the ecliptic: it has no height above it. The polar steps would
  // leave the trace of their substitute angle there (1.7e-9 AU), whose
  // last bits differ between the mathematical libraries of the systems.
  if (el.i0 == 0.0 && el.i1 == 0.0 && el.i2 == 0.0) {
    s.z = 0.0;
    s.vz = 0.0;
  }

  if (entry == kPlutoEntry) {
    int at = 0;
    s.y += CorrectionBlock(T, 4, at);
    s.x += CorrectionBlock(T, 4, at);
    s.z += CorrectionBlock(T, 3, at);
  }
  s.rate = (s.x * s.vy - s.y * s.vx) / (s.x * s.x + s.y * s.y);
  KeplerAngles(s, 0.0);
  return s;
}

bool KeplerPosition(KeplerState& state, int body, double t, bool heliocentric, KeplerResult& out) {
  const std::optional<int> found = KeplerEntryOf(body);
  if (!found) return false;
  const int entry = *found;
  const double T = t / kDaysPerCentury;

  if (T != state.earthT) {
    const KeplerOrbitSlot earth = KeplerOrbit(0, T);
    state.earthT = T;
    state.x = earth.x;
    state.y = earth.y;
    state.z = earth.z;
    state.vx = earth.vx;
    state.vy = earth.vy;
    state.vz = earth.vz;
    ++state.earthComputations;
  }

  KeplerOrbitSlot s = KeplerOrbit(entry, T);
  if (!heliocentric) {
    const double vx = s.vx - state.vx;
    const double vy = s.vy - state.vy;
    s.x -= state.x;
    s.y -= state.y;
    s.z -= state.z;
    s.rate = (vy * s.x - vx * s.y) / (s.x * s.x + s.y * s.y);
    // The longitude is moved back by the way the body goes while its light
    // travels to the Earth.
    const double lightTime = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z) * kLightTimePerAu;
    KeplerAngles(s, lightTime * RadToDeg(s.rate));
  }
  out.longitude = s.longitude;
  out.distance = s.rho;
  out.latitude = s.latitude;
  out.speed = RadToDeg(s.rate);
  return true;
}

}  // namespace dat2vlb::detail
