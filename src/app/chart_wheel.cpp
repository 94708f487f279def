#include "app/chart_wheel.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace dat2vlb {

using detail::ChartPoint;
using detail::ChartRecord;
namespace point = detail::point;

namespace {

double Reduced(double degrees, double period = 360.0) {
  double reduced = std::fmod(degrees, period);
  if (reduced < 0.0) reduced += period;
  if (reduced >= period) reduced -= period;
  return reduced;
}

// A run of neighbouring glyphs spread evenly about the mean of their true
// angles.
struct Cluster {
  std::size_t first = 0;  // in the unwrapped order
  std::size_t count = 1;
  double Sum = 0.0;  // of the members' true angles

  double Centre() const { return Sum / static_cast<double>(count); }
  double Start(double separation) const { return Centre() - separation * static_cast<double>(count - 1) / 2.0; }
  double End(double separation) const { return Centre() + separation * static_cast<double>(count - 1) / 2.0; }
};

bool IsPlanet(int index) { return index >= point::kSun && index < point::kSun + 10; }

}  // namespace

const AspectDefinition& DefinitionOf(AspectKind kind) {
  for (const AspectDefinition& definition : kAspectDefinitions) {
    if (definition.kind == kind) return definition;
  }
  return kAspectDefinitions.front();
}

bool IsDrawableLongitude(double longitude) { return std::isfinite(longitude) && longitude >= 0.0 && longitude < 360.0; }

// With 70 at 9 o'clock, longitude 70 gives 180 and longitude 100 gives 210.
double WheelAngle(double longitude, double atNineOClock) { return Reduced(180.0 + longitude - atNineOClock); }

namespace {

// SpreadAngles around a circle of length `period`.
std::vector<double> SpreadOnCircle(const std::vector<double>& angles, double separation, double period) {
  const std::size_t n = angles.size();
  if (n < 2) return angles;
  separation = std::min(separation, period / static_cast<double>(n));

  // The angles in increasing order, starting after the widest gap, so that
  // no cluster straddles the start of the circle.
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&angles, period](std::size_t a, std::size_t b) {
    return Reduced(angles[a], period) < Reduced(angles[b], period);
  });
  std::size_t start = 0;
  double widestGap = -1.0;
  for (std::size_t k = 0; k < n; ++k) {
    const double here = Reduced(angles[order[k]], period);
    const double next = Reduced(angles[order[(k + 1) % n]], period) + (k + 1 == n ? period : 0.0);
    if (next - here > widestGap) {
      widestGap = next - here;
      start = (k + 1) % n;
    }
  }
  std::vector<double> unwrapped(n);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t at = (start + k) % n;
    unwrapped[k] = Reduced(angles[order[at]], period) + (at < start ? period : 0.0);
  }

  // Neighbouring clusters that come too close merge, until none do.
  std::vector<Cluster> clusters;
  for (std::size_t k = 0; k < n; ++k) clusters.push_back({k, 1, unwrapped[k]});
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t c = 0; c + 1 < clusters.size(); ++c) {
      if (clusters[c].End(separation) + separation <= clusters[c + 1].Start(separation) + 1e-9) continue;
      clusters[c].count += clusters[c + 1].count;
      clusters[c].Sum += clusters[c + 1].Sum;
      clusters.erase(clusters.begin() + static_cast<std::ptrdiff_t>(c + 1));
      merged = true;
      break;
    }
  }

  std::vector<double> spread(n);
  const bool overlapsAround =
      clusters.back().End(separation) + separation > clusters.front().Start(separation) + period + 1e-9;
  for (const Cluster& cluster : clusters) {
    for (std::size_t i = 0; i < cluster.count; ++i) {
      const std::size_t k = cluster.first + i;
      // A circle too full to spread in clusters gets the glyphs evenly
      // around it, in their order.
      const double angle = overlapsAround ? unwrapped[0] + separation * static_cast<double>(k)
                                          : cluster.Start(separation) + separation * static_cast<double>(i);
      spread[order[(start + k) % n]] = Reduced(angle, period);
    }
  }
  return spread;
}

}  // namespace

std::vector<double> SpreadAngles(const std::vector<double>& angles, double separation) {
  return SpreadOnCircle(angles, separation, 360.0);
}

