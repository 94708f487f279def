#include "app/vlbdump.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <iostream>
#include <span>

#include "app/chart_wheel_svg.h"
#include "app/file_names.h"
#include "app/program_texts.h"
#include "app/vlbdump_csv.h"
#include "app/vlbdump_dat.h"
#include "app/vlbdump_json.h"
#include "app/vlbdump_text.h"
#include "app/vlbdump_texts.h"
#include "app/vlbdump_record.h"
#include "dat2vlb/vlb.h"
#include "text/cp866.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"

namespace dat2vlb {

using detail::ChartRecord;
using detail::Cp866FromUtf8;
using detail::ToUpperCp866;
using detail::Utf8FromCp866;

namespace {

// The library's path: the name as given, or with ".vlb" when it has no
// extension and only the longer name exists.
std::string LibraryPath(const std::string& name) {
  if (!HasExtension(name) && detail::platform::KindOfPath(name) == detail::platform::PathKind::kMissing) {
    const std::string withExtension = name + ".vlb";
    if (detail::platform::KindOfPath(withExtension) != detail::platform::PathKind::kMissing) return withExtension;
  }
  return name;
}

// The records asked for, as ranges in the order of the file that do not
// overlap and lie within the library, and what was asked for beyond it.
struct Selection {
  std::vector<RecordRange> ranges;
  std::vector<std::string> missing;  // UTF-8 texts of what was asked for but is not there
};

Selection SelectRanges(const std::vector<RecordRange>& asked, std::size_t count, const VlbdumpTexts& texts) {
  Selection selection;
  if (asked.empty()) {
    if (count > 0) selection.ranges.push_back({1, count});
    return selection;
  }
  std::vector<RecordRange> within;
  for (const RecordRange& range : asked) {
    const std::size_t last = range.last == RecordRange::kOpenEnd ? std::max(range.first, count) : range.last;
    if (range.first <= count) within.push_back({range.first, std::min(last, count)});
    if (last > count) {
      const std::size_t from = std::max(range.first, count + 1);
      const std::string charts = texts.Count(VlbdumpTextId::kCountCharts, count);
      selection.missing.push_back(
          from == last ? texts.Format(VlbdumpTextId::kRecordBeyondLibrary, {std::to_string(from), charts})
                       : texts.Format(VlbdumpTextId::kRecordsBeyondLibrary,
                                      {std::to_string(from), std::to_string(last), charts}));
    }
  }
  std::sort(within.begin(), within.end(), [](const RecordRange& a, const RecordRange& b) { return a.first < b.first; });
  for (const RecordRange& range : within) {
    if (!selection.ranges.empty() && range.first <= selection.ranges.back().last + 1) {
      selection.ranges.back().last = std::max(selection.ranges.back().last, range.last);
    } else {
      selection.ranges.push_back(range);
    }
  }
  return selection;
}

// The name patterns of the command line and which of them matched a chart.
struct NameFilter {
  std::vector<NamePattern> patterns;
  std::vector<bool> found;

