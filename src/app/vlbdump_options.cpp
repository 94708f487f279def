#include "app/vlbdump_options.h"

#include <charconv>

#ifndef DAT2VLB_VERSION
#define DAT2VLB_VERSION "unknown"
#endif

namespace dat2vlb {
namespace {

constexpr std::string_view kUsage =
    "Usage: vlbdump [OPTIONS] FILE[.vlb] [RECORDS]\n"
    "Shows the charts of a VELMAR chart library (.vlb).\n"
    "\n"
    "RECORDS       record numbers counted from 1: 5, 2-7, 10- (to the end) or a\n"
    "              list such as 1,4,9-12; without them every record is shown\n"
    "  -n, --name TEXT\n"
    "              only charts whose name contains TEXT, in any case (Latin or\n"
    "              Cyrillic); may be given more than once; with RECORDS, only\n"
    "              the matching charts among those records\n"
    "  --json      one JSON document: the header, then one object per record on\n"
    "              one line, every field as stored, text in UTF-8\n"
    "  --csv       a header line, then one line per record, every field as stored,\n"
    "              text in UTF-8; a text that a spreadsheet would run as a formula\n"
    "              (beginning with =, +, - or @) gets a leading ', and control\n"
    "              characters are shown as ?; numeric columns stay as they are\n"
    "  --svg OUT.svg\n"
    "              the chart wheel of one record as a self-contained SVG drawing\n"
    "  --svg DIR   one drawing per selected record in the existing directory DIR,\n"
    "              named NAME-N.svg (NAME the library's, N the record's number)\n"
    "  --dat       the selected records as lines of a DAT file (CP866, CR LF) that\n"
    "              dat2vlb converts back into the same charts; a record whose line\n"
    "              would give another chart is left out and named on stderr\n"
    "  --all-points\n"
    "              also list the points the converter leaves unused (0, 47-55)\n"
    "  --aspects   after each chart's points, the grid of the aspects of the ten\n"
    "              planets with their orbs (the text form only)\n"
    "  --no-glyphs zodiac signs as abbreviations (Cap) even on a UTF-8 terminal\n"
    "  --encoding=utf8|cp866\n"
    "              encoding of the text output (default: from the locale)\n"
    "  -h, --help  this text\n"
    "  --version   the version of vlbdump\n"
    "\n"
    "Dates before 15 Oct 1582 are Julian-calendar dates. The zone of a chart is\n"
    "stored without its sign (except for local mean time), so the local clock time\n"
    "is shown for both signs unless only one keeps it on the chart's date.\n"
    "\n"
    "Exit codes: 0 the library was read; 1 the file is damaged (what could be read\n"
    "is shown, the damage is reported on stderr); 2 wrong command line; 3 the file\n"
    "cannot be read; 4 a selected record or name is not in the library; 5 the\n"
    "memory ran out; 6 the output cannot be written (a drawing, or standard output:\n"
    "a full disk, a closed stream, a broken pipe); 7 (--dat) some records were\n"
    "left out: their lines would give other charts.\n";

std::optional<std::size_t> ParseNumber(std::string_view text) {
  std::size_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size() || value == 0) return std::nullopt;
  return value;
}

}  // namespace

std::string ParseVlbdumpCommandLine(const std::vector<std::string>& arguments, VlbdumpOptions& options) {
  bool formGiven = false;
  auto setForm = [&](OutputForm form) -> std::string {
    if (formGiven && options.form != form) return "--json, --csv, --svg and --dat exclude each other";
    options.form = form;
    formGiven = true;
    return {};
  };
  bool onlyOperands = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    if (!onlyOperands && arg.size() > 1 && arg[0] == '-') {
      std::string error;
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
        if (arg == "--svg" && i + 1 == arguments.size()) return "--svg needs a file or a directory to write";
        options.svgTarget = arg == "--svg" ? arguments[++i] : arg.substr(6);
        if (options.svgTarget.empty()) return "--svg needs a file or a directory to write";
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
        if (i + 1 == arguments.size()) return arg + " needs the text to look for";
        options.names.push_back(arguments[++i]);
      } else {
        error = "unknown option " + arg;
      }
      if (!error.empty()) return error;
      continue;
    }
    if (options.file.empty()) {
      options.file = arg;
      continue;
    }
    const auto ranges = ParseRecordSelection(arg);
    if (!ranges) return "not a record number or range: " + arg + " (use --name to select by name)";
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
      const auto last = lastText.empty() ? std::optional<std::size_t>(RecordRange::kOpenEnd) : ParseNumber(lastText);
      if (!first || !last || *last < *first) return std::nullopt;
      range = {*first, *last};
    }
    ranges.push_back(range);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return ranges;
}

std::string_view VlbdumpHelpText() { return kUsage; }

std::string VlbdumpVersionText() { return std::string("vlbdump ") + DAT2VLB_VERSION + "\n"; }

}  // namespace dat2vlb
