// A library written back as DAT lines converts into the same library.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/vlbdump.h"
#include "text/cp866.h"
#include "library/library_reader.h"
#include "support/library_image.h"
#include "support/paths.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "time/calendar.h"
#include "support/whole_library.h"

namespace dat2vlb {

using detail::ChartRecord;
using detail::Cp866;
using detail::DayNumberFromDate;
using detail::Utf8FromCp866;
using testing::LibraryContents;
using testing::ReadLibrary;

namespace {

// Lines beyond the sample's: zones of every form and sign, seconds in an
// offset, local mean time west of Greenwich, unknown times and places, a
// date without a chart, a Julian and a negative year, a coordinate that
// cannot be read, a polar place and a clock time just after midnight.
const char* const kVariedLines[] = {
    "\"West LMT\",\"3 Mar 1850\",7,9,\"LMT\",\"+04:56:02\",\"9:15 pm\",\"New York\",\"073W57\",\"40N45\"",
    "\"Half hour west\",\"1 Jan 1930\",0,0,\"NST\",\"+03:30\",\"11:59 pm\",\"St. John's\",\"052W43\",\"47N34\"",
    "\"Seconds\",\"5 May 1905\",0,0,\"AMT\",\"-00:19:32\",\"12:05 am\",\"Amsterdam\",\"004E54\",\"52N22\"",
    "\"Long offset\",\"2 Feb 2002\",0,0,\"NZDT\",\"-13:00\",\"12:10 am\",\"Auckland\",\"174E46\",\"36S51\"",
    "\"No time\",\"9 Sep 1999\",0,0,\"EST\",\"+05:00\",\"Unknown\",\"Boston\",\"071W03\",\"42N21\"",
    "\"No time LMT\",\"9 Sep 1799\",0,0,\"LMT\",\"-02:01\",\"\",\"Cairo\",\"031E14\",\"30N03\"",
    "\"No place\",\"9 Sep 1999\",0,0,\"EST\",\"+05:00\",\"3:00 pm\",\"\",\"071W03\",\"42N21\"",
    "\"No date\",\"31 Feb 1999\",0,0,\"EST\",\"+05:00\",\"3:00 pm\",\"Boston\",\"071W03\",\"42N21\"",
    "\"Julian\",\"4 Oct 1582\",0,0,\"LMT\",\"-00:49:56\",\"10:00 am\",\"Rome\",\"012E29\",\"41N54\"",
    "\"Antiquity\",\"15 Mar -043\",0,0,\"LMT\",\"-00:49:56\",\"10:00 am\",\"Rome\",\"012E29\",\"41N54\"",
    "\"Bad coordinate\",\"1 Jun 1970\",0,0,\"CET\",\"-01:00\",\"8:00 am\",\"Vienna\",\"01xE22\",\"48N12\"",
    "\"Polar\",\"21 Dec 1990\",0,0,\"NOR\",\"-01:00\",\"4:20 pm\",\"Longyearbyen\",\"015E38\",\"78N13\"",
    "\"South West\",\"30 Nov 1945\",0,0,\"CLT\",\"+04:00\",\"1:00 am\",\"Santiago\",\"070W40\",\"33S27\"",
};

// Reads in binary mode, so CR LF and a Ctrl-Z byte come through unchanged on any system. A file
// that cannot be opened gives an empty string and no error, so a missing file shows up only in the
// caller's own checks.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// The path is first.dat to first.vlb, back to lines through RunVlbdump, then second.dat to
// second.vlb. The two libraries are compared record by record and not as whole files, since they
// are made from files of different names.
TEST(VlbdumpDat, ConvertingTheLinesWrittenBackGivesTheSameLibrary) {
  const testing::TempDir dir;
  std::string input = ReadFile(testing::SourcePath("examples/sample.dat"));
  // The table holds its lines without their ends, so CR LF is added here. The sample has to finish
  // with a line end of its own, or the first varied line would run on into its last one.
  for (const char* line : kVariedLines) input += std::string(line) + "\r\n";
  dir.Write("first.dat", input);
  const auto first = testing::RunProgram(DAT2VLB_PROGRAM, {"first.dat"}, dir.Path().string());
  ASSERT_EQ(first.exitCode, 0) << first.err;

  std::ostringstream out, err;
  // Called in this process with string streams, which do not translate line ends: `out` holds the
  // very bytes written. The program itself is held against them further down.
  ASSERT_EQ(RunVlbdump({dir.File("first.vlb"), "--dat"}, out, err, ConsoleEncoding::kUtf8), kVlbdumpOk) << err.str();
  const std::string lines = out.str();
  dir.Write("second.dat", lines);
  const auto second = testing::RunProgram(DAT2VLB_PROGRAM, {"second.dat"}, dir.Path().string());
  ASSERT_EQ(second.exitCode, 0) << second.err;

  const LibraryContents a = ReadLibrary(dir.File("first.vlb"));
  const LibraryContents b = ReadLibrary(dir.File("second.vlb"));
  ASSERT_FALSE(a.Damaged());
  // 20 records from the sample and 13 varied lines make 33. A line without a valid date must still
  // give a record, or the pairing by index below would slip by one from there on.
  ASSERT_EQ(a.records.size(), 20u + std::size(kVariedLines));
  ASSERT_EQ(b.records.size(), a.records.size());
  // Read in step with the records: line n was written from record n, so a failure can show the
  // line that caused it.
  std::istringstream written(lines);
  for (std::size_t n = 0; n < a.records.size(); ++n) {
    std::string line;
    std::getline(written, line);
    // getline takes off the line feed only, so the carriage return of a CR LF end is still the
    // last character here.
    EXPECT_TRUE(line.ends_with("\r")) << "line " << n + 1;  // CR LF
    EXPECT_EQ(b.records[n], a.records[n]) << "record " << n + 1 << ": " << Utf8FromCp866(line);
  }
  // Every varied line but the one without a date has its chart.
  for (std::size_t n = 20; n < a.records.size(); ++n) {
    // Day is -1 in a record without a chart. Comparing the two truth values checks both
    // directions: the 31 February line must have -1, and no other varied line may.
    EXPECT_EQ(a.records[n].Day == -1, a.records[n].name.String() == "No date") << "record " << n + 1;
  }
  // The lines are CP866, as the converter reads them: a Cyrillic name.
  EXPECT_NE(lines.find(Cp866("Александр")), std::string::npos);

  // The program writes the same bytes, CR LF and all, on any system.
  const auto program =
      testing::RunProgram(DAT2VLB_VLBDUMP, {"first.vlb", "--dat"}, dir.Path().string(), "", testing::Streams::kBytes);
  EXPECT_EQ(program.exitCode, kVlbdumpOk) << program.err;
  EXPECT_EQ(program.out, lines);

  // Nothing was lost on the way: no remark.
  EXPECT_EQ(err.str(), "");

  // A selection writes only the lines of the records chosen.
  std::ostringstream one, oneErr;
  // "2" counts records from 1, so it is the second line of the full output that must come back.
  ASSERT_EQ(RunVlbdump({dir.File("first.vlb"), "2", "--dat"}, one, oneErr, ConsoleEncoding::kUtf8), kVlbdumpOk);
  std::istringstream all(lines);
  std::string firstLine, secondLine;
  std::getline(all, firstLine);
  std::getline(all, secondLine);
  // getline dropped the line feed but kept the carriage return, so adding "\n" restores the full
  // CR LF end.
  EXPECT_EQ(one.str(), secondLine + "\n");
}

// The 3,000 generated varied lines of the golden test (bad dates, times,
// zones and coordinates among them): converted, written back and converted
// again, every record comes out byte for byte.
TEST(VlbdumpDat, TheVariedLinesComeBackByteForByte) {
  const testing::TempDir dir;
  dir.Write("first.dat", ReadFile(testing::SourcePath("tests/fixtures/golden/varied.dat")));
  ASSERT_EQ(testing::RunProgram(DAT2VLB_PROGRAM, {"first.dat"}, dir.Path().string()).exitCode, 0);
  const auto written = testing::RunProgram(DAT2VLB_VLBDUMP, {"first.vlb", "--dat"}, dir.Path().string());
  ASSERT_EQ(written.exitCode, kVlbdumpOk) << written.err;
  dir.Write("second.dat", written.out);
  ASSERT_EQ(testing::RunProgram(DAT2VLB_PROGRAM, {"second.dat"}, dir.Path().string()).exitCode, 0);

  const std::string a = ReadFile(dir.File("first.vlb"));
  const std::string b = ReadFile(dir.File("second.vlb"));
  ASSERT_EQ(a.size(), b.size());
  // A library is 58 bytes followed by 2023 bytes for a record, so 3000 records take 58 + 3000 *
  // 2023 = 6,069,058 bytes. The sizes are known to be equal at this point, so one count serves
  // both files.
  const std::size_t count = (a.size() - 58) / 2023;
  EXPECT_GE(count, 3000u);
  std::size_t differing = 0;
  for (std::size_t n = 0; n < count; ++n) {
    // The comparison stands first, so `differing` goes up only for a record that differs. The
    // total is complete, while only the first five are reported one by one, which keeps a broad
    // failure readable. The 58 bytes ahead of the records are not compared.
    if (a.compare(58 + n * 2023, 2023, b, 58 + n * 2023, 2023) != 0 && ++differing <= 5) {
      ADD_FAILURE() << "record " << n + 1 << " differs";
    }
  }
  EXPECT_EQ(differing, 0u);
}

TEST(VlbdumpDat, WhatALineCannotCarryIsSaid) {
  const testing::TempDir dir;
  ChartRecord natal = testing::SampleRecord("Natal", 35489, 27000, 0.1);
  // Both variants start as copies of the natal record, so what the messages name can come only
  // from the fields changed here.
  ChartRecord helio = natal;
  helio.heliocentric = 1;
  helio.houseSystem = 8;
  ChartRecord early = natal;
  // The day number is worked out from the date 1 January of the year -1500 and cast to the field's
  // 32-bit type; the message has to turn it back into that same year.
  early.Day = static_cast<std::int32_t>(DayNumberFromDate(1, 1, -1500, 0.0));
  testing::WriteBytes(dir.File("kinds.vlb"), testing::LibraryBytes("Kinds", {natal, helio, early}));
  std::ostringstream out, err;
  // Only the natal chart's line is written; the others are named.
  EXPECT_EQ(RunVlbdump({dir.File("kinds.vlb"), "--dat"}, out, err, ConsoleEncoding::kUtf8), kVlbdumpNotCarriedWhole);
  // The whole text is compared, so it also fixes the form: one line for a record left out, its
  // reasons joined by "; ", then the total. The natal record must not be mentioned.
  EXPECT_EQ(err.str(),
            "vlbdump: record 2 not written: its DAT line would give another chart (heliocentric; house system 8)\n"
            "vlbdump: record 3 not written: its DAT line would give another chart (year -1500)\n"
            "vlbdump: 2 of 3 records not written as DAT lines\n");
  const std::string lines = out.str();
  // One line feed means one line, so nothing of the two refused records has leaked into the
  // output.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1);
  EXPECT_TRUE(lines.starts_with("\"Natal\",")) << lines;
}

TEST(VlbdumpSvg, OneFileForOneRecordAndOneFilePerRecordInADirectory) {
  const testing::TempDir dir;
  const auto convert =
      testing::RunProgram(DAT2VLB_PROGRAM, {testing::SourcePath("examples/sample.dat")}, dir.Path().string());
  ASSERT_EQ(convert.exitCode, 0) << convert.err;
  // The input lies in the source tree, but the converter runs in the test's folder and leaves the
  // library there, under the input's name.
  const std::string library = dir.File("sample.vlb");
  // Returns the exit code and, if asked, standard output followed by standard error, so the checks
  // below do not depend on which of the two carries a message. `output` is replaced at each call,
  // not added to.
  auto run = [](const std::vector<std::string>& arguments, std::string* output = nullptr) {
    std::ostringstream out, err;
    const int code = RunVlbdump(arguments, out, err, ConsoleEncoding::kUtf8);
    if (output) *output = out.str() + err.str();
    return code;
  };

  EXPECT_EQ(run({library, "3", "--svg", dir.File("three.svg")}), kVlbdumpOk);
  EXPECT_TRUE(ReadFile(dir.File("three.svg")).starts_with("<?xml"));
  EXPECT_NE(ReadFile(dir.File("three.svg")).find("Albert Einstein"), std::string::npos);

  std::string output;
  // "2-4" selects three records and the target is a single file, so the command is refused before
  // anything is created.
  EXPECT_EQ(run({library, "2-4", "--svg", dir.File("many.svg")}, &output), kVlbdumpUsage);
  EXPECT_NE(output.find("draws one chart, and 3 are selected"), std::string::npos) << output;
  EXPECT_FALSE(std::filesystem::exists(dir.File("many.svg")));

  // The slash at the end marks the target as a directory. It is not made on demand: the same
  // library draws into it only once the test has created it, and then the slash is not needed.
  EXPECT_EQ(run({library, "1", "--svg", dir.File("wheels") + "/"}, &output), kVlbdumpCannotWrite);
  EXPECT_NE(output.find("no such directory"), std::string::npos) << output;
  std::filesystem::create_directory(dir.File("wheels"));
  // "1,5-6" selects records 1, 5 and 6. The files are numbered by the record's place in the
  // library, not by its place in the selection, hence sample-5.svg and no sample-2.svg.
  EXPECT_EQ(run({library, "1,5-6", "--svg", dir.File("wheels")}, &output), kVlbdumpOk) << output;
  for (const char* name : {"sample-1.svg", "sample-5.svg", "sample-6.svg"}) {
    EXPECT_TRUE(std::filesystem::exists(dir.File("wheels") + "/" + name)) << name;
  }
  // The empty braces are the end iterator, so this counts the entries: the three names checked
  // above and nothing else.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("wheels")), {}), 3);
  EXPECT_NE(output.find("Record 5 drawn in "), std::string::npos) << output;

  // A drawing that cannot be written is reported with its own code.
  EXPECT_EQ(run({library, "1", "--svg", dir.File("no-such-folder/wheel.svg")}, &output), kVlbdumpCannotWrite);
  EXPECT_NE(output.find("the drawing cannot be written"), std::string::npos) << output;
  // A missing target and a second output form are both errors of usage, found from the arguments
  // alone.
  EXPECT_EQ(run({library, "--svg"}), kVlbdumpUsage);
  EXPECT_EQ(run({library, "--svg", "x.svg", "--json"}), kVlbdumpUsage);
}

}  // namespace
}  // namespace dat2vlb

