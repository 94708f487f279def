// The same charts written in CP866, UTF-8 (with or without a byte-order
// mark) or CP1251 give the same library; characters CP866 cannot hold are
// named in the remarks; what follows a Ctrl-Z is reported when it is more
// than line ends.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>
#endif

#include "app/text_input.h"
#include "text/cp866.h"
#include "support/paths.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace dat2vlb {

using detail::Cp866;

namespace {

using testing::ReadBytes;
using testing::RunProgram;
using testing::TempDir;

// Three charts with Cyrillic names, places and month names, in UTF-8.
const char kChartsUtf8[] =
    "\"Мария Иванова\",\"17 Янв 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Москва\",\"037E35\",\"55N45\"\r\n"
    "\"Ёлкин Пётр\",\"3 мая 1987\",1,1,\"MSK\",\"-04:00\",\"6:15 pm\",\"Санкт-Петербург\",\"030E19\",\"59N57\"\r\n"
    "\"Anna Smith\",\"7-Jan-1956\",5,3,\"EST\",\"+05:00\",\"9:05 am\",\"New York\",\"073W57\",\"40N45\"\r\n";

// CP1251 of a text of ASCII and Russian letters (А..я are 0xC0..0xFF there,
// Ё 0xA8, ё 0xB8).
std::string Cp1251FromUtf8(const std::string& utf8) {
  std::string out;
  // Going through CP866 leaves one byte for each letter. CP866 splits the small letters into two
  // ranges, 0xA0..0xAF and 0xE0..0xEF, while CP1251 keeps the whole alphabet in one run, so two
  // shifts are needed.
  for (char c : Cp866(utf8)) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out.push_back(c);
    } else if (b <= 0xAF) {
      // For example А, 0x80, becomes 0xC0 and п, 0xAF, becomes 0xEF.
      out.push_back(static_cast<char>(0xC0 + (b - 0x80)));  // А..п
    } else if (b >= 0xE0 && b <= 0xEF) {
      // The second run joins on directly: р, 0xE0, becomes 0xF0 and я, 0xEF, becomes 0xFF.
      out.push_back(static_cast<char>(0xF0 + (b - 0xE0)));  // р..я
    } else if (b == 0xF0) {
      out.push_back('\xA8');
    } else if (b == 0xF1) {
      out.push_back('\xB8');
    } else {
      // The failure does not stop the test; the byte is left out of the result.
      ADD_FAILURE() << "no CP1251 form in this helper for CP866 byte " << int{b};
    }
  }
  return out;
}

// What one run of the program left behind: its exit code, the bytes of the library and the text of
// its error stream.
struct Converted {
  int exitCode = 0;
  std::vector<std::uint8_t> library;
  std::string err;
};

// Runs the built program on the bytes as charts.dat in a directory of its own, so runs cannot see
// each other's files. The options are taken by value, so adding the file name leaves the caller's
// list as it was.
Converted Convert(const std::string& bytes, std::vector<std::string> options = {}) {
  TempDir dir;
  dir.Write("charts.dat", bytes);
  // The name has no extension and follows the options; charts.dat is read and charts.vlb written.
  options.push_back("charts");
  const auto run = RunProgram(DAT2VLB_PROGRAM, options, dir.Path());
  return {run.exitCode, ReadBytes(dir.File("charts.vlb")), run.err};
}

