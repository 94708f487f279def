// The names of the twenty house systems, indexed by their code, in CP866.
#pragma once

#include <string>

namespace dat2vlb::detail {

inline constexpr int kHouseSystemCount = 20;

// The CP866 name of house system `code` (0..19); an empty string for other codes.
const std::string& HouseSystemNames(int code);

}  // namespace dat2vlb::detail
