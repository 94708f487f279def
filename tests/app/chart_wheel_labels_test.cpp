// The chart wheel as a reader looks at it: no axis, cusp, aspect or sign line
// runs through a label, over the 3,000 varied charts of the golden test; the
// angles and every cusp carry their degrees; conjunctions are marked and the
// aspect grid holds exactly the aspects drawn; a record without a date draws
// a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/chart_wheel.h"
#include "app/chart_wheel_svg.h"
#include "library/library_reader.h"
#include "support/library_image.h"
#include "support/paths.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/whole_library.h"

namespace dat2vlb {

using detail::ChartPoint;
using detail::ChartRecord;
using detail::kNotComputed;
namespace point = detail::point;

using testing::LibraryContents;
using testing::ReadLibrary;

namespace {

// One element of an SVG text: its tag, attributes and, for <text>, what it
// says (entities read).
struct Element {
  std::string Tag;
  std::map<std::string, std::string> attributes;
  std::string content;

  double Number(const std::string& name) const { return std::stod(attributes.at(name)); }
  bool Has(const std::string& name) const { return attributes.count(name) != 0; }
  std::string Get(const std::string& name) const { return Has(name) ? attributes.at(name) : ""; }
};

std::string WithEntitiesRead(std::string text) {
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities) {
    for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, std::string(entity).size(), character);
    }
  }
  return text;
}

// Every element of the drawing in order (a plain scan: the writer puts
// each attribute in double quotes and nests no markup in a <text>).
std::vector<Element> ElementsOf(const std::string& svg) {
  std::vector<Element> elements;
  for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
    if (svg[at + 1] == '/' || svg[at + 1] == '?' || svg[at + 1] == '!') continue;
    const std::size_t end = svg.find('>', at);
    Element e;
    std::size_t i = at + 1;
    while (i < end && svg[i] != ' ' && svg[i] != '/' && svg[i] != '>') e.Tag += svg[i++];
    while (i < end) {
      const std::size_t equals = svg.find("=\"", i);
      if (equals == std::string::npos || equals > end) break;
      std::size_t nameStart = equals;
      while (nameStart > i && svg[nameStart - 1] != ' ') --nameStart;
      const std::size_t valueEnd = svg.find('"', equals + 2);
      e.attributes[svg.substr(nameStart, equals - nameStart)] = svg.substr(equals + 2, valueEnd - equals - 2);
      i = valueEnd + 1;
    }
    if (e.Tag == "text") e.content = WithEntitiesRead(svg.substr(end + 1, svg.find("</text>", end) - end - 1));
    elements.push_back(std::move(e));
  }
  return elements;
}

struct Box {
  double left, Top, right, bottom;
  std::string what;
};

std::size_t Characters(const std::string& utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The box a label takes, reckoned generously for any sans-serif font: a
// character at most 0.66 em wide (0.8 em in bold), from 0.8 em above the
// baseline to 0.22 em below; a glyph the whole of its 20-unit square.
std::vector<Box> LabelBoxes(const std::vector<Element>& elements) {
  std::vector<Box> boxes;
  for (const Element& e : elements) {
    if (e.Tag == "text") {
      const double size = e.Number("font-size");
      const double width =
          static_cast<double>(Characters(e.content)) * size * (e.Get("font-weight") == "bold" ? 0.8 : 0.66);
      double left = e.Number("x");
      if (e.Get("text-anchor") == "middle") left -= width / 2;
      if (e.Get("text-anchor") == "end") left -= width;
      const double y = e.Number("y");
      boxes.push_back({left, y - 0.8 * size, left + width, y + 0.22 * size, "text \"" + e.content + "\""});
    } else if (e.Tag == "path" && e.Get("transform").starts_with("translate(")) {
      double x = 0, y = 0, scale = 0;
      EXPECT_EQ(std::sscanf(e.Get("transform").c_str(), "translate(%lf %lf) scale(%lf)", &x, &y, &scale), 3)
          << e.Get("transform");
      const double half = 10.0 * scale + 1.0;
      boxes.push_back({x - half, y - half, x + half, y + half, "glyph at " + e.Get("transform")});
    }
  }
  return boxes;
}

struct Segment {
  double X1, Y1, X2, Y2;
  std::string what;
};

std::vector<Segment> LinesOfTheWheel(const std::vector<Element>& elements) {
  std::vector<Segment> lines;
  for (const Element& e : elements) {
    if (e.Tag != "line") continue;
    const std::string kind = e.Get("class");
    if (kind != "cusp" && kind != "aspect" && kind != "sign-line") continue;
    std::string what = kind;
    if (kind == "cusp") what += " " + e.Get("data-cusp");
    if (kind == "aspect") what += " " + e.Get("data-from") + "-" + e.Get("data-to");
    if (kind == "sign-line") what += " at " + e.Get("data-longitude");
    lines.push_back({e.Number("x1"), e.Number("y1"), e.Number("x2"), e.Number("y2"), what});
  }
  return lines;
}

// Whether the segment runs through the box (Liang-Barsky clipping).
bool Crosses(const Segment& s, const Box& b) {
  double from = 0.0, to = 1.0;
  const double dx = s.X2 - s.X1, dy = s.Y2 - s.Y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {s.X1 - b.left, b.right - s.X1, s.Y1 - b.Top, b.bottom - s.Y1};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0.0) {
      if (q[k] < 0.0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0.0) {
      from = std::max(from, t);
    } else {
      to = std::min(to, t);
    }
    if (from > to) return false;
  }
  return true;
}

