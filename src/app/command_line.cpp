#include "app/command_line.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "bodies/ephemeris_coverage.h"

#ifndef DAT2VLB_VERSION
#define DAT2VLB_VERSION "unknown"
#endif

namespace dat2vlb {
namespace {

// Applies an option's value to the command line; false with `error` set when
// the value is not one the option takes.
using OptionHandler = bool (*)(std::string_view value, CommandLine& commandLine, std::string& error);

struct OptionSpec {
  std::string_view name;       // with the leading "--"
  std::string_view valueName;  // empty for an option without a value
  std::string_view help;       // its line in the help text
  OptionHandler apply;
};

bool ApplyHelp(std::string_view, CommandLine& commandLine, std::string&) {
  commandLine.action = CommandAction::kHelp;
  return true;
}

bool ApplyVersion(std::string_view, CommandLine& commandLine, std::string&) {
  if (commandLine.action != CommandAction::kHelp) commandLine.action = CommandAction::kVersion;
  return true;
}

bool ApplyEncoding(std::string_view value, CommandLine& commandLine, std::string& error) {
  struct Named {
    std::string_view name;
    InputEncoding encoding;
  };
  static constexpr std::array<Named, 3> kEncodings{{
      {"cp866", InputEncoding::kCp866},
      {"utf8", InputEncoding::kUtf8},
      {"cp1251", InputEncoding::kCp1251},
  }};
  for (const Named& named : kEncodings) {
    if (value == named.name) {
      commandLine.encoding = named.encoding;
      return true;
    }
  }
  error = "unknown encoding \"" + std::string(value) + "\" (cp866, utf8 or cp1251)";
  return false;
}

// The most threads --jobs takes.
constexpr unsigned kMostJobs = 1024;

bool ApplyJobs(std::string_view value, CommandLine& commandLine, std::string& error) {
  unsigned jobs = 0;
  bool valid = !value.empty() && value.size() <= 4;
  for (const char c : value) {
    if (c < '0' || c > '9') valid = false;
    jobs = jobs * 10 + static_cast<unsigned>(c - '0');
  }
  if (!valid || jobs == 0 || jobs > kMostJobs) {
    error = "--jobs takes a number of threads from 1 to " + std::to_string(kMostJobs) + ", not \"" +
            std::string(value) + "\"";
    return false;
  }
  commandLine.jobs = jobs;
  return true;
}

// The options, in the order of the help text.
constexpr std::array<OptionSpec, 4> kOptions{{
    {"--encoding", "NAME",
     "read the input as cp866, utf8 or cp1251; without it, UTF-16\n"
     "                    and UTF-8 are found from the text (a line that is not\n"
     "                    UTF-8 is named), and other text is read as CP866 or,\n"
     "                    where its capitals fall on CP866's box drawing, CP1251",
     ApplyEncoding},
    {"--help", "", "print this text (-h also)", ApplyHelp},
    {"--jobs", "N",
     "compute the charts on N threads (1 to 1024); without it,\n"
     "                    one thread for every core the program may use. The\n"
     "                    library is the same whatever N",
     ApplyJobs},
    {"--version", "", "print the version and the years the ephemeris files cover", ApplyVersion},
}};

const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

CommandLine UsageError(std::string error) {
  CommandLine commandLine;
  commandLine.action = CommandAction::kUsageError;
  commandLine.error = std::move(error);
  return commandLine;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine commandLine;
  std::vector<std::string_view> positional;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!optionsEnded && argument == "-h") {
      commandLine.action = CommandAction::kHelp;  // the short form of --help, as in vlbdump
      continue;
    }
    if (optionsEnded || !argument.starts_with("--")) {
      positional.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const OptionSpec* option = FindOption(name);
    if (option == nullptr) return UsageError("unknown option " + std::string(name));
    std::string_view value;
    if (option->valueName.empty()) {
      if (equals != std::string_view::npos) return UsageError("option " + std::string(name) + " takes no value");
    } else if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      return UsageError("option " + std::string(name) + " needs a value (" + std::string(name) + "=" +
                        std::string(option->valueName) + ")");
    }
    std::string error;
    if (!option->apply(value, commandLine, error)) return UsageError(error);
  }
  if (commandLine.action == CommandAction::kHelp || commandLine.action == CommandAction::kVersion) {
    return commandLine;
  }
  if (positional.empty()) return commandLine;  // kUsage
  commandLine.action = CommandAction::kConvert;
  commandLine.inputName = std::string(positional[0]);
  commandLine.replaceSpacesInNames = positional.size() > 1;
  return commandLine;
}

std::string UsageText(std::string_view programName) {
  const std::string name(programName);
  return "USAGE: " + name + " <FileName[.dat]> [x]\n" + "       (any second argument x turns spaces in names into _; " +
         name + " --help)\n";
}

std::string HelpText(std::string_view programName) {
  const std::string name(programName);
  std::string text = "USAGE: " + name + " [options] <FileName[.dat]> [x]\n\n" +
                     "Converts the DAT file of birth data FileName (.dat is added when the name\n"
                     "has no extension) into the chart library FileName.vlb in the current\n"
                     "directory. Any second argument x turns the spaces in names into _.\n"
                     "Arguments that begin with -- are options; -- alone ends them (for a file\n"
                     "whose name begins with --).\n\n"
                     "Options:\n";
  constexpr std::size_t kHelpColumn = 20;
  for (const OptionSpec& option : kOptions) {
    std::string head = "  " + std::string(option.name);
    if (!option.valueName.empty()) head += "=" + std::string(option.valueName);
    head += head.size() + 1 < kHelpColumn ? std::string(kHelpColumn - head.size(), ' ') : "\n" + std::string(kHelpColumn, ' ');
    text += head + std::string(option.help) + "\n";
  }
  return text;
}

std::string VersionText(std::string_view programName) {
  return std::string(programName) + " " + DAT2VLB_VERSION + "\n" + "The ephemeris files cover the years " +
         std::to_string(kEphemerisFirstYear) + " to " + std::to_string(kEphemerisLastYear) +
         " (year 0 is 1 BC), Chiron's\nfrom " + std::to_string(kChironFirstKnownYear) +
         ", the first year of its known orbit (before it Chiron is not computed);\n"
         "other moments are computed from the built-in theories.\n";
}

}  // namespace dat2vlb
