#include "app/chart_wheel_svg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

#include "app/chart_glyphs.h"
#include "app/chart_title.h"
#include "app/chart_wheel.h"
#include "app/escaping.h"
#include "app/vlbdump_names.h"
#include "app/vlbdump_text.h"
#include "app/vlbdump_values.h"

namespace dat2vlb {

using detail::ChartRecord;
namespace point = detail::point;

namespace {

// Radii of the rings, from the outside in.
constexpr double kOuterLabelRadius = 490.0;  // the nearest the angles' and cusps' labels come
constexpr double kAxisEndRadius = 478.0;     // where the axis lines end, outside the zodiac ring
constexpr double kOuterRadius = 470.0;       // the zodiac ring's outer edge
constexpr double kSignRadius = 440.0;        // the sign glyphs
constexpr double kSignInnerRadius = 410.0;   // the zodiac ring's inner edge and the degree scale's outer one
constexpr double kScaleInnerRadius = 395.0;  // the degree scale's inner edge, where the point marks lie
constexpr double kLeaderBendRadius = 385.0;
constexpr double kLeaderEndRadius = 376.0;
constexpr double kGlyphRadius = 362.0;
constexpr double kDegreeRadius = 333.0;
constexpr double kSmallSignRadius = 312.0;
constexpr double kMinuteRadius = 292.0;
constexpr double kRetrogradeRadius = 274.0;
constexpr double kHouseOuterRadius = 250.0;
constexpr double kHouseNumberRadius = 231.0;
constexpr double kAspectRadius = 212.0;       // the house ring's inner edge and the aspects' circle
constexpr double kConjunctionRadius = 204.0;  // the arcs that mark conjunctions

// A house narrower than this gets no number: the number would touch its cusp
// lines.
constexpr double kNarrowestNumberedHouse = 8.0;
// The smallest angle between two labels of the cusps outside the ring.
constexpr double kCuspLabelSeparation = 8.5;

// Where the blocks around the wheel begin.
constexpr double kTitleX = 24.0;
constexpr double kLegendX = 1500.0;
constexpr double kGridCell = 30.0;

constexpr std::string_view kFont = "DejaVu Sans, Verdana, Arial, Helvetica, sans-serif";
constexpr std::string_view kInk = "#222222";

struct Point2 {
  double X = 0.0;
  double Y = 0.0;
};

// A place on the drawing at `radius` and `angle` (degrees counter-clockwise
// from 3 o'clock; y grows downwards).
Point2 Polar(double radius, double angle) {
  const double radians = angle * std::numbers::pi / 180.0;
  // The sine is subtracted because y grows downwards: angle 90 lies straight above the centre.
  return {kWheelCentreX + radius * std::cos(radians), kWheelCentreY - radius * std::sin(radians)};
}

// Formats a coordinate with two decimals. A value such as -0.001 rounds to negative zero, which
// compares equal to 0.0 and is replaced, so that "-0.00" is never written.
std::string Number(double value) {
  const double rounded = std::round(value * 100.0) / 100.0;
  return PrintfText("%.2f", rounded == 0.0 ? 0.0 : rounded);
}

std::string At(const Point2& p) { return Number(p.X) + " " + Number(p.Y); }

// `attributes` goes into the tag unescaped, here as in Circle, Text and Sector.
std::string Line(const Point2& from, const Point2& to, const std::string& attributes) {
  return "<line x1=\"" + Number(from.X) + "\" y1=\"" + Number(from.Y) + "\" x2=\"" + Number(to.X) + "\" y2=\"" +
         Number(to.Y) + "\" " + attributes + "/>\n";
}

std::string Circle(const Point2& centre, double radius, const std::string& attributes) {
  return "<circle cx=\"" + Number(centre.X) + "\" cy=\"" + Number(centre.Y) + "\" r=\"" + Number(radius) + "\" " +
         attributes + "/>\n";
}

// `at` is the start of the baseline, or its middle with text-anchor="middle". Callers that centre
// text on a point therefore add a few units to y. `utf8` must arrive unescaped, or it would be
// escaped twice.
std::string Text(const Point2& at, double size, const std::string& utf8, const std::string& attributes = "") {
  return "<text x=\"" + Number(at.X) + "\" y=\"" + Number(at.Y) + "\" font-size=\"" + Number(size) + "\" " +
         attributes + ">" + XmlText(utf8) + "</text>\n";
}

// A glyph path (drawn on the 20-unit grid) centred at `at`, `size` units
// across.
std::string Glyph(std::string_view path, const Point2& at, double size, std::string_view colour,
                  double strokeWidth = 1.6) {
  // The scale applies to the stroke too: size 30 scales by 1.5, so a stroke width of 1.5 is drawn
  // 2.25 units wide.
  const double scale = size / 20.0;
  return "<path transform=\"translate(" + At(at) + ") scale(" + Number(scale) + ")\" d=\"" + std::string(path) +
         "\" fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"" + Number(strokeWidth) +
         "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
}

// A ring sector between two angles (counter-clockwise from `from` to `to`).
std::string Sector(double inner, double outer, double from, double to, const std::string& attributes) {
  // The outline runs along the outer edge from `from` to `to`, in to the inner edge and back. The
  // sweep flag is therefore 0 (counter-clockwise on screen) for the outer arc and 1 for the inner
  // one.
  const Point2 a = Polar(outer, from), b = Polar(outer, to), c = Polar(inner, to), d = Polar(inner, from);
  // Two end points on a circle fit a short and a long arc; this flag picks the long one for
  // sectors wider than half a turn.
  const char* large = to - from > 180.0 ? "1" : "0";
  return "<path d=\"M" + At(a) + " A" + Number(outer) + " " + Number(outer) + " 0 " + large + " 0 " + At(b) + " L" +
         At(c) + " A" + Number(inner) + " " + Number(inner) + " 0 " + large + " 1 " + At(d) + " Z\" " + attributes +
         "/>\n";
}

// The four elements: the pale fill of a sign's sector and the colour of its
// glyph (fire, earth, air, water in the order of the signs).
struct ElementColours {
  std::string_view fill;
  std::string_view Ink;
};
constexpr ElementColours kElements[4] = {
    {"#fbe1d5", "#c0392b"}, {"#e3efd6", "#2e7d32"}, {"#fdf3c9", "#9a7d0a"}, {"#d9eaf7", "#1f5f8b"}};

// The elements repeat every four signs, so signs 0, 4 and 8 share the first entry. `sign` must not
// be negative.
const ElementColours& ElementOf(int sign) { return kElements[sign % 4]; }

std::string_view AspectColour(AspectKind kind) {
  switch (kind) {
    case AspectKind::kConjunction: return "#b8860b";
    case AspectKind::kSextile: return "#1f77b4";
    case AspectKind::kSquare: return "#d62728";
    case AspectKind::kTrine: return "#2ca02c";
    case AspectKind::kOpposition: return "#8e24aa";
  }
  // Reached only by a value outside the enumerators; the switch has no default, which lets
  // compilers warn when a new kind is not handled.
  return kInk;
}

// Widths of the words on the drawing, as the layout reckons them: generous
// for the generic sans-serif fonts (DejaVu Sans digits are 0.64 em wide).
double TextWidth(std::string_view utf8, double size, bool bold) {
  std::size_t characters = 0;
  for (char c : utf8) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  }
  return static_cast<double>(characters) * size * (bold ? 0.78 : 0.64);
}

// A label of a few lines, each a row of words and glyphs, laid out in a box.
struct LabelPiece {
  std::string text;       // words, or
  std::string_view path;  // a glyph
  double size = 12.0;
  bool bold = false;
  std::string_view colour = kInk;

