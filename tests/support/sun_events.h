// The sunrise and sunset of a day as the tests look at them: the seconds
// after the day's start in the zone, from the sunrise search of the houses
// (FindEvents at the Sun's event altitude), with the times cut to the second
// as the day-arc houses take them.
#pragma once

#include <cmath>
#include <cstdint>

#include "houses/sunrise.h"

namespace dat2vlb::testing {

struct SunEvents {
  std::int32_t rise = -1;  // seconds after day - zone/24, or -1 when the Sun does not rise
  std::int32_t set = -1;   // likewise for the setting
  bool aboveAtStart = false;
};

inline SunEvents SunRiseSet(detail::SunSource& sun, detail::SiderealState& sidereal, std::int32_t day, double zone,
                            double latitude, double longitude) {
  const detail::EventHours hours =
      detail::FindEvents(sun, sidereal, 0, day, zone, longitude, latitude, detail::kSunEventAltitude);
  const auto seconds = [](double hour) { return static_cast<std::int32_t>(std::trunc(hour * 3600.0)); };
  SunEvents events;
  events.aboveAtStart = hours.aboveAtStart;
  if (hours.riseFound) events.rise = seconds(hours.riseHour);
  if (hours.setFound) events.set = seconds(hours.setHour);
  return events;
}

}  // namespace dat2vlb::testing
