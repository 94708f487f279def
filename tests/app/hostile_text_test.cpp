// Texts from a file or an argument that would steer a terminal (escape
// sequences that set the window title or the clipboard, clear the screen,
// line ends, bidirectional controls) reach no console path raw: the notice
// lines, every form of vlbdump and the error lines of both programs show
// them with those characters replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/library_image.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "text/cp866.h"
#include "ui/console_text.h"

namespace dat2vlb {

using detail::ChartRecord;
using detail::Cp866;

namespace {

using testing::RunProgram;
using testing::TempDir;

// The first control character or bidirectional control in UTF-8 `text`
// (line ends allowed where `lineEnds` says), or an empty text when there is
// none.
std::string FirstControl(const std::string& text, const std::string& lineEnds = "\n") {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    const auto next = [&](std::size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0; };
    const std::string at = " at byte " + std::to_string(i);
    if ((b < 0x20 && lineEnds.find(text[i]) == std::string::npos) || b == 0x7F)
      return "control " + std::to_string(b) + at;
    if (b == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F) return "C1 control" + at;
    if (b == 0xE2 && next(1) == 0x80 && (next(2) == 0x8E || next(2) == 0x8F || (next(2) >= 0xAA && next(2) <= 0xAE))) {
      return "bidirectional control" + at;
    }
    if (b == 0xE2 && next(1) == 0x81 && next(2) >= 0xA6 && next(2) <= 0xA9) return "bidirectional control" + at;
  }
  return "";
}

// In CP866 every byte from 0x80 up is a letter or a frame character.
std::string FirstCp866Control(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b < 0x20 && b != '\n') || b == 0x7F) return "control " + std::to_string(b) + " at byte " + std::to_string(i);
  }
  return "";
}

// Names a DAT line can hold, each with what the console shows of it.
struct HostileName {
  std::string name;
  std::string shown;
};
const HostileName kDatNames[] = {
    {"A\x1b]0;pwned\x07Z", "A?]0;pwned?Z"},      // sets the window title
    {"B\x1b[2J\x1b[HZ", "B?[2J?[HZ"},            // clears the screen
    {"C\x1b]52;c;SGk=\x07Z", "C?]52;c;SGk=?Z"},  // sets the clipboard
    {"D\tE\x08\x08Z", "D?E??Z"},                 // tab and backspaces
    {"F\x7fZ", "F?Z"},                           // DEL
};

TEST(HostileText, NoticeLinesShowNamesWithTheirControlsReplaced) {
  TempDir dir;
  std::string input;
  for (const HostileName& name : kDatNames) {
    input += "\"" + name.name +
             "\",\"12 Dec 1975\",1,1,\"MSK\",\"-03:00\",\"8:15 pm\",\"Murmansk\",\"033E05\",\"68N58\"\r\n";
  }
  dir.Write("polar.dat", input);
  for (const char* locale : {"LANG=C.UTF-8", "LANG=ru_RU.CP866"}) {
    SCOPED_TRACE(locale);
    const bool cp866 = std::string(locale).ends_with("CP866");
    const auto run = RunProgram(DAT2VLB_PROGRAM, {"polar"}, dir.Path(), locale);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string expected;
    for (std::size_t i = 0; i < std::size(kDatNames); ++i) {
      expected += "Строка " + std::to_string(i + 1) + " (" + kDatNames[i].shown +
                  "): Система домов (ПЛАЦИДУС) не работает на данной широте! "
                  "Будет использована равнодомная система от MC.\n";
    }
    EXPECT_EQ(run.err, cp866 ? Cp866(expected) : expected);
    EXPECT_EQ(cp866 ? FirstCp866Control(run.err) : FirstControl(run.err), "");
  }
}

// A library from someone else: its title and its texts hold line ends, an
// end-of-file character and escape sequences.
std::vector<std::uint8_t> HostileLibrary() {
  std::vector<ChartRecord> records;
  const std::vector<std::string> names = {"Ann\r\nSecond line", "Bob\x1a", "\x1b]0;pwned\x07", "Eve\x1b[2J\x7f",
                                          "=HYPERLINK(\"x\")"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    ChartRecord record = testing::SampleRecord("x", 40000 + static_cast<std::int32_t>(i), 3600, 1.0 + i);
    record.name = names[i];
    record.place = i == 1 ? "Mos\x1b[Hcow" : "Moscow";
    record.caption = i == 3 ? "\x1b[31mRED" : record.caption.String();
    records.push_back(record);
  }
  std::vector<std::uint8_t> bytes = testing::LibraryBytes("T\x1b]0;t\x07\n", records);
  return bytes;
}

