// The chart wheel read back as a script reads it: every mark at its
// longitude, the Ascendant at 9 o'clock, the cusps where the record puts
// them and exactly the aspects the positions imply.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

#include "app/chart_wheel.h"
#include "app/chart_wheel_svg.h"
#include "app/vlbdump.h"
#include "library/library_reader.h"
#include "support/library_image.h"
#include "support/paths.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/whole_library.h"

namespace dat2vlb {

using detail::ChartRecord;
using detail::kNotComputed;
namespace point = detail::point;

using testing::LibraryContents;
using testing::ReadLibrary;

namespace {

using Attributes = std::map<std::string, std::string>;

// The attributes of every element `tag` of an SVG text.
std::vector<Attributes> ElementsOf(const std::string& svg, const std::string& tag) {
  std::vector<Attributes> elements;
  const std::regex element("<" + tag + "\\s([^>]*)>");
  const std::regex attribute("([A-Za-z_:][-A-Za-z0-9_:.]*)=\"([^\"]*)\"");
  for (auto e = std::sregex_iterator(svg.begin(), svg.end(), element); e != std::sregex_iterator(); ++e) {
    Attributes attributes;
    const std::string inside = (*e)[1];
    for (auto a = std::sregex_iterator(inside.begin(), inside.end(), attribute); a != std::sregex_iterator(); ++a) {
      attributes[(*a)[1]] = (*a)[2];
    }
    elements.push_back(attributes);
  }
  return elements;
}

std::vector<Attributes> WithClass(const std::vector<Attributes>& elements, const std::string& className) {
  std::vector<Attributes> found;
  for (const Attributes& e : elements) {
    if (e.count("class") && e.at("class") == className) found.push_back(e);
  }
  return found;
}

double Reduced(double degrees) {
  double r = std::fmod(degrees, 360.0);
  return r < 0 ? r + 360.0 : r;
}

// The smallest difference of two angles, degrees.
double AngleBetween(double a, double b) {
  const double d = Reduced(a - b);
  return std::min(d, 360.0 - d);
}

struct Drawing {
  double centreX = 0, centreY = 0;
  std::vector<Attributes> circles, lines;

  explicit Drawing(const std::string& svg) {
    const std::vector<Attributes> root = ElementsOf(svg, "svg");
    std::istringstream box(root.at(0).at("viewBox"));
    double x = 0, y = 0, width = 0, height = 0;
    box >> x >> y >> width >> height;
    centreX = x + width / 2;
    centreY = y + height / 2;
    circles = ElementsOf(svg, "circle");
    lines = ElementsOf(svg, "line");
  }