std::vector<double> SpreadAroundWalls(const std::vector<double>& angles, double separation,
                                      const std::vector<double>& walls, double clearance) {
  if (walls.empty() || angles.empty()) return SpreadAngles(angles, separation);
  // The stretches the walls close, merged where they meet, in increasing
  // order of their starts.
  std::vector<std::pair<double, double>> closed;
  for (double wall : walls) {
    const double start = Reduced(wall - clearance);
    closed.push_back({start, start + 2.0 * clearance});
  }
  std::sort(closed.begin(), closed.end());
  std::vector<std::pair<double, double>> merged;
  for (const auto& stretch : closed) {
    if (!merged.empty() && stretch.first <= merged.back().second) {
      merged.back().second = std::max(merged.back().second, stretch.second);
    } else {
      merged.push_back(stretch);
    }
  }
  // The last one may reach round into the first.
  while (merged.size() > 1 && merged.back().second >= merged.front().first + 360.0) {
    merged.front().second = std::max(merged.front().second, merged.back().second - 360.0);
    merged.front().first = merged.back().first - 360.0;
    merged.pop_back();
  }
  // The open stretches: from the end of each closed one to the start of the
  // next, laid end to end on a line of `total` degrees.
  struct Open {
    double start = 0.0, length = 0.0, before = 0.0;  // Before: the open degrees ahead of it
  };
  std::vector<Open> open;
  double total = 0.0;
  for (std::size_t k = 0; k < merged.size(); ++k) {
    const double start = merged[k].second;
    const double end = k + 1 < merged.size() ? merged[k + 1].first : merged.front().first + 360.0;
    if (end > start) {
      open.push_back({start, end - start, total});
      total += end - start;
    }
  }
  if (total < 1e-9) return SpreadAngles(angles, separation);

  // Each angle on that line (one inside a closed stretch where the stretch
  // was taken out), spread there as on a circle, and put back.
  const double origin = open.front().start;
  std::vector<double> along;
  for (double angle : angles) {
    const double a = origin + Reduced(angle - origin);
    double place = 0.0;  // after the last open stretch: where the first begins
    for (const Open& o : open) {
      if (a < o.start) {
        place = o.before;
        break;
      }
      if (a <= o.start + o.length) {
        place = o.before + (a - o.start);
        break;
      }
    }
    along.push_back(place);
  }
  std::vector<double> result;
  for (double place : SpreadOnCircle(along, separation, total)) {
    const Open* at = &open.back();
    for (const Open& o : open) {
      if (place < o.before + o.length) {
        at = &o;
        break;
      }
    }
    result.push_back(Reduced(at->start + std::clamp(place - at->before, 0.0, at->length)));
  }
  return result;
}

bool CuspOneIsAscendant(int code) {
  switch (code) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 8:
    case 9:
    case 11:
    case 12: return true;
    default: return false;
  }
}

bool CuspTenIsMidheaven(int code) {
  switch (code) {
    case 1:
    case 2:
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
    case 12: return true;
    default: return false;
  }
}

std::vector<WheelAspect> FindAspects(const std::vector<WheelPoint>& points) {
  std::vector<WheelAspect> aspects;
  for (std::size_t a = 0; a < points.size(); ++a) {
    for (std::size_t b = a + 1; b < points.size(); ++b) {
      if (!IsPlanet(points[a].index) || !IsPlanet(points[b].index)) continue;
      double separation = Reduced(points[a].longitude - points[b].longitude);
      if (separation > 180.0) separation = 360.0 - separation;
      const AspectDefinition* closest = nullptr;
      double departure = 0.0;
      for (const AspectDefinition& definition : kAspectDefinitions) {
        const double off = std::fabs(separation - definition.angle);
        if (off <= definition.Orb && (closest == nullptr || off < departure)) {
          closest = &definition;
          departure = off;
        }
      }
      if (closest == nullptr) continue;
      aspects.push_back({closest->kind, std::min(points[a].index, points[b].index),
                         std::max(points[a].index, points[b].index), departure});
    }
  }
  return aspects;
}

WheelLayout LayOutWheel(const ChartRecord& record) {
  WheelLayout layout;
  layout.hasDate = record.Day != -1;
  const double ascendant = record.points[point::kAscendant].longitude;
  layout.hasHouses = IsDrawableLongitude(ascendant);
  layout.longitudeAtNineOClock = layout.hasHouses ? ascendant : 0.0;

  if (layout.hasHouses) {
    for (int number = 1; number <= 12; ++number) {
      const double longitude = record.points[static_cast<std::size_t>(point::kFirstCusp + number - 1)].longitude;
      if (!IsDrawableLongitude(longitude)) continue;
      layout.cusps.push_back({number, longitude, WheelAngle(longitude, layout.longitudeAtNineOClock)});
    }
  }

  std::vector<double> angles;
  for (int index : kWheelPoints) {
    const ChartPoint& p = record.points[static_cast<std::size_t>(index)];
    if (!IsDrawableLongitude(p.longitude)) continue;
    WheelPoint wheelPoint;
    wheelPoint.index = index;
    wheelPoint.longitude = p.longitude;
    wheelPoint.angle = WheelAngle(p.longitude, layout.longitudeAtNineOClock);
    // Only the bodies and the lunar points have a daily motion.
    wheelPoint.retrograde = index <= point::kMeanApogee && std::isfinite(p.speed) && p.speed < 0.0;
    layout.points.push_back(wheelPoint);
    angles.push_back(wheelPoint.angle);
  }
  // The labels keep clear of the cusp lines, which run through their band.
  std::vector<double> walls;
  for (const WheelCusp& cusp : layout.cusps) walls.push_back(cusp.angle);
  const std::vector<double> glyphAngles = SpreadAroundWalls(angles, kGlyphSeparation, walls, kLabelClearance);
  for (std::size_t i = 0; i < layout.points.size(); ++i) layout.points[i].glyphAngle = glyphAngles[i];

  layout.aspects = FindAspects(layout.points);

  // The axis lines cross the zodiac ring: no sign glyph lies on one.
  for (int sign = 0; sign < 12; ++sign) {
    double& chosen = layout.signGlyphOffsets[static_cast<std::size_t>(sign)];
    chosen = kSignGlyphOffsets.front();
    for (double offset : kSignGlyphOffsets) {
      bool clear = true;
      for (const WheelCusp& cusp : layout.cusps) {
        if (cusp.number % 3 != 1) continue;  // the axes: cusps 1, 4, 7 and 10
        const double off = Reduced(cusp.longitude - (30.0 * sign + offset));
        if (std::min(off, 360.0 - off) < kSignGlyphClearance) clear = false;
      }
      if (clear) {
        chosen = offset;
        break;
      }
    }
  }
  return layout;
}

}  // namespace dat2vlb
