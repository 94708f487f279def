#include "time/deltat.h"

#include <gtest/gtest.h>

#include "time/deltat_table.h"

namespace dat2vlb::detail {
namespace {

TEST(DeltaTTable, HoldsTheYearlyValuesOf1620To2014) {
  ASSERT_EQ(kDeltaTTable.size(), 395u);
  const struct {
    int year;
    int entry;
  } rows[] = {
      {1620, 12400}, {1621, 11900}, {1622, 11500}, {1623, 11000}, {1624, 10600}, {1700, 900},  {1800, 1370},
      {1870, 161},   {1871, 10},    {1872, -102},  {1900, -272},  {1902, -2},    {1903, 124},  {1955, 3107},
      {2000, 6383},  {2010, 6607},  {2011, 6660},  {2012, 6700},  {2013, 6750},  {2014, 6800},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(kDeltaTTable[static_cast<std::size_t>(row.year - 1620)], row.entry) << row.year;
  }
  for (int year = 1620; year <= 2014; ++year) {
    const bool negative = kDeltaTTable[static_cast<std::size_t>(year - 1620)] < 0;
    EXPECT_EQ(negative, year >= 1872 && year <= 1902) << year;
  }
}

// Each value to the digits it is known to: exact ones to 1e-9, the others to
// half a unit of their last digit.
TEST(DeltaT, ModelValues) {
  const struct {
    double year;
    double seconds;
    double tolerance;
  } cases[] = {
      {2014.0, 68.00, 1e-9},                                  // table end, no interpolation
      {2013.5, 67.75, 1e-9},                                  // linear next to the end
      {2000.0, 63.83, 1e-9},      {2000.5, 63.969023, 1e-6},  // 63.97 to the hundredth; the fourth differences give -0.00035
      {2015.0, 69.492616, 1e-6},                              // blend into the parabola
      {2114.0, 247.9516, 1e-9},                               // the blend ends on the parabola
      {2114.5, 248.863775, 1e-6},                             // the parabola alone
      {1955.0, 31.07, 1e-9},                                  // no correction from here on
      {1954.5, 30.901124, 1e-6},  {1620.0, 102.498655, 1e-6},  // 124.00 less the correction of 21.501345
      {1619.99, 60.963091, 1e-6},                              // the model jumps by about 41 s at 1620
      {948.0, 1656.052032, 1e-6}, {947.99, 1644.198890, 1e-6}, {0.0, 9282.1875, 1e-9},
      {1871.5, -1.917308, 1e-6},  // negative Delta-T
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(DeltaTForYear(c.year), c.seconds, c.tolerance) << c.year;
  }
}

// Whole years from 1955 on need no interpolation and no correction: the model
// gives the table's value.
TEST(DeltaT, WholeYearsFrom1955GiveTheTableValue) {
  for (int year = 1955; year <= 2014; ++year) {
    EXPECT_NEAR(DeltaTForYear(year), 0.01 * kDeltaTTable[static_cast<std::size_t>(year - 1620)], 1e-9) << year;
  }
}

}  // namespace
}  // namespace dat2vlb::detail
