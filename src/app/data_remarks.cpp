/*
 * Collects, chart by chart, the input lines whose positions need a word about their source, and
 * turns them into closing remarks. The run calls Note as it takes each chart in input order on the
 * calling thread, so the tallies need no lock. Remarks is called once the charts are done; it only
 * reads the tallies.
 */
#include "app/data_remarks.h"

#include "bodies/ephemeris_files.h"

namespace dat2vlb {

using detail::DirectoryPrefix;

namespace {

// The bodies that an ephemeris file may hold, by body number.
struct FileBody {
  // Used as an index into theoryCharts_, so it must stay below kBodyCount.
  int body;
  TextId name;
};
// The order here is the order in the remark; a body without a row is counted by Note but not
// named.
constexpr FileBody kFileBodies[] = {
    {5, TextId::kBodyJupiter}, {6, TextId::kBodySaturn},  {7, TextId::kBodyUranus}, {8, TextId::kBodyNeptune},
    {9, TextId::kBodyPluto},   {12, TextId::kBodyChiron}, {14, TextId::kBodyCeres}, {15, TextId::kBodyPallas},
    {16, TextId::kBodyJuno},   {17, TextId::kBodyVesta},
};

std::string LinesWith(const ProgramTexts& texts, const LineList& lines, const std::string& what) {
  return texts.Format(TextId::kLinesRemark, {texts.Count(TextId::kCountLines, lines.Count()), what, lines.Text(texts)});
}

// "/opt/dat2vlb/./ephem/" as "/opt/dat2vlb/ephem/": a relative setting such as
// the default ".\ephem" is taken from the program's folder.
std::string WithoutCurrentDirectorySteps(std::string path) {
  // Erasing two characters leaves the second slash at `at`, so searching again from there catches
  // repeats: "a/././b" becomes "a/./b", then "a/b".
  for (std::size_t at = path.find("/./"); at != std::string::npos; at = path.find("/./", at)) path.erase(at, 2);
  return path;
}

}  // namespace

void DataSourceRemarks::Note(unsigned long lineNumber, const ChartWarnings& warnings) {
  if (warnings.bodiesFromTheory.any()) {
    theoryLines_.Add(lineNumber);
    // A chart adds its line once but raises the count of every body flagged, so the body counts
    // can add up to more than the lines.
    for (std::size_t body = 0; body < theoryCharts_.size(); ++body) {
      if (warnings.bodiesFromTheory.test(body)) ++theoryCharts_[body];
    }
  }
  if (warnings.chironOutsideKnownEra) chironOutsideEraLines_.Add(lineNumber);
}

std::vector<std::string> DataSourceRemarks::Remarks() const {
  std::vector<std::string> remarks;
  if (!theoryLines_.empty()) {
    std::string bodies;
    for (const FileBody& fileBody : kFileBodies) {
      const unsigned long charts = theoryCharts_[static_cast<std::size_t>(fileBody.body)];
      if (charts == 0) continue;
      if (!bodies.empty()) bodies += ", ";
      bodies += texts_.Format(TextId::kRemarkBodyCharts, {texts_.Format(fileBody.name), std::to_string(charts)});
    }
    const std::string directory = WithoutCurrentDirectorySteps(DirectoryPrefix(ephemerisDirectory_));
    const std::string places = directory.empty()
                                   ? texts_.Format(TextId::kRemarkLookedInCurrentDirectory)
                                   : texts_.Format(TextId::kRemarkLookedInCurrentDirectoryAndFolder, {directory});
    remarks.push_back(
        LinesWith(texts_, theoryLines_, texts_.Format(TextId::kRemarkBodiesFromTheory, {bodies, places})));
  }
  if (!chironOutsideEraLines_.empty()) {
    remarks.push_back(LinesWith(texts_, chironOutsideEraLines_, texts_.Format(TextId::kRemarkChironOutsideEra)));
  }
  return remarks;
}

}  // namespace dat2vlb
