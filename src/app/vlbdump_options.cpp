/*
 * Reads the arguments once from left to right into VlbdumpOptions. Words starting with a dash set
 * options, the first other word is the library file, and later ones are record selections that add
 * to each other. Reading stops at the first error with the options partly filled, so the returned
 * error must be checked before they are used. A missing file name is not reported here; the file
 * field just stays empty.
 */
#include "app/vlbdump_options.h"

#include <charconv>

#include "app/vlbdump_texts.h"

#ifndef DAT2VLB_VERSION
// A build that defines this must give a quoted string, because it is joined to other text below.
#define DAT2VLB_VERSION "unknown"
#endif

namespace dat2vlb {
namespace {

std::optional<std::size_t> ParseNumber(std::string_view text) {
  std::size_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end-pointer test refuses trailing characters such as "5x", and zero is refused because
  // records count from 1. Empty text, signs and numbers too large for size_t already fail in
  // from_chars.
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size() || value == 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<CommandLineError> ParseVlbdumpCommandLine(const std::vector<std::string>& arguments,
                                                        VlbdumpOptions& options) {
  using enum VlbdumpTextId;
  bool formGiven = false;
  auto setForm = [&](OutputForm form) -> std::optional<CommandLineError> {
    // Repeating the same form is allowed, but "--json --csv" is an error. Without formGiven, the
    // default kText would make even the first form option look like a conflict.
    if (formGiven && options.form != form) return CommandLineError{kFormsExcludeEachOther, {}};
    options.form = form;
    formGiven = true;
    return std::nullopt;
  };
  bool onlyOperands = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    // A lone "-" counts as an operand, as does everything after "--", which lets a file name begin
    // with a dash.
    if (!onlyOperands && arg.size() > 1 && arg[0] == '-') {
      std::optional<CommandLineError> error;
      if (arg == "--") {
        onlyOperands = true;
      } else if (arg == "-h" || arg == "--help") {
        options.help = true;
      } else if (arg == "--version") {
        options.version = true;
      } else if (arg == "--json") {
        error = setForm(OutputForm::kJson);
      } else if (arg == "--csv") {
        error = setForm(OutputForm::kCsv);
      } else if (arg == "--dat") {
        error = setForm(OutputForm::kDat);
      } else if (arg == "--svg" || arg.starts_with("--svg=")) {
        if (arg == "--svg" && i + 1 == arguments.size()) return CommandLineError{kSvgNeedsTarget, {}};
        // The separate form takes the next argument whatever it looks like, and ++i keeps the loop
        // from reading it again. The joined form drops the six characters of "--svg=".
        options.svgTarget = arg == "--svg" ? arguments[++i] : arg.substr(6);
        if (options.svgTarget.empty()) return CommandLineError{kSvgNeedsTarget, {}};
        error = setForm(OutputForm::kSvg);
      } else if (arg == "--all-points") {
        options.text.allPoints = true;
      } else if (arg == "--aspects") {
        options.text.aspects = true;
      } else if (arg == "--no-glyphs") {
        options.noGlyphs = true;
      } else if (arg == "--encoding=utf8" || arg == "--encoding=utf-8") {
        options.encoding = ConsoleEncoding::kUtf8;
      } else if (arg == "--encoding=cp866") {
        options.encoding = ConsoleEncoding::kCp866;
      } else if (arg.starts_with("--name=")) {
        options.names.push_back(arg.substr(7));
      } else if (arg == "-n" || arg == "--name") {
        if (i + 1 == arguments.size()) return CommandLineError{kOptionNeedsText, arg};
        options.names.push_back(arguments[++i]);
      } else {
        error = CommandLineError{kUnknownOption, arg};
      }
      if (error) return error;
      continue;
    }
    if (options.file.empty()) {
      options.file = arg;
      continue;
    }
    const auto ranges = ParseRecordSelection(arg);
    if (!ranges) return CommandLineError{kNotARecordSelection, arg};
    // Ranges keep the order typed, and overlaps are not merged.
    options.records.insert(options.records.end(), ranges->begin(), ranges->end());
  }
  return {};
}

std::optional<std::vector<RecordRange>> ParseRecordSelection(std::string_view text) {
  std::vector<RecordRange> ranges;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    const std::size_t dash = item.find('-');
    RecordRange range;
    if (dash == std::string_view::npos) {
      const auto number = ParseNumber(item);
      if (!number) return std::nullopt;
      range = {*number, *number};
    } else {
      const auto first = ParseNumber(item.substr(0, dash));
      const std::string_view lastText = item.substr(dash + 1);
      // "10-" runs to kOpenEnd, the largest size_t, so the order test below cannot refuse it. "-5"
      // fails for want of a first number, "7-2" for its order, and "1-2-3" because "2-3" is not a
      // number.
      const auto last = lastText.empty() ? std::optional<std::size_t>(RecordRange::kOpenEnd) : ParseNumber(lastText);
      if (!first || !last || *last < *first) return std::nullopt;
      range = {*first, *last};
    }
    ranges.push_back(range);
    if (comma == std::string_view::npos) break;
    // After a trailing comma the rest is empty, so the next round finds no number and refuses the
    // whole list: "5," is not a selection.
    text.remove_prefix(comma + 1);
  }
  return ranges;
}

std::string VlbdumpHelpText(const VlbdumpTexts& texts) { return texts.Format(VlbdumpTextId::kHelp); }

std::string VlbdumpVersionText() { return std::string("vlbdump ") + DAT2VLB_VERSION + "\n"; }

}  // namespace dat2vlb
