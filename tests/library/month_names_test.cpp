// Month names as people write them, in one table for the converter and
// vlbdump.
#include "library/month_names.h"

#include <gtest/gtest.h>

#include "text/cp866.h"

namespace dat2vlb {

using detail::Cp866;
using detail::EnglishMonthAbbreviation;
using detail::MonthFromName;

namespace {

// An English month is read as its three-letter abbreviation or in full, so the cut forms Ja and
// Janu give no month. A Russian name needs a whole known ending: январь and января both give 1,
// while январ and январья give none.
TEST(MonthNames, ReadsEnglishAndRussianNamesInAnyCase) {
  const struct {
    const char* utf8;
    std::optional<int> month;
  } cases[] = {
      {"Jan", 1},
      {"JAN", 1},
      {"jan", 1},
      {"jAn", 1},
      {"January", 1},
      {"SEPTEMBER", 9},
      {"Dec", 12},
      {"янв", 1},
      {"ЯНВ", 1},
      {"Фев", 2},
      {"мар", 3},
      {"апр", 4},
      {"мая", 5},
      {"май", 5},
      {"МАЙ", 5},
      {"июн", 6},
      {"июл", 7},
      {"авг", 8},
      {"сен", 9},
      {"окт", 10},
      {"ноя", 11},
      {"дек", 12},
      {"", std::nullopt},
      {"Ja", std::nullopt},
      {"Janu", std::nullopt},
      {"Foo", std::nullopt},
      {"Jan.", std::nullopt},
      // Russian names in full: nominative and genitive, any case.
      {"январь", 1},
      {"января", 1},
      {"ФЕВРАЛЯ", 2},
      {"Март", 3},
      {"марта", 3},
      {"апреля", 4},
      {"июнь", 6},
      {"июля", 7},
      {"августа", 8},
      {"Сентябрь", 9},
      {"октября", 10},
      {"НОЯБРЯ", 11},
      {"декабрь", 12},
      {"январ", std::nullopt},
      {"январья", std::nullopt},
      {"маем", std::nullopt},
  };
  // The table is in UTF-8 but the lookup is given CP866 bytes, so each name is converted first;
  // the failure message prints the UTF-8 form.
  for (const auto& c : cases) EXPECT_EQ(MonthFromName(Cp866(c.utf8)), c.month) << c.utf8;
}

TEST(MonthNames, EnglishAbbreviationsForShowing) {
  EXPECT_EQ(EnglishMonthAbbreviation(1), "Jan");
  EXPECT_EQ(EnglishMonthAbbreviation(12), "Dec");
  // 0 and 13 lie just outside the range 1 to 12 and give an empty text, not a neighbouring month.
  EXPECT_EQ(EnglishMonthAbbreviation(0), "");
  EXPECT_EQ(EnglishMonthAbbreviation(13), "");
  // Ties the two directions together: an abbreviation changed on one side alone fails here.
  for (int month = 1; month <= 12; ++month) {
    EXPECT_EQ(MonthFromName(EnglishMonthAbbreviation(month)), month) << "every shown name reads back";
  }
}

}  // namespace
}  // namespace dat2vlb
