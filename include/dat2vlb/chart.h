// dat2vlb public API: astrological charts, body positions and house cusps.
//
// One Calculator computes; it never prints, never waits and reads no
// configuration file. Everything it needs comes in through its arguments.
//
// Units and scales, everywhere in this API:
//   - angles in decimal degrees; longitudes ecliptic, of date (mean equinox,
//     nutation in longitude included), in [0, 360);
//   - the frame of the positions: geocentric (heliocentric where the request
//     says so), referred to the ecliptic and equinox of date (the equinox
//     moved by the nutation in longitude; no nutation in latitude, no
//     precession to a fixed epoch). The Sun, the planets, Chiron, the
//     asteroids and the transneptunian points are apparent places: the
//     longitude is moved back by the light time (distance times 0.0057683
//     days per AU; 0.0057756 for the bodies from orbital elements) times the
//     daily motion, which with the geocentric motion takes in the annual
//     aberration. The Moon, the nodes and the mean apogee get no light-time
//     step (geometric places of date).
//     There is no topocentric correction (no parallax, no refraction);
//   - geographic longitude east positive, latitude north positive;
//   - speeds in degrees of longitude per day, distances in astronomical units;
//   - a house position is the house number plus the fraction of the house
//     passed, in [1, 13);
//   - moments in Universal Time (UT). The computation adds Delta-T (TT - UT,
//     from its own table and formulas) for the bodies: the caller never gives
//     Terrestrial Time or Delta-T.
//   - calendar dates up to 4 October 1582 are Julian, later ones Gregorian;
//     years are astronomical (0 = 1 BC, -1 = 2 BC);
//   - the years covered: a moment from 1 January -999, 0h UT, to the end of
//     31 December 3999 UT (the years of the shipped ephemeris files and of
//     the accuracy figures the README gives; Chiron only from 28 August 675).
//     Chart, BodyAt and CuspsAt refuse a moment outside them with
//     InvalidRequest: beyond them the theories drift without bound (unless
//     CalculatorOptions::computeOutsideCoveredYears).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "dat2vlb/body.h"
#include "dat2vlb/house_system.h"
#include "dat2vlb/points.h"

namespace dat2vlb {

namespace detail {
struct CalculatorAccess;
}

// A request the library cannot answer because it names no real thing: a
// month 13, 30 February, a latitude beyond 90 degrees, a house system or body
// number outside its enumeration, an unused point 48..55; or a moment outside
// the years covered (-999..3999, see above). what() says which.
class InvalidRequest : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// A moment in Universal Time.
class Moment {
 public:
  // Given: a calendar date and the time of day in UT, hours (any real; 25.5
  // is 1:30 of the next day). InvalidRequest for a month outside 1..12 or a
  // day the month does not have (30 February, 5-14 October 1582).
  static Moment FromUniversalTime(int year, int month, int day, double hours);
  // Given: a calendar date, a clock time and the clock's offset from UT in
  // hours, east positive (Moscow +3, New York -5). The moment is the clock
  // time minus the offset. InvalidRequest as FromUniversalTime, and for an
  // hour outside 0..24, a minute outside 0..59 or a second outside [0, 61).
  static Moment FromCivilTime(int year, int month, int day, int hour, int minute, double second, double utcOffsetHours);
  // Given: a Modified Julian Date (Julian Date - 2400000.5) in UT, with its
  // day fraction.
  static Moment FromModifiedJulianDate(double mjdUt) { return Moment(mjdUt); }
  // Given: a Julian Date in UT (2451545.0 is 1 January 2000, 12h UT).
  static Moment FromJulianDay(double jdUt) { return Moment(jdUt - kModifiedJulianDateOrigin); }

  // Returned: the Modified Julian Date in UT.
  double ModifiedJulianDate() const { return mjdUt_; }
  // Returned: the Julian Date in UT.
  double JulianDay() const { return mjdUt_ + kModifiedJulianDateOrigin; }
  // Returned: the calendar date of the moment in UT and the hours of its day,
  // [0, 24) (Julian up to 4 October 1582, Gregorian after).
  struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    double hours = 0.0;
  };
  Date UniversalDate() const;
  // Returned: Delta-T = TT - UT at the moment, seconds, as the computation
  // uses it (its own table and formulas).
  double DeltaTSeconds() const;
  // Returned: the moment in Terrestrial Time, as a Modified Julian Date.
  double TerrestrialTimeModifiedJulianDate() const;