TEST(HostileText, EveryFormOfVlbdumpShowsNoControlCharacter) {
  TempDir dir;
  testing::WriteBytes(dir.File("h.vlb"), HostileLibrary());
  struct Form {
    std::vector<std::string> arguments;
    std::string lineEnds;  // the control characters the form itself writes
    std::string mustShow;  // a part of the output that shows what was replaced
  };
  const Form forms[] = {
      {{"h.vlb"}, "\n", "Title       T?]0;t??\n"},
      {{"h.vlb", "--all-points"}, "\n", "Ann??Second line"},
      {{"h.vlb", "--json"}, "\n", "\"Name\":\"Ann\\u000d\\u000aSecond line\""},
      {{"h.vlb", "--csv"}, "\n", "\"Ann??Second line\""},
      {{"h.vlb", "--svg", "wheels"}, "\n", "Record 3 drawn in wheels/h-3.svg"},
      {{"h.vlb", "--dat"}, "\r\n", "\"=HYPERLINK(\"\"x\"\")\","},
  };
  std::filesystem::create_directory(dir.Path() / "wheels");
  for (const Form& form : forms) {
    SCOPED_TRACE(form.arguments.back());
    const auto run = RunProgram(DAT2VLB_VLBDUMP, form.arguments, dir.Path(), "LANG=C.UTF-8");
    EXPECT_EQ(FirstControl(run.out, form.lineEnds), "");
    EXPECT_EQ(FirstControl(run.err), "");
    EXPECT_NE(run.out.find(form.mustShow), std::string::npos) << run.out.substr(0, 400);
  }
  for (int number = 1; number <= 5; ++number) {
    const std::string svg = testing::Slurp(dir.Path() / "wheels" / ("h-" + std::to_string(number) + ".svg"));
    ASSERT_FALSE(svg.empty());
    EXPECT_EQ(FirstControl(svg), "") << number;
  }
  // CP866 on the console: the same replacement.
  const auto run = RunProgram(DAT2VLB_VLBDUMP, {"h.vlb"}, dir.Path(), "LANG=ru_RU.CP866");
  EXPECT_EQ(FirstCp866Control(run.out), "");
  EXPECT_NE(run.out.find("Title       T?]0;t??\n"), std::string::npos) << run.out;
}

TEST(HostileText, ErrorLinesShowFileNamesWithTheirControlsReplaced) {
  const std::string hostile = "\x1b]0;x\x07\xc2\x9b\xe2\x80\xaeZ\n";
  const std::string shown = "?]0;x???Z?";
  struct Case {
    const char* program;
    std::vector<std::string> arguments;
    std::string err;
  };
  const Case cases[] = {
      {DAT2VLB_PROGRAM, {hostile + ".dat"}, "dat2vlb: cannot open input file " + shown + ".dat: "},
      {DAT2VLB_PROGRAM, {"--" + hostile}, "dat2vlb: unknown option --" + shown + " ("},
      {DAT2VLB_VLBDUMP, {hostile + ".vlb"}, "vlbdump: " + shown + ".vlb: cannot be read: "},
      {DAT2VLB_VLBDUMP, {"--" + hostile}, "vlbdump: unknown option --" + shown + "\n"},
      {DAT2VLB_VLBDUMP, {"x.vlb", hostile}, "vlbdump: not a record number or range: " + shown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    TempDir dir;
    testing::WriteBytes(dir.File("x.vlb"), testing::LibraryBytes("x", {}));
    const auto run = RunProgram(c.program, c.arguments, dir.Path(), "LANG=C.UTF-8");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
    EXPECT_EQ(FirstControl(run.err), "");
  }
}

TEST(HostileText, ConsoleSafeTextReplacesEveryControl) {
  struct Case {
    std::string text;
    ConsoleEncoding encoding;
    std::string safe;
  };
  const Case cases[] = {
      {"plain Вера ♑", ConsoleEncoding::kUtf8, "plain Вера ♑"},
      {"a\x1b[2Jb\r\n\t\x7f", ConsoleEncoding::kUtf8, "a?[2Jb????"},
      {"\xc2\x80\xc2\x9f\xc2\xa0", ConsoleEncoding::kUtf8, "??\xc2\xa0"},  // C1; no-break space stays
      {"\u061c\u200e\u200f\u202a\u202e\u2066\u2069\u2067\u200d", ConsoleEncoding::kUtf8, "????????\u200d"},
      {"\xff\xc0\x80\xed\xa0\x80\xe2\x80", ConsoleEncoding::kUtf8, "????????"},  // malformed bytes
      {Cp866("Вера") + "\x1b\x07\x7f\x9b", ConsoleEncoding::kCp866, Cp866("Вера") + "???\x9b"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConsoleSafeText(c.text, c.encoding), c.safe) << c.text;
}

}  // namespace
}  // namespace dat2vlb