TEST(InputEncoding, TheSameChartsInEveryEncodingGiveTheSameLibrary) {
  // The CP866 file is the reference, read without an option. A failure here ends the test, since
  // the comparisons below would mean nothing.
  const Converted cp866 = Convert(Cp866(kChartsUtf8));
  ASSERT_EQ(cp866.exitCode, 0) << cp866.err;
  // 58 bytes come before the records and each chart takes 2023, so three charts give 6127 bytes.
  ASSERT_EQ(cp866.library.size(), 58u + 3u * 2023u);
  EXPECT_EQ(cp866.err, "");
  const std::string utf8 = kChartsUtf8;
  // The rows differ in bytes and options but not in the charts they hold. The last row shows that
  // a byte-order mark does not by itself make the text UTF-8: CP866 letters behind it must still
  // be read as CP866, without a remark.
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> options;
  } forms[] = {
      {"UTF-8", utf8, {}},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8, {}},
      {"UTF-8 forced", utf8, {"--encoding=utf8"}},
      {"UTF-8 with a mark, forced", "\xEF\xBB\xBF" + utf8, {"--encoding=utf8"}},
      {"CP1251 forced", Cp1251FromUtf8(utf8), {"--encoding=cp1251"}},
      {"CP866 forced", Cp866(utf8), {"--encoding=cp866"}},
      {"CP866 with a byte-order mark", "\xEF\xBB\xBF" + Cp866(utf8), {}},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.what);
    const Converted run = Convert(form.bytes, form.options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.library == cp866.library) << "the library differs from the one of the CP866 file";
  }
}

TEST(InputEncoding, CharactersCp866CannotHoldAreNamed) {
  const std::string anna =
      "\"Anna\",\"17 Jan 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Moscow\",\"037E35\",\"55N45\"\r\n";
  const std::string zoe =
      "\"Zoë Novak\",\"17 Jan 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Moscow\",\"037E35\",\"55N45\"\r\n";
  const std::string zoeAsQuestion =
      "\"Zo? Novak\",\"17 Jan 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Moscow\",\"037E35\",\"55N45\"\r\n";
  // The expected library comes from pure ASCII with the question mark already typed, so no
  // conversion of characters has a part in it.
  const Converted expected = Convert(anna + zoeAsQuestion + anna);
  ASSERT_EQ(expected.exitCode, 0);

  const Converted utf8 = Convert(anna + zoe + anna);
  EXPECT_TRUE(utf8.library == expected.library);
  // The odd line stands between two ASCII ones, so the remark must give its place, 2, and not just
  // the count.
  EXPECT_EQ(utf8.err, "dat2vlb: 1 line with characters that CP866 cannot hold or malformed UTF-8 (written as ?): 2\n");

  // A byte that is not UTF-8, forced: "?" and named; undetected, the file is
  // CP866 and the byte stays.
  std::string broken = zoe;
  // The letter takes two bytes in UTF-8 and both are replaced by one 0xFF, which no UTF-8 text can
  // contain. One bad byte must give one question mark for the library to match.
  broken.replace(broken.find("ë"), 2, "\xFF");
  const Converted forced = Convert(anna + broken + anna, {"--encoding=utf8"});
  EXPECT_TRUE(forced.library == expected.library);
  EXPECT_NE(forced.err.find("malformed UTF-8 (written as ?): 2\n"), std::string::npos) << forced.err;
  const Converted detected = Convert(anna + broken + anna);
  EXPECT_EQ(detected.err, "");
  // The bytes are copied into a string to search for the name wherever the record keeps it.
  const std::string library(detected.library.begin(), detected.library.end());
  EXPECT_NE(library.find("Zo\xFF Novak"), std::string::npos) << "read as CP866: the byte is a character of it";
}

TEST(InputEncoding, WhatFollowsACtrlZIsReportedWhenItIsText) {
  const std::string line =
      "\"Anna\",\"17 Jan 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Moscow\",\"037E35\",\"55N45\"\r\n";
  // Each tail follows two complete lines. The counts leave out the Ctrl-Z itself: "ignored", CR
  // LF, "more", CR LF is 7 + 2 + 4 + 2 = 15 bytes with 2 line ends. A second Ctrl-Z among line
  // ends does not count as text.
  const struct {
    std::string tail;
    std::string err;
  } cases[] = {
      {"", ""},
      {"\x1A", ""},
      {"\x1A\r\n", ""},
      {"\x1A\x1A\n\n", ""},
      {"\x1Aignored\r\nmore\r\n",
       "dat2vlb: the text ends at the Ctrl-Z after line 2: the rest of the file (15 bytes, 2 line ends) was not "
       "read\n"},
      {"\x1A\r\nx",
       "dat2vlb: the text ends at the Ctrl-Z after line 2: the rest of the file (3 bytes, 1 line end) was "
       "not read\n"},
  };
  for (const auto& c : cases) {
    const Converted run = Convert(line + line + c.tail);
    EXPECT_EQ(run.exitCode, 0);
    // Both lines before the Ctrl-Z are kept whatever the tail holds.
    EXPECT_EQ(run.library.size(), 58u + 2u * 2023u);
    EXPECT_EQ(run.err, c.err);
  }
}