  // The Julian Date of Modified Julian Date 0 (17 November 1858, 0h).
  static constexpr double kModifiedJulianDateOrigin = 2400000.5;

 private:
  explicit Moment(double mjdUt) : mjdUt_(mjdUt) {}
  double mjdUt_;
};

// A place on the Earth. Made best by FromLatitudeLongitude, which names its
// arguments: the aggregate Place{a, b} takes the longitude first.
struct Place {
  double longitude = 0.0;  // degrees, east positive
  double latitude = 0.0;   // degrees, north positive

  // Given: the latitude (north positive) and the longitude (east positive) in
  // degrees, in the order an atlas gives them.
  static Place FromLatitudeLongitude(double latitude, double longitude) { return Place{longitude, latitude}; }
};

// Why a point or a set of cusps was not computed.
enum class NotComputedReason {
  kComputed,                // it was computed
  kNoHouseSystem,           // HouseSystem::kNone: no cusps, angles, lots or house positions
  kPolarLatitude,           // the house system needs an Ascendant beyond 66.56 degrees of latitude
  kTropicalLatitude,        // the Vertex does not exist within 23 deg 26' of the equator
  kOutsideKnownEra,         // Chiron before the year 675
  kNotInHeliocentricChart,  // the lunar points, the own points and the houses of a heliocentric chart
  kNoSunriseOrSunset,       // Brahmagupta and Medical houses in a polar day or night
  kMissingInput,            // it depends on a point that was not computed
  kNotComputable,           // any other case (a moment far outside the theories' range)
};

// A warning of the chart as a whole.
enum class ChartWarning {
  // The house system needs an Ascendant, which does not exist beyond 66.56
  // degrees of latitude: the chart has equal houses from the MC instead.
  kPolarHouseSystemReplaced,
  // The Vertex could not be computed (the chart lies in the tropics).
  kVertexInTropics,
  // Chiron lies before its known era and was not computed.
  kChironOutsideKnownEra,
  // At least one body came from a built-in theory because no ephemeris file
  // answered for it (see ChartResult::bodiesFromTheory).
  kBodyFromTheory,
};

// One point of a chart, or one body. The values of a point that was not
// computed mean nothing (Chart and BodyAt leave them 0 and none).
struct PointPosition {
  PointId point = PointId::kSun;
  NotComputedReason reason = NotComputedReason::kComputed;
  double longitude = 0.0;  // degrees [0, 360)
  double latitude = 0.0;   // degrees
  // Degrees per day; none for the points that do not move on their own (the
  // cusps, the lots, the midpoint, the East Point, the Vertex, the zero
  // point) and for those not computed.
  std::optional<double> speed = std::nullopt;
  double distance = 0.0;  // AU; 0 where a point has none
  // [1, 13); none when no house holds the point: a chart without houses, a
  // single body (BodyAt), a cusp.
  std::optional<double> housePosition = std::nullopt;

  bool Computed() const { return reason == NotComputedReason::kComputed; }
  friend bool operator==(const PointPosition&, const PointPosition&) = default;
};

// What a chart is computed for.
struct ChartRequest {
  Moment moment = Moment::FromModifiedJulianDate(51544.5);
  Place place;
  HouseSystem houseSystem = HouseSystem::kPlacidus;
  bool heliocentric = false;  // bodies seen from the Sun; no houses, no lunar or own points

  // Delta-T (TT - UT, seconds) to compute the bodies with; none: the
  // computation's own for the moment (Moment::DeltaTSeconds). A library
  // record carries the Delta-T it was computed with.
  std::optional<double> deltaTSeconds;
  // The MC (ecliptic longitude, degrees) of a chart that has it instead of a
  // time of day, such as a composite chart of two moments: the MC gives the
  // RAMC, and the RAMC the moment on the day of `moment` that the houses,
  // the East Point and the Vertex are computed for. The bodies and the own
  // points are not computed: they are taken as given (see the second form of
  // Calculator::Chart).
  std::optional<double> midheaven;
  // The kind of chart as a VELMAR library numbers it (1 a natal chart).
  // Kinds up to 14 have every point; kind 15 has, of the lots, the Sun-Moon
  // midpoint, the East Point and the Vertex, only the Vertex (the others are
  // taken as given); a kind above 15 is computed, with its houses, as the kind
  // 15 less (ChartResult::chartKind).
  int chartKind = 1;
  // Which parts are computed; a part not computed is taken as given (see the
  // second form of Calculator::Chart). Without the bodies the bodies and the
  // own points are taken as given; without the houses the cusps are, and
  // the house positions of points 1..16 are found from them (the lots, the
  // midpoint, the East Point and the Vertex are taken as given too).
  bool computeBodies = true;
  bool computeHouses = true;
  // Only the points a heliocentric chart has (no lunar points, own points,
  // cusps, lots or angles; kNotInHeliocentricChart), also in a geocentric
  // chart: the rule of a VELMAR conversion run for the charts after its first
  // heliocentric one.
  bool onlyHeliocentricPoints = false;
};

