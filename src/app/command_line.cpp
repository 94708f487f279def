/*
 * Turns the argument list into one CommandLine value and builds the usage, help and version texts.
 * A single option table drives both parsing and help: the parser looks up a row by name, settles
 * its value and calls the row's handler, which changes the command line or words an error. The
 * first error ends parsing. Texts come from the ProgramTexts passed in, and the file system is
 * consulted only through the caller's `exists`.
 */
#include "app/command_line.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "app/program_texts.h"
#include "bodies/ephemeris_coverage.h"

#ifndef DAT2VLB_VERSION
// Used when the build defines no version; a definition must be a string literal, since it is
// passed on as text.
#define DAT2VLB_VERSION "unknown"
#endif

namespace dat2vlb {

using detail::kChironFirstKnownYear;
using detail::kEphemerisFirstYear;
using detail::kEphemerisLastYear;

namespace {

// Applies an option's value to the command line; false with `error` set when
// the value is not one the option takes.
using OptionHandler = bool (*)(std::string_view value, CommandLine& commandLine, const ProgramTexts& texts,
                               std::string& error);

// A new option needs a row and a handler with this signature, and the array's size must match: a
// size too large would leave a row with a null handler.
struct OptionSpec {
  std::string_view name;       // with the leading "--"
  std::string_view valueName;  // empty for an option without a value
  TextId help;                 // its line in the help text
  OptionHandler apply;
};

bool ApplyHelp(std::string_view, CommandLine& commandLine, const ProgramTexts&, std::string&) {
  commandLine.action = CommandAction::kHelp;
  return true;
}

// Help wins over version in either order: this leaves kHelp alone, while ApplyHelp overwrites
// kVersion.
bool ApplyVersion(std::string_view, CommandLine& commandLine, const ProgramTexts&, std::string&) {
  if (commandLine.action != CommandAction::kHelp) commandLine.action = CommandAction::kVersion;
  return true;
}

// Names match exactly, case included, so "UTF8" is refused and the encoding stays as it was.
bool ApplyEncoding(std::string_view value, CommandLine& commandLine, const ProgramTexts& texts, std::string& error) {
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
  error = texts.Format(TextId::kUnknownEncoding, {value});
  return false;
}

// The most threads --jobs takes.
constexpr unsigned kMostJobs = 1024;

bool ApplyJobs(std::string_view value, CommandLine& commandLine, const ProgramTexts& texts, std::string& error) {
  unsigned jobs = 0;
  // Four digits are enough for kMostJobs and keep the sum below from overflowing for accepted
  // input: "0016" gives 16, "1025" passes here but fails the range check. A bad character may wrap
  // `jobs`, which is harmless because `valid` is then false.
  bool valid = !value.empty() && value.size() <= 4;
  for (const char c : value) {
    if (c < '0' || c > '9') valid = false;
    jobs = jobs * 10 + static_cast<unsigned>(c - '0');
  }
  // An explicit 0 is refused, although 0 is the field's default for one thread per core.
  if (!valid || jobs == 0 || jobs > kMostJobs) {
    error = texts.Format(TextId::kJobsOutOfRange, {std::to_string(kMostJobs), value});
    return false;
  }
  commandLine.jobs = jobs;
  return true;
}

// The options, in the order of the help text.
constexpr std::array<OptionSpec, 4> kOptions{{
    {"--encoding", "NAME", TextId::kHelpEncoding, ApplyEncoding},
    {"--help", "", TextId::kHelpHelp, ApplyHelp},
    {"--jobs", "N", TextId::kHelpJobs, ApplyJobs},
    {"--version", "", TextId::kHelpVersion, ApplyVersion},
}};

// Whole names only, with no abbreviations. The pointer is into the constant table, so it stays
// valid.
const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Starts from a fresh CommandLine, so nothing parsed before the error survives, not even an
// earlier --help.
CommandLine UsageError(std::string error) {
  CommandLine commandLine;
  commandLine.action = CommandAction::kUsageError;
  commandLine.error = std::move(error);
  return commandLine;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments, const ProgramTexts& texts) {
  CommandLine commandLine;
  // Views into `arguments`, copied into owned strings before returning.
  std::vector<std::string_view> positional;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!optionsEnded && argument == "-h") {
      commandLine.action = CommandAction::kHelp;  // the short form of --help, as in vlbdump
      continue;
    }
    // A single dash does not make an option: "-x" is taken as a file name, and so is "-h" after a
    // bare "--".
    if (optionsEnded || !argument.starts_with("--")) {
      positional.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = argument.find('=');
    // Without "=", `equals` is npos and the name is the whole argument.
    const std::string_view name = argument.substr(0, equals);
    const OptionSpec* option = FindOption(name);
    if (option == nullptr) return UsageError(texts.Format(TextId::kUnknownOption, {name}));
    std::string_view value;
    if (option->valueName.empty()) {
      if (equals != std::string_view::npos) return UsageError(texts.Format(TextId::kOptionTakesNoValue, {name}));
    } else if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      // The next argument is consumed whatever it looks like: in "--jobs --help" the value is
      // "--help", which ApplyJobs refuses.
      value = arguments[++i];
    } else {
      return UsageError(texts.Format(TextId::kOptionNeedsValue, {name, option->valueName}));
    }
    std::string error;
    if (!option->apply(value, commandLine, texts, error)) return UsageError(error);
  }
  if (commandLine.action == CommandAction::kHelp || commandLine.action == CommandAction::kVersion) {
    return commandLine;
  }
  if (positional.empty()) return commandLine;  // kUsage
  commandLine.action = CommandAction::kConvert;
  commandLine.inputName = std::string(positional[0]);
  commandLine.positional.assign(positional.begin(), positional.end());
  commandLine.replaceSpacesInNames = positional.size() > 1;
  return commandLine;
}

std::optional<std::string> SecondInputError(const CommandLine& commandLine,
                                            const std::function<bool(const std::string&)>& exists,
                                            const ProgramTexts& texts) {
  // `exists` is called only for a conversion with a second argument; later arguments are not
  // checked.
  if (commandLine.action != CommandAction::kConvert || commandLine.positional.size() < 2) return std::nullopt;
  const std::string& second = commandLine.positional[1];
  if (!exists(second)) return std::nullopt;
  return texts.Format(TextId::kSecondInputFile, {second});
}

std::string UsageText(std::string_view programName, const ProgramTexts& texts) {
  return texts.Format(TextId::kUsage, {programName});
}

std::string HelpText(std::string_view programName, const ProgramTexts& texts) {
  std::string text = texts.Format(TextId::kHelpIntroduction, {programName});
  constexpr std::size_t kHelpColumn = 20;
  for (const OptionSpec& option : kOptions) {
    std::string head = "  " + std::string(option.name);
    if (!option.valueName.empty()) head += "=" + std::string(option.valueName);
    // Keeps at least two spaces before the help text: "  --encoding=NAME" is 17 long and gets 3,
    // while a head of 19 or more moves the text to the next line, indented to the same column.
    head += head.size() + 1 < kHelpColumn ? std::string(kHelpColumn - head.size(), ' ')
                                          : "\n" + std::string(kHelpColumn, ' ');
    text += head + texts.Format(option.help) + "\n";
  }
  return text;
}

std::string VersionText(std::string_view programName, const ProgramTexts& texts) {
  return texts.Format(TextId::kVersion, {programName, DAT2VLB_VERSION, std::to_string(kEphemerisFirstYear),
                                         std::to_string(kEphemerisLastYear), std::to_string(kChironFirstKnownYear)});
}

}  // namespace dat2vlb