// The remarks name the lines of a UTF-8 file that are not UTF-8, and say once
// that a file was found to be CP1251.
TEST(InputEncoding, TheRemarksNameFallbackLinesAndACp1251File) {
  const std::string utf8 = kChartsUtf8;
  // The + 1 takes in the line feed, so the piece is a complete line and the text after it starts a
  // new one.
  const std::string firstLine = utf8.substr(0, utf8.find('\n') + 1);
  // Three UTF-8 lines come first, so the CP1251 line is number 4. Three more follow it, to show
  // that the fallback holds for that line alone.
  const Converted mixed = Convert(utf8 + Cp1251FromUtf8(firstLine) + utf8);
  EXPECT_EQ(mixed.exitCode, 0);
  EXPECT_EQ(mixed.err, "dat2vlb: 1 line with bytes that are not UTF-8 in a UTF-8 file (the line read as CP1251): 4\n");
  const Converted reference = Convert(utf8 + firstLine + utf8);
  EXPECT_TRUE(mixed.library == reference.library);

  // Here no option names the encoding, so the remark is due; the same bytes with --encoding=cp1251
  // are converted silently in the first test.
  const Converted cp1251 = Convert(Cp1251FromUtf8(utf8));
  EXPECT_EQ(cp1251.err,
            "dat2vlb: the input was read as CP1251: its Cyrillic letters fall on bytes that are box-drawing "
            "characters in CP866, which no name holds (--encoding=cp866 reads it as CP866)\n");
  EXPECT_TRUE(cp1251.library == Convert(utf8).library);
}

#ifndef _WIN32
// Lines read from a pipe: the first line that is not ASCII decides.
std::vector<std::string> ReadThroughFifo(const TempDir& dir, const std::string& bytes) {
  const std::string fifo = dir.File("lines.fifo");
  EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for writing waits until a reader opens it, so the writer needs a thread of its
  // own.
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    if (fd < 0) return;
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  });
  TextFileReader reader;
  std::vector<std::string> lines;
  if (reader.Open(fifo)) {
    std::string line;
    while (reader.ReadLine(line)) lines.push_back(line);
  }
  // The thread uses fifo and bytes by reference, so it must end before they go; destroying a
  // thread not yet joined would also end the program.
  writer.join();
  return lines;
}

TEST(InputEncoding, APipeIsReadAsUtf8FromItsFirstLineThatIsNotAscii) {
  // The literal after the mark is split because a, b and c are hex digits and would be taken into
  // the escape \xBF. The UTF-16 rows give their length, as they hold zero bytes. К is U+041A,
  // whose low byte 0x1A equals Ctrl-Z and must not end the text. A mark with nothing after it
  // gives no lines.
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"abc\nМосква\n", {"abc", Cp866("Москва")}},
      {"\xEF\xBB\xBF"
       "abc\n",
       {"abc"}},
      {Cp866("abc\nМосква\n"), {"abc", Cp866("Москва")}},
      {Cp1251FromUtf8("abc\nМосква\n"), {"abc", Cp866("Москва")}},
      {std::string("\xFF\xFE"
                   "a\0\n\0\x1A\x04\n\0",
                   10),
       {"a", Cp866("К")}},
      {std::string("\0a\0b\0\n", 6), {"ab"}},
      {"\xEF\xBB\xBF", {}},
  };
  for (const auto& c : cases) {
    // A new directory for each case, since mkfifo fails when the path already exists.
    TempDir dir;
    EXPECT_EQ(ReadThroughFifo(dir, c.bytes), c.lines);
  }
}
#endif

}  // namespace
}  // namespace dat2vlb
