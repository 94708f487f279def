// The converter as a user runs it: the built program on small input files,
// with standard input not a terminal.
#include <gtest/gtest.h>

#include <filesystem>

#include "library/chart_record.h"
#include "support/paths.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace dat2vlb {

using detail::ChartRecord;
using detail::DeserializeRecord;
using detail::kNotComputed;
using detail::kRecordSize;
namespace point = detail::point;

namespace {

using testing::ReadBytes;
using testing::RunProgram;
using testing::TempDir;

// A complete input line of ten comma-separated fields, ended by CR LF so that copies can be joined
// into a longer file. SixteenNovember1858GetsItsChart looks for the text "17 Jan 1956" in it and
// puts other dates there: with another date here that search finds nothing and replace() throws.
const char kLine[] = "\"Anna\",\"17 Jan 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Moscow\",\"037E35\",\"55N45\"\r\n";

// The converter names itself by the name it was started under, without the
// ".exe" of Windows.
const std::string kName = std::filesystem::path(DAT2VLB_PROGRAM).stem().string();

std::string Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += kLine;
  return text;
}

TEST(ConverterRun, WithoutArgumentsPrintsTheUsage) {
  TempDir dir;
  const auto run = RunProgram(DAT2VLB_PROGRAM, {}, dir.Path());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "\nDAT to VELMAR VLB Convertor.\n\nUSAGE: " + kName + " <FileName[.dat]> [x]\n" +
                         "       (any second argument x turns spaces in names into _; " + kName + " --help)\n");
  // The folder held nothing before the run, so finding it still empty shows that the usage is
  // printed without creating a library.
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// Options count wherever they stand: two of the cases give --version and --bogus after a file
// name. The usage errors share exit code 2 and leave standard output empty.
TEST(ConverterRun, HelpVersionAndUnknownOptions) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    // Only the beginning of standard output is compared, because the help goes on after its usage
    // line and the version after "1."; `err` is compared whole.
    std::string outStart;
    std::string err;
  };
  const Case cases[] = {
      {{"--help"}, 0, "\nDAT to VELMAR VLB Convertor.\n\nUSAGE: " + kName + " [options] <FileName[.dat]> [x]\n", ""},
      {{"charts", "--version"}, 0, kName + " 1.", ""},
      {{"charts", "--bogus"}, 2, "", "dat2vlb: unknown option --bogus (" + kName + " --help lists the options)\n"},
      {{"--encoding=koi8", "charts"},
       2,
       "",
       "dat2vlb: unknown encoding \"koi8\" (cp866, utf8 or cp1251) (" + kName + " --help lists the options)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    TempDir dir;
    // The input is there and valid, so if charts.vlb does not appear, the option stopped the
    // conversion and not a missing file.
    dir.Write("charts.dat", kLine);
    const auto run = RunProgram(DAT2VLB_PROGRAM, c.arguments, dir.Path());
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_TRUE(run.out.starts_with(c.outStart)) << run.out;
    // An empty outStart matches any output, so the cases that fail need this separate check that
    // nothing was printed.
    if (c.exitCode != 0) {
      EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(run.err, c.err);
    EXPECT_FALSE(std::filesystem::exists(dir.File("charts.vlb"))) << "nothing is converted";
  }
}

// The stored record `index` (0-based) of a library image.
ChartRecord StoredRecord(const std::vector<std::uint8_t>& bytes, std::size_t index) {
  std::array<std::uint8_t, kRecordSize> record{};
  // The records follow a header of 58 bytes without gaps: with 2023 bytes each, record 1 begins at
  // 58 + 2023 = 2081. copy_n checks no bounds, so a caller must first assert that the image is
  // long enough.
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(58 + index * kRecordSize), kRecordSize, record.begin());
  return DeserializeRecord(record);
}

