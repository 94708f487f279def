#include "library/month_names.h"

#include <array>
#include <string>
#include <vector>

#include "text/cp866.h"

namespace dat2vlb::detail {

namespace {

constexpr std::array<std::string_view, 12> kEnglishAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 12> kEnglishNames = {"January",   "February", "March",    "April",
                                                            "May",       "June",     "July",     "August",
                                                            "September", "October",  "November", "December"};

struct RussianName {
  std::string_view utf8;
  int month;
};
constexpr std::array<RussianName, 13> kRussianAbbreviations = {{
    {"янв", 1},
    {"фев", 2},
    {"мар", 3},
    {"апр", 4},
    {"мая", 5},
    {"май", 5},
    {"июн", 6},
    {"июл", 7},
    {"авг", 8},
    {"сен", 9},
    {"окт", 10},
    {"ноя", 11},
    {"дек", 12},
}};
// In full, nominative («17 Январь 1956») and genitive («17 января 1956», as
// Russians write a date); «мая» and «май» are among the abbreviations.
constexpr std::array<RussianName, 22> kRussianNames = {{
    {"январь", 1},  {"января", 1},  {"февраль", 2},  {"февраля", 2},  {"март", 3},     {"марта", 3},
    {"апрель", 4},  {"апреля", 4},  {"июнь", 6},     {"июня", 6},     {"июль", 7},     {"июля", 7},
    {"август", 8},  {"августа", 8}, {"сентябрь", 9}, {"сентября", 9}, {"октябрь", 10}, {"октября", 10},
    {"ноябрь", 11}, {"ноября", 11}, {"декабрь", 12}, {"декабря", 12},
}};

std::string UpperCase(std::string_view cp866) {
  std::string upper(cp866);
  for (char& c : upper) c = ToUpperCp866(c);
  return upper;
}

struct KnownName {
  std::string upperCp866;
  int month;
};

// Every name in upper case CP866, built once.
const std::vector<KnownName>& KnownNames() {
  static const std::vector<KnownName> kNames = [] {
    std::vector<KnownName> all;
    for (int month = 1; month <= 12; ++month) {
      all.push_back({UpperCase(kEnglishAbbreviations[month - 1]), month});
      all.push_back({UpperCase(kEnglishNames[month - 1]), month});
    }
    for (const RussianName& name : kRussianAbbreviations) all.push_back({UpperCase(Cp866(name.utf8)), name.month});
    for (const RussianName& name : kRussianNames) all.push_back({UpperCase(Cp866(name.utf8)), name.month});
    return all;
  }();
  return kNames;
}

}  // namespace

std::string_view EnglishMonthAbbreviation(int month) {
  if (month < 1 || month > 12) return {};
  return kEnglishAbbreviations[static_cast<std::size_t>(month - 1)];
}

std::optional<int> MonthFromName(std::string_view cp866) {
  const std::string upper = UpperCase(cp866);
  for (const KnownName& name : KnownNames()) {
    if (name.upperCp866 == upper) return name.month;
  }
  return std::nullopt;
}

}  // namespace dat2vlb::detail
