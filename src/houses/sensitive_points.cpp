#include "houses/sensitive_points.h"

#include <cmath>

#include "time/angles.h"
#include "time/sidereal.h"

namespace dat2vlb::detail {

VertexResult Vertex(HouseState& state, double moment, double latitude, double longitude) {
  double hours = LocalSiderealTime(moment, longitude) + 12.0;
  if (hours >= 24.0) hours -= 24.0;
  const double colatitude = latitude >= 0.0 ? 90.0 - latitude : -90.0 - latitude;
  const double oppositeRamc = 15.0 * hours;
  if (std::fabs(colatitude) > kPolarLimit) return {std::nullopt, true, oppositeRamc};
  MeanObliquity(state, moment);
  const double vertex =
      RaToLongitude(state, SemiArcCusp(state, oppositeRamc, oppositeRamc + 90.0, 1.0, true, colatitude));
  VertexResult result;
  if (std::isfinite(vertex)) result.longitude = vertex;
  result.oppositeRamc = oppositeRamc;
  return result;
}

std::optional<double> EastPoint(HouseState& state, double moment, double longitude) {
  MeanObliquity(state, moment);
  const double ramc = 15.0 * LocalSiderealTime(moment, longitude);
  const double eastPoint = RaToLongitude(state, ramc + 90.0);
  if (!std::isfinite(eastPoint)) return std::nullopt;
  return eastPoint;
}

double RamcFromMc(HouseState& state, double mc, double moment) { return LongitudeToRa(state, mc, moment); }

double MomentFromRamc(HouseState& state, double ramc, double longitude, double moment) {
  const double gst = (ramc - longitude) / 15.0;
  // The date is passed at 0h: a day fraction would add its own sidereal gain
  // to the start of the day and shift the result by up to 3.9 minutes.
  const double date = std::trunc(moment);
  const double hours = UniversalTimeFromSidereal(state.sidereal, date, gst);
  return date + hours / 24.0;
}

}  // namespace dat2vlb::detail
