#include "app/chart_glyphs.h"

#include <array>

#include "library/chart_record.h"

namespace dat2vlb {

namespace point = detail::point;

namespace {

// Drawn by hand on a 20 × 20 grid centred on the origin.
constexpr std::array<std::string_view, 12> kSignPaths = {
    // Aries: two horns that curl outwards from one stem.
    "M0 9 L0 -1 C0 -7 -2 -9 -5 -9 C-8 -9 -9.5 -6.5 -8.5 -4 M0 -1 C0 -7 2 -9 5 -9 C8 -9 9.5 -6.5 8.5 -4",
    // Taurus: a circle under a pair of horns.
    "M-5 3 A5 5 0 1 0 5 3 A5 5 0 1 0 -5 3 M-9 -9 C-8 -4 -5 -2 0 -2 C5 -2 8 -4 9 -9",
    // Gemini: two pillars between two bars.
    "M-8 -8 Q0 -5 8 -8 M-8 8 Q0 5 8 8 M-3.5 -6.3 L-3.5 6.3 M3.5 -6.3 L3.5 6.3",
    // Cancer: two claws, each a small circle and a sweep.
    "M-8 -3 A2.6 2.6 0 1 0 -2.8 -3 A2.6 2.6 0 1 0 -8 -3 M-5.4 -5.6 C-1 -8.8 5 -8.4 9 -4 "
    "M8 3 A2.6 2.6 0 1 0 2.8 3 A2.6 2.6 0 1 0 8 3 M5.4 5.6 C1 8.8 -5 8.4 -9 4",
    // Leo: a small circle, an arch and a tail that hooks outwards.
    "M-8.5 4 A3 3 0 1 0 -2.5 4 A3 3 0 1 0 -8.5 4 M-2.6 3.4 C-4.5 -2 -3 -8.5 2 -8.5 C7 -8.5 7.5 -3 5 1 "
    "C3 4.5 3.5 8.5 7 8.5 C8.5 8.5 9.3 7.5 9.5 6.5",
    // Virgo: three stems joined by arches, the last with a closed loop.
    "M-9 -6 C-8 -7 -7 -6.5 -7 -5 L-7 7 M-7 -3.5 C-7 -7.5 -2 -7.5 -2 -3.5 L-2 7 M-2 -3.5 C-2 -7.5 3 -7.5 3 -3.5 "
    "L3 5 C3 8.5 5.5 9.5 7.5 7.5 M3 3 C4.5 0 8.5 -0.5 8.5 2.5 C8.5 6 5 8.5 1.5 9.5",
    // Libra: the setting sun over the horizon.
    "M-9 7.5 L9 7.5 M-9 3 L-3.8 3 C-7 0 -6 -7 0 -7 C6 -7 7 0 3.8 3 L9 3",
    // Scorpio: three stems and a tail with an arrowhead.
    "M-9 -6 C-8 -7 -7 -6.5 -7 -5 L-7 7 M-7 -3.5 C-7 -7.5 -2 -7.5 -2 -3.5 L-2 7 M-2 -3.5 C-2 -7.5 3 -7.5 3 -3.5 "
    "L3 5.5 C3 8 5 8.5 9 6 M9 6 L5.8 5.6 M9 6 L8.2 3",
    // Sagittarius: an arrow with a crossbar.
    "M-8 8 L8 -8 M8 -8 L0.5 -8 M8 -8 L8 -0.5 M-5.5 -0.5 L0.5 5.5",
    // Capricorn: a V whose second arm ends in a loop and a tail.
    "M-9.5 -5.5 C-8 -7.5 -6.5 -7 -6 -5 L-2.5 6 L1.5 -5.5 C2.5 -8.5 6.5 -8.5 6.5 -5 C6.5 -2 4 0 4 3 "
    "C4 6.5 8.5 7 8.5 3.5 C8.5 0.5 4.5 0 4 3 C3.5 6.5 1 9 -2 9",
    // Aquarius: two waves.
    "M-9.5 -1.5 L-6 -5 L-2.5 -1.5 L1 -5 L4.5 -1.5 L8 -5 L9.5 -3.5 M-9.5 5 L-6 1.5 L-2.5 5 L1 1.5 L4.5 5 L8 1.5 "
    "L9.5 3",
    // Pisces: two arcs back to back, joined by a bar.
    "M-7.5 -9 C-2.5 -4.5 -2.5 4.5 -7.5 9 M7.5 -9 C2.5 -4.5 2.5 4.5 7.5 9 M-5 0 L5 0",
};

struct PointGlyph {
  int index;
  std::string_view path;
  std::string_view label;
};

constexpr std::string_view kNodePath =
    "M-4 7.5 C-10 2 -8.5 -8 0 -8 C8.5 -8 10 2 4 7.5 "
    "M-6.6 7.5 A2.2 2.2 0 1 0 -2.2 7.5 A2.2 2.2 0 1 0 -6.6 7.5 "
    "M2.2 7.5 A2.2 2.2 0 1 0 6.6 7.5 A2.2 2.2 0 1 0 2.2 7.5";
constexpr std::string_view kLotPath = "M-7 0 A7 7 0 1 0 7 0 A7 7 0 1 0 -7 0 M-4.9 -4.9 L4.9 4.9 M4.9 -4.9 L-4.9 4.9";

constexpr std::array<PointGlyph, 18> kPointGlyphs = {{
    // Sun: a circle with its centre.
    {point::kSun,
     "M-7.5 0 A7.5 7.5 0 1 0 7.5 0 A7.5 7.5 0 1 0 -7.5 0 M-1.2 0 A1.2 1.2 0 1 0 1.2 0 A1.2 1.2 0 1 0 -1.2 0", ""},
    // Moon: a crescent opening to the right.
    {point::kSun + 1, "M3 -8.5 A8.5 8.5 0 1 0 3 8.5 A7 8.5 0 0 1 3 -8.5", ""},
    // Mercury: horns over a circle over a cross.
    {point::kSun + 2,
     "M-4.5 -9.5 A4.5 4.5 0 0 0 4.5 -9.5 M-4.2 -2 A4.2 4.2 0 1 0 4.2 -2 A4.2 4.2 0 1 0 -4.2 -2 M0 2.2 L0 9.8 "
     "M-3.5 6.2 L3.5 6.2",
     ""},
    // Venus: a circle over a cross.
    {point::kSun + 3, "M-5 -3.5 A5 5 0 1 0 5 -3.5 A5 5 0 1 0 -5 -3.5 M0 1.5 L0 9.8 M-3.8 6 L3.8 6", ""},
    // Mars: a circle with an arrow to the upper right.
    {point::kSun + 4,
     "M-8.5 3 A5.5 5.5 0 1 0 2.5 3 A5.5 5.5 0 1 0 -8.5 3 M0.9 -0.9 L8.5 -8.5 M2.5 -8.5 L8.5 -8.5 L8.5 -2.5", ""},
    // Jupiter: a crescent on a bar, crossed by a stem.
    {point::kSun + 5, "M-7.5 -5.5 C-6 -9 -1 -9.5 -1 -5.5 C-1 -2 -4.5 1 -7.5 3.5 L8 3.5 M3.5 -9 L3.5 9.5", ""},
    // Saturn: a cross over a sickle.
    {point::kSun + 6,
     "M-4.5 -9.5 L-4.5 4 M-7.5 -6.5 L-1.5 -6.5 M-4.5 -0.5 C-2.5 -4 4.5 -4 4.5 1 C4.5 4.5 0.5 5.5 1.5 8.5 "
     "C2.2 10 3.8 10 5 8.8",
     ""},
    // Uranus: two pillars joined by a bar, a stem and an orb.
    {point::kSun + 7,
     "M-6.5 -9 L-6.5 3 M6.5 -9 L6.5 3 M-6.5 -3 L6.5 -3 M0 -9 L0 4.5 M-2.2 6.8 A2.2 2.2 0 1 0 2.2 6.8 "
     "A2.2 2.2 0 1 0 -2.2 6.8",
     ""},
    // Neptune: a trident.
    {point::kSun + 8,
     "M-7.5 -8 C-7.5 0 7.5 0 7.5 -8 M0 -9.5 L0 9.5 M-3.8 5.8 L3.8 5.8 M-7.5 -8 L-9 -5.8 M-7.5 -8 L-5.8 -6 "
     "M7.5 -8 L9 -5.8 M7.5 -8 L5.8 -6 M0 -9.5 L-1.6 -7.4 M0 -9.5 L1.6 -7.4",
     ""},
    // Pluto: an orb in a cup over a cross.
    {point::kSun + 9,
     "M-3 -6.5 A3 3 0 1 0 3 -6.5 A3 3 0 1 0 -3 -6.5 M-6.8 -8.5 A6.8 6.8 0 0 0 6.8 -8.5 M0 -1.7 L0 9.8 "
     "M-3.8 5.6 L3.8 5.6",
     ""},
    // The nodes: a horseshoe on two small circles; the mean node also
    // carries a small "m".
    {point::kTrueNode, kNodePath, ""},
    {point::kMeanNode, kNodePath, "m"},
    // Chiron: a key, a K over a circle.
    {point::kChiron,
     "M0 -9.5 L0 4 M0 -2.5 L5.5 -8.5 M0 -2.5 L5.5 3 M-2.8 6.9 A2.8 2.8 0 1 0 2.8 6.9 "
     "A2.8 2.8 0 1 0 -2.8 6.9",
     ""},
    // Lilith, the black moon: a crescent over a cross.
    {point::kMeanApogee, "M2.5 -9.5 A6.5 6.5 0 1 0 2.5 3.5 A5 6.5 0 0 1 2.5 -9.5 M-1.5 3.3 L-1.5 9.8 M-4.5 7 L1.5 7",
     ""},
    // The lots: a circle with a saltire; the lot of Mars and Saturn also
    // carries "ms".
    {point::kFirstLot, kLotPath, ""},
    {point::kFirstLot + 1, kLotPath, "ms"},
    // The East Point and the Vertex have no glyph of their own.
    {point::kEastPoint, "", "EP"},
    {point::kVertex, "", "Vx"},
}};

const PointGlyph* GlyphOf(int index) {
  for (const PointGlyph& glyph : kPointGlyphs) {
    if (glyph.index == index) return &glyph;
  }
  return nullptr;
}

}  // namespace

std::string_view SignGlyphPath(int sign) {
  if (sign < 0 || sign >= 12) return {};
  return kSignPaths[static_cast<std::size_t>(sign)];
}

std::string_view PointGlyphPath(int index) {
  const PointGlyph* glyph = GlyphOf(index);
  return glyph ? glyph->path : std::string_view{};
}

std::string_view PointGlyphLabel(int index) {
  const PointGlyph* glyph = GlyphOf(index);
  return glyph ? glyph->label : std::string_view{};
}

}  // namespace dat2vlb
