/*
 * Converts the house names to CP866 once, on the first lookup, and from then on returns references
 * into that table.
 */
#include "houses/house_system_names.h"

#include <array>

#include "text/cp866.h"

namespace dat2vlb::detail {
namespace {

std::array<std::string, kHouseSystemCount> MakeNames() {
  // The position is the code, so "КОХ" is 2; one name too few would leave a null pointer in the
  // last slot.
  const char* const utf8Names[kHouseSystemCount] = {
      "БЕЗ ДОМОВ",    "ПЛАЦИДУС",         "КОХ",          "РАВН-ASC",      "РАВН-MC",
      "ЗНАК-ДОМ",     "ПОРФИРИЙ",         "МЕРИДИАННАЯ",  "РЕГИОМОНТАНУС", "КАМПАНУС",
      "МОРИНУС",      "ТОПОЦЕНТРИЧЕСКАЯ", "АЛЬ-КАБИТИУС", "ЗЕМНАЯ-ВИТТЕ",  "СОЛНЕЧНАЯ-ВИТТЕ",
      "ЛУННАЯ-ВИТТЕ", "ДРАКОНИЧЕСКАЯ",    "БРАХМАГУПТА",  "МЕДИЦИНСКАЯ",   "РАВН-СОЛНЕЧНАЯ"};
  std::array<std::string, kHouseSystemCount> names;
  for (int i = 0; i < kHouseSystemCount; ++i) names[i] = Cp866(utf8Names[i]);
  return names;
}

}  // namespace

const std::string& HouseSystemNames(int code) {
  static const std::array<std::string, kHouseSystemCount> kNames = MakeNames();
  // Static because it is returned by reference and must outlive the call.
  static const std::string kNone;
  if (code < 0 || code >= kHouseSystemCount) return kNone;
  return kNames[code];
}

}  // namespace dat2vlb::detail