  double Width() const { return path.empty() ? TextWidth(text, size, bold) : size; }
};
using LabelRow = std::vector<LabelPiece>;

constexpr double kPieceGap = 2.0;

double RowWidth(const LabelRow& row) {
  double width = 0.0;
  for (const LabelPiece& piece : row) width += piece.Width() + (width > 0.0 ? kPieceGap : 0.0);
  return width;
}

double RowHeight(const LabelRow& row) {
  double size = 0.0;
  for (const LabelPiece& piece : row) size = std::max(size, piece.size);
  return size * 1.25;
}

// The rows drawn in a box whose upper left corner is `at`, each row centred.
std::string DrawRows(const std::vector<LabelRow>& rows, Point2 at, double width) {
  std::string svg;
  double top = at.Y;
  for (const LabelRow& row : rows) {
    const double height = RowHeight(row);
    double x = at.X + (width - RowWidth(row)) / 2.0;
    for (const LabelPiece& piece : row) {
      if (piece.path.empty()) {
        svg += Text(
            {x, top + height / 2.0 + piece.size * 0.35}, piece.size, piece.text,
            std::string("fill=\"") + std::string(piece.colour) + "\"" + (piece.bold ? " font-weight=\"bold\"" : ""));
      } else {
        svg += Glyph(piece.path, {x + piece.size / 2.0, top + height / 2.0}, piece.size, piece.colour, 2.0);
      }
      x += piece.Width() + kPieceGap;
    }
    top += height;
  }
  return svg;
}

// A label outside the zodiac ring in the direction `angle`: its box as near
// the ring as kOuterLabelRadius lets it, so that no line of the wheel (none
// reaches beyond kAxisEndRadius) can cross it.
std::string OuterLabel(const std::vector<LabelRow>& rows, double angle, const std::string& attributes) {
  double width = 0.0, height = 0.0;
  for (const LabelRow& row : rows) {
    width = std::max(width, RowWidth(row));
    height += RowHeight(row);
  }
  const double radians = angle * std::numbers::pi / 180.0;
  const double reach = width / 2.0 * std::fabs(std::cos(radians)) + height / 2.0 * std::fabs(std::sin(radians));
  const Point2 centre = Polar(kOuterLabelRadius + reach, angle);
  return "<g " + attributes + ">\n" + DrawRows(rows, {centre.X - width / 2.0, centre.Y - height / 2.0}, width) +
         "</g>\n";
}

// Degree, sign glyph and minute of a longitude, rounded to the minute.
LabelRow DegreeRow(double longitude, double size) {
  const SignPosition position = SignPositionOf(std::round(longitude * 60.0) / 60.0);
  return {{std::to_string(position.degrees) + "°", {}, size, false, kInk},
          {{}, SignGlyphPath(position.sign), size * 0.95, false, ElementOf(position.sign).Ink},
          {PrintfText("%02d'", position.minutes), {}, size * 0.85, false, "#444444"}};
}

std::string ZodiacRing(const WheelLayout& layout) {
  const double atNineOClock = layout.longitudeAtNineOClock;
  std::string svg = "<g class=\"zodiac\">\n";
  for (int sign = 0; sign < 12; ++sign) {
    const double from = WheelAngle(30.0 * sign, atNineOClock);
    svg += Sector(kSignInnerRadius, kOuterRadius, from, from + 30.0,
                  "fill=\"" + std::string(ElementOf(sign).fill) + "\" stroke=\"none\" data-sign=\"" +
                      std::string(SignAbbreviation(sign)) + "\"");
  }
  svg += Circle({kWheelCentreX, kWheelCentreY}, kOuterRadius, "fill=\"none\" stroke=\"#222222\"");
  svg += Circle({kWheelCentreX, kWheelCentreY}, kSignInnerRadius, "fill=\"none\" stroke=\"#222222\"");
  for (int sign = 0; sign < 12; ++sign) {
    const double from = WheelAngle(30.0 * sign, atNineOClock);
    svg += Line(Polar(kSignInnerRadius, from), Polar(kOuterRadius, from),
                "class=\"sign-line\" data-longitude=\"" + std::to_string(30 * sign) +
                    "\" stroke=\"#222222\" stroke-width=\"1\"");
    const double offset = layout.signGlyphOffsets[static_cast<std::size_t>(sign)];
    svg += Glyph(SignGlyphPath(sign), Polar(kSignRadius, from + offset), 30.0, ElementOf(sign).Ink, 1.5);
  }
  // The degree scale: a tick for every degree, longer every 5 and 10.
  svg += Circle({kWheelCentreX, kWheelCentreY}, kScaleInnerRadius, "fill=\"none\" stroke=\"#222222\"");
  svg += "<path d=\"";
  for (int degree = 0; degree < 360; ++degree) {
    const double angle = WheelAngle(degree, atNineOClock);
    const double length = degree % 10 == 0 ? 13.0 : degree % 5 == 0 ? 9.0 : 4.5;
    svg += "M" + At(Polar(kScaleInnerRadius, angle)) + " L" + At(Polar(kScaleInnerRadius + length, angle)) + " ";
  }
  svg += "\" stroke=\"#222222\" stroke-width=\"0.8\"/>\n";
  return svg + "</g>\n";
}

// What the label of an axis calls it: AC, IC, DC, MC where the house system
// makes the cusp that angle, else "cusp N"; "" for the other cusps.
std::string_view AxisName(int cusp, int system) {
  switch (cusp) {
    case 1: return CuspOneIsAscendant(system) ? "AC" : "cusp 1";
    case 4: return CuspTenIsMidheaven(system) ? "IC" : "cusp 4";
    case 7: return CuspOneIsAscendant(system) ? "DC" : "cusp 7";
    case 10: return CuspTenIsMidheaven(system) ? "MC" : "cusp 10";
  }
  return {};
}

bool IsAxis(int cusp) { return cusp % 3 == 1; }

std::string Houses(const WheelLayout& layout, int system) {
  std::string svg = "<g class=\"houses\">\n";
  svg += Circle({kWheelCentreX, kWheelCentreY}, kHouseOuterRadius, "fill=\"#ffffff\" stroke=\"#222222\"");
  svg += Circle({kWheelCentreX, kWheelCentreY}, kAspectRadius, "fill=\"#fbfbf8\" stroke=\"#222222\"");
  for (std::size_t i = 0; i < layout.cusps.size(); ++i) {
    const WheelCusp& cusp = layout.cusps[i];
    const bool axis = IsAxis(cusp.number);
    const double outer = axis ? kAxisEndRadius : kSignInnerRadius;
    svg += Line(Polar(kAspectRadius, cusp.angle), Polar(outer, cusp.angle),
                "class=\"cusp\" data-cusp=\"" + std::to_string(cusp.number) + "\" data-longitude=\"" +
                    ExactNumber(cusp.longitude) + "\" stroke=\"" + (axis ? "#111111" : "#8a8a8a") +
                    "\" stroke-width=\"" + (axis ? "2.4" : "1") + "\"");
    // The house number halfway to the next cusp, where the house is wide
    // enough to hold it between its lines.
    const WheelCusp& next = layout.cusps[(i + 1) % layout.cusps.size()];
    const double width = std::fmod(next.angle - cusp.angle + 360.0, 360.0);
    if (next.number == cusp.number % 12 + 1 && width >= kNarrowestNumberedHouse) {
      const Point2 at = Polar(kHouseNumberRadius, cusp.angle + width / 2.0);
      svg += Text({at.X, at.Y + 5.0}, 14.0, std::to_string(cusp.number),
                  "text-anchor=\"middle\" fill=\"#555555\" class=\"house-number\"");
    }
  }

  // The degree of every cusp outside the ring, the four angles named.
  std::vector<double> angles;
  for (const WheelCusp& cusp : layout.cusps) angles.push_back(cusp.angle);
  const std::vector<double> labelAngles = SpreadAngles(angles, kCuspLabelSeparation);
  for (std::size_t i = 0; i < layout.cusps.size(); ++i) {
    const WheelCusp& cusp = layout.cusps[i];
    if (IsAxis(cusp.number)) {
      const std::string_view name = AxisName(cusp.number, system);
      std::vector<LabelRow> rows = {{{std::string(name), {}, name.size() == 2 ? 17.0 : 13.0, true, "#111111"}},
                                    DegreeRow(cusp.longitude, 15.0)};
      std::string attributes;
      if (name.size() == 2) {
        attributes = "class=\"angle-label\" data-angle=\"" + std::string(name) + "\"";
      } else {
        // Not the angle itself: the system says what the cusp is.
        rows.insert(rows.begin() + 1,
                    LabelRow{{std::string(HouseSystemEnglishName(system)), {}, 10.5, false, "#555555"}});
        attributes = "class=\"cusp-label\"";
      }
      svg += OuterLabel(rows, labelAngles[i], attributes + " data-cusp=\"" + std::to_string(cusp.number) + "\"");
    } else {
      svg += OuterLabel({DegreeRow(cusp.longitude, 12.5)}, labelAngles[i],
                        "class=\"cusp-label\" data-cusp=\"" + std::to_string(cusp.number) + "\"");
    }
  }
  return svg + "</g>\n";
}

double AngleOfPoint(const WheelLayout& layout, int index) {
  for (const WheelPoint& p : layout.points) {
    if (p.index == index) return p.angle;
  }
  return 0.0;
}

std::string Aspects(const WheelLayout& layout) {
  std::string svg = "<g class=\"aspects\">\n";
  for (const WheelAspect& aspect : layout.aspects) {
    const AspectDefinition& definition = DefinitionOf(aspect.kind);
    const bool soft = aspect.kind == AspectKind::kSextile || aspect.kind == AspectKind::kTrine;
    const double from = AngleOfPoint(layout, aspect.from), to = AngleOfPoint(layout, aspect.To);
    const std::string names =
        "data-from=\"" + XmlText(PointName(aspect.from)) + "\" data-to=\"" + XmlText(PointName(aspect.To)) + "\"";
    svg += Line(Polar(kAspectRadius, from), Polar(kAspectRadius, to),
                "class=\"aspect\" data-aspect=\"" + std::string(definition.name) + "\" " + names + " data-orb=\"" +
                    Number(aspect.departure) + "\" stroke=\"" + std::string(AspectColour(aspect.kind)) +
                    "\" stroke-width=\"" + (soft ? "1.3" : "1.6") + "\"" +
                    (aspect.kind == AspectKind::kSextile ? " stroke-dasharray=\"6 4\"" : ""));
    if (aspect.kind != AspectKind::kConjunction) continue;
    // A conjunction's line is as short as the planets are close: an arc
    // inside the circle joins them, with a dot at each planet.
    double start = from, sweep = std::fmod(to - from + 360.0, 360.0);
    if (sweep > 180.0) {
      start = to;
      sweep = 360.0 - sweep;
    }
    const Point2 a = Polar(kConjunctionRadius, start), b = Polar(kConjunctionRadius, start + sweep);
    svg += "<path class=\"conjunction-mark\" " + names + " d=\"M" + At(a) + " A" + Number(kConjunctionRadius) + " " +
           Number(kConjunctionRadius) + " 0 0 0 " + At(b) + "\" fill=\"none\" stroke=\"" +
           std::string(AspectColour(aspect.kind)) + "\" stroke-width=\"4\" stroke-linecap=\"round\"/>\n";
    svg += Circle(a, 3.5, "fill=\"" + std::string(AspectColour(aspect.kind)) + "\"");
    svg += Circle(b, 3.5, "fill=\"" + std::string(AspectColour(aspect.kind)) + "\"");
  }
  return svg + "</g>\n";
}

// A point's glyph, or its short label where it has none, at `at`. On the
// wheel (`angle` given) the small letter of a glyph stands beside it across
// the label column, counter-clockwise, clear of the degree under it whatever
// the column's direction; in the lists it is raised like an index.
std::string PointSymbol(int index, const Point2& at, double size, std::optional<double> angle = std::nullopt) {
  std::string svg;
  const std::string_view path = PointGlyphPath(index);
  const std::string_view label = PointGlyphLabel(index);
  if (path.empty()) {
    return Text({at.X, at.Y + size * 0.33}, size * 0.8, std::string(label),
                "text-anchor=\"middle\" font-weight=\"bold\" fill=\"#222222\"");
  }
  svg += Glyph(path, at, size, kInk, 1.7);
  if (label.empty()) return svg;
  if (angle) {
    const double radians = *angle * std::numbers::pi / 180.0;
    const Point2 beside{at.X - size * 0.6 * std::sin(radians), at.Y - size * 0.6 * std::cos(radians)};
    svg += Text({beside.X, beside.Y + size * 0.4 * 0.35}, size * 0.4, std::string(label),
                "text-anchor=\"middle\" fill=\"#222222\"");
  } else {
    svg += Text({at.X + size * 0.5, at.Y - size * 0.3}, size * 0.42, std::string(label), "fill=\"#222222\"");
  }
  return svg;
}

std::string Points(const WheelLayout& layout) {
  std::string svg = "<g class=\"points\">\n";
  for (const WheelPoint& p : layout.points) {
    const std::string name = XmlText(PointName(p.index));
    svg += "<g class=\"point\" data-point=\"" + name + "\">\n";
    svg += Circle(Polar(kScaleInnerRadius, p.angle), 3.2,
                  "class=\"point-mark\" data-point=\"" + name + "\" data-longitude=\"" + ExactNumber(p.longitude) +
                      "\" fill=\"#222222\"");
    // The leader from the true place to the glyph.
    svg += "<polyline class=\"leader\" points=\"" + At(Polar(kScaleInnerRadius, p.angle)) + " " +
           At(Polar(kLeaderBendRadius, p.angle)) + " " + At(Polar(kLeaderEndRadius, p.glyphAngle)) +
           "\" fill=\"none\" stroke=\"#777777\" stroke-width=\"0.9\"/>\n";
    svg += PointSymbol(p.index, Polar(kGlyphRadius, p.glyphAngle), 23.0, p.glyphAngle);

    // Degree and minute in the sign, rounded to the minute.
    const SignPosition position = SignPositionOf(std::round(p.longitude * 60.0) / 60.0);
    const Point2 degree = Polar(kDegreeRadius, p.glyphAngle);
    svg += Text({degree.X, degree.Y + 5.0}, 14.0, std::to_string(position.degrees) + "°",
                "text-anchor=\"middle\" fill=\"#222222\"");
    svg += Glyph(SignGlyphPath(position.sign), Polar(kSmallSignRadius, p.glyphAngle), 13.0,
                 ElementOf(position.sign).Ink, 2.0);
    const Point2 minute = Polar(kMinuteRadius, p.glyphAngle);
    svg += Text({minute.X, minute.Y + 4.0}, 11.5, PrintfText("%02d'", position.minutes),
                "text-anchor=\"middle\" fill=\"#444444\"");
    if (p.retrograde) {
      const Point2 r = Polar(kRetrogradeRadius, p.glyphAngle);
      svg += Text({r.X, r.Y + 4.0}, 11.5, "R", "text-anchor=\"middle\" fill=\"#c0392b\" class=\"retrograde\"");
    }
    svg += "</g>\n";
  }
  return svg + "</g>\n";
}

std::string TitleBlock(const ChartRecord& record, std::size_t number, std::size_t count) {
  std::string svg = "<g class=\"title\">\n";
  const std::string name = ReadableText(record.name.View());
  double y = 56.0;
  for (const std::string& part : WrapWords(name.empty() ? "(no name)" : name, 20)) {
    svg += Text({kTitleX, y}, 24.0, part, "font-weight=\"bold\" fill=\"#111111\" class=\"chart-name\"");
    y += 30.0;
  }
  svg +=
      Text({kTitleX, y}, 12.0, "Record " + std::to_string(number) + " of " + std::to_string(count), "fill=\"#777777\"");
  y += 34.0;
  for (const TitleLine& line : ChartTitleLines(record)) {
    svg += Text({kTitleX, y}, 11.0, line.label, "fill=\"#777777\" letter-spacing=\"0.5\"");
    y += 16.0;
    for (const std::string& part : WrapWords(line.value, 34)) {
      svg += Text({kTitleX, y}, 14.0, part, "fill=\"#222222\"");
      y += 18.0;
    }
    y += 8.0;
  }
  return svg + "</g>\n";
}

// One row of the positions: a symbol (a glyph, or words), the degree,
// minute and sign, and the name.
std::string LegendRow(double y, const std::string& symbol, double longitude, const std::string& name) {
  std::string svg = symbol;
  const SignPosition position = SignPositionOf(std::round(longitude * 60.0) / 60.0);
  svg +=
      Text({kLegendX + 30.0, y}, 13.0, PrintfText("%2d°%02d'", position.degrees, position.minutes), "fill=\"#222222\"");
  svg += Glyph(SignGlyphPath(position.sign), {kLegendX + 92.0, y - 5.0}, 12.0, ElementOf(position.sign).Ink, 2.0);
  svg += Text({kLegendX + 108.0, y}, 12.0, name, "fill=\"#555555\"");
  return svg;
}

// The aspect symbols on the 20-unit grid, in the order of kAspectDefinitions.
constexpr std::array<std::string_view, 5> kAspectGlyphPaths = {
    "M-8 3 A5 5 0 1 0 2 3 A5 5 0 1 0 -8 3 M0.6 -0.6 L8 -8",                                             // conjunction
    "M0 -8.5 L0 8.5 M-7.4 -4.25 L7.4 4.25 M-7.4 4.25 L7.4 -4.25",                                       // sextile
    "M-7 -7 L7 -7 L7 7 L-7 7 Z",                                                                        // square
    "M0 -8 L8.5 7 L-8.5 7 Z",                                                                           // trine
    "M-9 6 A3 3 0 1 0 -3 6 A3 3 0 1 0 -9 6 M3 -6 A3 3 0 1 0 9 -6 A3 3 0 1 0 3 -6 M-3.9 3.9 L3.9 -3.9",  // opposition
};

std::string_view AspectGlyphPath(AspectKind kind) {
  for (std::size_t k = 0; k < kAspectDefinitions.size(); ++k) {
    if (kAspectDefinitions[k].kind == kind) return kAspectGlyphPaths[k];
  }
  return {};
}

std::string Legend(const WheelLayout& layout, int system) {
  std::string svg = "<g class=\"legend\">\n";
  const double x = kLegendX;
  double y = 56.0;
  svg += Text({x, y}, 15.0, "Positions", "font-weight=\"bold\" fill=\"#111111\"");
  y += 26.0;
  // The Ascendant and the MC first, where the system gives them.
  for (const WheelCusp& cusp : layout.cusps) {
    if (cusp.number != 1 && cusp.number != 10) continue;
    const std::string name(AxisName(cusp.number, system));
    const bool angle = name.size() == 2;
    svg += "<g class=\"legend-angle\" data-cusp=\"" + std::to_string(cusp.number) + "\">\n";
    svg += LegendRow(y,
                     Text({x + 9.0, y}, angle ? 12.0 : 9.0, angle ? name : "c" + std::to_string(cusp.number),
                          "text-anchor=\"middle\" font-weight=\"bold\" fill=\"#111111\""),
                     cusp.longitude,
                     angle ? (cusp.number == 1 ? "Ascendant" : "Midheaven") : "Cusp " + std::to_string(cusp.number));
    svg += "</g>\n";
    y += 21.0;
  }
  for (const WheelPoint& p : layout.points) {
    svg += LegendRow(y, PointSymbol(p.index, {x + 9.0, y - 5.0}, 15.0), p.longitude,
                     std::string(PointName(p.index)) + (p.retrograde ? " R" : ""));
    y += 21.0;
  }
  y += 20.0;
  svg += Text({x, y}, 15.0, "Aspects (orb)", "font-weight=\"bold\" fill=\"#111111\"");
  y += 24.0;
  for (const AspectDefinition& definition : kAspectDefinitions) {
    svg += Glyph(AspectGlyphPath(definition.kind), {x + 8.0, y - 5.0}, 13.0, AspectColour(definition.kind), 2.0);
    svg += Line({x + 22.0, y - 5.0}, {x + 48.0, y - 5.0},
                "stroke=\"" + std::string(AspectColour(definition.kind)) + "\" stroke-width=\"2\"" +
                    (definition.kind == AspectKind::kSextile ? " stroke-dasharray=\"6 4\"" : ""));
    svg += Text({x + 56.0, y}, 13.0,
                std::string(definition.name) + " " + PrintfText("%g°", definition.angle) + " (" +
                    PrintfText("%g°", definition.Orb) + ")",
                "fill=\"#222222\"");
    y += 21.0;
  }
  return svg + "</g>\n";
}

// The aspect grid in the lower left corner: the planets on the diagonal of a
// triangle, in each cell below it the aspect of its row's and column's
// planets, with its orb in degrees and minutes.
std::string AspectGrid(const WheelLayout& layout) {
  std::vector<const WheelPoint*> planets;
  for (const WheelPoint& p : layout.points) {
    if (p.index >= point::kSun && p.index < point::kSun + 10) planets.push_back(&p);
  }
  if (planets.empty()) return {};
  const double left = kTitleX;
  const double top = kWheelViewHeight - 24.0 - kGridCell * static_cast<double>(planets.size());
  std::string svg = "<g class=\"aspect-grid\">\n";
  svg += Text({left, top - 10.0}, 13.0, "Aspects", "font-weight=\"bold\" fill=\"#111111\"");
  for (std::size_t row = 0; row < planets.size(); ++row) {
    for (std::size_t column = 0; column <= row; ++column) {
      const Point2 corner{left + kGridCell * static_cast<double>(column), top + kGridCell * static_cast<double>(row)};
      const Point2 middle{corner.X + kGridCell / 2.0, corner.Y + kGridCell / 2.0};
      svg += "<rect x=\"" + Number(corner.X) + "\" y=\"" + Number(corner.Y) + "\" width=\"" + Number(kGridCell) +
             "\" height=\"" + Number(kGridCell) + "\" fill=\"" + (row == column ? "#f1f1ec" : "#ffffff") +
             "\" stroke=\"#9a9a9a\" stroke-width=\"0.8\"/>\n";
      if (row == column) {
        svg += PointSymbol(planets[row]->index, middle, 18.0);
        continue;
      }
      const int a = std::min(planets[row]->index, planets[column]->index);
      const int b = std::max(planets[row]->index, planets[column]->index);
      for (const WheelAspect& aspect : layout.aspects) {
        if (aspect.from != a || aspect.To != b) continue;
        const long long minutes = std::llround(aspect.departure * 60.0);
        svg += "<g class=\"aspect-cell\" data-aspect=\"" + std::string(DefinitionOf(aspect.kind).name) +
               "\" data-from=\"" + XmlText(PointName(a)) + "\" data-to=\"" + XmlText(PointName(b)) + "\">\n";
        svg += Glyph(AspectGlyphPath(aspect.kind), {middle.X, middle.Y - 5.0}, 12.0, AspectColour(aspect.kind), 2.0);
        svg += Text({middle.X, middle.Y + 12.0}, 8.5, PrintfText("%lld°%02lld'", minutes / 60, minutes % 60),
                    "text-anchor=\"middle\" fill=\"#444444\"");
        svg += "</g>\n";
      }
    }
  }
  return svg + "</g>\n";
}

// In place of the wheel of a record without a valid date.
std::string NoChartMessage() {
  return "<g class=\"no-chart\">\n" +
         Text({kWheelCentreX, kWheelCentreY - 10.0}, 26.0, "No wheel: the record holds no valid date",
              "text-anchor=\"middle\" font-weight=\"bold\" fill=\"#555555\"") +
         Text({kWheelCentreX, kWheelCentreY + 24.0}, 16.0, "its positions and houses were not computed",
              "text-anchor=\"middle\" fill=\"#777777\"") +
         "</g>\n";
}

}  // namespace

