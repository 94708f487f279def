// Reading the reference tables (plain CSV with one header line) for the
// development tools.
#pragma once

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace dat2vlb::fit {

// Splits one CSV line at commas (the reference tables use no quoting).
inline std::vector<std::string> SplitCsvLine(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  for (char c : line) {
    if (c == ',') {
      cells.push_back(cell);
      cell.clear();
    } else if (c != '\r') {
      cell.push_back(c);
    }
  }
  cells.push_back(cell);
  return cells;
}

// Calls `row(cells)` for every line after the header.
template <typename RowHandler>
void ForEachCsvRow(const std::string& path, RowHandler row) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    if (!line.empty()) row(SplitCsvLine(line));
  }
}

}  // namespace dat2vlb::fit