// Two file names: the second is not taken as the name option, nothing is
// converted, and the line says why; a second argument that names no file
// still turns the spaces in names into "_".
TEST(ConverterRun, ASecondFileNameIsAUsageError) {
  TempDir dir;
  dir.Write("a.dat", kLine);
  dir.Write("b.dat", kLine);
  // What makes this an error is that b.dat exists in the folder of the run; the "x" below names no
  // file there and is taken as the option.
  const auto twoFiles = RunProgram(DAT2VLB_PROGRAM, {"a.dat", "b.dat"}, dir.Path());
  EXPECT_EQ(twoFiles.exitCode, 2);
  EXPECT_EQ(twoFiles.out, "");
  EXPECT_EQ(twoFiles.err,
            "dat2vlb: \"b.dat\" is a file: one file is converted at a time (a second argument that "
            "names no file, such as x, turns the spaces in names into _) (" +
                kName + " --help lists the options)\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("a.vlb")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("b.vlb")));

  // Replaces a.dat with a line whose name contains a space, as "Anna" alone would not show whether
  // the option works.
  dir.Write("a.dat",
            "\"Anna Maria\",\"17 Jan 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Moscow\",\"037E35\",\"55N45\"\r\n");
  const auto option = RunProgram(DAT2VLB_PROGRAM, {"a.dat", "x"}, dir.Path());
  EXPECT_EQ(option.exitCode, 0) << option.err;
  const std::vector<std::uint8_t> library = ReadBytes(dir.File("a.vlb"));
  // An ASSERT, since StoredRecord would read past the end of a shorter library.
  ASSERT_EQ(library.size(), 58u + kRecordSize);
  EXPECT_EQ(StoredRecord(library, 0).name.String(), "Anna_Maria");
}

// 16 November 1858 has the day number -1, which also marks a missing date:
// its chart is computed all the same, and the record keeps -1.
TEST(ConverterRun, SixteenNovember1858GetsItsChart) {
  TempDir dir;
  const std::string anna = kLine;
  // Returns a copy of the line with its date, 11 characters long, exchanged; `anna` stays as it
  // is, so each call starts from the same text.
  auto withDate = [&](const std::string& date) {
    std::string line = anna;
    line.replace(line.find("17 Jan 1956"), 11, date);
    return line;
  };
  dir.Write("charts.dat", withDate("16 Nov 1858") + withDate("17 Nov 1858") + withDate("xx Nov 1858"));
  const auto run = RunProgram(DAT2VLB_PROGRAM, {"charts"}, dir.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const auto bytes = ReadBytes(dir.File("charts.vlb"));
  ASSERT_EQ(bytes.size(), 58u + 3u * kRecordSize);
  const ChartRecord sixteenth = StoredRecord(bytes, 0);
  const ChartRecord seventeenth = StoredRecord(bytes, 1);
  const ChartRecord noDate = StoredRecord(bytes, 2);
  // The first and third records both hold -1 here, so Day cannot tell a real 16 November from an
  // unreadable date. The longitude of the Sun does: computed in the first, kNotComputed in the
  // third.
  EXPECT_EQ(sixteenth.Day, -1);
  EXPECT_EQ(seventeenth.Day, 0);
  EXPECT_EQ(noDate.Day, -1);
  // The Sun moves about one degree a day: the day before the 17th.
  const double sunOn16 = sixteenth.points[point::kSun].longitude;
  const double sunOn17 = seventeenth.points[point::kSun].longitude;
  // Plain subtraction is enough because the Sun in mid-November is far from the step from 360 to 0
  // degrees. The tolerance accepts a daily motion from 0.99 to 1.03 degrees.
  EXPECT_NEAR(sunOn17 - sunOn16, 1.01, 0.02) << sunOn16 << " " << sunOn17;
  EXPECT_EQ(noDate.points[point::kSun].longitude, kNotComputed);
  EXPECT_NE(run.err.find("1 line with the date 16 November 1858, stored as day -1"), std::string::npos) << run.err;
  // The 3 after the colon is the number of the line in the input, counted from 1, and not a number
  // of lines.
  EXPECT_NE(run.err.find("1 line with an unreadable date (no chart): 3\n"), std::string::npos) << run.err;
}

// The whole of standard output is compared, dots included: 25 records give two, and the 15 records
// of the last test in this file give one.
TEST(ConverterRun, TwentyFiveLinesGiveTwoDotsAndTwentyFiveRecords) {
  TempDir dir;
  dir.Write("charts.dat", Lines(25));
  const auto run = RunProgram(DAT2VLB_PROGRAM, {"charts"}, dir.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "\nDAT to VELMAR VLB Convertor.\n\nConvert records: ..\n\n--> 25 records converted.\n");
  EXPECT_EQ(run.err, "");
  const auto bytes = ReadBytes(dir.File("charts.vlb"));
  EXPECT_EQ(bytes.size(), 58u + 25u * 2023u);
  // The title is stored as a length byte at offset 4 with its letters from offset 5 on; it is the
  // file name without its extension, the first letter made a capital.
  EXPECT_EQ(bytes[4], 6);  // title "Charts"
  EXPECT_EQ(bytes[5], 'C');
}

// Input without any line is no error: the run ends with 0 and leaves a library of the 58 header
// bytes.
TEST(ConverterRun, AnEmptyFileGivesAHeaderOnly) {
  TempDir dir;
  dir.Write("empty.dat", "");
  const auto run = RunProgram(DAT2VLB_PROGRAM, {"empty.dat"}, dir.Path());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("--> 0 records converted."), std::string::npos);
  EXPECT_EQ(ReadBytes(dir.File("empty.vlb")).size(), 58u);
}

// The four records are "a", "b", the 300 letters and "last". Lines without the usual fields still
// become records, so the count shows only how the text was split.
TEST(ConverterRun, LineEndsCtrlZAndOverlongLines) {
  TempDir dir;
  // LF and CR LF line ends, a line of 300 characters counted once, and
  // nothing after Ctrl-Z.
  dir.Write("mixed.dat", std::string("a\nb\r\n") + std::string(300, 'x') + "\r\nlast\r\n\x1Aignored\r\nmore\r\n");
  const auto run = RunProgram(DAT2VLB_PROGRAM, {"mixed"}, dir.Path());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("--> 4 records converted."), std::string::npos) << run.out;
  EXPECT_EQ(ReadBytes(dir.File("mixed.vlb")).size(), 58u + 4u * 2023u);
}