struct ChartResult {
  // Points 1..47 in the order of PointId (index 0 is the Sun); 1..55 when a
  // caller gave the unused points 48..55 too (see Calculator::Chart).
  std::vector<PointPosition> points;
  // The house system the cusps were computed with: the requested one, or
  // kEqualFromMidheaven after kPolarHouseSystemReplaced, or kNone (no houses,
  // heliocentric, onlyHeliocentricPoints).
  HouseSystem houseSystemUsed = HouseSystem::kNone;
  // The kind of chart as a library stores it: the request's, 15 less when it
  // was above 15 and the houses were computed.
  int chartKind = 1;
  std::vector<ChartWarning> warnings;
  std::vector<Body> bodiesFromTheory;
  // Delta-T (TT - UT, seconds) the bodies were computed with.
  double deltaT = 0.0;

  // The entry of a point 1..47 (and of the unused 48..55 when the result
  // holds them); InvalidRequest for a point it does not hold.
  const PointPosition& operator[](PointId point) const;
  bool Has(ChartWarning warning) const;
};

// How house cusps are asked for, one of three ways:
//   - a house system at a place: the RAMC is 15 times the local sidereal time
//     of the moment there (what a chart does);
//   - a house system at a given RAMC (right ascension of the MC, degrees) and
//     latitude: a chart that has its MC but no place or clock time;
//   - equal houses from a given first cusp (ecliptic longitude, degrees), at
//     any latitude.
// The systems that take their first cusp from a body (kEarthWitte,
// kSolarWitte, kLunarWitte, kDraconic, kEqualFromSun) compute that body at
// the moment first.
struct SystemAtPlace {
  HouseSystem system = HouseSystem::kPlacidus;
  Place place;
};
struct SystemAtRamc {
  HouseSystem system = HouseSystem::kPlacidus;
  double ramc = 0.0;      // degrees
  double latitude = 0.0;  // degrees, north positive
};
struct EqualHousesFromFirstCusp {
  double firstCusp = 0.0;  // degrees
};
using CuspRequest = std::variant<SystemAtPlace, SystemAtRamc, EqualHousesFromFirstCusp>;

// The twelve cusps of one house system, with the angles.
struct HouseCuspSet {
  NotComputedReason reason = NotComputedReason::kComputed;  // for the whole set: the first absent cusp's
  // The house system the cusps were computed with: the requested one, or
  // kEqualFromMidheaven after kPolarHouseSystemReplaced (replacedBecause says
  // why), kEqualFromAscendant for EqualHousesFromFirstCusp, or kNone.
  HouseSystem houseSystemUsed = HouseSystem::kNone;
  // Why houseSystemUsed is not the requested system: kPolarLatitude; else
  // kComputed.
  NotComputedReason replacedBecause = NotComputedReason::kComputed;
  std::array<double, 12> cusps{};  // cusp 1..12, degrees; only when computed
  std::array<bool, 12> cuspComputed{};
  // The points of a chart that come with the cusps, as the chart has them:
  // the Ascendant is cusp 1 and the MC cusp 10 of the system; the East Point
  // and the Vertex need a place or a RAMC (kMissingInput for equal houses
  // from a first cusp).
  PointPosition ascendant{PointId::kAscendant, NotComputedReason::kNotComputable};
  PointPosition midheaven{PointId::kMidheaven, NotComputedReason::kNotComputable};
  PointPosition eastPoint{PointId::kEastPoint, NotComputedReason::kNotComputable};
  PointPosition vertex{PointId::kVertex, NotComputedReason::kNotComputable};
  std::optional<double> armc;          // the RAMC of the cusps, degrees; none for equal houses from a first cusp
  std::vector<ChartWarning> warnings;  // kPolarHouseSystemReplaced, kVertexInTropics, kBodyFromTheory

