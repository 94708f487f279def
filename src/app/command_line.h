// The converter's command line: an input file, an optional second argument
// that turns spaces in names into "_", and options beginning with "--" (and
// -h, the short form of --help).
// Every option is one row of the option table in command_line.cpp, which
// also gives its line of the help text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_texts.h"
#include "app/text_input.h"

namespace dat2vlb {

enum class CommandAction {
  kUsage,       // no file named: print the short usage, exit 0
  kHelp,        // --help: the usage with every option, exit 0
  kVersion,     // --version, exit 0
  kUsageError,  // an unknown or malformed option: one line, exit 2
  kConvert,
};

struct CommandLine {
  CommandAction action = CommandAction::kUsage;
  std::string inputName;                // as given, without the default extension
  std::vector<std::string> positional;  // every argument that is no option, the input first
  bool replaceSpacesInNames = false;    // any second argument
  InputEncoding encoding = InputEncoding::kDetect;
  unsigned jobs = 0;  // threads computing charts (--jobs); 0: one per core the process may use
  std::string error;  // for kUsageError: what was wrong, e.g. "unknown option --x"
};

// Exit code of a usage error.
inline constexpr int kExitUsageError = 2;

// Reads the arguments (without the program name). Arguments beginning with
// "--" are options, anywhere on the line; a bare "--" ends the options, so
// that a file whose name begins with "--" can still be named. An option
// with a value takes it as "--name=value" or as the next argument.
// Errors are worded in the language of `texts`.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments, const ProgramTexts& texts = ProgramTexts());

// The rule of a run from a console: one input file. A second argument that
// names something that exists (a file or a folder, as given) was meant as a
// second input, not as the name option (`dat2vlb a.dat b.dat` would convert
// a.dat alone with "_" in its names): the usage error that says so, in the
// language of `texts`; nothing for any other command line. `exists` says
// whether a name is found on disk.
std::optional<std::string> SecondInputError(const CommandLine& commandLine,
                                            const std::function<bool(const std::string&)>& exists,
                                            const ProgramTexts& texts = ProgramTexts());

// The short usage printed without arguments (after the banner).
std::string UsageText(std::string_view programName, const ProgramTexts& texts = ProgramTexts());
// The usage with every option, for --help.
std::string HelpText(std::string_view programName, const ProgramTexts& texts = ProgramTexts());
// The version and the years the shipped ephemeris files cover.
std::string VersionText(std::string_view programName, const ProgramTexts& texts = ProgramTexts());

}  // namespace dat2vlb