  // The direction of a place on the drawing from the centre, counter-clockwise
  // from 3 o'clock as one looks at it.
  double AngleOf(double x, double y) const {
    return Reduced(std::atan2(-(y - centreY), x - centreX) * 180.0 / 3.14159265358979323846);
  }
};

// The points a wheel draws, by the names vlbdump gives them.
const std::map<int, std::string> kDrawnPoints = {{1, "Sun"},
                                                 {2, "Moon"},
                                                 {3, "Mercury"},
                                                 {4, "Venus"},
                                                 {5, "Mars"},
                                                 {6, "Jupiter"},
                                                 {7, "Saturn"},
                                                 {8, "Uranus"},
                                                 {9, "Neptune"},
                                                 {10, "Pluto"},
                                                 {11, "True node"},
                                                 {12, "Mean node"},
                                                 {13, "Chiron"},
                                                 {14, "Lilith (mean apogee)"},
                                                 {29, "Lot of Fortune"},
                                                 {30, "Lot Mars/Saturn"},
                                                 {32, "East Point"},
                                                 {33, "Vertex"}};

// The aspects of the ten planets with the orbs the wheel states:
// conjunction and opposition 8°, trine and square 7°, sextile 5°.
std::set<std::tuple<std::string, std::string, std::string>> ExpectedAspects(const ChartRecord& record) {
  const std::vector<std::pair<std::string, std::pair<double, double>>> kinds = {{"conjunction", {0, 8}},
                                                                                {"sextile", {60, 5}},
                                                                                {"square", {90, 7}},
                                                                                {"trine", {120, 7}},
                                                                                {"opposition", {180, 8}}};
  std::set<std::tuple<std::string, std::string, std::string>> aspects;
  for (int a = 1; a <= 10; ++a) {
    for (int b = a + 1; b <= 10; ++b) {
      const double la = record.points[static_cast<std::size_t>(a)].longitude;
      const double lb = record.points[static_cast<std::size_t>(b)].longitude;
      if (la == kNotComputed || lb == kNotComputed) continue;
      const double separation = AngleBetween(la, lb);
      std::string best;
      double bestOff = 99;
      for (const auto& [name, angleAndOrb] : kinds) {
        const double off = std::fabs(separation - angleAndOrb.first);
        if (off <= angleAndOrb.second && off < bestOff) {
          best = name;
          bestOff = off;
        }
      }
      if (!best.empty()) aspects.insert({best, kDrawnPoints.at(a), kDrawnPoints.at(b)});
    }
  }
  return aspects;
}

// Checks the wheel of `record` as the record implies it.
void CheckWheel(const ChartRecord& record, const std::string& what) {
  const std::string svg = ChartWheelSvg(record, 1, 1);
  const Drawing drawing(svg);
  const double ascendant = record.points[point::kAscendant].longitude;
  const bool houses = ascendant != kNotComputed;
  const double atNine = houses ? ascendant : 0.0;

  // Every computed point has one mark at its longitude; no other does.
  std::set<std::string> marked;
  for (const Attributes& mark : WithClass(drawing.circles, "point-mark")) {
    const std::string name = mark.at("data-point");
    marked.insert(name);
    int index = 0;
    for (const auto& [i, n] : kDrawnPoints) {
      if (n == name) index = i;
    }
    ASSERT_NE(index, 0) << what << ": " << name;
    const double stored = record.points[static_cast<std::size_t>(index)].longitude;
    EXPECT_EQ(std::stod(mark.at("data-longitude")), stored) << what << ": " << name;
    const double angle = drawing.AngleOf(std::stod(mark.at("cx")), std::stod(mark.at("cy")));
    EXPECT_LT(AngleBetween(angle, 180.0 + stored - atNine), 0.01) << what << ": " << name;
  }
  std::set<std::string> computed;
  for (const auto& [index, name] : kDrawnPoints) {
    if (record.points[static_cast<std::size_t>(index)].longitude != kNotComputed) computed.insert(name);
  }
  EXPECT_EQ(marked, computed) << what;

  // The cusps: twelve lines from the centre's direction at their longitudes,
  // the first at 9 o'clock; none without houses.
  const std::vector<Attributes> cusps = WithClass(drawing.lines, "cusp");
  EXPECT_EQ(cusps.size(), houses ? 12u : 0u) << what;
  std::set<int> numbers;
  for (const Attributes& cusp : cusps) {
    const int number = std::stoi(cusp.at("data-cusp"));
    numbers.insert(number);
    const double longitude = record.points[static_cast<std::size_t>(point::kFirstCusp + number - 1)].longitude;
    for (const char* end : {"1", "2"}) {
      const double angle =
          drawing.AngleOf(std::stod(cusp.at(std::string("x") + end)), std::stod(cusp.at(std::string("y") + end)));
      EXPECT_LT(AngleBetween(angle, 180.0 + longitude - ascendant), 0.01) << what << ": cusp " << number;
    }
    if (number == 1) {
      EXPECT_NEAR(std::stod(cusp.at("y1")), drawing.centreY, 0.01) << what;
      EXPECT_NEAR(std::stod(cusp.at("y2")), drawing.centreY, 0.01) << what;
      EXPECT_LT(std::stod(cusp.at("x2")), drawing.centreX) << what;  // to the left: 9 o'clock
    }
  }
  if (houses) {
    EXPECT_EQ(numbers.size(), 12u) << what;
  }

  // Exactly the aspects the positions imply, each line joining the places of
  // its two planets.
  std::set<std::tuple<std::string, std::string, std::string>> drawn;
  for (const Attributes& line : WithClass(drawing.lines, "aspect")) {
    drawn.insert({line.at("data-aspect"), line.at("data-from"), line.at("data-to")});
    std::vector<double> ends;
    for (const char* end : {"1", "2"}) {
      ends.push_back(
          drawing.AngleOf(std::stod(line.at(std::string("x") + end)), std::stod(line.at(std::string("y") + end))));
    }
    for (const std::string& name : {line.at("data-from"), line.at("data-to")}) {
      double longitude = 0;
      for (const auto& [i, n] : kDrawnPoints) {
        if (n == name) longitude = record.points[static_cast<std::size_t>(i)].longitude;
      }
      const double expected = 180.0 + longitude - atNine;
      EXPECT_LT(std::min(AngleBetween(ends[0], expected), AngleBetween(ends[1], expected)), 0.01) << what;
    }
  }
  EXPECT_EQ(drawn, ExpectedAspects(record)) << what;

  // Self-contained: nothing is fetched from elsewhere.
  for (const char* outside : {"href", "<script", "<image", "url(", "@import", "<foreignObject"}) {
    EXPECT_EQ(svg.find(outside), std::string::npos) << what << ": " << outside;
  }
}

// The twenty charts of the sample as the converter writes them, among them
// charts without houses and with points not computed.
TEST(ChartWheel, EveryMarkCuspAndAspectOfTheSampleChartsWhereTheRecordPutsIt) {
  const testing::TempDir dir;
  const auto convert =
      testing::RunProgram(DAT2VLB_PROGRAM, {testing::SourcePath("examples/sample.dat")}, dir.Path().string());
  ASSERT_EQ(convert.exitCode, 0) << convert.err;
  const LibraryContents library = ReadLibrary(dir.File("sample.vlb"));
  ASSERT_EQ(library.records.size(), 20u);
  std::size_t withoutHouses = 0, aspects = 0;
  for (std::size_t n = 0; n < library.records.size(); ++n) {
    const ChartRecord& record = library.records[n];
    if (record.points[point::kAscendant].longitude == kNotComputed) ++withoutHouses;
    aspects += ExpectedAspects(record).size();
    CheckWheel(record, "record " + std::to_string(n + 1));
  }
  EXPECT_GT(withoutHouses, 0u);
  EXPECT_GT(aspects, 40u);
}

TEST(ChartWheel, APointNotComputedIsNotDrawnAndAChartWithoutHousesStartsAtAries) {
  ChartRecord record = testing::SampleRecord("Anna", 35489, 27000, 0.1);
  record.points[point::kChiron].longitude = kNotComputed;
  record.points[point::kSun + 4].longitude = kNotComputed;  // Mars
  CheckWheel(record, "with houses");
  for (int i = point::kFirstCusp; i <= point::kVertex; ++i)
    record.points[static_cast<std::size_t>(i)].longitude = kNotComputed;
  record.houseSystem = 0;
  CheckWheel(record, "without houses");
  // The planets at the four quarters of the sky, and aspects of every kind.
  const double longitudes[] = {0.0, 90.5, 183.0, 270.0, 60.0, 124.0, 5.0, 301.0, 33.3, 212.0};
  for (int i = 0; i < 10; ++i) record.points[static_cast<std::size_t>(point::kSun + i)].longitude = longitudes[i];
  CheckWheel(record, "at the quarters");
  const std::string svg = ChartWheelSvg(record, 1, 1);
  for (const char* kind : {"conjunction", "sextile", "square", "trine", "opposition"}) {
    EXPECT_NE(svg.find(std::string("data-aspect=\"") + kind + "\""), std::string::npos) << kind;
  }
}

TEST(ChartWheel, CloseGlyphsAreSpreadApartAboutTheirPlaces) {
  struct Case {
    std::vector<double> angles;
    std::vector<double> spread;
  };
  const double s = kGlyphSeparation;
  const std::vector<Case> cases = {
      {{10, 100, 200}, {10, 100, 200}},            // far apart: unmoved
      {{50, 50}, {50 - s / 2, 50 + s / 2}},        // two on one place
      {{100, 101, 102}, {101 - s, 101, 101 + s}},  // three about their mean
      {{359, 1}, {360 - s / 2, s / 2}},            // across 0°
      {{30, 30 + s}, {30, 30 + s}},                // just far enough
  };
  for (const Case& c : cases) {
    const std::vector<double> spread = SpreadAngles(c.angles, s);
    ASSERT_EQ(spread.size(), c.spread.size());
    for (std::size_t i = 0; i < spread.size(); ++i) {
      EXPECT_LT(AngleBetween(spread[i], c.spread[i]), 1e-9) << "case " << c.angles[0] << ", angle " << i;
    }
  }

  // Ten planets within 12°, and glyphs crowded around the whole circle: no
  // two glyphs closer than the separation (or than an even share of the
  // circle), each order kept.
  ChartRecord crowded = testing::SampleRecord("Crowd", 35489, 27000, 0.3);
  for (int i = 0; i < 10; ++i) crowded.points[static_cast<std::size_t>(point::kSun + i)].longitude = 100.0 + i * 1.2;
  std::vector<double> around;
  for (int i = 0; i < 80; ++i) around.push_back(i * 4.4);
  for (const std::vector<double>& angles : {around}) {
    const std::vector<double> spread = SpreadAngles(angles, s);
    for (std::size_t i = 0; i < spread.size(); ++i) {
      for (std::size_t j = i + 1; j < spread.size(); ++j) {
        EXPECT_GE(AngleBetween(spread[i], spread[j]) + 1e-9, 360.0 / 80.0) << i << " " << j;
      }
    }
  }
  const WheelLayout layout = LayOutWheel(crowded);
  for (std::size_t i = 0; i < layout.points.size(); ++i) {
    for (std::size_t j = i + 1; j < layout.points.size(); ++j) {
      EXPECT_GE(AngleBetween(layout.points[i].glyphAngle, layout.points[j].glyphAngle) + 1e-9, s)
          << layout.points[i].index << " " << layout.points[j].index;
    }
  }
}

}  // namespace
}  // namespace dat2vlb
