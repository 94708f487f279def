// Bodies on Keplerian orbits from a built-in table of mean elements: Pluto
// (with periodic corrections of its coordinates), Chiron, Ceres, Pallas,
// Juno, Vesta and the eight transneptunian points 18-25 on circular orbits.
// The Earth of the same table is the observer of geocentric positions.
//
// Time t is days since JD 2415020.0 (the caller rounds it to a 6-byte real);
// T = t / 36525 Julian centuries.
#pragma once

#include <optional>

namespace dat2vlb::detail {

// The Earth of the last call, keyed by T (exact equality).
struct KeplerState {
  std::optional<double> earthT;
  double x = 0.0, y = 0.0, z = 0.0;     // AU
  double vx = 0.0, vy = 0.0, vz = 0.0;  // AU per day
  long earthComputations = 0;           // how often the Earth's orbit was solved
};

struct KeplerResult {
  double longitude = 0.0;  // degrees, [0, 360)
  double distance = 0.0;   // AU, projected on the ecliptic: sqrt(x^2 + y^2)
  double latitude = 0.0;   // degrees
  double speed = 0.0;      // degrees per day in longitude
};

// Position of body 9, 12 or 14-25; false (and `out` untouched) for any other
// number. Geocentric results are corrected for light time in longitude.
bool KeplerPosition(KeplerState& state, int body, double t, bool heliocentric, KeplerResult& out);

// One entry of the table solved at T, heliocentric; entry 0 is the Earth.
struct KeplerOrbitSlot {
  double x = 0.0, y = 0.0, z = 0.0;
  double vx = 0.0, vy = 0.0, vz = 0.0;
  double longitude = 0.0;  // degrees
  double latitude = 0.0;   // degrees
  double rate = 0.0;       // rate of longitude, radians per day
  double rho = 0.0;        // sqrt(x^2 + y^2)
};
inline constexpr int kKeplerEntries = 15;
KeplerOrbitSlot KeplerOrbit(int entry, double T);

// The entry of a body number; none for a number the table does not hold.
std::optional<int> KeplerEntryOf(int body);

}  // namespace dat2vlb::detail
