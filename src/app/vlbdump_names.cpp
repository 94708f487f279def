/*
 * Translates the numbers stored in a record into fixed English names and zodiac glyphs. Every
 * lookup works the same way: it checks the number against its table's size, returns an empty view
 * when the number is outside, and otherwise uses it directly as the row index. The views point at
 * string literals, so they stay valid for the whole run and callers need not copy them.
 */
#include "app/vlbdump_names.h"

#include <array>

#include "houses/house_system_names.h"
#include "library/chart_record.h"

namespace dat2vlb {

using detail::kHouseSystemCount;
using detail::kPointCount;

namespace {

struct PointNames {
  const char* name;
  const char* key;
};

// The row position is the point's index, so rows must not be moved or left out. Cusp n sits at row
// 16 + n, which puts Cusp 10 at 26. Too many rows would not compile, but too few would leave null
// pointers at the end, from which no string_view may be built.
constexpr std::array<PointNames, kPointCount> kPointNames = {{
    {"Point 0", "Point0"},
    {"Sun", "Sun"},
    {"Moon", "Moon"},
    {"Mercury", "Mercury"},
    {"Venus", "Venus"},
    {"Mars", "Mars"},
    {"Jupiter", "Jupiter"},
    {"Saturn", "Saturn"},
    {"Uranus", "Uranus"},
    {"Neptune", "Neptune"},
    {"Pluto", "Pluto"},
    {"True node", "TrueNode"},
    {"Mean node", "MeanNode"},
    {"Chiron", "Chiron"},
    {"Lilith (mean apogee)", "Lilith"},
    {"Fast uniform point", "FastPoint"},
    {"Slow uniform point", "SlowPoint"},
    {"Cusp 1 (Asc)", "Cusp1"},
    {"Cusp 2", "Cusp2"},
    {"Cusp 3", "Cusp3"},
    {"Cusp 4", "Cusp4"},
    {"Cusp 5", "Cusp5"},
    {"Cusp 6", "Cusp6"},
    {"Cusp 7", "Cusp7"},
    {"Cusp 8", "Cusp8"},
    {"Cusp 9", "Cusp9"},
    {"Cusp 10 (MC)", "Cusp10"},
    {"Cusp 11", "Cusp11"},
    {"Cusp 12", "Cusp12"},
    {"Lot of Fortune", "LotOfFortune"},
    {"Lot Mars/Saturn", "LotMarsSaturn"},
    {"Sun/Moon midpoint", "SunMoonMidpoint"},
    {"East Point", "EastPoint"},
    {"Vertex", "Vertex"},
    {"Ceres", "Ceres"},
    {"Pallas", "Pallas"},
    {"Juno", "Juno"},
    {"Vesta", "Vesta"},
    {"Cupido", "Cupido"},
    {"Hades", "Hades"},
    {"Zeus", "Zeus"},
    {"Kronos", "Kronos"},
    {"Apollon", "Apollon"},
    {"Admetos", "Admetos"},
    {"Vulkanus", "Vulkanus"},
    {"Poseidon", "Poseidon"},
    {"Inclined-orbit point", "InclinedPoint"},
    {"Point 47", "Point47"},
    {"Point 48", "Point48"},
    {"Point 49", "Point49"},
    {"Point 50", "Point50"},
    {"Point 51", "Point51"},
    {"Point 52", "Point52"},
    {"Point 53", "Point53"},
    {"Point 54", "Point54"},
    {"Point 55", "Point55"},
}};

// Ordered by house system code: 0 is "no houses", 1 Placidus, 8 Regiomontanus and 19 the last.
constexpr std::array<const char*, kHouseSystemCount> kHouseSystemEnglish = {
    "no houses",         "Placidus",     "Koch",       "equal from the Ascendant",
    "equal from the MC", "sign houses",  "Porphyry",   "meridian",
    "Regiomontanus",     "Campanus",     "Morinus",    "topocentric",
    "Alcabitius",        "Witte, Earth", "Witte, Sun", "Witte, Moon",
    "draconic",          "Brahmagupta",  "medical",    "equal from the Sun"};

constexpr std::array<const char*, 12> kSignAbbreviations = {"Ari", "Tau", "Gem", "Can", "Leo", "Vir",
                                                            "Lib", "Sco", "Sag", "Cap", "Aqu", "Pis"};
// Same order as the abbreviations, so one sign number fits both tables; sign 9 is "Cap" and ♑.
constexpr std::array<const char*, 12> kSignGlyphs = {"♈", "♉", "♊", "♋", "♌", "♍", "♎", "♏", "♐", "♑", "♒", "♓"};

}  // namespace

std::string_view PointName(int index) {
  // The negative test must come before the cast, which would turn -1 into a huge unsigned index.
  if (index < 0 || index >= static_cast<int>(kPointCount)) return {};
  return kPointNames[static_cast<std::size_t>(index)].name;
}

std::string_view PointKey(int index) {
  // Uses the same bounds as PointName, so an index has both a name and a key or neither.
  if (index < 0 || index >= static_cast<int>(kPointCount)) return {};
  return kPointNames[static_cast<std::size_t>(index)].key;
}

std::string_view HouseSystemEnglishName(int code) {
  if (code < 0 || code >= kHouseSystemCount) return {};
  return kHouseSystemEnglish[static_cast<std::size_t>(code)];
}

std::string_view SignAbbreviation(int sign) {
  if (sign < 0 || sign >= 12) return {};
  return kSignAbbreviations[static_cast<std::size_t>(sign)];
}

std::string_view SignGlyph(int sign) {
  if (sign < 0 || sign >= 12) return {};
  return kSignGlyphs[static_cast<std::size_t>(sign)];
}

}  // namespace dat2vlb
