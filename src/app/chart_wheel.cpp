#include "app/chart_wheel.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace dat2vlb {
namespace {

double Reduced(double degrees) {
  double reduced = std::fmod(degrees, 360.0);
  if (reduced < 0.0) reduced += 360.0;
  return reduced;
}

// A run of neighbouring glyphs spread evenly about the mean of their true
// angles.
struct Cluster {
  std::size_t first = 0;  // in the unwrapped order
  std::size_t count = 1;
  double Sum = 0.0;       // of the members' true angles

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

double WheelAngle(double longitude, double atNineOClock) { return Reduced(180.0 + longitude - atNineOClock); }

std::vector<double> SpreadAngles(const std::vector<double>& angles, double separation) {
  const std::size_t n = angles.size();
  if (n < 2) return angles;
  separation = std::min(separation, 360.0 / static_cast<double>(n));

  // The angles in increasing order, starting after the widest gap, so that
  // no cluster straddles the start of the circle.
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(),
            [&angles](std::size_t a, std::size_t b) { return Reduced(angles[a]) < Reduced(angles[b]); });
  std::size_t start = 0;
  double widestGap = -1.0;
  for (std::size_t k = 0; k < n; ++k) {
    const double here = Reduced(angles[order[k]]);
    const double next = Reduced(angles[order[(k + 1) % n]]) + (k + 1 == n ? 360.0 : 0.0);
    if (next - here > widestGap) {
      widestGap = next - here;
      start = (k + 1) % n;
    }
  }
  std::vector<double> unwrapped(n);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t at = (start + k) % n;
    unwrapped[k] = Reduced(angles[order[at]]) + (at < start ? 360.0 : 0.0);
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
  const bool overlapsAround = clusters.back().End(separation) + separation >
                              clusters.front().Start(separation) + 360.0 + 1e-9;
  for (const Cluster& cluster : clusters) {
    for (std::size_t i = 0; i < cluster.count; ++i) {
      const std::size_t k = cluster.first + i;
      // A circle too full to spread in clusters gets the glyphs evenly
      // around it, in their order.
      const double angle = overlapsAround ? unwrapped[0] + separation * static_cast<double>(k)
                                          : cluster.Start(separation) + separation * static_cast<double>(i);
      spread[order[(start + k) % n]] = Reduced(angle);
    }
  }
  return spread;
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
  const std::vector<double> glyphAngles = SpreadAngles(angles, kGlyphSeparation);
  for (std::size_t i = 0; i < layout.points.size(); ++i) layout.points[i].glyphAngle = glyphAngles[i];

  layout.aspects = FindAspects(layout.points);
  return layout;
}

}  // namespace dat2vlb
