// The public API over the chart computation: the request is checked, and
// the computation fills the result's points, each with the reason it gives
// for a point that is absent.
#include "dat2vlb/chart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "api/calculator_access.h"
#include "bodies/body_position.h"
#include "bodies/ephemeris_coverage.h"
#include "chart/chart_computation.h"
#include "chart/chart_points.h"
#include "houses/sensitive_points.h"
#include "time/angles.h"
#include "time/calendar.h"
#include "time/deltat.h"
#include "units/units.h"

namespace dat2vlb {

using detail::BodyPosition;
using detail::BodyResult;
using detail::BodySource;
using detail::CalendarDate;
using detail::ChartContext;
using detail::ComputeChartPoints;
using detail::CuspMethod;
using detail::DateFromDayNumber;
using detail::DayNumberFromDate;
using detail::DeltaTForDayNumber;
using detail::EastPoint;
using detail::EqualFromFirstCusp;
using detail::HouseCuspRequest;
using detail::HouseCuspResult;
using detail::HouseCusps;
using detail::HouseCuspsStatus;
using detail::kEphemerisFirstYear;
using detail::kEphemerisLastYear;
using detail::kOptHeliocentric;
using detail::kPolarLimit;
using detail::LongitudeOfRamc;
using detail::Norm360;
using detail::PointOfBody;
using detail::SystemAtGivenRamc;
using detail::SystemAtLongitude;
using detail::SystemNeedsAscendant;
using detail::Vertex;
using detail::VertexResult;

namespace {

// A result has these 47 points by default. The unused points 48..55 appear only when the caller
// passes a vector that already has 55 entries.
constexpr int kReturnedPoints = PointIndex(PointId::kZeroPoint);
constexpr int kPointsWithUnused = PointIndex(PointId::kLastUnused);

// The nodes and the mean apogee describe the Moon's orbit around the Earth, so they have no
// meaning seen from the Sun; BodyAt turns them down for a heliocentric request.
bool IsLunarPoint(Body body) { return body == Body::kMeanNode || body == Body::kTrueNode || body == Body::kMeanApogee; }

// Builds a fresh entry, so longitude, speed and the other values fall back to their defaults.
// Assigning it over an old entry wipes that entry's numbers.
PointPosition NotComputedPosition(PointId point, NotComputedReason reason) {
  PointPosition p;
  p.point = point;
  p.reason = reason;
  return p;
}

// The calendar date names a day that exists: the month 1..12, the day one
// the month has in its calendar (Julian up to 4 October 1582, Gregorian from
// 15 October 1582), which the day number gives back.
void CheckDate(int year, int month, int day) {
  // The month is tested before the conversion below, which therefore gets only months 1..12.
  if (month < 1 || month > 12) throw InvalidRequest("month " + std::to_string(month) + " is not 1..12");
  // The date goes to a day number and back. 31 April has no day number of its own, so it cannot
  // return unchanged, and the comparison refuses it without a table of month lengths.
  const CalendarDate back = DateFromDayNumber(DayNumberFromDate(day, month, year, 0.0));
  if (day < 1 || back.day != day || back.month != month || back.year != year) {
    throw InvalidRequest("day " + std::to_string(day) + " of month " + std::to_string(month) + " of " +
                         std::to_string(year) + " does not exist");
  }
}

void CheckLatitude(double latitude) {
  // Exactly 90 degrees passes, at either pole. NaN passes too, because a comparison with it is
  // false; the callers answer it with points not computed instead of an exception.
  if (std::fabs(latitude) > 90.0)
    throw InvalidRequest("latitude " + std::to_string(latitude) + " is beyond 90 degrees");
}

void CheckHouseSystem(HouseSystem system) {
  const int code = static_cast<int>(system);
  // The upper bound relies on kEqualFromSun being the last code, 19. A system added after it needs
  // this line, KnownSystem and the name table changed together. Code 0, no houses, is accepted.
  if (code < 0 || code > static_cast<int>(HouseSystem::kEqualFromSun)) {
    throw InvalidRequest("house system " + std::to_string(code) + " is none of HouseSystem");
  }
}

// The moment lies in the years the computation answers for: those of the
// shipped ephemeris files, which the accuracy figures measure and `dat2vlb
// --version` names (bodies/ephemeris_coverage.h). Beyond them the theories
// drift without bound (the Moon by degrees within a few thousand years), so
// such a moment is refused rather than answered with points no one can
// trust. A moment that is no number passes: it gives points not computed.
void CheckCoveredYears(const Moment& moment) {
  const double mjd = moment.ModifiedJulianDate();
  if (!std::isfinite(mjd)) return;
  const double first = DayNumberFromDate(1, 1, kEphemerisFirstYear, 0.0);
  // The end is 1 January of the year after the last one and is itself excluded, so the last year
  // counts up to the final instant of 31 December.
  const double end = DayNumberFromDate(1, 1, kEphemerisLastYear + 1, 0.0);
  if (mjd >= first && mjd < end) return;
  const std::string years = std::to_string(kEphemerisFirstYear) + ".." + std::to_string(kEphemerisLastYear);
  // The calendar date of a moment millions of years away is not worth
  // computing for the message.
  const bool dateNamed = std::fabs(mjd) < 1e8;
  throw InvalidRequest((dateNamed ? "year " + std::to_string(moment.UniversalDate().year)
                                  : "Modified Julian Date " + std::to_string(mjd)) +
                       " is outside the years " + years + " the computation covers");
}

}  // namespace

// Only the date is checked. The hours may fall outside 0..24 and then lead into a neighbouring
// day, which FromCivilTime depends on.
Moment Moment::FromUniversalTime(int year, int month, int day, double hours) {
  CheckDate(year, month, day);
  return Moment(DayNumberFromDate(day, month, year, hours));
}

Moment Moment::FromCivilTime(int year, int month, int day, int hour, int minute, double second, double utcOffsetHours) {
  // Seconds up to just below 61 leave room for a leap second, and hour 24 for the end of a day.
  // The seconds test is written as a negated range so that NaN fails it as well.
  if (hour < 0 || hour > 24 || minute < 0 || minute > 59 || !(second >= 0.0 && second < 61.0)) {
    throw InvalidRequest("clock time " + std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                         std::to_string(second) + " does not exist");
  }
  // The clock time in decimal hours: 12:30:36 gives 12 + 0.5 + 0.01 = 12.51.
  const double clock = hour + static_cast<double>(minute) / kMinutesPerHour + second / kSecondsPerHour;
  // The offset is positive east of Greenwich. 1:30 at offset 2 gives -0.5 hours, that is 23:30 UT
  // of the day before. The date that gets checked is the civil one, as the caller wrote it.
  return FromUniversalTime(year, month, day, clock - utcOffsetHours);
}

Moment::Date Moment::UniversalDate() const {
  const CalendarDate date = DateFromDayNumber(mjdUt_);
  return Date{date.year, date.month, date.day, date.hours};
}

double Moment::DeltaTSeconds() const { return DeltaTForDayNumber(mjdUt_); }

// Delta-T is TT - UT in seconds and the date counts days, hence the division: 69 seconds add about
// 0.0008 day.
double Moment::TerrestrialTimeModifiedJulianDate() const { return mjdUt_ + DeltaTSeconds() / kSecondsPerDay; }

const PointPosition& ChartResult::operator[](PointId point) const {
  const int index = PointIndex(point);
  // Points count from 1 and the vector from 0. The test for an index below 1 comes first, so the
  // cast sees no negative number. In a result of 47 entries, point 48 throws.
  if (index < 1 || static_cast<std::size_t>(index) > points.size()) {
    throw InvalidRequest("point " + std::to_string(index) + " is not in the chart (points 1.." +
                         std::to_string(points.size()) + ")");
  }
  return points[static_cast<std::size_t>(index - 1)];
}

bool ChartResult::Has(ChartWarning warning) const {
  return std::find(warnings.begin(), warnings.end(), warning) != warnings.end();
}

// Chart, BodyAt and CuspsAt all work on this one context, so what one call caches can serve the
// next.
struct Calculator::State {
  ChartContext charts;               // the chart computation's caches, with the body state
  bool outsideCoveredYears = false;  // CalculatorOptions::computeOutsideCoveredYears
};

Calculator::Calculator(CalculatorOptions options) : state_(std::make_unique<State>()) {
  state_->charts.bodies.ephemerisDirectorySetting = options.ephemerisDirectory;
  state_->outsideCoveredYears = options.computeOutsideCoveredYears;
}
// The destructor and the moves are defaulted here, where State is a complete type, since
// destroying the state needs its definition. A Calculator that was moved from has no state left
// and may only be destroyed or assigned to.
Calculator::~Calculator() = default;
Calculator::Calculator(Calculator&&) noexcept = default;
Calculator& Calculator::operator=(Calculator&&) noexcept = default;

// The convenient form: a new result for each call, with absent points cleaned. The form that fills
// a caller's result skips that cleaning, so there the reason must be looked at before the numbers.
ChartResult Calculator::Chart(const ChartRequest& request) {
  ChartResult result;
  Chart(request, result);
  // What the computation left in a point that is absent means nothing.
  for (PointPosition& p : result.points) {
    if (!p.Computed()) p = NotComputedPosition(p.point, p.reason);
  }
  return result;
}

void Calculator::Chart(const ChartRequest& request, ChartResult& result) {
  // The checks that throw run before anything is written, so a refused request leaves the caller's
  // result as it was.
  CheckLatitude(request.place.latitude);
  CheckHouseSystem(request.houseSystem);
  if (!state_->outsideCoveredYears) CheckCoveredYears(request.moment);
  const auto size = static_cast<int>(result.points.size());
  // A vector of 47 or 55 entries is kept, which lets a caller reuse one result for many charts.
  // Any other length, such as the empty vector of a new result, is rebuilt with 47.
  if (size != kReturnedPoints && size != kPointsWithUnused) {
    result.points.clear();
    for (int i = PointIndex(PointId::kSun); i <= kReturnedPoints; ++i) {
      result.points.push_back(NotComputedPosition(PointOfIndex(i), NotComputedReason::kNotComputable));
    }
  }
  const double ut = request.moment.ModifiedJulianDate();
  // Without a usable moment or place the computation is not run. Every field set below must be
  // reset here, or a reused result would still show the previous chart's values.
  if (!std::isfinite(ut) || !std::isfinite(request.place.longitude) || !std::isfinite(request.place.latitude)) {
    for (std::size_t i = 0; i < result.points.size(); ++i) {
      result.points[i] = NotComputedPosition(PointOfIndex(static_cast<int>(i) + 1), NotComputedReason::kNotComputable);
    }
    result.houseSystemUsed = HouseSystem::kNone;
    result.chartKind = request.chartKind;
    result.warnings.clear();
    result.bodiesFromTheory.clear();
    result.deltaT = 0.0;
    return;
  }
  ComputeChartPoints(state_->charts, request, result);
}

PointPosition Calculator::BodyAt(Body body, const Moment& moment, bool heliocentric) {
  if (BodyNumber(body) < 0 || BodyNumber(body) >= kBodyCount) {
    throw InvalidRequest("body " + std::to_string(BodyNumber(body)) + " is not 0.." + std::to_string(kBodyCount - 1));
  }
  if (!state_->outsideCoveredYears) CheckCoveredYears(moment);
  const PointId point = PointOfBody(body);
  // Decided before any position is looked up, but after the checks above, so a moment outside the
  // covered years still throws.
  if (heliocentric && IsLunarPoint(body)) return NotComputedPosition(point, NotComputedReason::kNotInHeliocentricChart);
  const double ut = moment.ModifiedJulianDate();
  if (!std::isfinite(ut)) return NotComputedPosition(point, NotComputedReason::kNotComputable);
  // Body positions are asked for in Terrestrial Time, while the moment is kept in UT.
  const double tt = ut + DeltaTForDayNumber(ut) / kSecondsPerDay;
  const BodyResult computed = BodyPosition(state_->charts.bodies, heliocentric ? kOptHeliocentric : 0, tt, body, true);
  // A position that is present but has a longitude or speed that is no finite number is treated
  // like a missing one. Only a body outside its known era gets a reason of its own.
  if (!computed.position || !std::isfinite(computed.position->longitude) || !std::isfinite(computed.position->speed)) {
    return NotComputedPosition(point, computed.source == BodySource::kOutsideKnownEra
                                          ? NotComputedReason::kOutsideKnownEra
                                          : NotComputedReason::kNotComputable);
  }
  PointPosition p;
  p.point = point;
  p.longitude = computed.position->longitude;
  p.latitude = computed.position->latitude;
  p.speed = computed.position->speed;
  p.distance = computed.position->distance;
  return p;
}

// The reference points into the state on the heap, so it stays valid when the Calculator is moved
// and ends with the state.
ChartContext& detail::CalculatorAccess::Context(Calculator& calculator) { return calculator.state_->charts; }

bool HouseCuspSet::Has(ChartWarning warning) const {
  return std::find(warnings.begin(), warnings.end(), warning) != warnings.end();
}

namespace {

// The body and offset that give the first cusp of the equal-house systems
// that take it from a body; none for the others.
struct FirstCuspBody {
  Body body;
  double offset;  // degrees added to the body's longitude
};
std::optional<FirstCuspBody> FirstCuspBodyOf(HouseSystem system) {
  switch (system) {
    // Cusp 10 lies 270 degrees after cusp 1. With the Sun at 100, cusp 1 is at 10 and cusp 10 at
    // 280, opposite the Sun.
    case HouseSystem::kSolarWitte: return FirstCuspBody{Body::kSun, -90.0};
    // With the Moon at 100, cusp 1 is at 190 and cusp 10 at 460 - 360 = 100, on the Moon.
    case HouseSystem::kLunarWitte: return FirstCuspBody{Body::kMoon, 90.0};
    case HouseSystem::kDraconic: return FirstCuspBody{Body::kTrueNode, 0.0};
    case HouseSystem::kEqualFromSun: return FirstCuspBody{Body::kSun, 0.0};
    default: return std::nullopt;
  }
}

bool KnownSystem(HouseSystem system) {
  const int code = static_cast<int>(system);
  return code >= 0 && code <= static_cast<int>(HouseSystem::kEqualFromSun);
}

// The place of a request that has one: longitude and latitude.
struct RequestPlace {
  double longitude = 0.0;
  double latitude = 0.0;
};

}  // namespace

HouseCuspSet Calculator::CuspsAt(const Moment& moment, const Place& place, HouseSystem system) {
  return CuspsAt(moment, SystemAtPlace{system, place});
}

// Turns the kinds of request into one system, an optional place and one cusp method, then computes
// the cusps and the angles. Years not covered, an unknown system and a latitude beyond 90 throw;
// other failures come back as the set's reason.
HouseCuspSet Calculator::CuspsAt(const Moment& moment, const CuspRequest& request) {
  if (!state_->outsideCoveredYears) CheckCoveredYears(moment);
  HouseCuspSet set;
  set.reason = NotComputedReason::kNotComputable;
  const double ut = moment.ModifiedJulianDate();
  ChartContext& charts = state_->charts;

  // The requested system (equal houses for a given first cusp), and the place
  // the East Point and the Vertex need.
  HouseSystem system = HouseSystem::kEqualFromAscendant;
  std::optional<RequestPlace> at;
  std::optional<double> ramc;
  if (const auto* atPlace = std::get_if<SystemAtPlace>(&request)) {
    system = atPlace->system;
    at = RequestPlace{atPlace->place.longitude, atPlace->place.latitude};
  } else if (const auto* atRamc = std::get_if<SystemAtRamc>(&request)) {
    system = atRamc->system;
    ramc = atRamc->ramc;
    // A RAMC fixes the geographic longitude at a given instant. Deriving it lets the East Point
    // and the Vertex be computed as for an ordinary place.
    at = RequestPlace{LongitudeOfRamc(atRamc->ramc, ut), atRamc->latitude};
  }
  const auto* firstCusp = std::get_if<EqualHousesFromFirstCusp>(&request);
  if (!firstCusp) CheckHouseSystem(system);
  // An infinite or NaN latitude skips this check and ends in the test below as not computable,
  // without an exception.
  if (at && std::isfinite(at->latitude)) CheckLatitude(at->latitude);
  if (!std::isfinite(ut) || (at && (!std::isfinite(at->longitude) || !std::isfinite(at->latitude))) ||
      (firstCusp && !std::isfinite(firstCusp->firstCusp))) {
    return set;
  }
  if (!KnownSystem(system) || system == HouseSystem::kNone) {
    set.reason = NotComputedReason::kNoHouseSystem;
    return set;
  }
  const double latitude = at ? at->latitude : 0.0;

  // As in a chart: beyond the polar limit equal houses from the MC.
  if (!firstCusp && SystemNeedsAscendant(static_cast<int>(system)) && std::fabs(latitude) > kPolarLimit) {
    system = HouseSystem::kEqualFromMidheaven;
    set.replacedBecause = NotComputedReason::kPolarLatitude;
    set.warnings.push_back(ChartWarning::kPolarHouseSystemReplaced);
  }
  set.houseSystemUsed = system;

  // The 0.0 is only a placeholder: without a given first cusp, each branch below assigns another
  // method.
  CuspMethod method = EqualFromFirstCusp{firstCusp ? firstCusp->firstCusp : 0.0};
  if (!firstCusp) {
    if (system == HouseSystem::kEarthWitte) {
      method = EqualFromFirstCusp{180.0};
    } else if (const std::optional<FirstCuspBody> from = FirstCuspBodyOf(system)) {
      const double tt = ut + DeltaTForDayNumber(ut) / kSecondsPerDay;
      const BodyResult body = BodyPosition(charts.bodies, 0, tt, from->body, true);
      if (!body.position) {
        set.reason = NotComputedReason::kMissingInput;
        return set;
      }
      if (body.source == BodySource::kTheoryForMissingFile) set.warnings.push_back(ChartWarning::kBodyFromTheory);
      // The offset can carry the sum out of the circle: the Sun at 30 with -90 gives -60, which
      // becomes 300.
      method = EqualFromFirstCusp{Norm360(body.position->longitude + from->offset)};
    } else if (ramc) {
      method = SystemAtGivenRamc{system, *ramc};
    } else {
      method = SystemAtLongitude{system, at->longitude};
    }
  }

  const HouseCuspResult cusps = HouseCusps(charts.houses, charts.sun, HouseCuspRequest{ut, latitude, method});
  // One reason serves all the missing cusps. A polar latitude goes first; otherwise the two
  // day-arc systems, which need a sunrise and a sunset, name that.
  const NotComputedReason absent = cusps.status == HouseCuspsStatus::kPolarLatitude ? NotComputedReason::kPolarLatitude
                                   : system == HouseSystem::kBrahmagupta || system == HouseSystem::kMedical
                                       ? NotComputedReason::kNoSunriseOrSunset
                                       : NotComputedReason::kNotComputable;
  set.reason = NotComputedReason::kComputed;
  for (std::size_t i = 0; i < set.cusps.size(); ++i) {
    // An absent cusp is stored as 0.0, which is also a real longitude, so cuspComputed must be
    // asked first. One missing cusp is enough to change the reason of the whole set.
    set.cuspComputed[i] = cusps.cusps[i].has_value();
    set.cusps[i] = cusps.cusps[i].value_or(0.0);
    if (!cusps.cusps[i] && set.Computed()) set.reason = absent;
  }
  set.armc = cusps.ramc;
  // PointId gives the Ascendant and the Midheaven the numbers of cusps 1 and 10, and here they are
  // read from those cusps.
  const auto angle = [&](PointId point, int cusp) {
    PointPosition p{point, cusps.Cusp(cusp) ? NotComputedReason::kComputed : absent};
    p.longitude = cusps.Cusp(cusp).value_or(0.0);
    return p;
  };
  set.ascendant = angle(PointId::kAscendant, 1);
  set.midheaven = angle(PointId::kMidheaven, 10);

  // Both need a place, so this reason remains when the request gave only a first cusp.
  set.eastPoint.reason = set.vertex.reason = NotComputedReason::kMissingInput;
  if (at) {
    if (const std::optional<double> eastPoint = EastPoint(charts.houses, ut, at->longitude)) {
      set.eastPoint.reason = NotComputedReason::kComputed;
      set.eastPoint.longitude = *eastPoint;
    } else {
      set.eastPoint.reason = NotComputedReason::kNotComputable;
    }
    const VertexResult vertex = Vertex(charts.houses, ut, at->latitude, at->longitude);
    // A longitude that was found wins; the tropical flag names the reason only when there is none.
    // The warning below follows the flag alone.
    set.vertex.reason = vertex.longitude          ? NotComputedReason::kComputed
                        : vertex.tropicalLatitude ? NotComputedReason::kTropicalLatitude
                                                  : NotComputedReason::kNotComputable;
    set.vertex.longitude = vertex.longitude.value_or(0.0);
    if (vertex.tropicalLatitude) set.warnings.push_back(ChartWarning::kVertexInTropics);
  }
  return set;
}

}  // namespace dat2vlb