namespace dat2vlb {
namespace {

// Records a DAT line may carry or not: each written line converts back into
// the same head (name, place, date, UT, coordinates, zone, houses); each
// record whose line would not is left out and named with what differs.
TEST(VlbdumpDat, ALineIsWrittenOnlyWhereItGivesTheSameChart) {
  // `change` is applied to a fresh copy of the same plain record, and `difference` is a part of
  // the message expected for it. The position in the table plus one is the record's number in the
  // library.
  struct Case {
    std::string what;
    std::function<void(ChartRecord&)> change;
    std::string difference;  // "" when the line is written
  };
  const Case cases[] = {
      {"plain", [](ChartRecord&) {}, ""},
      {"a comma and quotes in the name", [](ChartRecord& r) { r.name = "Smith, \"Jo\""; }, ""},
      {"a place ending in a comma", [](ChartRecord& r) { r.place = Cp866("Ростов-на-Дону,"); }, ""},
      {"no place, UT with seconds",
       [](ChartRecord& r) {
         // Clearing the place alone is not enough: the later case that does only that is refused,
         // because its longitude comes back as 0. Here the coordinates, the houses and the zone
         // are cleared with it, and the line is written.
         r.place = "";
         r.houseSystem = 0;
         r.longitude = 0.0f;
         r.latitude = 0.0f;
         r.zone = 0.0;
         // 18061 seconds, or 5:01:01 UT. It is off the whole minute on purpose of the case, and
         // the comparison at the end wants it back to the second.
         r.time = 3600 * 5 + 61;
       },
       ""},
      {"a zone of 14 hours, UT with seconds",
       [](ChartRecord& r) {
         r.zone = 14.0;
         r.longitude = 172.3f;
         // 7255 seconds, or 2:00:55 UT, again off the whole minute but now with a place and a
         // zone.
         r.time = 3600 * 2 + 55;
       },
       ""},
      {"an empty place with coordinates and houses", [](ChartRecord& r) { r.place = ""; },
       "longitude 37.35 comes back as 0"},
      {"Adelaide", [](ChartRecord& r) { r.place = "Adelaide"; }, "place \"Adelaide\" comes back as \"\""},
      {"a line end in the name", [](ChartRecord& r) { r.name = "Ann\r\nBob"; },
       "the name holds a line end, which splits the line"},
      {"a line feed in the place", [](ChartRecord& r) { r.place = "Mos\ncow"; },
       "the place holds a line end, which splits the line"},
      {"Ctrl-Z in the name", [](ChartRecord& r) { r.name = "Ann\x1a"; }, "the name holds Ctrl-Z, which ends the file"},
      {"blanks at the ends of the name", [](ChartRecord& r) { r.name = "  Ann  "; },
       "name \"  Ann  \" comes back as \"Ann\""},
      {"a control at the end of the place", [](ChartRecord& r) { r.place = "Moscow\x07"; },
       "the place \"Moscow?\" holds a control character"},
      {"a Cyrillic name", [](ChartRecord& r) { r.name = Cp866("Ира Аа"); }, ""},
      {"a CP866 name that reads as UTF-8", [](ChartRecord& r) { r.name = Cp866("раА"); },
       "its CP866 bytes read as UTF-8 too"},
      {"a tab inside the place", [](ChartRecord& r) { r.place = "New\tYork"; },
       "the place \"New?York\" holds a control character"},
      {"an escape sequence inside the name", [](ChartRecord& r) { r.name = "A\x1b[2JZ"; },
       "the name \"A?[2JZ\" holds a control character"},
      {"controls at the ends of the name", [](ChartRecord& r) { r.name = "\x1b]0;pwned\x07"; },
       "the name \"?]0;pwned?\" holds a control character"},
  };
  std::vector<ChartRecord> records;
  for (const Case& c : cases) {
    // Built anew for each case, so one change never carries over into the next record.
    ChartRecord record = testing::SampleRecord("Anna", 35489, 27000, 0.1);
    // Set before the change, so that a case can put its own zone in place of it, as the one of 14
    // hours does.
    record.zone = 3.0;
    c.change(record);
    records.push_back(record);
  }
  const testing::TempDir dir;
  testing::WriteBytes(dir.File("hostile.vlb"), testing::LibraryBytes("Hostile", records));
  std::ostringstream out, err;
  // A single run takes all the records: one that is refused must not stop those after it, though
  // the exit code tells that something was left out.
  EXPECT_EQ(RunVlbdump({dir.File("hostile.vlb"), "--dat"}, out, err, ConsoleEncoding::kUtf8), kVlbdumpNotCarriedWhole);

  // What is said of each record.
  std::vector<std::size_t> written;
  std::size_t leftOut = 0;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    // The blank after the number matters: without it the text for record 1 would also be found in
    // the message for record 10.
    const std::string named = "vlbdump: record " + std::to_string(i + 1) + " not written: ";
    const std::size_t at = err.str().find(named);
    if (cases[i].difference.empty()) {
      EXPECT_EQ(at, std::string::npos) << err.str();
      // Keeps the case's index, because the library converted back holds only the records that
      // were written.
      written.push_back(i);
      continue;
    }
    ++leftOut;
    // This must stop the test: substr below throws when it is given npos as its start.
    ASSERT_NE(at, std::string::npos) << err.str();
    // Cut down to this record's own line, so that a reason given for another record cannot satisfy
    // the check.
    const std::string line = err.str().substr(at, err.str().find('\n', at) - at);
    EXPECT_NE(line.find(cases[i].difference), std::string::npos) << line;
  }
  EXPECT_NE(err.str().find("vlbdump: " + std::to_string(leftOut) + " of " + std::to_string(std::size(cases)) +
                           " records not written as DAT lines\n"),
            std::string::npos);
  // Control characters from a name or place must appear as "?" in the messages, never raw. The
  // cast is needed where char is signed: bytes from 0x80 up, as in Cyrillic text, would be
  // negative there and count as below 0x20.
  for (const char c : err.str()) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << err.str();

