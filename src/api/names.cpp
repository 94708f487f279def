/*
 * Turns enumeration values into fixed English names. Points, bodies and house systems become an
 * index into a constant table, read through one bounds-checked lookup that supplies a fallback
 * text; reasons go through a switch. Each table follows the numeric order of its enumeration, and
 * nothing but that order ties a name to its value, so a name inserted or swapped in the wrong
 * place still compiles and mislabels entries. The views point at string literals, so no call
 * allocates and no caller has anything to free.
 */
#include "dat2vlb/names.h"

#include <array>

namespace dat2vlb {
namespace {

// Points 1..47 in the order of PointId.
constexpr std::array<std::string_view, 47> kPointNames = {
    "Sun",     "Moon",    "Mercury",   "Venus",     "Mars",     "Jupiter",     "Saturn",     "Uranus",
    "Neptune", "Pluto",   "True node", "Mean node", "Chiron",   "Mean apogee", "Fast point", "Slow point",
    "Cusp 1",  "Cusp 2",  "Cusp 3",    "Cusp 4",    "Cusp 5",   "Cusp 6",      "Cusp 7",     "Cusp 8",
    "Cusp 9",  "Cusp 10", "Cusp 11",   "Cusp 12",   "Lot 1",    "Lot 2",       "Sun/Moon",   "East Point",
    "Vertex",  "Ceres",   "Pallas",    "Juno",      "Vesta",    "Cupido",      "Hades",      "Zeus",
    "Kronos",  "Apollon", "Admetos",   "Vulkanus",  "Poseidon", "Inclined",    "Zero point"};

// Bodies 0..25 in the order of Body.
constexpr std::array<std::string_view, kBodyCount> kBodyNames = {
    "Sun",    "Moon",      "Mercury",   "Venus",  "Mars",        "Jupiter", "Saturn",   "Uranus",  "Neptune",
    "Pluto",  "Mean node", "True node", "Chiron", "Mean apogee", "Ceres",   "Pallas",   "Juno",    "Vesta",
    "Cupido", "Hades",     "Zeus",      "Kronos", "Apollon",     "Admetos", "Vulkanus", "Poseidon"};

// House systems 0..19 in the order of HouseSystem.
constexpr std::array<std::string_view, 20> kHouseSystemNames = {"none",
                                                                "Placidus",
                                                                "Koch",
                                                                "Equal from the Ascendant",
                                                                "Equal from the Midheaven",
                                                                "Sign houses",
                                                                "Porphyry",
                                                                "Meridian",
                                                                "Regiomontanus",
                                                                "Campanus",
                                                                "Morinus",
                                                                "Topocentric",
                                                                "Alcabitius",
                                                                "Earth (Witte)",
                                                                "Solar (Witte)",
                                                                "Lunar (Witte)",
                                                                "Draconic",
                                                                "Brahmagupta",
                                                                "Medical",
                                                                "Equal from the Sun"};

// The bound N comes from the table itself, so it follows a change of the table's length. A table
// with fewer names than its declared size would still compile and give empty names at its end.
template <std::size_t N>
std::string_view Lookup(const std::array<std::string_view, N>& names, int index, std::string_view otherwise) {
  if (index < 0 || static_cast<std::size_t>(index) >= N) return otherwise;
  return names[static_cast<std::size_t>(index)];
}

}  // namespace

// Points count from 1 and the table from 0: kMidheaven, 26, reads entry 25, "Cusp 10". Values 0
// and 48 become -1 and 47, both outside the table.
std::string_view Name(PointId point) { return Lookup(kPointNames, PointIndex(point) - 1, "unused point"); }

// Body numbers are not point numbers. The mean node comes before the true node here and after it
// among the points, so the two tables cannot stand in for each other.
std::string_view Name(Body body) { return Lookup(kBodyNames, BodyNumber(body), "unknown body"); }

// Code 0 is a regular entry, "none"; only codes below 0 or above 19 get the fallback.
std::string_view Name(HouseSystem system) {
  return Lookup(kHouseSystemNames, static_cast<int>(system), "unknown house system");
}

std::string_view Name(NotComputedReason reason) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point out a
  // reason added without a name.
  switch (reason) {
    case NotComputedReason::kComputed: return "computed";
    case NotComputedReason::kNoHouseSystem: return "no house system";
    case NotComputedReason::kPolarLatitude: return "polar latitude";
    case NotComputedReason::kTropicalLatitude: return "tropical latitude";
    case NotComputedReason::kOutsideKnownEra: return "outside its known era";
    case NotComputedReason::kNotInHeliocentricChart: return "not in a heliocentric chart";
    case NotComputedReason::kNoSunriseOrSunset: return "no sunrise or sunset";
    case NotComputedReason::kMissingInput: return "a point it needs is missing";
    case NotComputedReason::kNotComputable: return "not computable";
  }
  // Reached by a number cast to the enumeration that matches no case; without it the function
  // would end without returning a value.
  return "unknown reason";
}

}  // namespace dat2vlb
