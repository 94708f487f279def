// Lists the charts of a library: the name, the date as a Modified Julian Date
// and the Sun's longitude of each, as a program that reads a user's library
// would.
#include <cstdio>

#include "dat2vlb/vlb.h"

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
  std::printf("Title %s, %zu charts\n", library.Title().c_str(), library.ChartCount());
  for (std::size_t number = 1; number <= library.ChartCount(); ++number) {
    const std::optional<dat2vlb::StoredChart> chart = library.Chart(number);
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
  return library.Problem().empty() ? 0 : 1;
}
