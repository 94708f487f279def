// The reference extracts of tests/fixtures (a JPL DE431-based numerically
// integrated ephemeris; see the READMEs there), read into rows: the
// geocentric and nutation extracts of tests/fixtures/reference and the
// heliocentric tabulated-check extract of tests/fixtures.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/paths.h"

namespace dat2vlb::testing {

// One row of geocentric_extract.csv: apparent place, true equinox of date.
struct GeocentricRow {
  double jd;
  std::string body;
  double longitude;  // degrees
  double latitude;   // degrees
  double distance;   // AU
  double speed;      // degrees per day
};

// One row of tabulated_check_extract.csv (tests/fixtures): heliocentric, geometric, mean equinox of date.
struct HeliocentricRow {
  double jd;
  std::string body;
  double longitude;  // degrees
  double radius;     // AU
  double z;          // AU
};

// One row of nutation_extract.csv.
struct NutationRow {
  double jd;
  double dpsi;           // arcseconds
  double deps;           // arcseconds
  double meanObliquity;  // degrees
  double trueObliquity;  // degrees
};

inline std::vector<std::vector<std::string>> ReadExtractCells(const std::string& name) {
  std::ifstream in(FixturePath(name));
  EXPECT_TRUE(in.good()) << "missing fixture " << name;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<std::string> cells;
    std::stringstream split(line);
    std::string cell;
    while (std::getline(split, cell, ',')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

// Rows of one body (or every body when `body` is empty), in time order; from
// the 1700-2300 extract or another of the same columns.
inline std::vector<GeocentricRow> GeocentricExtract(const std::string& body = "",
                                                    const std::string& file = "reference/geocentric_extract.csv") {
  std::vector<GeocentricRow> rows;
  for (const auto& c : ReadExtractCells(file)) {
    if (!body.empty() && c[1] != body) continue;
    rows.push_back({std::stod(c[0]), c[1], std::stod(c[2]), std::stod(c[3]), std::stod(c[4]), std::stod(c[5])});
  }
  return rows;
}

inline std::vector<HeliocentricRow> HeliocentricExtract(const std::string& body = "") {
  std::vector<HeliocentricRow> rows;
  for (const auto& c : ReadExtractCells("tabulated_check_extract.csv")) {
    if (!body.empty() && c[1] != body) continue;
    rows.push_back({std::stod(c[0]), c[1], std::stod(c[2]), std::stod(c[3]), std::stod(c[4])});
  }
  return rows;
}

// Nutation rows keyed by the exact time as written.
inline std::map<double, NutationRow> NutationExtract() {
  std::map<double, NutationRow> rows;
  for (const auto& c : ReadExtractCells("reference/nutation_extract.csv")) {
    const NutationRow row{std::stod(c[0]), std::stod(c[1]), std::stod(c[2]), std::stod(c[3]), std::stod(c[4])};
    rows[row.jd] = row;
  }
  return rows;
}

// Julian Dates of 1 January, 0h, of some years (Gregorian calendar).
inline constexpr double kJd1700 = 2341972.5;
inline constexpr double kJd1800 = 2378496.5;
inline constexpr double kJd1825 = 2387627.5;
inline constexpr double kJd2200 = 2524593.5;
inline constexpr double kJd2300 = 2561117.5;

}  // namespace dat2vlb::testing
