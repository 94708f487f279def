// Lists the charts of a library: the name, the date as a Modified Julian Date
// and the Sun's longitude of each, as a program that reads a user's library
// would, and on stderr each fault of a damaged library: where, and what.
#include <cstdio>
#include <string>

#include "dat2vlb/vlb.h"

namespace {

// One fault in words of this program's own.
void Report(const char* file, const dat2vlb::VlbDamage& damage) {
  std::string what;
  switch (damage.problem) {
    case dat2vlb::VlbProblem::kUnreadable: what = "cannot be read"; break;
    case dat2vlb::VlbProblem::kShortHeader: what = "shorter than a header"; break;
    case dat2vlb::VlbProblem::kWrongSignature: what = "no VL15 signature"; break;
    case dat2vlb::VlbProblem::kPartialRecord: what = "cut off after " + std::to_string(damage.bytes) + " bytes"; break;
    case dat2vlb::VlbProblem::kOverlongText:
      what = std::string(Name(*damage.field)) + " longer than its " + std::to_string(FieldCapacity(*damage.field)) +
             " characters";
      break;
  }
  const std::string where = damage.record == 0 ? "the file" : "record " + std::to_string(damage.record);
  std::fprintf(stderr, "%s: %s: %s\n", file, where.c_str(), what.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: list_charts LIBRARY.vlb\n");
    return 2;
  }
  dat2vlb::VlbReader library = dat2vlb::VlbReader::Open(argv[1]);
  if (!library.Readable()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], library.Problem().c_str());
    return 1;
  }
  for (const dat2vlb::VlbDamage& damage : library.Damage()) Report(argv[1], damage);
  std::printf("Title %s, %zu charts\n", library.Title().c_str(), library.ChartCount());
  for (std::size_t number = 1; number <= library.ChartCount(); ++number) {
    const dat2vlb::VlbChartReading reading = library.ReadChart(number);
    for (const dat2vlb::VlbDamage& damage : reading.damage) Report(argv[1], damage);
    const std::optional<dat2vlb::StoredChart>& chart = reading.chart;
    if (!chart) continue;
    const dat2vlb::StoredPoint& sun = (*chart)[dat2vlb::PointId::kSun];
    const std::optional<double> mjd = chart->ModifiedJulianDate();
    std::printf("%3zu %-40s", number, chart->name.c_str());
    if (mjd) {
      std::printf(" MJD %10.4f", *mjd);
    } else {
      std::printf(" %14s", "no date");
    }
    if (sun.computed) std::printf(" Sun %8.4f", sun.longitude);
    std::printf("\n");
  }
  return library.Damage().empty() ? 0 : 1;
}