// The name is given without an extension, and the message must show the name that was really
// tried, with ".dat" added.
TEST(ConverterRun, AMissingInputEndsWithExitCode2AndCreatesNothing) {
  TempDir dir;
  const auto run = RunProgram(DAT2VLB_PROGRAM, {"nothere"}, dir.Path());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("nothere.dat"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("No such file"), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(ConverterRun, ALibraryOnAFullDeviceFailsLoudly) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  TempDir dir;
  dir.Write("full.dat", Lines(3));
  // The link puts the device under the name the library will get. /dev/full can be opened, but
  // every write to it fails for want of space, so the error comes from writing and not from
  // opening.
  std::filesystem::create_symlink("/dev/full", dir.File("full.vlb"));
  const auto run = RunProgram(DAT2VLB_PROGRAM, {"full"}, dir.Path());
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("full.vlb"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("No space left"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("records converted"), std::string::npos);
}

}  // namespace
}  // namespace dat2vlb

namespace dat2vlb {
namespace {

// Reads all records of a library. The loop condition keeps copy_n inside the bytes: a file shorter
// than one header and one record gives an empty vector, and an incomplete record at the end is
// left out.
std::vector<ChartRecord> StoredRecords(const std::string& path) {
  const auto bytes = ReadBytes(path);
  std::vector<ChartRecord> records;
  for (std::size_t at = 58; at + kRecordSize <= bytes.size(); at += kRecordSize) {
    std::array<std::uint8_t, kRecordSize> one{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kRecordSize, one.begin());
    records.push_back(DeserializeRecord(one));
  }
  return records;
}

TEST(ConverterRun, EveryLineBecomesTheRecordItsFieldsDescribe) {
  TempDir dir;
  // The copy lets the run create births.vlb in the temporary folder, and the fixture itself is not
  // touched.
  std::filesystem::copy_file(testing::FixturePath("birth_data.dat"), dir.File("births.dat"));
  const auto run = RunProgram(DAT2VLB_PROGRAM, {"births", "names"}, dir.Path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto records = StoredRecords(dir.File("births.vlb"));
  ASSERT_EQ(records.size(), 15u);
  const ChartRecord& anna = records[0];
  // Counted from 17 November 1858 as day 0, day 35489 is 17 January 1956. The time is in seconds:
  // 27000 = 7.5 × 3600, or 7:30, which is 10:30 am less three hours.
  EXPECT_EQ(anna.Day, 35489);
  EXPECT_EQ(anna.time, 27000);
  // Degrees and minutes are stored as the digits stand, not as a decimal fraction of a degree:
  // 37°35' is 37.35 and not 37.58.
  EXPECT_FLOAT_EQ(anna.longitude, 37.35f);
  EXPECT_FLOAT_EQ(anna.latitude, 55.45f);
  EXPECT_EQ(anna.place.String(), "Moscow");
  EXPECT_EQ(anna.houseSystem, 1);
  EXPECT_EQ(anna.chartKind, 1);
  EXPECT_EQ(anna.midpointDay1, -1);
  EXPECT_EQ(anna.midpointDay2, -1);
  // The second argument replaced the spaces of the names.
  for (const ChartRecord& record : records) EXPECT_EQ(record.name.String().find(' '), std::string::npos);
  // Lines that gave no complete chart are named on standard error, with the
  // line numbers; standard output keeps its exact form.
  EXPECT_NE(run.err.find("unreadable date"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("Convert records: .\n\n--> 15 records converted.\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace dat2vlb
