// The fields of a record as the JSON and CSV forms list them: the head fields
// in one order with their keys, and the five values of each point.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "library/chart_record.h"

namespace dat2vlb {

enum class ValueKind { kNumber, kText, kNull };

struct HeadField {
  const char* Key;
  ValueKind kind;
  std::string value;  // a number's text, or UTF-8 text
};

// A field's value in one of the forms: a number as it stands, text through
// `quote`, no value as `none`.
std::string FieldValue(const HeadField& field, std::string (*quote)(std::string_view), std::string_view none);

// The head fields of `record`, shown as record `number`.
std::vector<HeadField> HeadFields(const detail::ChartRecord& record, std::size_t number);

// The head in numbers a script can use without knowing the stored forms:
// the coordinates in decimal degrees (east and north positive), the zone's
// offset from UT in decimal hours (east positive; null where its side cannot
// be told) and how its side is known ("stored", "longitude", "date",
// "unknown").
std::vector<HeadField> DecimalHeadFields(const detail::ChartRecord& record);

inline constexpr std::array<const char*, 5> kPointFieldKeys = {"Longitude", "Latitude", "HousePosition", "Speed",
                                                               "Distance"};

// The same values, null for a point not computed (stored as 371).
inline constexpr std::array<const char*, 5> kComputedPointFieldKeys = {
    "ComputedLongitude", "ComputedLatitude", "ComputedHousePosition", "ComputedSpeed", "ComputedDistance"};
std::array<HeadField, 5> ComputedPointFields(const detail::ChartPoint& p);

// The values of a point in the order of kPointFieldKeys.
inline std::array<double, 5> PointValues(const detail::ChartPoint& p) {
  return {p.longitude, p.latitude, p.housePosition, p.speed, p.distance};
}

}  // namespace dat2vlb
