#include "app/chart_wheel_svg.h"

#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "app/chart_glyphs.h"
#include "app/chart_wheel.h"
#include "app/escaping.h"
#include "app/vlbdump_names.h"
#include "app/vlbdump_text.h"
#include "app/vlbdump_values.h"

namespace dat2vlb {
namespace {

// Radii of the rings, from the outside in.
constexpr double kAxisLabelRadius = 492.0;  // AC, MC, DC, IC
constexpr double kOuterRadius = 470.0;      // the zodiac ring's outer edge
constexpr double kSignRadius = 440.0;       // the sign glyphs
constexpr double kSignInnerRadius = 410.0;  // the zodiac ring's inner edge and the degree scale's outer one
constexpr double kScaleInnerRadius = 395.0; // the degree scale's inner edge, where the point marks lie
constexpr double kLeaderBendRadius = 385.0;
constexpr double kLeaderEndRadius = 376.0;
constexpr double kGlyphRadius = 362.0;
constexpr double kDegreeRadius = 333.0;
constexpr double kSmallSignRadius = 312.0;
constexpr double kMinuteRadius = 292.0;
constexpr double kRetrogradeRadius = 274.0;
constexpr double kHouseOuterRadius = 250.0;
constexpr double kHouseNumberRadius = 231.0;
constexpr double kAspectRadius = 212.0;      // the house ring's inner edge and the aspects' circle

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
  return {kWheelCentreX + radius * std::cos(radians), kWheelCentreY - radius * std::sin(radians)};
}

std::string Number(double value) {
  const double rounded = std::round(value * 100.0) / 100.0;
  return PrintfText("%.2f", rounded == 0.0 ? 0.0 : rounded);
}

std::string At(const Point2& p) { return Number(p.X) + " " + Number(p.Y); }

std::string Line(const Point2& from, const Point2& to, const std::string& attributes) {
  return "<line x1=\"" + Number(from.X) + "\" y1=\"" + Number(from.Y) + "\" x2=\"" + Number(to.X) + "\" y2=\"" +
         Number(to.Y) + "\" " + attributes + "/>\n";
}

std::string Circle(const Point2& centre, double radius, const std::string& attributes) {
  return "<circle cx=\"" + Number(centre.X) + "\" cy=\"" + Number(centre.Y) + "\" r=\"" + Number(radius) + "\" " +
         attributes + "/>\n";
}

std::string Text(const Point2& at, double size, const std::string& utf8, const std::string& attributes = "") {
  return "<text x=\"" + Number(at.X) + "\" y=\"" + Number(at.Y) + "\" font-size=\"" + Number(size) + "\" " +
         attributes + ">" + XmlText(utf8) + "</text>\n";
}

// A glyph path (drawn on the 20-unit grid) centred at `at`, `size` units
// across.
std::string Glyph(std::string_view path, const Point2& at, double size, std::string_view colour,
                  double strokeWidth = 1.6) {
  const double scale = size / 20.0;
  return "<path transform=\"translate(" + At(at) + ") scale(" + Number(scale) + ")\" d=\"" + std::string(path) +
         "\" fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"" + Number(strokeWidth) +
         "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
}

// A ring sector between two angles (counter-clockwise from `from` to `to`).
std::string Sector(double inner, double outer, double from, double to, const std::string& attributes) {
  const Point2 a = Polar(outer, from), b = Polar(outer, to), c = Polar(inner, to), d = Polar(inner, from);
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

const ElementColours& ElementOf(int sign) { return kElements[sign % 4]; }

std::string_view AspectColour(AspectKind kind) {
  switch (kind) {
    case AspectKind::kConjunction: return "#b8860b";
    case AspectKind::kSextile: return "#1f77b4";
    case AspectKind::kSquare: return "#d62728";
    case AspectKind::kTrine: return "#2ca02c";
    case AspectKind::kOpposition: return "#8e24aa";
  }
  return kInk;
}

std::string ZodiacRing(double atNineOClock) {
  std::string svg = "<g class=\"zodiac\">\n";
  for (int sign = 0; sign < 12; ++sign) {
    const double from = WheelAngle(30.0 * sign, atNineOClock);
    svg += Sector(kSignInnerRadius, kOuterRadius, from, from + 30.0,
                  "fill=\"" + std::string(ElementOf(sign).fill) + "\" stroke=\"" + std::string(kInk) +
                      "\" stroke-width=\"1\" data-sign=\"" + std::string(SignAbbreviation(sign)) + "\"");
    svg += Glyph(SignGlyphPath(sign), Polar(kSignRadius, from + 15.0), 30.0, ElementOf(sign).Ink, 1.5);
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

std::string_view AxisName(int cusp) {
  switch (cusp) {
    case 1: return "AC";
    case 4: return "IC";
    case 7: return "DC";
    case 10: return "MC";
  }
  return {};
}

std::string Houses(const WheelLayout& layout) {
  std::string svg = "<g class=\"houses\">\n";
  svg += Circle({kWheelCentreX, kWheelCentreY}, kHouseOuterRadius, "fill=\"#ffffff\" stroke=\"#222222\"");
  svg += Circle({kWheelCentreX, kWheelCentreY}, kAspectRadius, "fill=\"#fbfbf8\" stroke=\"#222222\"");
  for (std::size_t i = 0; i < layout.cusps.size(); ++i) {
    const WheelCusp& cusp = layout.cusps[i];
    const std::string_view axis = AxisName(cusp.number);
    const bool angular = !axis.empty();
    const double outer = angular ? kOuterRadius + 14.0 : kSignInnerRadius;
    svg += Line(Polar(kAspectRadius, cusp.angle), Polar(outer, cusp.angle),
                "class=\"cusp\" data-cusp=\"" + std::to_string(cusp.number) + "\" data-longitude=\"" +
                    ExactNumber(cusp.longitude) + "\" stroke=\"" + (angular ? "#111111" : "#8a8a8a") +
                    "\" stroke-width=\"" + (angular ? "2.4" : "1") + "\"");
    if (angular) {
      const Point2 label = Polar(kAxisLabelRadius, cusp.angle);
      svg += Text({label.X, label.Y + 6.0}, 17.0, std::string(axis),
                  "text-anchor=\"middle\" font-weight=\"bold\" fill=\"#111111\"");
    }
    // The house number halfway to the next cusp.
    const WheelCusp& next = layout.cusps[(i + 1) % layout.cusps.size()];
    if (next.number == cusp.number % 12 + 1) {
      double width = std::fmod(next.angle - cusp.angle + 360.0, 360.0);
      const Point2 at = Polar(kHouseNumberRadius, cusp.angle + width / 2.0);
      svg += Text({at.X, at.Y + 5.0}, 14.0, std::to_string(cusp.number),
                  "text-anchor=\"middle\" fill=\"#555555\" class=\"house-number\"");
    }
  }
  return svg + "</g>\n";
}

std::string Aspects(const WheelLayout& layout) {
  std::string svg = "<g class=\"aspects\">\n";
  auto angleOf = [&layout](int index) {
    for (const WheelPoint& p : layout.points) {
      if (p.index == index) return p.angle;
    }
    return 0.0;
  };
  for (const WheelAspect& aspect : layout.aspects) {
    const AspectDefinition& definition = DefinitionOf(aspect.kind);
    const bool soft = aspect.kind == AspectKind::kSextile || aspect.kind == AspectKind::kTrine;
    svg += Line(Polar(kAspectRadius, angleOf(aspect.from)), Polar(kAspectRadius, angleOf(aspect.To)),
                "class=\"aspect\" data-aspect=\"" + std::string(definition.name) + "\" data-from=\"" +
                    XmlText(PointName(aspect.from)) + "\" data-to=\"" + XmlText(PointName(aspect.To)) +
                    "\" data-orb=\"" + Number(aspect.departure) + "\" stroke=\"" +
                    std::string(AspectColour(aspect.kind)) + "\" stroke-width=\"" + (soft ? "1.3" : "1.6") + "\"" +
                    (aspect.kind == AspectKind::kSextile ? " stroke-dasharray=\"6 4\"" : ""));
  }
  return svg + "</g>\n";
}

// A point's glyph, or its short label where it has none, at `at`.
std::string PointSymbol(int index, const Point2& at, double size) {
  std::string svg;
  const std::string_view path = PointGlyphPath(index);
  const std::string_view label = PointGlyphLabel(index);
  if (path.empty()) {
    return Text({at.X, at.Y + size * 0.33}, size * 0.8, std::string(label),
                "text-anchor=\"middle\" font-weight=\"bold\" fill=\"#222222\"");
  }
  svg += Glyph(path, at, size, kInk, 1.7);
  if (!label.empty()) {
    // Raised, like an index, so that it keeps clear of the degree beside.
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
    svg += PointSymbol(p.index, Polar(kGlyphRadius, p.glyphAngle), 23.0);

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

// Lines of a block of text: each label over its wrapped value.
std::string TextBlock(double x, double y, const std::vector<HeadLine>& lines, std::size_t columns) {
  std::string svg;
  for (const HeadLine& line : lines) {
    svg += Text({x, y}, 11.0, line.label, "fill=\"#777777\" letter-spacing=\"0.5\"");
    y += 16.0;
    for (const std::string& part : WrapWords(line.value, columns)) {
      svg += Text({x, y}, 14.0, part, "fill=\"#222222\"");
      y += 18.0;
    }
    y += 8.0;
  }
  return svg;
}

std::string TitleBlock(const ChartRecord& record, std::size_t number, std::size_t count) {
  std::string svg = "<g class=\"title\">\n";
  std::vector<HeadLine> lines = HeadLines(record);
  const std::string name = lines.front().value;
  lines.erase(lines.begin());
  double y = 56.0;
  for (const std::string& part : WrapWords(name.empty() ? "(no name)" : name, 22)) {
    svg += Text({30.0, y}, 24.0, part, "font-weight=\"bold\" fill=\"#111111\" class=\"chart-name\"");
    y += 30.0;
  }
  svg += Text({30.0, y}, 12.0, "Record " + std::to_string(number) + " of " + std::to_string(count),
              "fill=\"#777777\"");
  svg += TextBlock(30.0, y + 34.0, lines, 32);
  return svg + "</g>\n";
}

std::string Legend(const WheelLayout& layout) {
  std::string svg = "<g class=\"legend\">\n";
  const double x = 1330.0;
  double y = 56.0;
  svg += Text({x, y}, 15.0, "Positions", "font-weight=\"bold\" fill=\"#111111\"");
  y += 26.0;
  for (const WheelPoint& p : layout.points) {
    svg += PointSymbol(p.index, {x + 9.0, y - 5.0}, 15.0);
    const SignPosition position = SignPositionOf(std::round(p.longitude * 60.0) / 60.0);
    svg += Text({x + 30.0, y}, 13.0, PrintfText("%2d°%02d'", position.degrees, position.minutes),
                "fill=\"#222222\"");
    svg += Glyph(SignGlyphPath(position.sign), {x + 92.0, y - 5.0}, 12.0, ElementOf(position.sign).Ink, 2.0);
    svg += Text({x + 108.0, y}, 12.0, std::string(PointName(p.index)) + (p.retrograde ? " R" : ""),
                "fill=\"#555555\"");
    y += 21.0;
  }
  y += 20.0;
  svg += Text({x, y}, 15.0, "Aspects (orb)", "font-weight=\"bold\" fill=\"#111111\"");
  y += 24.0;
  for (const AspectDefinition& definition : kAspectDefinitions) {
    svg += Line({x, y - 5.0}, {x + 30.0, y - 5.0},
                "stroke=\"" + std::string(AspectColour(definition.kind)) + "\" stroke-width=\"2\"" +
                    (definition.kind == AspectKind::kSextile ? " stroke-dasharray=\"6 4\"" : ""));
    svg += Text({x + 40.0, y}, 13.0,
                std::string(definition.name) + " " + PrintfText("%g°", definition.angle) + " (" +
                    PrintfText("%g°", definition.Orb) + ")",
                "fill=\"#222222\"");
    y += 21.0;
  }
  return svg + "</g>\n";
}

}  // namespace

std::string ChartWheelSvg(const ChartRecord& record, std::size_t number, std::size_t count) {
  const WheelLayout layout = LayOutWheel(record);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + Number(kWheelViewWidth) + " " +
         Number(kWheelViewHeight) + "\" width=\"" + Number(kWheelViewWidth) + "\" height=\"" +
         Number(kWheelViewHeight) + "\" font-family=\"" + std::string(kFont) + "\" data-record=\"" +
         std::to_string(number) + "\" data-houses=\"" + (layout.hasHouses ? "yes" : "no") +
         "\" data-longitude-at-nine-o-clock=\"" + ExactNumber(layout.longitudeAtNineOClock) + "\">\n";
  svg += "<title>" + XmlText(ReadableText(record.name.View())) + "</title>\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + Number(kWheelViewWidth) + "\" height=\"" + Number(kWheelViewHeight) +
         "\" fill=\"#ffffff\"/>\n";
  svg += ZodiacRing(layout.longitudeAtNineOClock);
  svg += Circle({kWheelCentreX, kWheelCentreY}, kHouseOuterRadius, "fill=\"#ffffff\" stroke=\"#222222\"");
  if (layout.hasHouses) {
    svg += Houses(layout);
  } else {
    svg += Circle({kWheelCentreX, kWheelCentreY}, kAspectRadius, "fill=\"#fbfbf8\" stroke=\"#222222\"");
  }
  svg += Aspects(layout);
  svg += Points(layout);
  svg += TitleBlock(record, number, count);
  svg += Legend(layout);
  return svg + "</svg>\n";
}

}  // namespace dat2vlb
