#include "houses/sunrise.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "time/angles.h"
#include "time/calendar.h"
#include "units/units.h"

namespace dat2vlb::detail {
namespace {

constexpr double kArcminutesPerDegree = 60.0;
constexpr double kDiskRadius = 16.0;  // arcminutes
constexpr double kLastHour = 25.0;    // the hour loop ends here
constexpr double kWindowStep = 2.0;   // hours between parabola centres
// Refinement of an event on the altitude itself: the second point of the
// secant (hours), the change at which it stops, its passes, and how far it may
// move the parabola's estimate.
constexpr double kSecantStep = 1.0 / 60.0;
constexpr double kRefinedEnough = 1e-5;
constexpr int kSecantPasses = 3;
constexpr double kLargestRefinement = 0.25;
// Two crossings of one kind closer than this are one event met twice.
constexpr std::int32_t kSameEventSeconds = 600;

std::int32_t SecondsOfHour(double hour) { return static_cast<std::int32_t>(std::trunc(hour * kSecondsPerHour)); }

double SunLongitudeAt(SunSource& sun, std::int32_t day, std::int32_t seconds) {
  double longitude = 0.0;
  double latitude = 0.0;
  sun.SunPosition(DayNumberFromDayTime(day, seconds), longitude, latitude);
  return longitude;
}

// A sunrise or sunset, in seconds from 0h UT of the chart's day.
struct SunEvent {
  std::int32_t seconds = 0;
  bool rise = false;
};

// The zero of `altitude` (a function of the hour) near the parabola's
// estimate, by the secant method. The parabola through hourly samples can miss
// the event by up to 4 arcminutes of altitude (about 20 s of time); two or
// three secant steps bring it within a small fraction of a second. Where the
// Sun only grazes the event altitude the secant is unreliable, and the
// estimate is kept.
template <typename Altitude>
double RefineEvent(const Altitude& altitude, double estimate) {
  double x0 = estimate;
  double f0 = altitude(x0);
  double x1 = estimate + kSecantStep;
  double f1 = altitude(x1);
  for (int pass = 0; pass < kSecantPasses; ++pass) {
    if (f1 == f0) break;
    const double x2 = x1 - f1 * (x1 - x0) / (f1 - f0);
    if (!std::isfinite(x2) || std::fabs(x2 - estimate) > kLargestRefinement) return estimate;
    if (std::fabs(x2 - x1) < kRefinedEnough) return x2;
    x0 = x1;
    f0 = f1;
    x1 = x2;
    f1 = altitude(x1);
  }
  return std::fabs(x1 - estimate) <= kLargestRefinement ? x1 : estimate;
}

// The sine of the Sun's altitude less that of the event altitude, as a
// function of the hour from the start `mjd0` of a day.
class EventAltitude {
 public:
  EventAltitude(SunSource& sun, SiderealState& sidereal, double mjd0, double longitude, double latitude, double h0)
      : sun_(sun),
        sidereal_(sidereal),
        mjd0_(mjd0),
        longitude_(longitude),
        sinLatitude_(SinDeg(latitude)),
        cosLatitude_(CosDeg(latitude)),
        s0_(SinDeg(h0 / kArcminutesPerDegree)) {}
  double operator()(double hour) const {
    return SinAltitude(sun_, sidereal_, mjd0_, hour, longitude_, cosLatitude_, sinLatitude_) - s0_;
  }

