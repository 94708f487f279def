// The Vertex, the East Point, and the conversions between an MC, its RAMC and
// the moment at which the RAMC culminates.
//
// Entry points for the chart computation: Vertex(...), EastPoint(...),
// RamcFromMc(...), MomentFromRamc(...). They share the module state of the
// house code (houses/house_cusps.h). Moments are Modified Julian Dates with
// day fraction in Universal Time; angles degrees, latitudes north positive,
// longitudes east positive.
#pragma once

#include <optional>

#include "houses/house_cusps.h"

namespace dat2vlb::detail {

// The Vertex: the western intersection of the prime vertical with the
// ecliptic, found as the Ascendant of the opposite meridian for the
// colatitude, whose RAMC it returns too. Within 23.44 degrees of the equator
// (colatitude beyond kPolarLimit) there is none, and `tropicalLatitude` is
// set; non-finite arguments give none either.
struct VertexResult {
  std::optional<double> longitude;
  bool tropicalLatitude = false;
  double oppositeRamc = 0.0;  // the RAMC of the opposite meridian, degrees
};
VertexResult Vertex(HouseState& state, double moment, double latitude, double longitude);

// The East Point: the ecliptic point whose right ascension is the RAMC plus 90
// degrees. None for non-finite arguments.
std::optional<double> EastPoint(HouseState& state, double moment, double longitude);

// The RAMC, [0, 360), of the meridian on which the ecliptic longitude `mc`
// culminates, with the obliquity of the moment.
double RamcFromMc(HouseState& state, double mc, double moment);

// A moment on the UT day of `moment` at which the local sidereal time at
// `longitude` is ramc / 15 hours.
double MomentFromRamc(HouseState& state, double ramc, double longitude, double moment);

}  // namespace dat2vlb::detail
