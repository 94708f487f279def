// Both programs as a script calls them: -h, --help and --version mean the
// same in each, print to standard output and exit 0 without touching a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace dat2vlb {
namespace {

using testing::RunProgram;
using testing::TempDir;

// Drops the directory and the last extension, so "build/dat2vlb.exe" gives "dat2vlb" and a path
// without an extension gives its last part whole.
std::string NameOf(const char* program) { return std::filesystem::path(program).stem().string(); }

TEST(HelpAndVersion, BothProgramsTakeTheSameOptions) {
  struct Case {
    const char* program;
    std::vector<std::string> arguments;
    // Compared as a prefix of standard output, so the rest of a help text or the digits after "1."
    // can change without touching the table.
    std::string outStart;
  };
  const std::string converter = NameOf(DAT2VLB_PROGRAM);
  const std::string dumper = NameOf(DAT2VLB_VLBDUMP);
  // The converter's expected texts are built from the name of its executable and follow it if the
  // binary is renamed; the dumper's are literals.
  const std::string converterHelp = "\nDAT to VELMAR VLB Convertor.\n\nUSAGE: " + converter + " [options]";
  const std::string dumperHelp = "Usage: vlbdump [OPTIONS] FILE[.vlb] [RECORDS]\n";
  // Where a file name comes before the option, that file does not exist in the empty directory:
  // exit code 0 shows that the option wins over the missing input.
  const Case cases[] = {
      {DAT2VLB_PROGRAM, {"-h"}, converterHelp},
      {DAT2VLB_PROGRAM, {"--help"}, converterHelp},
      {DAT2VLB_PROGRAM, {"charts", "-h"}, converterHelp},
      {DAT2VLB_PROGRAM, {"--version"}, converter + " 1."},
      {DAT2VLB_VLBDUMP, {"-h"}, dumperHelp},
      {DAT2VLB_VLBDUMP, {"--help"}, dumperHelp},
      {DAT2VLB_VLBDUMP, {"charts.vlb", "-h"}, dumperHelp},
      {DAT2VLB_VLBDUMP, {"--version"}, "vlbdump 1."},
      {DAT2VLB_VLBDUMP, {"charts.vlb", "--version"}, "vlbdump 1."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(NameOf(c.program) + " " + c.arguments.back());
    // A new directory for each case, so the emptiness check below sees what this run alone left
    // behind.
    TempDir dir;
    const auto run = RunProgram(c.program, c.arguments, dir.Path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.starts_with(c.outStart)) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "no file is opened or written";
  }
}

// The table above compares just the start of each help text; here the whole text is searched.
TEST(HelpAndVersion, TheHelpTextsNameTheOtherOption) {
  for (const char* program : {DAT2VLB_PROGRAM, DAT2VLB_VLBDUMP}) {
    SCOPED_TRACE(NameOf(program));
    TempDir dir;
    const auto run = RunProgram(program, {"--help"}, dir.Path());
    EXPECT_NE(run.out.find("-h"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("--version"), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace dat2vlb