std::string ChartWheelSvg(const ChartRecord& record, std::size_t number, std::size_t count) {
  const WheelLayout layout = LayOutWheel(record);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart-wheel\" viewBox=\"0 0 " + Number(kWheelViewWidth) +
         " " + Number(kWheelViewHeight) + "\" font-family=\"" + std::string(kFont) + "\" data-record=\"" +
         std::to_string(number) + "\" data-houses=\"" + (layout.hasHouses ? "yes" : "no") +
         "\" data-longitude-at-nine-o-clock=\"" + ExactNumber(layout.longitudeAtNineOClock) + "\">\n";
  svg += "<title>" + XmlText(ReadableText(record.name.View())) + "</title>\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + Number(kWheelViewWidth) + "\" height=\"" + Number(kWheelViewHeight) +
         "\" fill=\"#ffffff\"/>\n";
  svg += TitleBlock(record, number, count);
  if (!layout.hasDate) return svg + NoChartMessage() + "</svg>\n";

  svg += ZodiacRing(layout);
  svg += Circle({kWheelCentreX, kWheelCentreY}, kHouseOuterRadius, "fill=\"#ffffff\" stroke=\"#222222\"");
  if (layout.hasHouses) {
    svg += Houses(layout, record.houseSystem);
  } else {
    svg += Circle({kWheelCentreX, kWheelCentreY}, kAspectRadius, "fill=\"#fbfbf8\" stroke=\"#222222\"");
  }
  svg += Aspects(layout);
  svg += Points(layout);
  svg += Legend(layout, record.houseSystem);
  svg += AspectGrid(layout);
  return svg + "</svg>\n";
}

}  // namespace dat2vlb
