// vlbdump's command line: the options, the record selection and the help
// text that describes them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/vlbdump_text.h"
#include "app/vlbdump_texts.h"
#include "ui/console_text.h"

namespace dat2vlb {

// Record numbers counted from 1, both ends included.
struct RecordRange {
  std::size_t first = 1;
  std::size_t last = 1;  // kOpenEnd: up to the last record
  static constexpr std::size_t kOpenEnd = static_cast<std::size_t>(-1);
};

// "5", "2-7", "10-" or a comma-separated list of these; nothing for a text
// that is not such a list.
std::optional<std::vector<RecordRange>> ParseRecordSelection(std::string_view text);

enum class OutputForm { kText, kJson, kCsv, kSvg, kDat };

struct VlbdumpOptions {
  bool help = false;
  bool version = false;
  OutputForm form = OutputForm::kText;
  TextOptions text;
  bool noGlyphs = false;
  std::optional<ConsoleEncoding> encoding;
  std::string file;
  std::vector<RecordRange> records;
  std::vector<std::string> names;
  std::string svgTarget;  // --svg: a file for one record, or a directory
};

// What is wrong with a command line: the text that says it, and the
// argument it names (as typed, in the console's encoding), if any.
struct CommandLineError {
  VlbdumpTextId text;
  std::string argument;
};

// Reads the command line (without the program name) into `options`; returns
// what is wrong with it, nothing when it is good.
std::optional<CommandLineError> ParseVlbdumpCommandLine(const std::vector<std::string>& arguments,
                                                        VlbdumpOptions& options);

// The text of --help (UTF-8) in the language of `texts`.
std::string VlbdumpHelpText(const VlbdumpTexts& texts = VlbdumpTexts());

// The text of --version.
std::string VlbdumpVersionText();

}  // namespace dat2vlb
