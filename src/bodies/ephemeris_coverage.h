// The years the shipped ephemeris files cover for the planets and asteroids
// (astronomical numbering, year 0 = 1 BC): every year the input can name.
// Outside them the bodies come from the built-in theories. Chiron's files
// begin in 675, the first year of its known orbit. Update these with the files.
#pragma once

namespace dat2vlb::detail {

// Blocks 13 to 31: JD 1300000.5 (18 March -1153) to JD 3200000.5 (March
// 4049), more than the years -999 to 3999 of the input on both sides.
inline constexpr int kEphemerisFirstYear = -999;
inline constexpr int kEphemerisLastYear = 3999;
// Chiron is computed from 28 August 675 (kChironFirstKnownMjd in
// bodies/body_position.h); before it the point is not computed.
inline constexpr int kChironFirstKnownYear = 675;

}  // namespace dat2vlb::detail