// The crossings of one drawing, as text; empty where there are none.
std::vector<std::string> Crossings(const std::string& svg) {
  const std::vector<Element> elements = ElementsOf(svg);
  const std::vector<Box> boxes = LabelBoxes(elements);
  const std::vector<Segment> lines = LinesOfTheWheel(elements);
  std::vector<std::string> found;
  for (const Segment& line : lines) {
    for (const Box& box : boxes) {
      if (Crosses(line, box)) found.push_back(line.what + " through " + box.what);
    }
  }
  return found;
}

// The boxes of each group of the drawing whose opening tag begins with
// `opening` (a point's label column, a cusp's label outside the ring).
std::vector<std::vector<Box>> GroupBoxes(const std::string& svg, const std::string& opening) {
  std::vector<std::vector<Box>> groups;
  for (std::size_t at = svg.find(opening); at != std::string::npos; at = svg.find(opening, at + 1)) {
    const std::size_t end = svg.find("</g>", at);
    groups.push_back(LabelBoxes(ElementsOf(svg.substr(at, end - at))));
  }
  return groups;
}

bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.Top < b.bottom && b.Top < a.bottom;
}

// The pairs of groups of which some box of one overlaps some box of the other.
std::size_t OverlappingGroups(const std::vector<std::vector<Box>>& groups) {
  std::size_t pairs = 0;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    for (std::size_t j = i + 1; j < groups.size(); ++j) {
      bool overlap = false;
      for (const Box& a : groups[i]) {
        for (const Box& b : groups[j]) overlap = overlap || Overlap(a, b);
      }
      if (overlap) ++pairs;
    }
  }
  return pairs;
}

LibraryContents Varied() { return ReadLibrary(testing::SourcePath("tests/fixtures/golden/varied.vlb")); }

TEST(ChartWheelLabels, NoLineCrossesALabelAndNoLabelAnotherInAnyOfTheVariedCharts) {
  const LibraryContents library = Varied();
  ASSERT_EQ(library.records.size(), 3000u);
  std::size_t drawn = 0, lines = 0, labels = 0, failed = 0, overlapping = 0;
  for (std::size_t n = 0; n < library.records.size(); ++n) {
    const std::string svg = ChartWheelSvg(library.records[n], n + 1, library.records.size());
    const std::vector<Element> elements = ElementsOf(svg);
    lines += LinesOfTheWheel(elements).size();
    labels += LabelBoxes(elements).size();
    const std::vector<std::string> crossings = Crossings(svg);
    if (library.records[n].Day != -1) ++drawn;
    if (!crossings.empty() && ++failed <= 5) {
      ADD_FAILURE() << "record " << n + 1 << ": " << crossings.size() << " crossings, first: " << crossings.front();
    }
    // Nor do the labels overlap one another: the points' columns, and the
    // cusps' labels outside the ring.
    const std::size_t points = OverlappingGroups(GroupBoxes(svg, "<g class=\"point\" "));
    std::vector<std::vector<Box>> outer = GroupBoxes(svg, "<g class=\"angle-label\" ");
    for (auto& group : GroupBoxes(svg, "<g class=\"cusp-label\" ")) outer.push_back(group);
    const std::size_t cusps = OverlappingGroups(outer);
    if ((points != 0 || cusps != 0) && ++overlapping <= 5) {
      ADD_FAILURE() << "record " << n + 1 << ": " << points << " pairs of points' labels and " << cusps
                    << " of cusps' labels overlap";
    }
  }
  EXPECT_EQ(failed, 0u);
  EXPECT_EQ(overlapping, 0u);
  // The test looked at something: wheels with their lines and labels.
  EXPECT_GT(drawn, 2500u);
  EXPECT_GT(lines, 3000u * 24u);
  EXPECT_GT(labels, 3000u * 60u);
}

