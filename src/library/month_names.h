// Month names as people write them in dates, and the English abbreviations
// the system shows. Texts are CP866.
#pragma once

#include <optional>
#include <string_view>

namespace dat2vlb::detail {

// "Jan" ... "Dec" for the months 1 to 12; empty for any other number.
std::string_view EnglishMonthAbbreviation(int month);

// The month (1-12) of a name in any letter case: the English abbreviation
// ("Jan", "JAN", "jan") or full name ("January"), the Russian abbreviation
// ("янв", "фев", "мар", "апр", "мая" or "май", "июн", "июл", "авг", "сен",
// "окт", "ноя", "дек"), or the Russian name in full, nominative ("январь")
// or genitive ("января"). Nothing for any other text.
std::optional<int> MonthFromName(std::string_view cp866);

}  // namespace dat2vlb::detail
