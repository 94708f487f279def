// The chart record and the public chart computation: what a record asks the
// Calculator for, and how the computed points are stored in it.
//
// The converter computes its records through the public Calculator: a record
// becomes a ChartRequest and the points it already holds (the chart's given
// points), and the result is stored back. This module holds the record's
// side of it: a Day of -1 and the midpoint fields, packed degrees, the
// longitude 371 of a point that was not computed (NotComputed), the speed
// 371 of a point without one, the house position 371 of a point in no house
// and 0 of a cusp, the unused points 48..55, the house-system code a record
// keeps, the run-wide rule of a heliocentric record, and the values the
// six-byte reals of the record can hold.
#pragma once

#include <bitset>
#include <memory>
#include <optional>
#include <vector>

#include "dat2vlb/body.h"
#include "dat2vlb/chart.h"
#include "library/chart_record.h"

namespace dat2vlb {

namespace detail {
class SharedEphemerisFiles;
}

// What a record's Day of -1 means. Readers of a library take it as "no
// date"; the day number of 16 November 1858 is -1 as well, so the converter,
// which knows the date it read, says when -1 is that date.
enum class DayMinusOne { kNoDate, kSixteenNovember1858 };

// What a heliocentric record does to the charts that follow it in a run.
enum class HeliocentricPolicy {
  // Each chart has every point; a heliocentric chart leaves out the points
  // that have no heliocentric meaning for itself only.
  kPerChart,
  // The converter's rule: the first heliocentric record (with a moment)
  // leaves the later charts of the run, geocentric ones too, only the points
  // a heliocentric chart has (ChartRequest::onlyHeliocentricPoints).
  kReducesTheRestOfTheRun,
};

// What one chart of a run hands on to the charts after it.
struct RunWideSettings {
  bool onlyHeliocentricPoints = false;
  bool operator==(const RunWideSettings&) const = default;
};

// What the computation of one record has to tell the converter's notices,
// as codes; the caller decides what the user sees.
struct ChartWarnings {
  // The record's house system (1..19) needs the Ascendant, which the chart's
  // latitude beyond the polar limit does not have: the chart got equal houses
  // from the MC instead. None when not.
  std::optional<int> polarHouseSystem;
  // A house system that gave no cusps at a polar latitude: the cusps are not
  // computed. None when not.
  std::optional<int> polarSystemWithoutCusps;
  // The Vertex is not computed: the chart lies within 23°26' of the equator.
  bool vertexInTropics = false;
  // The bodies (by body number) that came from a built-in theory because no
  // ephemeris file answered for them.
  std::bitset<kBodyCount> bodiesFromTheory;
  // Chiron is not computed: the chart lies before its known era (675).
  bool chironOutsideKnownEra = false;
};

// The converter's computation of records: one Calculator (one per computing
// thread, never shared), the result it fills again for every record, and
// the run-wide settings.
struct RecordCalculator {
  // `options` as given, but every year computed (a record holds dates back
  // to -4710); `sharedFiles`: the ephemeris files the Calculators of a run's threads
  // share (none: this one takes in its own); `momentsPerFileCheck`: how many
  // moments share one look at the ephemeris folders (1: every moment looks).
  explicit RecordCalculator(const CalculatorOptions& options,
                            const std::shared_ptr<detail::SharedEphemerisFiles>& sharedFiles = nullptr,
                            int momentsPerFileCheck = 1);
  // Points that came out as no finite number and were made absent. Never
  // expected; the tests watch it.
  long NonFinitePoints();

  Calculator calculator;
  HeliocentricPolicy heliocentricPolicy = HeliocentricPolicy::kPerChart;
  // What the charts computed so far hand on to the next one.
  RunWideSettings runWide;
  // The points of the record being computed, as given and as computed.
  ChartResult result;
};

// What the record asks for: its moment (Day and Time with its DeltaT;
// without a date the midpoint of its two moments, or its one moment, with
// the MC of its point table), its place unpacked into decimal degrees, its
// house system, chart kind and frame, and the two switches (the converter
// passes true for both). None without any moment: a record whose date could
// not be read has no chart.
std::optional<ChartRequest> ChartRequestOfRecord(const detail::ChartRecord& record, bool computeBodies,
                                                 bool computeHouses, DayMinusOne dayMinusOne = DayMinusOne::kNoDate);

// The record's points 1..55 as the Calculator takes them as given: a
// longitude of NotComputed marks a point that was not computed
// (kNotComputable), a speed or house position of NotComputed is none; every
// other value as it is.
void GivenPointsOfRecord(const detail::ChartRecord& record, std::vector<PointPosition>& points);

// Stores computed points 1..55 in the record: the longitude of a point that
// was not computed becomes NotComputed (its other values stay as the point
// has them), a speed that is none becomes NotComputed, a house position that
// is none NotComputed (0 for a cusp), and each point is kept within its range
// at the precision of the record (KeepInRangeWhenStored).
void StorePoints(const std::vector<PointPosition>& points, detail::ChartRecord& record);

// Brings a point's longitude and house position into their ranges as the
// record's Real6 holds them: a longitude within rounding of 360 would be
// stored as 360 and becomes 0; a house position within rounding of 13 would
// be stored as 13 and becomes 1 (the point lies on the first cusp). Other
// values, and NotComputed, are left alone.
void KeepInRangeWhenStored(detail::ChartPoint& point);

// What a chart computed for a record with house system `requestedSystem`
// tells the notices.
ChartWarnings WarningsOf(const ChartResult& result, int requestedSystem);

// Computes the chart of the record into its point table (and may rewrite its
// HouseSystem and ChartKind): the record's request and given points, the
// Calculator, and the points stored back; a heliocentric record hands on
// the run-wide rule under its HeliocentricPolicy.
ChartWarnings ComputeChart(RecordCalculator& calculator, detail::ChartRecord& record, bool computeBodies,
                           bool computeHouses, DayMinusOne dayMinusOne = DayMinusOne::kNoDate);

}  // namespace dat2vlb