TEST(ChartWheelLabels, TheCrossingTestSeesACrossing) {
  // A line through the middle of a box, one beside it and one ending short.
  const Box box{100, 100, 120, 110, "box"};
  EXPECT_TRUE(Crosses({90, 105, 130, 105, "through"}, box));
  EXPECT_TRUE(Crosses({110, 90, 110, 120, "down through"}, box));
  EXPECT_FALSE(Crosses({90, 95, 130, 95, "above"}, box));
  EXPECT_FALSE(Crosses({90, 105, 99, 105, "short"}, box));
  // The wheel's labels are where the test looks for them: a cusp line drawn
  // through a point's degree is found.
  ChartRecord record = testing::SampleRecord("Anna", 35489, 27000, 0.1);
  std::string svg = ChartWheelSvg(record, 1, 1);
  ASSERT_TRUE(Crossings(svg).empty());
  const std::size_t degree = svg.find("text-anchor=\"middle\" fill=\"#222222\">");
  ASSERT_NE(degree, std::string::npos);
  const std::size_t x = svg.rfind("<text x=\"", degree);
  const Element text = ElementsOf(svg.substr(x, svg.find("</text>", x) + 7 - x)).front();
  svg.insert(x, "<line class=\"cusp\" data-cusp=\"13\" x1=\"" + std::to_string(text.Number("x") - 30) + "\" y1=\"" +
                    std::to_string(text.Number("y") - 4) + "\" x2=\"" + std::to_string(text.Number("x") + 30) +
                    "\" y2=\"" + std::to_string(text.Number("y") - 4) + "\"/>\n");
  EXPECT_EQ(Crossings(svg).size(), 1u);
}

// The sample's charts, as the converter writes them.
std::vector<ChartRecord> SampleCharts() {
  const testing::TempDir dir;
  const auto convert =
      testing::RunProgram(DAT2VLB_PROGRAM, {testing::SourcePath("examples/sample.dat")}, dir.Path().string());
  EXPECT_EQ(convert.exitCode, 0) << convert.err;
  return ReadLibrary(dir.File("sample.vlb")).records;
}

// The texts inside the first group whose opening tag holds `marker`.
std::string TextsOfGroup(const std::string& svg, const std::string& marker) {
  const std::size_t start = svg.find(marker);
  if (start == std::string::npos) return "(no " + marker + ")";
  const std::size_t end = svg.find("</g>", start);
  std::string texts;
  for (const Element& e : ElementsOf(svg.substr(start - 3, end - start + 3))) {
    if (e.Tag == "text") texts += (texts.empty() ? "" : " ") + e.content;
  }
  return texts;
}

TEST(ChartWheelLabels, TheAnglesAndEveryCuspCarryTheirDegrees) {
  const std::vector<ChartRecord> charts = SampleCharts();
  ASSERT_EQ(charts.size(), 20u);
  // Anna Petrova, Placidus: AC 17°29' Pisces, MC 26°08' Sagittarius.
  const std::string anna = ChartWheelSvg(charts[0], 1, 20);
  EXPECT_EQ(TextsOfGroup(anna, "class=\"angle-label\" data-angle=\"AC\""), "AC 17° 29'");
  EXPECT_EQ(TextsOfGroup(anna, "class=\"angle-label\" data-angle=\"MC\""), "MC 26° 08'");
  EXPECT_EQ(TextsOfGroup(anna, "class=\"angle-label\" data-angle=\"DC\""), "DC 17° 29'");
  EXPECT_EQ(TextsOfGroup(anna, "class=\"angle-label\" data-angle=\"IC\""), "IC 26° 08'");
  for (int cusp : {2, 3, 5, 6, 8, 9, 11, 12}) {
    const std::size_t index = static_cast<std::size_t>(point::kFirstCusp + cusp - 1);
    const double longitude = std::round(charts[0].points[index].longitude * 60.0) / 60.0;
    const int degree = static_cast<int>(std::fmod(longitude, 30.0));
    const int minute = static_cast<int>(std::lround((longitude - std::floor(longitude)) * 60.0)) % 60;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%d° %02d'", degree, minute);
    EXPECT_EQ(TextsOfGroup(anna, "class=\"cusp-label\" data-cusp=\"" + std::to_string(cusp) + "\""), expected)
        << "cusp " << cusp;
  }
  // The positions list the Ascendant and the MC.
  const std::string legend = TextsOfGroup(anna, "class=\"legend-angle\" data-cusp=\"1\"");
  EXPECT_EQ(legend, "AC 17°29' Ascendant");
  EXPECT_EQ(TextsOfGroup(anna, "class=\"legend-angle\" data-cusp=\"10\""), "MC 26°08' Midheaven");
  EXPECT_NE(anna.find("<g class=\"legend\">"), std::string::npos);

  // Murmansk, above the polar circle: equal houses from the MC, whose cusp 1
  // is MC + 90°, not the rising degree.
  const ChartRecord& polar = charts[7];
  ASSERT_EQ(polar.houseSystem, 4);
  const std::string svg = ChartWheelSvg(polar, 8, 20);
  EXPECT_EQ(svg.find("data-angle=\"AC\""), std::string::npos);
  EXPECT_EQ(svg.find("data-angle=\"DC\""), std::string::npos);
  EXPECT_EQ(TextsOfGroup(svg, "class=\"cusp-label\" data-cusp=\"1\""), "cusp 1 equal from the MC 13° 42'");
  EXPECT_EQ(TextsOfGroup(svg, "class=\"angle-label\" data-angle=\"MC\""), "MC 13° 42'");
  EXPECT_EQ(TextsOfGroup(svg, "class=\"legend-angle\" data-cusp=\"1\""), "c1 13°42' Cusp 1");
}