  bool Computed() const { return reason == NotComputedReason::kComputed; }
  bool Has(ChartWarning warning) const;
};

struct CalculatorOptions {
  // The folder of the ephemeris files (PLANET.EPH, CHIRON.EPH, ...). Empty:
  // the current folder only. Where a file is missing the built-in theories
  // answer, and the results say so.
  // A program built against the installed package (find_package(dat2vlb))
  // gets the folder the package installed the files in as the default.
#ifdef DAT2VLB_INSTALLED_EPHEMERIS_DIR
  std::string ephemerisDirectory = DAT2VLB_INSTALLED_EPHEMERIS_DIR;
#else
  std::string ephemerisDirectory;
#endif
  // A moment outside the years covered (-999..3999) is an InvalidRequest;
  // true computes it all the same, from the built-in theories where no file
  // reaches, whose error grows with the distance from the covered years (a
  // VELMAR conversion computes every date its input holds, back to -4710).
  bool computeOutsideCoveredYears = false;
};

// Computes charts, body positions and house cusps. It keeps caches between
// calls (never results that depend on the order of the calls). Not safe for
// use by two threads at once: give each thread its own Calculator.
class Calculator {
 public:
  explicit Calculator(CalculatorOptions options = {});
  ~Calculator();
  Calculator(const Calculator&) = delete;
  Calculator& operator=(const Calculator&) = delete;
  Calculator(Calculator&&) noexcept;
  Calculator& operator=(Calculator&&) noexcept;

  // Given: the moment, the place, the house system and the frame, and what
  // the request says of Delta-T, the MC, the chart kind and the parts.
  // Returned: all 47 points (bodies, own points, cusps, lots, midpoint, East
  // Point, Vertex) with their house positions, and the warnings. A point
  // not computed has its reason, its values 0 and none.
  // Notes: a non-finite moment or place gives no point at all
  // (kNotComputable). InvalidRequest for a latitude beyond +-90 degrees, a
  // house system outside the enumeration or a moment outside the years
  // -999..3999.
  ChartResult Chart(const ChartRequest& request);
  // The same into `result`, whose points are what the chart takes as given:
  // the points it does not compute (the bodies without computeBodies or with
  // a midheaven, the cusps without computeHouses, the lots and angles of
  // kind 15) keep the values `result` holds, and a point that turns out
  // absent keeps its other values (its reason says it is absent). `result`
  // holds points 1..47, or 1..55 for a caller that keeps the unused points
  // 48..55 (a VELMAR record does: they become not computed with the bodies);
  // with fewer every point starts not computed. A caller that computes many
  // charts reuses one result and allocates nothing.
  void Chart(const ChartRequest& request, ChartResult& result);

  // Given: a body, a moment, and whether it is seen from the Sun.
  // Returned: its longitude, latitude, speed and distance (no house position);
  // `point` is the chart point that holds the body. Heliocentric: the Sun's
  // entry holds the Earth; the lunar nodes and the mean apogee have no
  // heliocentric place (kNotInHeliocentricChart).
  // Notes: the moment is UT; the body is computed at UT + Delta-T.
  // InvalidRequest for a body number outside 0..25 or a moment outside the
  // years -999..3999.
  PointPosition BodyAt(Body body, const Moment& moment, bool heliocentric = false);

  // Given: the moment and how the cusps are asked for (CuspRequest).
  // Returned: the twelve cusps, the Ascendant, MC, ARMC, East Point and
  // Vertex, and the warnings; the cusps alone are computed, not a chart (the
  // systems that take a cusp from the Sun, the Moon or the node compute that
  // body first). The cusps are those of Chart for the same moment, place and
  // system: beyond 66.56 degrees of latitude a system that needs the
  // Ascendant becomes equal houses from the MC, with
  // kPolarHouseSystemReplaced and replacedBecause kPolarLatitude.
  // Notes: a non-finite moment or argument gives no cusp (kNotComputable).
  // InvalidRequest for a latitude beyond +-90 degrees, a house system
  // outside the enumeration or a moment outside the years -999..3999.
  HouseCuspSet CuspsAt(const Moment& moment, const CuspRequest& request);
  // The same for a house system at a place.
  HouseCuspSet CuspsAt(const Moment& moment, const Place& place, HouseSystem system);

 private:
  friend struct detail::CalculatorAccess;  // the converter's and the tests' way in
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace dat2vlb
