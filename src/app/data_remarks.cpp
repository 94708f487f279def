#include "app/data_remarks.h"

#include "bodies/ephemeris_files.h"

namespace dat2vlb {
namespace {

// The bodies that an ephemeris file may hold, by body number.
struct FileBody {
  int body;
  const char* name;
};
constexpr FileBody kFileBodies[] = {
    {5, "Jupiter"}, {6, "Saturn"}, {7, "Uranus"},  {8, "Neptune"}, {9, "Pluto"},
    {12, "Chiron"}, {14, "Ceres"}, {15, "Pallas"}, {16, "Juno"},   {17, "Vesta"},
};

std::string LinesWith(const LineList& lines, const std::string& what) {
  return std::to_string(lines.Count()) + (lines.Count() == 1 ? " line" : " lines") + " with " + what + ": " +
         lines.Text();
}

// "/opt/dat2vlb/./ephem/" as "/opt/dat2vlb/ephem/": a relative setting such as
// the default ".\ephem" is taken from the program's folder.
std::string WithoutCurrentDirectorySteps(std::string path) {
  for (std::size_t at = path.find("/./"); at != std::string::npos; at = path.find("/./", at)) path.erase(at, 2);
  return path;
}

}  // namespace

void DataSourceRemarks::Note(unsigned long lineNumber, const ChartWarnings& warnings) {
  if (warnings.bodiesFromTheory.any()) {
    theoryLines_.Add(lineNumber);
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
      bodies += std::string(fileBody.name) + " in " + std::to_string(charts);
    }
    std::string places = "the current directory";
    const std::string directory = WithoutCurrentDirectorySteps(DirectoryPrefix(ephemerisDirectory_));
    if (!directory.empty()) places += " and in \"" + directory + "\"";
    remarks.push_back(LinesWith(theoryLines_, "bodies from a built-in theory, as no ephemeris file answered (" +
                                                  bodies + "; looked for in " + places + ")"));
  }
  if (!chironOutsideEraLines_.empty()) {
    remarks.push_back(LinesWith(chironOutsideEraLines_, "Chiron not computed (before 28 August 675, outside its known era)"));
  }
  return remarks;
}

}  // namespace dat2vlb
