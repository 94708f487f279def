// The years the shipped ephemeris files cover: every whole year (astronomical
// numbering, year 0 = 1 BC) inside the blocks of Julian Date that the data
// folder holds for the planets and asteroids. Outside them the bodies come
// from the built-in theories. Update these with the files.
#pragma once

namespace dat2vlb {

// Blocks 17 to 26: JD 1700000.5 (8 May -58) to JD 2700000.5 (1 April 2680).
inline constexpr int kEphemerisFirstYear = -57;
inline constexpr int kEphemerisLastYear = 2679;

}  // namespace dat2vlb
