// The glyphs of the chart wheel, drawn as SVG path data so that the wheel
// needs no font: each in a box from -10 to 10 on both axes (y downwards),
// meant to be stroked (no fill) with a stroke about 1.6 units wide.
#pragma once

#include <string_view>

namespace dat2vlb {

// Sign 0..11 (Aries..Pisces); "" for other numbers.
std::string_view SignGlyphPath(int sign);

// The glyph of point `index` of the point table; "" for points that have no
// glyph of their own (they are labelled with PointGlyphLabel instead).
std::string_view PointGlyphPath(int index);

// A short label for points drawn without a glyph ("Vx", "EP") and the small
// letter that tells apart two points of one glyph (the mean node: "m"); ""
// for none.
std::string_view PointGlyphLabel(int index);

}  // namespace dat2vlb