  // The lines written convert back into the same heads.
  dir.Write("back.dat", out.str());
  const auto run = testing::RunProgram(DAT2VLB_PROGRAM, {"back.dat"}, dir.Path().string());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const LibraryContents back = ReadLibrary(dir.File("back.vlb"));
  // Checked before the loop, which indexes both lists with the same n.
  ASSERT_EQ(back.records.size(), written.size());
  for (std::size_t n = 0; n < written.size(); ++n) {
    // Record n of the new library belongs to case written[n]. The indices written are 0 to 4 and
    // 12, so the sixth record back is compared with the thirteenth case, the Cyrillic name.
    const ChartRecord& a = records[written[n]];
    const ChartRecord& b = back.records[n];
    SCOPED_TRACE(cases[written[n]].what);
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.place, a.place);
    EXPECT_EQ(b.Day, a.Day);
    EXPECT_EQ(b.time, a.time);
    EXPECT_EQ(b.longitude, a.longitude);
    EXPECT_EQ(b.latitude, a.latitude);
    EXPECT_EQ(b.zone, a.zone);
    // Only whether the chart has houses is compared, not which system they are in.
    EXPECT_EQ(b.houseSystem == 0, a.houseSystem == 0);
  }
}

}  // namespace
}  // namespace dat2vlb
