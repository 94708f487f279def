// Files as people have them, built from a seed: a 100,000-line UTF-8 file
// with Cyrillic names whose letters fall on every 64 KiB boundary of the
// reading, a CP1251 export, UTF-16 in both byte orders with and without a
// mark, a spreadsheet's CSV, a UTF-8 file with lines of CP1251 among its
// lines. Their lines hold "Surname,First" names, Russian dates, reversed and
// unsigned zones and typed clock times. Each file is converted by the built
// program, and every record head is checked against what its line says, and
// every remark against the lines that should cause it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/input_parser.h"
#include "library/chart_record.h"
#include "support/day_numbers.h"
#include "support/paths.h"
#include "support/picker.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/text_encodings.h"
#include "text/cp866.h"

namespace dat2vlb {

using detail::ChartRecord;
using detail::Cp866;
using detail::DeserializeRecord;
using detail::kRecordSize;
using detail::ToUpperCp866;
using detail::Utf8FromCp866;

namespace {

using testing::Format;
using testing::ModifiedJulianDay;
using testing::Picker;
using testing::ReadBytes;
using testing::RunProgram;
using testing::TempDir;

constexpr std::uint32_t kSeed = 20261231;
constexpr std::int32_t kNoon = 43200;
constexpr std::size_t kBlock = 65536;  // the reader's block

// The remarks the lines may cause, by the start of their text.
enum class Remark { kTime, kFarZone, kUnsignedZone, kNameCut, kPlaceCut, kReadAsCp1251 };
const std::map<Remark, std::string> kRemarkTexts = {
    {Remark::kTime, "an unreadable time"},
    {Remark::kFarZone, "a zone more than 3.5 hours from the mean time of its longitude"},
    {Remark::kUnsignedZone, "a zone without a sign"},
    {Remark::kNameCut, "a name longer than 40 characters"},
    {Remark::kPlaceCut, "a place longer than 15 characters"},
    {Remark::kReadAsCp1251, "bytes that are not UTF-8 in a UTF-8 file (the line read as CP1251)"},
};
const std::string kCp1251FileRemark = "dat2vlb: the input was read as CP1251";

// What a line says, and so what its record must hold.
struct Chart {
  std::string name;   // UTF-8
  std::string place;  // UTF-8
  int day = 1, month = 1, year = 2000;
  std::string dateText;
  std::string timeText;
  std::optional<std::int32_t> clock;  // nothing: unknown or unreadable, computed for noon without houses
  std::string zoneText;
  std::int32_t zoneSeconds = 0;  // to add to the clock time for Universal Time
  double zoneHours = 0;
  std::string longitudeText, latitudeText;
  float longitude = 0, latitude = 0;
  std::set<Remark> remarks;
};

const std::vector<std::string> kSurnames = {"Иванова", "Петров",   "Кузнецова", "Смирнов",
                                            "Ёлкина",  "Щербаков", "Жуковская", "Чернышевский-Задунайский",
                                            "Smith",   "Rossi"};
const std::vector<std::string> kFirstNames = {"Мария", "Пётр", "Анна", "Юрий", "Эльвира", "Ольга", "A.", "2nd"};
const std::vector<std::string> kPlaces = {"Москва",      "Санкт-Петербург",  "Екатеринбург", "Нижний Новгород",
                                          "Владивосток", "Flat 5,2 Main St", "Kazan",        "Усть-Каменогорск"};
const std::vector<std::string> kEnglishMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const std::vector<std::string> kGenitive = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                            "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
const std::vector<std::string> kNominative = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                              "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};

// A month name in lower case, capitalised or in capitals (CP866 case
// mapping, back to UTF-8).
std::string InSomeCase(Picker& pick, const std::string& utf8) {
  std::string cp866 = Cp866(utf8);
  switch (pick.Below(3)) {
    case 0: break;
    case 1: cp866[0] = ToUpperCp866(cp866[0]); break;
    default:
      for (char& c : cp866) c = ToUpperCp866(c);
      break;
  }
  return Utf8FromCp866(cp866);
}

void MakeName(Picker& pick, Chart& chart) {
  const std::string& surname = pick.Of(kSurnames);
  const std::string& first = pick.Of(kFirstNames);
  switch (pick.Below(3)) {
    case 0:  // "Surname,First", as many collections write names
      chart.name = surname + "," + first;
      break;
    case 1: chart.name = surname + ", " + first; break;
    default: chart.name = first + " " + surname; break;
  }
  chart.place = pick.Of(kPlaces);
}

void MakeDate(Picker& pick, Chart& chart, bool spreadsheet) {
  chart.year = 1700 + pick.Below(600);
  chart.month = 1 + pick.Below(12);
  chart.day = 1 + pick.Below(28);
  const auto month = static_cast<std::size_t>(chart.month - 1);
  if (spreadsheet) {
    chart.dateText = Format("%02d.%02d.%04d", chart.day, chart.month, chart.year);
    return;
  }
  const std::string yearMark = pick.Of({"", "", " г.", "г", " г", "г."});
  switch (pick.Below(6)) {
    case 0: chart.dateText = Format("%d ", chart.day) + kEnglishMonths[month] + Format(" %04d", chart.year); break;
    case 1:  // as Russians write a date
      chart.dateText =
          Format("%d ", chart.day) + InSomeCase(pick, kGenitive[month]) + Format(" %04d", chart.year) + yearMark;
      break;
    case 2:
      chart.dateText =
          Format("%02d ", chart.day) + InSomeCase(pick, kNominative[month]) + Format(" %04d", chart.year) + yearMark;
      break;
    case 3:
      chart.dateText = Format("%d-", chart.day) + InSomeCase(pick, kGenitive[month].substr(0, 6)) +
                       Format("-%04d", chart.year);  // three Cyrillic letters: the abbreviation
      break;
    case 4: chart.dateText = Format("%02d.%02d.%04d", chart.day, chart.month, chart.year) + yearMark; break;
    default: chart.dateText = Format("%04d-%02d-%02d", chart.year, chart.month, chart.day); break;
  }
}

void MakeClockTime(Picker& pick, Chart& chart, bool spreadsheet) {
  const int hours = pick.Below(24);
  const int minutes = pick.Below(60);
  const int twelve = hours % 12 == 0 ? 12 : hours % 12;
  chart.clock = hours * 3600 + minutes * 60;
  if (spreadsheet) {
    chart.timeText = Format("%02d:%02d", hours, minutes);
    return;
  }
  switch (pick.Below(12)) {
    case 0:
    case 1: chart.timeText = Format("%d:%02d ", twelve, minutes) + (hours < 12 ? "am" : "pm"); break;
    case 2: chart.timeText = Format("%02d:%02d", hours, minutes); break;
    case 3:  // typed as many people type it
      chart.timeText = Format("%dh%02d", hours, minutes);
      break;
    case 4: chart.timeText = Format("%02d:%02d h", hours, minutes); break;
    case 5: chart.timeText = Format("%d.%02d", hours, minutes); break;
    case 6:
      chart.timeText = Format("%dh", hours);
      chart.clock = hours * 3600;
      break;
    case 7:
      chart.timeText = pick.Of({"", "?", "Unknown"});
      chart.clock.reset();
      break;
    case 8:  // times that say no time plainly: computed as unknown, named
      chart.timeText = pick.Of({"10-04", "25:10", "13:30 pm", "0104"});
      chart.clock.reset();
      chart.remarks.insert(Remark::kTime);
      break;
    default: chart.timeText = Format("%d:%02d", twelve, minutes) + (hours < 12 ? "AM" : "PM"); break;
  }
}

// How far the zone is from the longitude's mean time, within 12 hours.
std::int32_t SecondsOffMeanTime(std::int32_t zoneSeconds, int degrees, int minutes, bool west) {
  const double east = (west ? -1 : 1) * (degrees + minutes / 60.0);
  constexpr std::int32_t kDay = 86400;
  const std::int32_t off = zoneSeconds + static_cast<std::int32_t>(std::lround(east * 240.0));
  return ((off % kDay) + kDay + kDay / 2) % kDay - kDay / 2;
}

// The place and its zone: the zone of the longitude, now and then with its
// sign reversed or without a sign.
void MakePlaceAndZone(Picker& pick, Chart& chart) {
  const int degrees = 20 + pick.Below(160);
  const int minutes = pick.Below(60);
  const bool west = pick.OneIn(3);
  chart.longitudeText = Format("%03d%c%02d", degrees, west ? 'W' : 'E', minutes);
  chart.longitude = std::strtof(Format(west ? "-%d.%02d" : "%d.%02d", degrees, minutes).c_str(), nullptr);
  // Latitudes outside the tropics and the polar circles: no notices.
  const int latitudeDegrees = 24 + pick.Below(36);
  const int latitudeMinutes = pick.Below(60);
  const bool south = pick.OneIn(4);
  chart.latitudeText = Format("%02d%c%02d", latitudeDegrees, south ? 'S' : 'N', latitudeMinutes);
  chart.latitude =
      std::strtof(Format(south ? "-%d.%02d" : "%d.%02d", latitudeDegrees, latitudeMinutes).c_str(), nullptr);

  const int hours = std::min(12, static_cast<int>(std::lround((degrees + minutes / 60.0) / 15.0)));
  const int zoneMinutes = pick.OneIn(5) ? 30 : 0;
  bool zoneWest = west;  // "+" is west of Greenwich
  bool withSign = true;
  const int kind = pick.Below(10);
  if (kind == 0) zoneWest = !zoneWest;  // reversed, as a user may write Moscow +3
  if (kind == 1 && !west) withSign = false;
  chart.zoneSeconds = (zoneWest ? 1 : -1) * (hours * 3600 + zoneMinutes * 60);
  chart.zoneHours = hours + zoneMinutes / 60.0;
  const std::string digits =
      pick.OneIn(3) && zoneMinutes == 0 ? Format("%d", hours) : Format("%02d:%02d", hours, zoneMinutes);
  chart.zoneText = (withSign ? std::string(zoneWest ? "+" : "-") : std::string()) + digits;
  if (!withSign) chart.remarks.insert(Remark::kUnsignedZone);
  if (std::abs(SecondsOffMeanTime(chart.zoneSeconds, degrees, minutes, west)) > 3 * 3600 + 1800) {
    chart.remarks.insert(Remark::kFarZone);
  }
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
bool IsLeadByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0xC0; }

void NoteCuts(Chart& chart) {
  chart.remarks.erase(Remark::kNameCut);
  chart.remarks.erase(Remark::kPlaceCut);
  if (Cp866(chart.name).size() > 40) chart.remarks.insert(Remark::kNameCut);
  if (Cp866(chart.place).size() > 15) chart.remarks.insert(Remark::kPlaceCut);
}

Chart MakeChart(Picker& pick, bool spreadsheet) {
  Chart chart;
  MakeName(pick, chart);
  MakeDate(pick, chart, spreadsheet);
  MakeClockTime(pick, chart, spreadsheet);
  MakePlaceAndZone(pick, chart);
  NoteCuts(chart);
  return chart;
}

// The line as the DAT form writes it: every field but 3 and 4 quoted.
std::string DatLine(const Chart& c) {
  const auto q = [](const std::string& text) { return "\"" + text + "\""; };
  return q(c.name) + "," + q(c.dateText) + ",5,3," + q("STD") + "," + q(c.zoneText) + "," + q(c.timeText) + "," +
         q(c.place) + "," + q(c.longitudeText) + "," + q(c.latitudeText);
}

// The line as a spreadsheet saves CSV: only the fields that hold a comma or
// a quote are quoted, their quotes doubled.
std::string CsvLine(const Chart& c) {
  const auto field = [](const std::string& text) {
    if (text.find_first_of(",\"") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char ch : text) {
      quoted += ch;
      if (ch == '"') quoted += '"';
    }
    return quoted + "\"";
  };
  return field(c.name) + "," + field(c.dateText) + ",5,3,MSK," + field(c.zoneText) + "," + field(c.timeText) + "," +
         field(c.place) + "," + field(c.longitudeText) + "," + field(c.latitudeText);
}

struct InputFile {
  std::string what;
  std::string bytes;
  std::vector<Chart> charts;
  bool cp1251Remark = false;
};

// The line numbers the converter named for each remark.
struct NamedLines {
  std::size_t count = 0;
  std::vector<unsigned long> listed;
};

std::string CheckRemarks(const std::string& err, const InputFile& file) {
  std::map<Remark, NamedLines> named;
  std::istringstream lines(err);
  std::string line;
  std::string unexpected;
  bool cp1251Remark = false;
  while (std::getline(lines, line)) {
    if (line.starts_with(kCp1251FileRemark)) {
      cp1251Remark = true;
      continue;
    }
    bool known = false;
    for (const auto& [remark, text] : kRemarkTexts) {
      const std::size_t with = line.find(" with " + text);
      if (!line.starts_with("dat2vlb: ") || with == std::string::npos) continue;
      known = true;
      NamedLines& entry = named[remark];
      entry.count = std::strtoul(line.c_str() + 9, nullptr, 10);
      std::istringstream numbers(line.substr(line.rfind(": ") + 2));  // the list holds no ": "
      std::string number;
      while (numbers >> number && number != "and") entry.listed.push_back(std::strtoul(number.c_str(), nullptr, 10));
    }
    if (!known) unexpected += line + "\n";
  }
  EXPECT_EQ(cp1251Remark, file.cp1251Remark);
  std::map<Remark, std::vector<unsigned long>> expected;
  for (std::size_t i = 0; i < file.charts.size(); ++i) {
    for (Remark remark : file.charts[i].remarks) expected[remark].push_back(i + 1);
  }
  for (const auto& [remark, text] : kRemarkTexts) {
    SCOPED_TRACE(text);
    const std::vector<unsigned long>& numbers = expected[remark];
    const NamedLines& found = named[remark];
    EXPECT_EQ(found.count, numbers.size());
    const std::vector<unsigned long> first(numbers.begin(),
                                           numbers.begin() + std::min<std::size_t>(numbers.size(), 20));
    EXPECT_EQ(found.listed, first);
  }
  return unexpected;
}

void ConvertAndCheck(const InputFile& file) {
  SCOPED_TRACE(file.what);
  TempDir dir;
  dir.Write("charts.dat", file.bytes);
  const auto run = RunProgram(DAT2VLB_PROGRAM, {"charts"}, dir.Path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::uint8_t> bytes = ReadBytes(dir.File("charts.vlb"));
  ASSERT_EQ(bytes.size(), 58u + file.charts.size() * kRecordSize);
  int wrong = 0;
  for (std::size_t i = 0; i < file.charts.size() && wrong < 10; ++i) {
    const Chart& c = file.charts[i];
    std::array<std::uint8_t, kRecordSize> image{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(58 + i * kRecordSize), kRecordSize, image.begin());
    const ChartRecord record = DeserializeRecord(image);
    const std::string name = Cp866(c.name).substr(0, 40);
    const std::string place = Cp866(c.place).substr(0, 15);
    const std::int32_t time = c.clock.value_or(kNoon) + c.zoneSeconds;
    const bool right = record.name.String() == name && record.place.String() == place &&
                       record.Day == ModifiedJulianDay(c.day, c.month, c.year) && record.time == time &&
                       record.longitude == c.longitude && record.latitude == c.latitude &&
                       std::abs(record.zone - c.zoneHours) < 1e-6 && record.houseSystem == (c.clock ? 1 : 0);
    if (!right) {
      ++wrong;
      ADD_FAILURE() << "line " << i + 1 << ": " << DatLine(c) << "\n  stored " << Utf8FromCp866(record.name.String())
                    << " / " << Utf8FromCp866(record.place.String()) << ", day " << record.Day << ", time "
                    << record.time << ", " << record.longitude << " " << record.latitude << ", zone " << record.zone
                    << ", houses " << int{record.houseSystem};
    }
  }
  EXPECT_EQ(CheckRemarks(run.err, file), "") << "remarks no line should cause";
}

// Puts the lead byte of a letter of the name or the place just before byte
// `at` of the line, by "x" in front of that field (the fewest that do).
void PutALetterBefore(std::size_t at, Chart& chart) {
  const std::string line = DatLine(chart);
  const std::size_t nameStart = 1;
  const std::size_t placeStart = line.find("\"" + chart.place + "\",\"" + chart.longitudeText) + 1;
  std::size_t bestPadding = std::string::npos;
  bool inName = true;
  for (const auto& [start, text, name] :
       {std::tuple{nameStart, chart.name, true}, std::tuple{placeStart, chart.place, false}}) {
    for (std::size_t p = start; p < start + text.size() && p + 1 < at; ++p) {
      if (IsLeadByte(line[p]) && at - 1 - p < bestPadding) {
        bestPadding = at - 1 - p;
        inName = name;
      }
    }
  }
  if (bestPadding == std::string::npos) return;
  std::string& field = inName ? chart.name : chart.place;
  field = std::string(bestPadding, 'x') + field;
  NoteCuts(chart);
}

// 100,000 lines of UTF-8 in which a Cyrillic letter straddles every 64 KiB
// boundary of the reading.
InputFile LargeUtf8File(Picker& pick) {
  InputFile file{"100,000 lines of UTF-8", "", {}};
  constexpr int kLines = 100'000;
  std::size_t nextBoundary = kBlock;
  std::size_t boundariesInLetters = 0;
  for (int i = 0; i < kLines; ++i) {
    Chart chart = MakeChart(pick, false);
    std::string line = DatLine(chart) + "\r\n";
    const std::size_t end = file.bytes.size() + line.size();
    if (end <= nextBoundary && nextBoundary - end < 3) {
      // The next line would begin too near the boundary: this one crosses it.
      chart.name = std::string(nextBoundary - end + 4, 'x') + chart.name;
      NoteCuts(chart);
      line = DatLine(chart) + "\r\n";
    }
    if (file.bytes.size() + line.size() > nextBoundary) {
      const std::size_t at = nextBoundary - file.bytes.size();  // the first byte beyond the boundary
      if (!IsContinuationByte(line[at])) PutALetterBefore(at, chart);
      if (!IsContinuationByte(DatLine(chart)[at])) {
        chart.name = "Жанна " + chart.name;
        NoteCuts(chart);
        PutALetterBefore(at, chart);
      }
      line = DatLine(chart) + "\r\n";
      if (IsContinuationByte(line[at])) ++boundariesInLetters;
      nextBoundary += kBlock;
    }
    file.bytes += line;
    file.charts.push_back(chart);
  }
  EXPECT_EQ(boundariesInLetters, file.bytes.size() / kBlock) << "a letter on every boundary";
  return file;
}

std::vector<Chart> Charts(Picker& pick, int count, bool spreadsheet) {
  std::vector<Chart> charts;
  for (int i = 0; i < count; ++i) charts.push_back(MakeChart(pick, spreadsheet));
  return charts;
}

TEST(InputFiles, EachKindOfFileGivesTheChartsItsLinesSay) {
  Picker pick(kSeed);
  std::vector<InputFile> files;
  files.push_back(LargeUtf8File(pick));

  // What a Russian spreadsheet or Notepad saves: CP1251, named once.
  {
    InputFile file{"a CP1251 export", "", Charts(pick, 2000, false), true};
    for (const Chart& c : file.charts) file.bytes += testing::Cp1251FromUtf8Text(DatLine(c)) + "\r\n";
    files.push_back(file);
  }
  // Notepad's "Unicode": UTF-16 in both byte orders, with and without a mark.
  for (const auto& [what, mark, bigEndian] :
       {std::tuple{"UTF-16 LE with a mark", "\xFF\xFE", false}, std::tuple{"UTF-16 BE with a mark", "\xFE\xFF", true},
        std::tuple{"UTF-16 LE without a mark", "", false}}) {
    InputFile file{what, mark, Charts(pick, 700, false)};
    std::string text;
    for (const Chart& c : file.charts) text += DatLine(c) + "\r\n";
    file.bytes += testing::Utf16FromUtf8Text(text, bigEndian);
    files.push_back(file);
  }
  // A spreadsheet's CSV in UTF-8 with its mark: only fields with commas quoted.
  {
    InputFile file{"a spreadsheet's CSV", "\xEF\xBB\xBF", Charts(pick, 2000, true)};
    for (const Chart& c : file.charts) file.bytes += CsvLine(c) + "\r\n";
    files.push_back(file);
  }
  // UTF-8 with a line of CP1251 now and then: those lines read as CP1251, named.
  {
    InputFile file{"UTF-8 with lines of CP1251", "", Charts(pick, 2000, false)};
    for (Chart& c : file.charts) {
      const std::string line = DatLine(c);
      const bool ascii = std::all_of(line.begin(), line.end(), [](char ch) { return ch > 0 && ch < 0x7F; });
      if (pick.OneIn(40)) {
        if (!ascii) c.remarks.insert(Remark::kReadAsCp1251);  // an ASCII line is the same in both
        file.bytes += testing::Cp1251FromUtf8Text(line) + "\n";
      } else {
        file.bytes += DatLine(c) + "\n";
      }
    }
    files.push_back(file);
  }

  for (const InputFile& file : files) {
    // The generator reaches every remark in the larger files.
    ConvertAndCheck(file);
  }
  std::set<Remark> reached;
  for (const Chart& c : files.front().charts) reached.insert(c.remarks.begin(), c.remarks.end());
  for (const Remark remark :
       {Remark::kTime, Remark::kFarZone, Remark::kUnsignedZone, Remark::kNameCut, Remark::kPlaceCut}) {
    EXPECT_TRUE(reached.contains(remark)) << kRemarkTexts.at(remark);
  }
}

}  // namespace
}  // namespace dat2vlb
