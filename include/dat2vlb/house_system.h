// dat2vlb public API: the house systems.
#pragma once

namespace dat2vlb {

// The house systems, by the codes a chart library stores.
enum class HouseSystem : int {
  kNone = 0,
  kPlacidus = 1,
  kKoch = 2,
  kEqualFromAscendant = 3,
  kEqualFromMidheaven = 4,
  kSignHouses = 5,  // whole signs from the Ascendant's sign
  kPorphyry = 6,
  kMeridian = 7,
  kRegiomontanus = 8,
  kCampanus = 9,
  kMorinus = 10,
  kTopocentric = 11,
  kAlcabitius = 12,
  kEarthWitte = 13,    // equal houses, cusp 1 at 180 degrees
  kSolarWitte = 14,    // equal houses, cusp 10 opposite the Sun
  kLunarWitte = 15,    // equal houses, cusp 10 on the Moon
  kDraconic = 16,      // equal houses from the true lunar node
  kBrahmagupta = 17,   // day arc: cusp 1 runs through 180 degrees from sunrise to sunset
  kMedical = 18,       // day arc, equal houses
  kEqualFromSun = 19,  // equal houses, cusp 1 on the Sun
};

}  // namespace dat2vlb
