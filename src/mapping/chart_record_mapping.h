// The chart record and the chart computation: what a record asks for, and how
// the computed points are stored in it.
//
// The computation works on its own point table (chart/chart_computation.h);
// this module holds the record's side of it: a Day of -1 and the midpoint
// fields, packed degrees, the longitude 371 of a point that was not computed
// (NotComputed), the speed 371 of the cusps, the house position 371 of a
// point in no house, and the values the six-byte reals of the record can
// hold. The converter computes its records through ComputeChart below.
#pragma once

#include "chart/chart_computation.h"
#include "library/chart_record.h"

namespace dat2vlb {

// What a record's Day of -1 means. Readers of a library take it as "no
// date"; the day number of 16 November 1858 is -1 as well, so the converter,
// which knows the date it read, says when -1 is that date.
enum class DayMinusOne { kNoDate, kSixteenNovember1858 };

// What the record asks for: its moment (Day and Time with DeltaT; without a
// date the midpoint of its two moments, or its one moment, with the MC of
// its point table; without any moment none), its place unpacked into decimal
// degrees, its house system, chart kind and frame. The converter passes true
// for both switches.
detail::ChartInput ChartInputOfRecord(const ChartRecord& record, bool computeBodies, bool computeHouses,
                                      DayMinusOne dayMinusOne = DayMinusOne::kNoDate);

// The record's point table as the computation holds it: a longitude of
// NotComputed marks a point that was not computed (kNotComputable), a speed
// or house position of NotComputed is none; every other value as it is.
detail::ChartPointTable PointTableOfRecord(const ChartRecord& record);

// Stores the computed table in the record: the longitude of a point that was
// not computed becomes NotComputed (its other values stay as the table has
// them), a speed or house position that is none becomes NotComputed, and
// each point is kept within its range at the precision of the record
// (KeepInRangeWhenStored).
void StorePointTable(const detail::ChartPointTable& points, ChartRecord& record);

// Brings a point's longitude and house position into their ranges as the
// record's Real6 holds them: a longitude within rounding of 360 would be
// stored as 360 and becomes 0; a house position within rounding of 13 would
// be stored as 13 and becomes 1 (the point lies on the first cusp). Other
// values, and NotComputed, are left alone.
void KeepInRangeWhenStored(ChartPoint& point);

// Computes the chart of the record into its point table (and may rewrite its
// HouseSystem and ChartKind): the record's input, the computation, and the
// table stored back.
detail::ChartWarnings ComputeChart(detail::ChartContext& context, ChartRecord& record, bool computeBodies,
                                   bool computeHouses, DayMinusOne dayMinusOne = DayMinusOne::kNoDate);

}  // namespace dat2vlb
