// The geocentric Moon from a trigonometric lunar theory over the Moon's and
// the Earth's mean elements, and the three lunar points of a chart: the mean
// node, the true node (the node of the instantaneous orbit plane) and the
// apogee of the mean orbit. Longitudes count from the mean equinox of date;
// the caller adds the nutation.
#pragma once

#include <optional>

#include "bodies/angle_multiples.h"
#include "bodies/mean_elements.h"

namespace dat2vlb::detail {

// The last Moon computed for a chart, kept so that the true node of the same
// moment can reuse it.
struct MoonState {
  std::optional<double> key;  // daysSince1950; none before the first Moon
  double longitude = 0.0;     // degrees
  double distance = 0.0;      // AU
  double Z = 0.0;             // height above the ecliptic, AU
};

struct LunarCoordinates {
  double longitude = 0.0;  // degrees, [0, 360)
  double distance = 0.0;   // AU
  double Z = 0.0;          // AU
};

// What a lunar point gives the dispatcher.
struct LunarPointPosition {
  double longitude = 0.0;  // degrees, [0, 360)
  double distance = 0.0;   // AU
  double latitude = 0.0;   // degrees
  double speed = 0.0;      // degrees per day
};

// The Moon for the daysSince1950 of `elements`.
LunarCoordinates LunarPosition(const MeanElements& elements);
// The Moon at daysSince1950, from the Earth's and the Moon's elements of that moment
// alone (the same numbers as LunarPosition of the whole set).
LunarCoordinates LunarPositionAt(double daysSince1950);

// Stores a Moon computed for daysSince1950, as the Moon route of the dispatcher does.
void RememberMoon(MoonState& moon, double daysSince1950, const LunarCoordinates& position);

LunarPointPosition MeanNode(const MeanElements& elements);
// Leaves `elements` computed for daysSince1950. Uses the Moon of `moon` when its key is
// daysSince1950.
LunarPointPosition TrueNode(MeanElements& elements, const MoonState& moon, double daysSince1950);
LunarPointPosition MeanApogee(const MeanElements& elements);

// Mean lunar distance, AU.
inline constexpr double kMeanLunarDistance = 0.0025955307;
inline constexpr double kMeanNodeSpeed = -0.053;      // degrees per day
inline constexpr double kMeanApogeeSpeed = 0.111404;  // degrees per day
// Half the interval over which the true node is taken, days.
inline constexpr double kTrueNodeStep = 0.005;

// ---------------------------------------------------------------------------
// The pieces of the theory, exposed for the coefficient fitter, which fits the
// two series against a reference ephemeris around the fixed parts below.

// Everything of one moment that the series need.
struct LunarArguments {
  double d = 0.0;              // days since JD 2415020.0
  double l = 0.0;              // Moon's mean anomaly, radians
  double lSun = 0.0;           // Sun's mean anomaly l', radians
  double F = 0.0;              // argument of latitude, radians
  double D = 0.0;              // elongation, radians
  double Ef = 1.0;             // factor of the terms in l'
  double G = 1.0;              // factor of the terms in F
  double g = 1.0;              // latitude factor
  double meanLongitude = 0.0;  // L of the Moon, degrees
  double deltaL = 0.0;         // long-period correction of the mean longitude, arcseconds
  double planetary = 0.0;      // planetary terms of the longitude, arcseconds
  // The multiples of l, l', F and D, for the series.
  AngleMultiples lMultiples, lSunMultiples, fMultiples, dMultiples;
};

LunarArguments ComputeLunarArguments(const MeanElements& elements);

// cos and sin of ml*l + ms*l' + mF*F + mD*D.
inline CosSin LunarAngle(const LunarArguments& a, int ml, int ms, int mF, int mD) {
  return Add(Add(a.lMultiples.Of(ml), a.lSunMultiples.Of(ms)), Add(a.fMultiples.Of(mF), a.dMultiples.Of(mD)));
}

// The factor a main-series sine takes for these multiples.
double MainTermFactor(const LunarArguments& a, int ms, int mF);
// ml*l + mD*D + mF*F + ms*l', radians.
double MainTermArgument(const LunarArguments& a, int ml, int ms, int mF, int mD);
// ml*l + ms*l' + mF*F + mD*D, radians.
double ComplementaryTermArgument(const LunarArguments& a, int ml, int ms, int mF, int mD);

// The two auxiliary sums of the latitude, arcseconds.
double LatitudeTermN(const LunarArguments& a);
double LatitudeTermQ(const LunarArguments& a);
// Latitude in arcseconds from the latitude argument S (radians), K = 18519.7 + Q,
// the latitude factor g and N.
double LatitudeFromArgument(double S, double K, double g, double N);

inline constexpr double kLatitudeConstant = 18519.7;   // arcseconds
inline constexpr double kParallaxConstant = 3422.451;  // arcseconds
// Distance in AU is this over the parallax in arcseconds.
inline constexpr double kParallaxDistanceFactor = 8.794;

}  // namespace dat2vlb::detail
