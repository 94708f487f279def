// The eras in which the accuracy of the positions is measured and tested,
// as Julian Dates of 1 January, 0h (Julian calendar before 1582, Gregorian
// after). The reference tables reach a little beyond the years the input can
// name (-1153 to 4049); moments outside the five eras belong to none.
#pragma once

#include <array>
#include <optional>

namespace dat2vlb::eras {

struct Era {
  const char* name;
  double firstJd;  // included
  double endJd;    // excluded
};

inline constexpr std::array<Era, 5> kEras = {{
    {"-1000..0", 1355807.5, 1721057.5},
    {"0..1000", 1721057.5, 2086307.5},
    {"1000..1600", 2086307.5, 2305447.5},
    {"1600..2400", 2305447.5, 2597641.5},
    {"2400..4000", 2597641.5, 3182029.5},
}};

// The index of the era of `jd` in kEras, or none.
inline std::optional<std::size_t> EraOf(double jd) {
  for (std::size_t i = 0; i < kEras.size(); ++i) {
    if (jd >= kEras[i].firstJd && jd < kEras[i].endJd) return i;
  }
  return std::nullopt;
}

}  // namespace dat2vlb::eras