 private:
  SunSource& sun_;
  SiderealState& sidereal_;
  double mjd0_;
  double longitude_;
  double sinLatitude_;
  double cosLatitude_;
  double s0_;
};

// A crossing of the event altitude, as the parabola estimates it.
struct Crossing {
  double hour = 0.0;
  bool rise = false;
};

// The crossings in the 24 hours of `altitude`, in the order the search meets
// them: a parabola through the samples at every hour of each two-hour window.
// With `stopWhenBothFound` the search ends with the window in which it has
// met a rise and a set (the first of each may then be followed by a second
// of its kind in an earlier window).
std::vector<Crossing> Crossings(const EventAltitude& altitude, bool stopWhenBothFound, bool& aboveAtStart) {
  std::vector<Crossing> crossings;
  bool riseFound = false;
  bool setFound = false;
  double hour = 1.0;
  double yMinus = altitude(hour - 1.0);
  aboveAtStart = yMinus > 0.0;
  do {
    const double y0 = altitude(hour);
    const double yPlus = altitude(hour + 1.0);
    const QuadraticZerosResult q = QuadraticZeros(yMinus, y0, yPlus);
    if (q.nz == 1) {
      crossings.push_back({hour + q.z1, yMinus < 0.0});
    } else if (q.nz == 2) {
      // Below in between: a set, then a rise; above in between: the reverse.
      crossings.push_back({hour + q.z1, q.ye >= 0.0});
      crossings.push_back({hour + q.z2, q.ye < 0.0});
    }
    for (const Crossing& c : crossings) (c.rise ? riseFound : setFound) = true;
    yMinus = yPlus;
    hour += kWindowStep;
  } while (hour != kLastHour && !(stopWhenBothFound && riseFound && setFound));
  return crossings;
}

}  // namespace

QuadraticZerosResult QuadraticZeros(double yMinus, double y0, double yPlus) {
  QuadraticZerosResult r;
  const double a = 0.5 * (yPlus + yMinus) - y0;
  const double b = 0.5 * (yPlus - yMinus);
  const double c = y0;
  if (a == 0.0) {
    // A straight line through the three samples.
    r.xe = 0.0;
    r.ye = c;
    if (b == 0.0) return r;
    r.z1 = r.z2 = -c / b;
    if (std::fabs(r.z1) <= 1.0) r.nz = 1;
    return r;
  }
  r.xe = -b / (2.0 * a);
  r.ye = (a * r.xe + b) * r.xe + c;
  const double discriminant = b * b - 4.0 * a * c;
  if (discriminant < 0.0) return r;
  // The two zeros without the cancellation of xe -+ dx when a is small.
  const double q = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
  const double first = q / a;
  const double second = q != 0.0 ? c / q : first;
  r.z1 = std::fmin(first, second);
  r.z2 = std::fmax(first, second);
  if (std::fabs(r.z1) <= 1.0) ++r.nz;
  if (std::fabs(r.z2) <= 1.0) ++r.nz;
  if (r.z1 < -1.0) r.z1 = r.z2;
  return r;
}

double SinAltitude(SunSource& sun, SiderealState& sidereal, double mjd0, double hour, double longitude,
                   double cosLatitude, double sinLatitude) {
  const double t = mjd0 + hour / kHoursPerDay;
  double eclipticLongitude = 0.0;
  double eclipticLatitude = 0.0;
  sun.SunPosition(t, eclipticLongitude, eclipticLatitude);
  const std::int32_t day = SplitDayNumber(t).day;
  const double rightAscension = DegToHours(RightAscensionOf(sidereal, eclipticLongitude, eclipticLatitude, day));
  const double declination = DeclinationOf(sidereal, eclipticLongitude, eclipticLatitude, day);
  const double hourAngle = 15.0 * (LocalSiderealTime(t, longitude) - rightAscension);
  return sinLatitude * SinDeg(declination) + cosLatitude * CosDeg(declination) * CosDeg(hourAngle);
}

EventHours FindEvents(SunSource& sun, SiderealState& sidereal, int body, double day, double zone, double longitude,
                      double latitude, double h0, bool diskCentreOption) {
  if (body <= 1 && diskCentreOption) h0 += kDiskRadius;
  const EventAltitude altitude(sun, sidereal, day - zone / kHoursPerDay, longitude, latitude, h0);
  EventHours events;
  for (const Crossing& crossing : Crossings(altitude, true, events.aboveAtStart)) {
    if (crossing.rise) {
      events.riseHour = crossing.hour;
      events.riseFound = true;
    } else {
      events.setHour = crossing.hour;
      events.setFound = true;
    }
  }
  if (events.riseFound) events.riseHour = RefineEvent(altitude, events.riseHour);
  if (events.setFound) events.setHour = RefineEvent(altitude, events.setHour);
  return events;
}

namespace {

// The sunrise or sunset at or before the chart and the one after it, among
// every rise and set of the UT day before the chart, of its day and of the
// day after (a day may hold two sets, or two rises, when the times drift
// across 0h UT): an event just across 0h UT still bounds the chart. False
// when no such pair exists (polar day or night).
bool BoundingEvents(SunSource& sun, SiderealState& sidereal, std::int32_t day, std::int32_t chartSeconds,
                    double latitude, double longitude, SunEvent& last, SunEvent& next) {
  std::vector<SunEvent> events;
  for (std::int32_t offset = -1; offset <= 1; ++offset) {
    // A day at the end of the day numbers has no neighbour on that side.
    const std::int64_t neighbour = std::int64_t{day} + offset;
    if (neighbour < std::numeric_limits<std::int32_t>::min() || neighbour > std::numeric_limits<std::int32_t>::max()) {
      continue;
    }
    const EventAltitude altitude(sun, sidereal, static_cast<std::int32_t>(neighbour), longitude, latitude,
                                 kSunEventAltitude);
    bool aboveAtStart = false;
    for (const Crossing& crossing : Crossings(altitude, false, aboveAtStart)) {
      const std::int32_t seconds = SecondsOfHour(RefineEvent(altitude, crossing.hour));
      events.push_back({static_cast<std::int32_t>(offset * kSecondsPerDay + seconds), crossing.rise});
    }
  }
  std::sort(events.begin(), events.end(), [](const SunEvent& a, const SunEvent& b) { return a.seconds < b.seconds; });
  // The windows of two days meet at 0h UT: an event there may be met twice.
  const auto same = [](const SunEvent& a, const SunEvent& b) {
    return a.rise == b.rise && b.seconds - a.seconds < kSameEventSeconds;
  };
  events.erase(std::unique(events.begin(), events.end(), same), events.end());
  for (std::size_t i = 0; i + 1 < events.size(); ++i) {
    if (events[i].seconds <= chartSeconds && chartSeconds < events[i + 1].seconds) {
      last = events[i];
      next = events[i + 1];
      // Two rises or two sets in a row: a missed event, no day arc to divide.
      return last.rise != next.rise;
    }
  }
  return false;
}

}  // namespace

std::optional<double> DayArcAscendant(SunSource& sun, SiderealState& sidereal, double moment, double latitude,
                                      double longitude) {
  if (!std::isfinite(moment) || !std::isfinite(latitude) || !std::isfinite(longitude)) return std::nullopt;
  const DayAndSeconds chart = SplitDayNumber(moment);
  SunEvent last;
  SunEvent next;
  if (!BoundingEvents(sun, sidereal, chart.day, chart.seconds, latitude, longitude, last, next)) return std::nullopt;
  // By day from the Sun at sunrise, by night from the point opposite the Sun
  // at sunset, through 180 degrees until the next event.
  const double length = static_cast<double>(next.seconds - last.seconds);
  const double elapsed = static_cast<double>(chart.seconds - last.seconds);
  const double start = SunLongitudeAt(sun, chart.day, last.seconds) + (last.rise ? 0.0 : 180.0);
  return Norm360(start + elapsed / (length / 180.0));
}

}  // namespace dat2vlb::detail
