#include "time/calendar.h"

#include <gtest/gtest.h>

namespace dat2vlb::detail {
namespace {

struct DateCase {
  int day, month, year;
  double hours;
  double dayNumber;
};

TEST(Calendar, DayNumbersOfKnownDates) {
  const DateCase cases[] = {
      {17, 11, 1858, 0, 0},                                   // origin of day numbers
      {1, 1, 1900, 0, 15020},     {1, 1, 2000, 12, 51544.5},  // J2000.0
      {4, 10, 1582, 0, -100841},                              // last Julian day ...
      {15, 10, 1582, 0, -100840},                             // ... and the first Gregorian one follows it
      {10, 10, 1582, 0, -100845},                             // the skipped dates count as Gregorian
      {29, 2, 1900, 0, 15079},                                // not checked: it is 1 March 1900
      {1, 3, 1900, 0, 15079},     {17, 1, 1956, 0, 35489},   {1, 1, 1, 0, -678577},  // Julian Date 1721423.5
      {1, 1, -4710, 0, -2399270},  // Julian Date 730.5, the first year of the range
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(DayNumberFromDate(c.day, c.month, c.year, c.hours), c.dayNumber)
        << c.day << "." << c.month << "." << c.year;
  }
}

TEST(Calendar, DatesOfKnownDayNumbers) {
  const DateCase cases[] = {
      {1, 1, 2000, 18, 51544.75}, {4, 10, 1582, 0, -100841},   {15, 10, 1582, 0, -100840},
      {17, 11, 1858, 0, 0},       {31, 12, 1899, 12, 15019.5},
  };
  for (const auto& c : cases) {
    const CalendarDate date = DateFromDayNumber(c.dayNumber);
    EXPECT_EQ(date.day, c.day) << c.dayNumber;
    EXPECT_EQ(date.month, c.month) << c.dayNumber;
    EXPECT_EQ(date.year, c.year) << c.dayNumber;
    EXPECT_NEAR(date.hours, c.hours, 1e-6) << c.dayNumber;
  }
}

TEST(Calendar, DayNumberFromDayTimeAddsTheSeconds) {
  EXPECT_DOUBLE_EQ(DayNumberFromDayTime(51544, -3600), 51544.0 - 1.0 / 24);
  EXPECT_DOUBLE_EQ(DayNumberFromDayTime(51544, 90000), 51545.0 + 1.0 / 24);
  EXPECT_DOUBLE_EQ(DayNumberFromDayTime(35489, 27000), 35489.3125);
}

TEST(Calendar, SplitDayNumberIsNotNormalised) {
  struct Case {
    double dayNumber;
    std::int32_t day, seconds;
  };
  const Case cases[] = {
      {51544.5, 51544, 43200},
      {-0.25, -1, 64800},
      {-1.0, -2, 86400},              // a negative whole number keeps 86400 seconds
      {51544.9999999, 51544, 86400},  // rounds up to a full day, day unchanged
      {0.0, 0, 0},
  };
  for (const auto& c : cases) {
    const DayAndSeconds split = SplitDayNumber(c.dayNumber);
    EXPECT_EQ(split.day, c.day) << c.dayNumber;
    EXPECT_EQ(split.seconds, c.seconds) << c.dayNumber;
  }
}

bool IsLeapInItsCalendar(int year) {
  if (year < 1582) return year % 4 == 0;  // Julian
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int month, int year) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapInItsCalendar(year) ? 29 : kDays[month - 1];
}

// Every date of the two calendars from -4710 to 3999, in order: each one is
// the day after the one before, and the date of its day number is itself,
// also with a time of day.
TEST(Calendar, DateFromDayNumberInvertsDayNumberFromDate) {
  double expected = DayNumberFromDate(1, 1, -4710, 0);
  long dates = 0;
  for (int year = -4710; year <= 3999; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= DaysInMonth(month, year); ++day) {
        if (year == 1582 && month == 10 && day == 5) day = 15;  // the Gregorian reform
        const double hours = (dates % 4) * 6.0;
        const double dayNumber = DayNumberFromDate(day, month, year, hours);
        ASSERT_EQ(dayNumber, expected + hours / 24) << day << "." << month << "." << year;
        const CalendarDate date = DateFromDayNumber(dayNumber);
        ASSERT_EQ(date.day, day) << dayNumber;
        ASSERT_EQ(date.month, month) << dayNumber;
        ASSERT_EQ(date.year, year) << dayNumber;
        ASSERT_NEAR(date.hours, hours, 1e-6) << dayNumber;
        expected += 1;
        ++dates;
      }
    }
  }
  // Julian Dates 730.5 (1 January -4710) to 2299159.5 (4 October 1582), then
  // the Gregorian days from 15 October 1582 to 31 December 3999.
  EXPECT_EQ(dates, 2298430 + 882869);
}

}  // namespace
}  // namespace dat2vlb::detail
