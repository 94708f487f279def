// The converter's command line: files, the second argument and the options.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>

#include "bodies/ephemeris_coverage.h"

namespace dat2vlb {

using detail::kChironFirstKnownYear;
using detail::kEphemerisFirstYear;
using detail::kEphemerisLastYear;

namespace {

// Each row is filled by position, so the order of these fields must match the braces in the table
// below. The arguments leave out the program name: an empty list stands for a call with nothing
// after it.
struct CommandLineCase {
  std::vector<std::string> arguments;
  CommandAction action;
  // Filled only where the action is to convert. "charts --help" and the rows with a usage error
  // expect it empty even though a file was named.
  std::string inputName;
  // True once a second argument is left over after the options and their values, whatever its
  // text. In "charts --encoding cp866" the last word is taken as the option's value, so this stays
  // false; in "charts --encoding=cp1251 _" the "_" counts.
  bool replaceSpaces;
  InputEncoding encoding;
  // Compared as a whole, so the wording of a message is fixed here too; it is empty in the rows
  // without a usage error.
  std::string error;
};

TEST(CommandLine, ReadsFilesSecondArgumentAndOptions) {
  const CommandLineCase cases[] = {
      {{}, CommandAction::kUsage, "", false, InputEncoding::kDetect, ""},
      {{"charts"}, CommandAction::kConvert, "charts", false, InputEncoding::kDetect, ""},
      {{"charts", "x"}, CommandAction::kConvert, "charts", true, InputEncoding::kDetect, ""},
      {{"charts", "x", "y"}, CommandAction::kConvert, "charts", true, InputEncoding::kDetect, ""},
      {{"--encoding=utf8", "charts"}, CommandAction::kConvert, "charts", false, InputEncoding::kUtf8, ""},
      {{"charts", "--encoding=cp1251", "_"}, CommandAction::kConvert, "charts", true, InputEncoding::kCp1251, ""},
      {{"charts", "--encoding", "cp866"}, CommandAction::kConvert, "charts", false, InputEncoding::kCp866, ""},
      {{"--", "--odd.dat"}, CommandAction::kConvert, "--odd.dat", false, InputEncoding::kDetect, ""},
      {{"-x.dat"}, CommandAction::kConvert, "-x.dat", false, InputEncoding::kDetect, ""},
      {{"--help"}, CommandAction::kHelp, "", false, InputEncoding::kDetect, ""},
      {{"charts", "--help"}, CommandAction::kHelp, "", false, InputEncoding::kDetect, ""},
      {{"--version", "--help"}, CommandAction::kHelp, "", false, InputEncoding::kDetect, ""},
      {{"--version"}, CommandAction::kVersion, "", false, InputEncoding::kDetect, ""},
      {{"--bogus", "charts"}, CommandAction::kUsageError, "", false, InputEncoding::kDetect, "unknown option --bogus"},
      {{"charts", "--bogus=1"},
       CommandAction::kUsageError,
       "",
       false,
       InputEncoding::kDetect,
       "unknown option --bogus"},
      {{"--help=yes"}, CommandAction::kUsageError, "", false, InputEncoding::kDetect, "option --help takes no value"},
      {{"charts", "--encoding"},
       CommandAction::kUsageError,
       "",
       false,
       InputEncoding::kDetect,
       "option --encoding needs a value (--encoding=NAME)"},
      {{"--encoding=latin1", "charts"},
       CommandAction::kUsageError,
       "",
       false,
       InputEncoding::kDetect,
       "unknown encoding \"latin1\" (cp866, utf8 or cp1251)"},
      {{"--encoding=UTF8", "charts"},
       CommandAction::kUsageError,
       "",
       false,
       InputEncoding::kDetect,
       "unknown encoding \"UTF8\" (cp866, utf8 or cp1251)"},
  };
  for (const CommandLineCase& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments) shown += " " + argument;
    // Adds the row's arguments to any failure below, since the loop runs on through the other rows
    // after a failed expectation.
    SCOPED_TRACE("arguments:" + shown);
    const CommandLine commandLine = ParseCommandLine(c.arguments);
    EXPECT_EQ(commandLine.action, c.action);
    EXPECT_EQ(commandLine.inputName, c.inputName);
    EXPECT_EQ(commandLine.replaceSpacesInNames, c.replaceSpaces);
    EXPECT_EQ(commandLine.encoding, c.encoding);
    EXPECT_EQ(commandLine.error, c.error);
  }
}

TEST(CommandLine, HelpNamesEveryOptionAndTheSecondArgument) {
  const std::string help = HelpText("dat2vlb");
  EXPECT_TRUE(help.starts_with("USAGE: dat2vlb [options] <FileName[.dat]> [x]\n")) << help;
  for (const char* option : {"--encoding=NAME", "cp866, utf8 or cp1251", "--help", "--jobs=N", "--version",
                             "spaces in names", "-- alone ends them"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option << "\n" << help;
  }
  // Walks the text line by line, with start on the first character of a line and end on its line
  // feed.
  std::size_t start = 0;
  while (start < help.size()) {
    const std::size_t end = help.find('\n', start);
    // This has to stop the test: with no line feed left, end is npos, end + 1 wraps round to 0 and
    // the loop would begin again without end.
    ASSERT_NE(end, std::string::npos) << "the help text ends with a line end";
    // The line feed is not counted, so 79 bytes pass and 80 fail.
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    start = end + 1;
  }
}

// One file at a time: a second argument that names something on disk is a
// usage error, any other the name option.
TEST(CommandLine, ASecondArgumentThatNamesAFileIsAUsageError) {
  // Takes the place of the disk, so the test needs no real files. It matches the exact name,
  // without adding .dat, and a folder counts as existing.
  const auto exists = [](const std::string& name) { return name == "b.dat" || name == "folder"; };
  const struct {
    std::vector<std::string> arguments;
    std::optional<std::string> error;
  } cases[] = {
      {{"a.dat", "b.dat"},
       "\"b.dat\" is a file: one file is converted at a time (a second argument that names no "
       "file, such as x, turns the spaces in names into _)"},
      {{"a.dat", "folder"},
       "\"folder\" is a file: one file is converted at a time (a second argument that names "
       "no file, such as x, turns the spaces in names into _)"},
      {{"--jobs", "2", "a.dat", "b.dat", "c.dat"},
       "\"b.dat\" is a file: one file is converted at a time (a second "
       "argument that names no file, such as x, turns the spaces in names "
       "into _)"},
      {{"a.dat", "x"}, std::nullopt},
      {{"a.dat", "b"}, std::nullopt},  // b.dat exists, but "b" names nothing
      {{"a.dat"}, std::nullopt},
      {{"--help", "a.dat", "b.dat"}, std::nullopt},
      {{}, std::nullopt},
  };
  // Parsing sees only the arguments; the question of what exists is put afterwards, to the parsed
  // result. In the row with --jobs, the 2 is the option's value, which makes b.dat the second
  // name.
  for (const auto& c : cases) {
    const CommandLine commandLine = ParseCommandLine(c.arguments);
    EXPECT_EQ(SecondInputError(commandLine, exists), c.error);
    // Leaves the rows with x and b, where the second argument must still act as the name option.
    // The size counts options as well, so a new row with options and a single file would also land
    // here.
    if (!c.error && commandLine.action == CommandAction::kConvert && c.arguments.size() > 1) {
      EXPECT_TRUE(commandLine.replaceSpacesInNames);
    }
  }
}

TEST(CommandLine, UsageMentionsTheSecondArgument) {
  EXPECT_EQ(UsageText("dat2vlb"),
            "USAGE: dat2vlb <FileName[.dat]> [x]\n"
            "       (any second argument x turns spaces in names into _; dat2vlb --help)\n");
}

TEST(CommandLine, VersionGivesTheYearsOfTheEphemerisFiles) {
  const std::string version = VersionText("dat2vlb");
  EXPECT_TRUE(version.starts_with("dat2vlb 1.")) << version;
  // Built from the constants of the ephemeris coverage, so the expectation follows them when the
  // range of years changes.
  const std::string years =
      "the years " + std::to_string(kEphemerisFirstYear) + " to " + std::to_string(kEphemerisLastYear);
  EXPECT_NE(version.find(years), std::string::npos) << version;
  // Chiron has no position before its known era, not even from a theory.
  const std::string chiron = "Chiron's\nfrom " + std::to_string(kChironFirstKnownYear) + ",";
  // The text searched for includes a line break after "Chiron's", so wrapping the version text
  // differently fails here.
  EXPECT_NE(version.find(chiron), std::string::npos) << version;
  EXPECT_NE(version.find("Chiron is not computed"), std::string::npos) << version;
}

}  // namespace
}  // namespace dat2vlb
