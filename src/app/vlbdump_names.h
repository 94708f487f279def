// Names that vlbdump shows: the points of the point table, the house systems,
// the zodiac signs (the months: library/month_names.h).
#pragma once

#include <string_view>

namespace dat2vlb {

// The name of point `index` of the point table for people ("Sun",
// "Cusp 10 (MC)", "Lilith (mean apogee)") and as a key for scripts ("Sun",
// "Cusp10", "Lilith"). Indices outside the table give "".
std::string_view PointName(int index);
std::string_view PointKey(int index);

// The English name of house system `code` (0..19), "" for other codes.
std::string_view HouseSystemEnglishName(int code);

// Sign 0..11 (Aries..Pisces) as a three-letter abbreviation ("Cap") and as
// its Unicode glyph ("♑", UTF-8). Other numbers give "".
std::string_view SignAbbreviation(int sign);
std::string_view SignGlyph(int sign);

}  // namespace dat2vlb
