// dat2vlb public API: the English names of the points, bodies, house systems
// and reasons, for a program that shows them.
//
// Returned: a name that lives as long as the program ("Sun", "Cusp 10",
// "Placidus", "polar latitude"); for a value outside its enumeration a name
// that says so ("unused point" for 48..55, "unknown body" for
// BodyOfNumber(99), "unknown house system").
#pragma once

#include <string_view>

#include "dat2vlb/body.h"
#include "dat2vlb/chart.h"
#include "dat2vlb/house_system.h"
#include "dat2vlb/points.h"

namespace dat2vlb {

std::string_view Name(PointId point);
std::string_view Name(Body body);
std::string_view Name(HouseSystem system);
std::string_view Name(NotComputedReason reason);

}  // namespace dat2vlb