TEST(ChartWheelLabels, ConjunctionsAreMarkedAndTheGridHoldsEveryAspect) {
  std::size_t conjunctions = 0, cells = 0;
  for (const ChartRecord& record : SampleCharts()) {
    const std::string svg = ChartWheelSvg(record, 1, 1);
    const std::vector<Element> elements = ElementsOf(svg);
    std::set<std::tuple<std::string, std::string, std::string>> lines, grid;
    std::set<std::pair<std::string, std::string>> conjunctionLines, marks;
    for (const Element& e : elements) {
      const auto key = std::make_tuple(e.Get("data-aspect"), e.Get("data-from"), e.Get("data-to"));
      if (e.Tag == "line" && e.Get("class") == "aspect") {
        lines.insert(key);
        if (e.Get("data-aspect") == "conjunction") conjunctionLines.insert({e.Get("data-from"), e.Get("data-to")});
      }
      if (e.Get("class") == "aspect-cell") grid.insert(key);
      if (e.Get("class") == "conjunction-mark") marks.insert({e.Get("data-from"), e.Get("data-to")});
    }
    EXPECT_EQ(grid, lines) << record.name.View();
    EXPECT_EQ(marks, conjunctionLines) << record.name.View();
    conjunctions += marks.size();
    cells += grid.size();
    if (record.Day != -1) {
      EXPECT_NE(svg.find("<g class=\"aspect-grid\">"), std::string::npos);
    }
  }
  EXPECT_GT(conjunctions, 5u);
  EXPECT_GT(cells, 40u);
}

TEST(ChartWheelLabels, TheDrawingScalesToItsWindowAndARecordWithoutADateDrawsAMessage) {
  ChartRecord record = testing::SampleRecord("Anna", 35489, 27000, 0.1);
  const std::string svg = ChartWheelSvg(record, 1, 1);
  const Element root = ElementsOf(svg).front().Tag == "svg" ? ElementsOf(svg).front() : ElementsOf(svg)[1];
  ASSERT_EQ(root.Tag, "svg");
  EXPECT_EQ(root.Get("viewBox"), "0 0 1800.00 1160.00");
  EXPECT_FALSE(root.Has("width"));
  EXPECT_FALSE(root.Has("height"));

  ChartRecord undated = testing::SampleRecord("Nobody", -1, 43200, 0.3);
  for (ChartPoint& p : undated.points) p.longitude = kNotComputed;
  const std::string message = ChartWheelSvg(undated, 1, 1);
  EXPECT_EQ(message.find("class=\"zodiac\""), std::string::npos);
  EXPECT_EQ(message.find("class=\"point-mark\""), std::string::npos);
  EXPECT_EQ(TextsOfGroup(message, "class=\"no-chart\""),
            "No wheel: the record holds no valid date its positions and houses were not computed");
  EXPECT_NE(message.find("class=\"chart-name\">Nobody</text>"), std::string::npos);
}

}  // namespace
}  // namespace dat2vlb