  bool Accepts(std::string_view cp866Name) {
    bool matches = patterns.empty();
    for (std::size_t p = 0; p < patterns.size(); ++p) {
      if (patterns[p].Matches(cp866Name)) {
        matches = true;
        found[p] = true;
      }
    }
    return matches;
  }
};

// A record as vlbdump's forms show it: every field as stored, and the texts
// that were cut to their fields.
struct ShownRecord {
  ChartRecord record;
  std::vector<std::string> overlongFields;
};

using RecordVisitor = std::function<void(std::size_t number, const ShownRecord& shown)>;
// One line of a damage report: a fault, or the overlong texts of one record.
using DamageReport = std::function<void(std::span<const VlbDamage> damage)>;

void ReportInLines(std::span<const VlbDamage> damage, const DamageReport& report) {
  for (std::span<const VlbDamage> line : DamageLines(damage)) report(line);
}

// The faults of the file as a whole: those found in its head (the reason
// it cannot be read, its header), or the record cut off at its end.
std::vector<VlbDamage> FileDamage(const VlbReader& reader, bool cutOffRecord) {
  std::vector<VlbDamage> damage;
  for (const VlbDamage& found : reader.Damage()) {
    if ((found.problem == VlbProblem::kPartialRecord) == cutOffRecord) damage.push_back(found);
  }
  return damage;
}

// Reads the selected records one at a time, in the order of the file, and
// hands each whose name passes the filter to `visit`; overlong strings and a
// record that cannot be read go to `report` (reading stops there). Reading
// stops too once `output` (when given) has failed: what is written there is
// lost anyway, and the failure is reported at the end.
void VisitSelected(VlbReader& reader, const Selection& selection, NameFilter& filter, const RecordVisitor& visit,
                   const DamageReport& report, const std::ostream* output = nullptr) {
  // One reading for all records, and a record built only for the charts
  // shown: once the output is written, reading the rest allocates nothing
  // that could run out (an export that runs out of memory is never whole).
  VlbChartReading reading;
  for (const RecordRange& range : selection.ranges) {
    for (std::size_t number = range.first; number <= range.last; ++number) {
      if (output != nullptr && !*output) return;
      reader.ReadChart(number, reading);
      ReportInLines(reading.damage, report);
      if (!reading.chart) return;
      if (!filter.Accepts(Cp866FromUtf8(reading.chart->name))) continue;
      visit(number, ShownRecord{RecordOfStoredChart(*reading.chart), OverlongFieldNames(reading.damage)});
    }
  }
}

// UTF-8 text in the console's encoding.
std::string ForTerminal(const std::string& utf8, ConsoleEncoding console) {
  return console == ConsoleEncoding::kUtf8 ? utf8 : Cp866FromUtf8(utf8);
}

// One line of UTF-8 text that may hold file names, arguments or texts of the
// library, in the console's encoding with its control characters replaced.
std::string LineForTerminal(const std::string& utf8, ConsoleEncoding console) {
  return ForTerminal(ConsoleSafeText(utf8, ConsoleEncoding::kUtf8), console);
}

std::string LibraryText(const std::string& path, const VlbReader& library) {
  const VlbHeader header = library.Header();
  std::string passwords;
  for (std::size_t i = 0; i < header.passwords.size(); ++i) {
    if (header.passwords[i].empty()) continue;
    passwords += (passwords.empty() ? "" : ", ") + std::to_string(i + 1);
  }
  // The title comes from whoever wrote the library, the path from the
  // command line: neither may steer the terminal or break the layout.
  const std::string title = ConsoleSafeText(header.title, ConsoleEncoding::kUtf8);
  return "File        " + ConsoleSafeText(path, ConsoleEncoding::kUtf8) + " (" + std::to_string(library.FileSize()) +
         " bytes)\n" + "Title       " + (title.empty() ? "none" : title) + "\n" + "Charts      " +
         std::to_string(library.ChartCount()) + "\n" + "Passwords   " +
         (passwords.empty() ? "none" : passwords + " set") + "\n";
}

// Writes the chart wheels of the selected records: into one file, or one
// file per record into a directory. Returns an exit code, kVlbdumpOk when
// every drawing was written.
int WriteWheels(const VlbdumpOptions& options, const std::string& libraryPath, VlbReader& reader,
                const Selection& selection, NameFilter& filter, std::ostream& out, std::ostream& err,
                ConsoleEncoding console, const VlbdumpTexts& texts, const DamageReport& report) {
  const std::string& target = options.svgTarget;
  const bool intoDirectory = detail::platform::KindOfPath(target) == detail::platform::PathKind::kDirectory;
  // The target comes in the console's encoding, the texts in UTF-8.
  const std::string shownTarget = console == ConsoleEncoding::kUtf8 ? target : Utf8FromCp866(target);
  if (!intoDirectory && (target.back() == '/' || target.back() == '\\')) {
    err << LineForTerminal("vlbdump: " + texts.Format(VlbdumpTextId::kSvgNoSuchDirectory, {shownTarget}), console)
        << "\n";
    return kVlbdumpCannotWrite;
  }
  if (!intoDirectory) {
    std::size_t selected = 0;
    NameFilter counting = filter;
    VisitSelected(
        reader, selection, counting, [&selected](std::size_t, const ShownRecord&) { ++selected; },
        [](std::span<const VlbDamage>) {});
    if (selected > 1) {
      err << LineForTerminal(
                 "vlbdump: " + texts.Format(VlbdumpTextId::kSvgDrawsOneChart, {shownTarget, std::to_string(selected)}),
                 console)
          << "\n";
      return kVlbdumpUsage;
    }
  }

  int code = kVlbdumpOk;
  // The drawings are named after the library: sample.vlb gives sample-N.svg.
  std::string stem = FileNamePart(libraryPath);
  if (HasExtension(stem)) stem.erase(stem.rfind('.'));
  const std::string separator = target.back() == '/' || target.back() == '\\' ? "" : "/";
  VisitSelected(
      reader, selection, filter,
      [&](std::size_t number, const ShownRecord& stored) {
        const std::string file =
            intoDirectory ? target + separator + stem + "-" + std::to_string(number) + ".svg" : target;
        const std::string svg = ChartWheelSvg(stored.record, number, reader.ChartCount());
        detail::platform::File drawing;
        const bool written = drawing.Open(file, detail::platform::OpenMode::kCreateTruncate) &&
                             drawing.WriteAll(svg.data(), svg.size()) && drawing.Close();
        const std::string shown = console == ConsoleEncoding::kUtf8 ? file : Utf8FromCp866(file);
        if (!written) {
          err << LineForTerminal("vlbdump: " + texts.Format(VlbdumpTextId::kDrawingNotWritten, {shown}), console)
              << "\n";
          code = kVlbdumpCannotWrite;
          return;
        }
        out << LineForTerminal(texts.Format(VlbdumpTextId::kRecordDrawn, {std::to_string(number), shown}), console)
            << "\n";
      },
      report, &out);
  ReportInLines(FileDamage(reader, true), report);
  return code;
}

// Writes the selected records in the chosen form; damage found on the way is
// handed to `report`. Returns how many records were left out because their
// form cannot carry them (DAT lines that would give other charts).
std::size_t WriteOutput(const VlbdumpOptions& options, const std::string& path, VlbReader& reader,
                        const Selection& selection, NameFilter& filter, std::ostream& out, std::ostream& err,
                        ConsoleEncoding console, const VlbdumpTexts& texts, const DamageReport& report) {
  std::size_t notCarried = 0;
  const auto reportPartialRecord = [&reader](const DamageReport& to) { ReportInLines(FileDamage(reader, true), to); };
  switch (options.form) {
    case OutputForm::kJson: {
      // The damage comes first in the document: a first pass reads the
      // selected records for it, a second writes them.
      out << LibraryJsonOpening(path, reader);
      bool firstDamage = true;
      const DamageReport inDocument = [&](std::span<const VlbDamage> damage) {
        out << (firstDamage ? "" : ",") << DamageJson(damage, reader);
        firstDamage = false;
      };
      ReportInLines(FileDamage(reader, false), inDocument);
      const DamageReport inBoth = [&](std::span<const VlbDamage> damage) {
        inDocument(damage);
        report(damage);
      };
      VisitSelected(
          reader, selection, filter, [](std::size_t, const ShownRecord&) {}, inBoth);
      reportPartialRecord(inBoth);
      out << kLibraryJsonRecordsOpening;
      bool firstRecord = true;
      VisitSelected(
          reader, selection, filter,
          [&](std::size_t number, const ShownRecord& stored) {
            out << (firstRecord ? "" : ",\n") << RecordJson(stored.record, number, stored.overlongFields);
            firstRecord = false;
          },
          [](std::span<const VlbDamage>) {}, &out);
      out << (firstRecord ? "" : "\n") << kLibraryJsonTail;
      break;
    }
    case OutputForm::kCsv:
      out << CsvHeader();
      VisitSelected(
          reader, selection, filter,
          [&](std::size_t number, const ShownRecord& stored) { out << RecordCsv(stored.record, number); }, report,
          &out);
      reportPartialRecord(report);
      break;
    case OutputForm::kDat: {
      // Bytes of the converter's input, whatever the console. A line is
      // written only where converting it gives the record again; every other
      // record is named, with what would differ.
      std::size_t selected = 0;
      VisitSelected(
          reader, selection, filter,
          [&](std::size_t number, const ShownRecord& stored) {
            ++selected;
            const DatExport line = DatLineExport(stored.record);
            if (line.differences.empty()) {
              out << line.line;
              return;
            }
            ++notCarried;
            std::string differences;
            for (const std::string& difference : line.differences) {
              differences += (differences.empty() ? "" : "; ") + difference;
            }
            err << LineForTerminal("vlbdump: " + texts.Format(VlbdumpTextId::kDatRecordNotWritten,
                                                              {std::to_string(number), differences}),
                                   console)
                << "\n";
          },
          report, &out);
      reportPartialRecord(report);
      if (notCarried != 0) {
        const std::string line =
            texts.Format(VlbdumpTextId::kDatRecordsNotWritten,
                         {std::to_string(notCarried), texts.Count(VlbdumpTextId::kCountOfRecords, selected)});
        err << ForTerminal("vlbdump: " + line, console) << "\n";
      }
      break;
    }
    case OutputForm::kSvg: break;  // WriteWheels
    case OutputForm::kText: {
      TextOptions text = options.text;
      text.signs =
          console == ConsoleEncoding::kUtf8 && !options.noGlyphs ? SignStyle::kGlyph : SignStyle::kAbbreviation;
      out << ForTerminal(LibraryText(path, reader), console);
      VisitSelected(
          reader, selection, filter,
          [&](std::size_t number, const ShownRecord& stored) {
            out << "\n" << ForTerminal(ChartText(stored.record, number, reader.ChartCount(), text), console);
          },
          report, &out);
      reportPartialRecord(report);
      break;
    }
  }
  out.flush();
  return notCarried;
}

}  // namespace

NamePattern::NamePattern(std::string_view argument, ConsoleEncoding encoding) {
  auto fold = [](std::string text) {
    for (char& c : text) c = ToUpperCp866(c);
    return text;
  };
  // A UTF-8 argument counts only when every character of it is in CP866;
  // a name cannot hold any other.
  const std::string fromUtf8 = Cp866FromUtf8(argument);
  // Converting there and back gives the same bytes only if no character was lost on the way.
  const bool utf8InCodePage = Utf8FromCp866(fromUtf8) == argument;
  // On a CP866 console the raw bytes are one reading and the converted UTF-8 another, and either
  // may match. A plain ASCII argument reads the same both ways and is stored once. On a UTF-8
  // console an argument with a character outside CP866 leaves no candidate, so the pattern matches
  // nothing.
  if (encoding == ConsoleEncoding::kCp866) foldedCandidates_.push_back(fold(std::string(argument)));
  if (utf8InCodePage && (encoding == ConsoleEncoding::kUtf8 || fromUtf8 != argument)) {
    foldedCandidates_.push_back(fold(fromUtf8));
  }
}

bool NamePattern::Matches(std::string_view cp866Name) const {
  std::string name(cp866Name);
  // Folds the name with the same function as the candidates; the comparison is byte by byte and
  // ignores case only because both sides were folded alike.
  for (char& c : name) c = ToUpperCp866(c);
  return std::any_of(foldedCandidates_.begin(), foldedCandidates_.end(),
                     [&name](const std::string& candidate) { return name.find(candidate) != std::string::npos; });
}

static int RunVlbdumpOrThrow(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                             ConsoleEncoding console, const VlbdumpTexts& texts) {
  VlbdumpOptions options;
  const std::optional<CommandLineError> error = ParseVlbdumpCommandLine(arguments, options);
  if (options.encoding) console = *options.encoding;
  if (error) {
    // The argument comes in the console's encoding, the texts in UTF-8.
    const std::string argument = console == ConsoleEncoding::kUtf8 ? error->argument : Utf8FromCp866(error->argument);
    err << LineForTerminal("vlbdump: " + texts.Format(error->text, {argument}), console) << "\n"
        << ForTerminal(texts.Format(VlbdumpTextId::kTryHelp), console) << "\n";
    return kVlbdumpUsage;
  }
  if (options.version && !options.help) {
    out << VlbdumpVersionText();
    return kVlbdumpOk;
  }
  if (options.help || options.file.empty()) {
    out << ForTerminal(VlbdumpHelpText(texts), console);
    return kVlbdumpOk;
  }

  // File names are shown as the user typed them.
  const std::string path = LibraryPath(options.file);
  const std::string shownPath = console == ConsoleEncoding::kUtf8 ? path : Utf8FromCp866(path);
  VlbReader reader = VlbReader::Open(path);
  bool damaged = false;
  const DamageReport report = [&](std::span<const VlbDamage> damage) {
    err << LineForTerminal("vlbdump: " + shownPath + ": " + DamageText(damage, reader, texts), console) << "\n";
    damaged = true;
  };
  ReportInLines(FileDamage(reader, false), report);
  if (!reader.Readable()) return kVlbdumpUnreadable;

  const Selection selection = SelectRanges(options.records, reader.ChartCount(), texts);
  NameFilter filter;
  for (const std::string& name : options.names) filter.patterns.emplace_back(name, console);
  filter.found.assign(filter.patterns.size(), false);
  int written = kVlbdumpOk;
  std::size_t notCarried = 0;
  if (options.form == OutputForm::kSvg) {
    written = WriteWheels(options, path, reader, selection, filter, out, err, console, texts, report);
    if (written == kVlbdumpUsage) return written;
  } else {
    notCarried = WriteOutput(options, shownPath, reader, selection, filter, out, err, console, texts, report);
  }

  std::vector<std::string> missing = selection.missing;
  for (std::size_t p = 0; p < filter.patterns.size(); ++p) {
    if (filter.found[p]) continue;
    const std::string& name = options.names[p];
    const std::string shown = console == ConsoleEncoding::kUtf8 ? name : Utf8FromCp866(name);
    missing.push_back(texts.Format(
        options.records.empty() ? VlbdumpTextId::kNoChartNamed : VlbdumpTextId::kNoSelectedChartNamed, {shown}));
  }
  for (const std::string& text : missing) err << LineForTerminal("vlbdump: " + text, console) << "\n";
  if (written != kVlbdumpOk) return written;
  if (damaged) return kVlbdumpDamaged;
  if (!missing.empty()) return kVlbdumpNotFound;
  if (notCarried != 0) return kVlbdumpNotCarriedWhole;
  return kVlbdumpOk;
}

// The one check of the output, for every form: whatever was written must
// have reached standard output, up to the final flush. A full disk, a closed
// stream or a pipe whose reader has gone gives one line and its exit code,
// so that a cut-off export never looks complete.
int CheckedOutput(int code, std::ostream& out, std::ostream& err, ConsoleEncoding console, const VlbdumpTexts& texts) {
  out.flush();
  if (out) return code;
  const auto* buffer = dynamic_cast<const ConsoleStreamBuffer*>(out.rdbuf());
  const int error = buffer != nullptr ? buffer->Error() : 0;
  const std::string line = error != 0
                               ? texts.Format(VlbdumpTextId::kCannotWriteStandardOutputBecause, {texts.Reason(error)})
                               : texts.Format(VlbdumpTextId::kCannotWriteStandardOutput);
  err << LineForTerminal("vlbdump: " + line, console) << "\n";
  return kVlbdumpCannotWrite;
}

int RunVlbdump(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, ConsoleEncoding console,
               const VlbdumpTexts& texts) {
  try {
    return CheckedOutput(RunVlbdumpOrThrow(arguments, out, err, console, texts), out, err, console, texts);
  } catch (const std::bad_alloc&) {
    out.flush();
    err << ForTerminal("vlbdump: " + texts.Format(VlbdumpTextId::kOutOfMemory), console) << "\n";
    return kVlbdumpOutOfMemory;
  }
}

int RunVlbdump(int argc, char** argv) {
  const detail::platform::ClosedStandardStreams closed = detail::platform::PrepareStandardStreams();
  detail::platform::UseBinaryStandardStreams();
  std::vector<std::string> arguments = detail::platform::CommandLineArguments(argc, argv);
  if (!arguments.empty()) arguments.erase(arguments.begin());
  // DAT lines are bytes for the converter: their CR LF must not become
  // CR CR LF on Windows.
  if (std::find(arguments.begin(), arguments.end(), "--dat") != arguments.end()) {
    detail::platform::UseBinaryOutput(stdout);
  }
  // The standard streams through the console output of the platform, so
  // that a Windows console shows the text whatever its code page.
  // A closed standard output was opened on the null device, so that no file
  // takes its number; what would be written there is lost all the same.
  ConsoleStreamBuffer outBuffer(stdout, closed.output ? EBADF : 0);
  ConsoleStreamBuffer errBuffer(stderr);
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  // As std::cerr: unbuffered, and what went to standard output comes first.
  err.setf(std::ios::unitbuf);
  err.tie(&out);
  // The user's language: LANG and LC_* on Linux, the UI language on Windows.
  const VlbdumpTexts texts(LanguageOfLocale(detail::platform::UserLanguage()));
  const int code = RunVlbdump(arguments, out, err, ConsoleEncodingFor(stdout), texts);
  out.flush();
  err.flush();
  // Started from Explorer ("Show with vlbdump"), the window closes with the
  // program: what it shows must be read first.
  if (detail::platform::OwnsConsoleAlone()) {
    const ProgramTexts programTexts(texts.TextLanguage());
    detail::platform::PromptAndWaitForKeyOrClick(programTexts.Format(TextId::kPressAKeyToClose));
  }
  return code;
}

}  // namespace dat2vlb
