#include "app/driver.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "app/command_line.h"
#include "app/conversion_pipeline.h"
#include "app/data_remarks.h"
#include "app/file_names.h"
#include "app/input_parser.h"
#include "app/program_settings.h"
#include "app/progress_line.h"
#include "app/run_notices.h"
#include "app/run_remarks.h"
#include "app/text_input.h"
#include "mapping/chart_record_mapping.h"
#include "library/chart_record.h"
#include "library/library_file.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"
#include "text/cp866.h"
#include "ui/console_notices.h"
#include "ui/screen.h"
#include "ui/terminal.h"

namespace dat2vlb {

using detail::AppendResult;
using detail::ChartLibrary;
using detail::Cp866FromUtf8;
using detail::CreateLibrary;
using detail::FileError;
using detail::kLibrarySignature;
using detail::LibraryHold;
using detail::NameTheSameFile;
using detail::QueueWritten;

namespace {

constexpr char kBanner[] = "DAT to VELMAR VLB Convertor.";
constexpr std::size_t kProgramNameMax = 64;
constexpr std::size_t kLibraryPathMax = 79;
constexpr unsigned kDotEvery = 10;

// Console output: standard output, mirrored on the screen model when notices
// are drawn on a terminal. A failed write ends the run.
//
// When standard error reaches the same terminal, file or pipe as standard
// output (2>&1), a line on standard error while the progress dots are open
// would be glued to them ("Convert records: ....Система домов..."): it is
// started on a line of its own.
class Console {
 public:
  explicit Console(const ConverterEnvironment& environment)
      : environment_(environment), errorsShareOutput_(SameStream(environment.out, environment.err)) {}

  // The program's own text (UTF-8), where it may name a file whose letters
  // CP866 lacks.
  bool PrintUtf8(std::string_view utf8) {
    if (environment_.screen) environment_.screen->Print(Cp866FromUtf8(utf8));
    const std::string text = environment_.encoding == ConsoleEncoding::kUtf8 ? std::string(utf8) : Cp866FromUtf8(utf8);
    if (!text.empty()) lineOpen_ = text.back() != '\n';
    return detail::platform::WriteText(environment_.out, text);
  }

  bool Print(std::string_view cp866) {
    if (environment_.screen) environment_.screen->Print(cp866);
    const std::string text = ForConsole(cp866, environment_.encoding);
    if (!text.empty()) lineOpen_ = text.back() != '\n';
    return detail::platform::WriteText(environment_.out, text);
  }

  // Call before a line is written on standard error.
  void StartErrorLine() {
    if (!lineOpen_ || !errorsShareOutput_) return;
    std::fputc('\n', environment_.err);
    std::fflush(environment_.err);
    lineOpen_ = false;
  }

 private:
  const ConverterEnvironment& environment_;
  const bool errorsShareOutput_;
  bool lineOpen_ = false;  // standard output has text after its last line end
};

// The notices of a run without a terminal: each message is a line on
// standard error, started on a line of its own.
class NoticesOnOwnLines : public Notices {
 public:
  NoticesOnOwnLines(Notices& notices, Console& console) : notices_(notices), console_(console) {}

  void ShowStatus(std::string_view title, std::string_view text) override { notices_.ShowStatus(title, text); }
  void ClearStatus() override { notices_.ClearStatus(); }
  void ShowMessage(std::string_view text) override {
    console_.StartErrorLine();
    notices_.ShowMessage(text);
  }
  ChartMessageAnswer ShowChartMessage(std::string_view chart, std::string_view text) override {
    console_.StartErrorLine();
    return notices_.ShowChartMessage(chart, text);
  }
  void Pause(int milliseconds) override { notices_.Pause(milliseconds); }

 private:
  Notices& notices_;
  Console& console_;
};

// Why the library's name may not be written through, when it is a symbolic
// link; empty when it is no link or leads to what a run may replace: an
// existing chart library (its signature "VL15"), an empty file, or a device
// that holds no data (such as /dev/null). A link to anything else (someone's
// notes.txt) would have that file overwritten by the library.
std::string LibraryLinkRefusal(const std::string& library, const ProgramTexts& texts) {
  const std::optional<detail::platform::SymbolicLink> link = detail::platform::ReadSymbolicLink(library);
  if (!link) return "";
  const std::string target = link->target.empty() ? texts.Format(TextId::kLibraryLinkTargetUnknown) : link->target;
  switch (link->leadsTo) {
    case detail::platform::PathKind::kMissing: return texts.Format(TextId::kLibraryLinkDangling, {library, target});
    case detail::platform::PathKind::kDirectory: return "";  // it does not open: the failure of the open says so
    case detail::platform::PathKind::kOther:
      if (link->characterDevice) return "";
      break;
    case detail::platform::PathKind::kRegularFile: {
      detail::platform::File linked;
      std::array<char, 4> signature{};
      if (!linked.Open(library, detail::platform::OpenMode::kRead)) return "";  // the open of the library says why
      const std::optional<std::uint64_t> size = linked.Size();
      if (size && *size == 0) return "";
      if (linked.ReadAt(0, signature.data(), signature.size()) &&
          std::string_view(signature.data(), signature.size()) == kLibrarySignature) {
        return "";
      }
      break;
    }
  }
  return texts.Format(TextId::kLibraryLinkNotALibrary, {library, target});
}

// One line on standard error. The line may name files and hold arguments: it
// is shown with its control characters replaced.
void WriteErrorLine(std::FILE* err, const std::string& text) {
  const ConsoleEncoding encoding = ConsoleEncodingFor(err);
  detail::platform::WriteText(err, ConsoleSafeText(InConsoleEncoding(text, encoding), encoding) + "\n");
}

class Run {
 public:
  explicit Run(const ConverterEnvironment& environment)
      : env_(environment), texts_(environment.language), console_(environment) {}
  int Execute();

 private:
  // Converts one input file into its library.
  int Convert(const std::string& givenName, const CommandLine& commandLine, const ProgramSettings& settings);
  // Prints a text of the program (UTF-8) on standard output.
  std::string ProgramName() const;
  // Prints a text of the program (UTF-8) on standard output.
  int PrintAndExit(const std::string& text);
  int UsageError(const std::string& error);
  // A line on standard error that ends the run, started on a line of its own.
  int Fatal(const std::string& text, int exitCode);
  // "cannot open input file NAME: REASON" and the like: `text` takes the file
  // and the system's reason for `osError`.
  int FileFailure(TextId text, const std::string& file, int osError, int exitCode);
  int LibraryFailure(const FileError& error, const std::string& library, int exitCode);
  int ConsoleFailure(int osError);
  void ReportUnwritten(unsigned long unwritten);
  // One line on standard error, before anything was written; returns `exitCode`.
  int Refuse(const std::string& why, int exitCode);
  int InputIsLibrary(const std::string& input, const std::string& library);
  int LibraryBusy(const std::string& library);

  const ConverterEnvironment& env_;
  // The libraries this run made, one for each input of a run of several.
  std::vector<std::string> librariesMade_;
  const ProgramTexts texts_;
  Console console_;
};

int Run::Fatal(const std::string& text, int exitCode) {
  console_.StartErrorLine();
  WriteErrorLine(env_.err, "dat2vlb: " + text);
  return exitCode;
}

int Run::FileFailure(TextId text, const std::string& file, int osError, int exitCode) {
  return Fatal(texts_.Format(text, {file, texts_.Reason(osError)}), exitCode);
}

// The words of a failed library step ("create", "write", ...) in the user's
// language; a step without words of its own is named as the library gives it.
std::string LibraryActionText(const ProgramTexts& texts, const std::string& action) {
  struct Action {
    std::string_view name;
    TextId text;
  };
  static constexpr Action kActions[] = {
      {"create", TextId::kLibraryActionCreate},        {"write", TextId::kLibraryActionWrite},
      {"position in", TextId::kLibraryActionPosition}, {"lock", TextId::kLibraryActionLock},
      {"close", TextId::kLibraryActionClose},
  };
  for (const Action& known : kActions) {
    if (known.name == action) return texts.Format(known.text);
  }
  return action;
}

int Run::LibraryFailure(const FileError& error, const std::string& library, int exitCode) {
  return Fatal(texts_.Format(TextId::kCannotUseLibrary,
                             {LibraryActionText(texts_, error.action), library, texts_.Reason(error.osError)}),
               exitCode);
}

int Run::ConsoleFailure(int osError) {
  return Fatal(texts_.Format(TextId::kCannotWriteStandardOutput, {texts_.Reason(osError)}), kExitReadOrWriteError);
}

// The exit code of a failed open or create: the operating system's error
// number where it fits an exit code.
int OpenFailureExitCode(int osError) { return osError > 0 && osError < 256 ? osError : kExitReadOrWriteError; }

// The name the program was started under, as the usage texts show it.
std::string Run::ProgramName() const {
  return ConsoleSafeText(detail::platform::CommandName(env_.executablePath).substr(0, kProgramNameMax),
                         ConsoleEncoding::kCp866);
}

int Run::PrintAndExit(const std::string& text) {
  return console_.Print(Cp866FromUtf8(text)) ? 0 : ConsoleFailure(errno);
}

int Run::UsageError(const std::string& error) {
  WriteErrorLine(env_.err, "dat2vlb: " + texts_.Format(TextId::kUsageErrorLine, {error, ProgramName()}));
  return kExitUsageError;
}

int Run::Refuse(const std::string& why, int exitCode) {
  WriteErrorLine(env_.err, "dat2vlb: " + why);
  return exitCode;
}

int Run::InputIsLibrary(const std::string& input, const std::string& library) {
  return Refuse(texts_.Format(TextId::kInputIsLibrary, {library, input}), kExitInputIsLibrary);
}

int Run::LibraryBusy(const std::string& library) {
  return Refuse(texts_.Format(TextId::kLibraryBusy, {library}), kExitLibraryBusy);
}

void Run::ReportUnwritten(unsigned long unwritten) {
  if (unwritten == 0) return;
  console_.StartErrorLine();
  WriteErrorLine(env_.err, "dat2vlb: " + texts_.Format(TextId::kRecordsNotWritten,
                                                       {texts_.Count(TextId::kCountRecords, unwritten)}));
}

int Run::Execute() {
  const CommandLine commandLine = ParseCommandLine(env_.arguments, texts_);
  const std::string banner = "\n" + std::string(kBanner) + "\n\n";
  switch (commandLine.action) {
    case CommandAction::kUsage:
      // Started from Explorer: a double-click, which gives no file.
      return PrintAndExit(banner + UsageText(ProgramName(), texts_) +
                          (env_.ownConsole ? texts_.Format(TextId::kDropAFile) : ""));
    case CommandAction::kHelp: return PrintAndExit(banner + HelpText(ProgramName(), texts_));
    case CommandAction::kVersion: return PrintAndExit(VersionText(ProgramName(), texts_));
    case CommandAction::kUsageError: return UsageError(commandLine.error);
    case CommandAction::kConvert: break;
  }
  // Started from Explorer every argument is a dropped file; from a console a
  // second file name is a mistake.
  const auto exists = [](const std::string& name) {
    return detail::platform::KindOfPath(name) != detail::platform::PathKind::kMissing;
  };
  if (!env_.ownConsole) {
    if (const std::optional<std::string> error = SecondInputError(commandLine, exists, texts_))
      return UsageError(*error);
  }
  auto settings = std::make_unique<ProgramSettings>();
  const std::string configurationName = WithForcedExtension(env_.executablePath, "cfg");
  const ConfigurationRead configuration = ReadConfiguration(configurationName, *settings);
  if (configuration.result == ConfigurationResult::kReadError) {
    return FileFailure(TextId::kCannotReadConfiguration, configurationName, configuration.osError,
                       kExitReadOrWriteError);
  }
  if (configuration.directoryCut) {
    // The ephemeris files would silently be missed: say so.
    // The directory is a path: its bytes are shown as they stand, like the
    // configuration's own name.
    WriteErrorLine(env_.err, "dat2vlb: " + texts_.Format(TextId::kEphemerisDirectoryCut,
                                                         {configurationName, settings->ephemerisDirectory.String()}));
  }

  // A folder the configuration names that is not there would leave the
  // bodies of the ephemeris files to the built-in theories without a word
  // before the run: said here, the run goes on.
  if (configuration.result == ConfigurationResult::kRead) {
    const std::string folder = EphemerisFolder(settings->ephemerisDirectory.View(), env_.executablePath);
    if (!folder.empty() && detail::platform::KindOfPath(folder) != detail::platform::PathKind::kDirectory) {
      WriteErrorLine(env_.err,
                     "dat2vlb: " + texts_.Format(TextId::kEphemerisFolderMissing, {folder, configurationName}));
    }
  }

  // Started from Explorer, every argument is a file dropped on the program.
  if (!env_.ownConsole) return Convert(commandLine.inputName, commandLine, *settings);
  int exitCode = 0;
  for (const std::string& inputName : commandLine.positional) {
    const int fileExitCode = Convert(inputName, commandLine, *settings);
    if (exitCode == 0) exitCode = fileExitCode;
  }
  return exitCode;
}

int Run::Convert(const std::string& givenName, const CommandLine& commandLine, const ProgramSettings& settings) {
  // Drawn on a terminal, a notice is a box on its own screen; otherwise a line.
  NoticesOnOwnLines noticesOnOwnLines(*env_.notices, console_);
  Notices& notices = env_.screen != nullptr ? *env_.notices : noticesOnOwnLines;

  const std::string inputName = WithDefaultExtension(givenName, "dat");
  const FileNamePartCut namePart = FileNamePartOf(inputName);
  const std::string libraryName = WithForcedExtension(namePart.part, "vlb");
  // From a console the library is made in the current folder; started from
  // Explorer, whose current folder is the program's or the user's profile,
  // beside the input file.
  const std::string libraryPath = (env_.ownConsole ? detail::platform::FolderOfPath(inputName) : "") + libraryName;
  ParseSettings parseSettings;
  parseSettings.replaceSpacesInNames = commandLine.replaceSpacesInNames && !env_.ownConsole;
  parseSettings.currentYear = env_.currentYear;

  TextFileReader input;
  if (!input.Open(inputName, commandLine.encoding)) {
    return FileFailure(TextId::kCannotOpenInput, inputName, input.OsError(), OpenFailureExitCode(input.OsError()));
  }

  ChartLibrary library;
  library.path = CutAtCharacter(libraryName, kLibraryPathMax);
  library.title = LibraryTitle(libraryName);
  // Everything that can fail is tried before an existing library is
  // replaced: the library is not the input, nor one made from another input
  // of this run, no other run writes it, it can be opened for writing, and
  // the console takes the banner.
  if (NameTheSameFile(inputName, libraryPath)) return InputIsLibrary(inputName, libraryPath);
  if (const std::string refusal = LibraryLinkRefusal(libraryPath, texts_); !refusal.empty()) {
    return Refuse(refusal, kExitLibraryLinkRefused);
  }
  for (const std::string& made : librariesMade_) {
    if (NameTheSameFile(made, libraryPath)) {
      return Refuse(texts_.Format(TextId::kLibraryMadeInThisRun, {libraryPath, inputName}), kExitInputIsLibrary);
    }
  }
  LibraryHold hold;
  FileError fileError;
  switch (hold.Take(libraryPath, fileError)) {
    case LibraryHold::Result::kHeld: break;
    case LibraryHold::Result::kHeldByOther: return LibraryBusy(libraryPath);
    case LibraryHold::Result::kFailed:
      return LibraryFailure(fileError, libraryPath, OpenFailureExitCode(fileError.osError));
  }
  if (!console_.Print("\n" + std::string(kBanner) + "\n\nConvert records: ")) {
    const int consoleError = errno;
    hold.Abandon();
    return ConsoleFailure(consoleError);
  }
  const auto makeLibrary = [&] {
    if (!CreateLibrary(library, hold, fileError)) return false;
    librariesMade_.push_back(libraryPath);
    ShowLibraryCreated(notices);
    return true;
  };
  // Of a plain file, the library is made while the first charts are
  // computed: cutting an old library to its header takes a while (3-14 ms
  // for one of 10,000 charts, 25 ms for 100,000). Of an input that may pause
  // (a pipe), before, so that a failure ends the run without waiting for the
  // next line.
  const bool inputIsPlainFile = detail::platform::KindOfPath(inputName) == detail::platform::PathKind::kRegularFile;
  if (!inputIsPlainFile && !makeLibrary()) return LibraryFailure(fileError, libraryPath, kExitReadOrWriteError);

  RunRemarks remarks(env_.currentYear, texts_);
  const std::string ephemerisFolder = EphemerisFolder(settings.ephemerisDirectory.View(), env_.executablePath);
  DataSourceRemarks dataSources(ephemerisFolder, texts_);
  ChartNotices chartNotices(notices, env_.screen != nullptr ? NoticeForm::kBoxes : NoticeForm::kLines, remarks);

  // The charts are computed on several threads and taken here in input order:
  // their notices shown and the record appended, as one after the other.
  PipelineSettings pipeline;
  pipeline.threads = commandLine.jobs != 0 ? commandLine.jobs : detail::platform::UsableProcessorCount();
  pipeline.ephemerisDirectory = ephemerisFolder;
  // The converter's run policy, kept from its first version.
  pipeline.heliocentricPolicy = HeliocentricPolicy::kReducesTheRestOfTheRun;
  unsigned long written = 0;
  unsigned long unwritten = 0;
  std::optional<ProgressLine> progress;
  if (env_.progressLine) progress.emplace(CountLinesOfFile(inputName), env_.terminalColumns);
  unsigned long linesTaken = 0;  // the line of the last chart taken, for the progress line
  unsigned long lineNumber = 0;
  // The lines are read in turn, with what the reading found; each is parsed
  // on the thread that computes its chart (pipeline.prepare).
  const auto readChart = [&](ChartJob& job) {
    if (!input.ReadLine(job.line)) return false;
    job.lineNumber = ++lineNumber;
    job.lineProblems.charactersNotInCp866 = input.LineLostCharacters();
    if (input.LineReadInFallback()) {
      const bool cp1251 = input.FallbackEncoding() == InputEncoding::kCp1251;
      job.lineProblems.notUtf8ReadAsCp866 = !cp1251;
      job.lineProblems.notUtf8ReadAsCp1251 = cp1251;
    }
    return true;
  };
  pipeline.prepare = [&parseSettings](ChartJob& job) {
    const LineProblems reading = job.lineProblems;  // what readChart found
    job.lineProblems = ParseInputLine(job.line, parseSettings, job.record);
    job.lineProblems.charactersNotInCp866 = reading.charactersNotInCp866;
    job.lineProblems.notUtf8ReadAsCp866 = reading.notUtf8ReadAsCp866;
    job.lineProblems.notUtf8ReadAsCp1251 = reading.notUtf8ReadAsCp1251;
    if (job.lineProblems.dayNumberMinusOne) job.dayMinusOne = DayMinusOne::kSixteenNovember1858;
  };
  bool consoleFailed = false;  // else a failed append ended the run
  int consoleError = 0;
  // Records are written a queue at a time. The queue is written before a
  // chart's notice (a box waits for a key while the library holds every chart
  // before it, and the dots of the charts before a notice line come before
  // it, as when every record was written at once), after every chart of an
  // input that is not a plain file (a pipe may pause between lines: what came
  // before is written), and at the end.
  const bool writeEveryChart = !inputIsPlainFile;
  // Counts the records of a written queue; a dot for every tenth written.
  const auto countWritten = [&](const QueueWritten& queue) {
    switch (queue.result) {
      case AppendResult::kWritten:
      case AppendResult::kWriteFailed: {
        // Off a terminal a dot for every tenth record written; on a terminal
        // the progress line, when it is due.
        std::string shown;
        for (std::size_t i = 0; i < queue.kept; ++i) {
          if (++written % kDotEvery == 0 && !progress) shown += '.';
        }
        if (progress && queue.kept > 0) shown = progress->After(written, linesTaken);
        if (!shown.empty() && !console_.Print(shown)) {
          consoleFailed = true;
          consoleError = errno;
          return false;
        }
        return queue.result == AppendResult::kWritten;
      }
      case AppendResult::kLibraryMissing:
        for (std::size_t i = 0; i < queue.records; ++i) {
          ShowLibraryNotFound(notices);
          ++unwritten;
        }
        return true;
    }
    return true;
  };
  const auto takeChart = [&](ChartJob& job) {
    linesTaken = job.lineNumber;
    remarks.NoteLine(job.lineNumber, job.lineProblems);
    if (chartNotices.MayShow(job.warnings) && !countWritten(hold.WriteQueued(fileError))) return false;
    chartNotices.Show(job.warnings, job.lineNumber, job.record.name.View());
    dataSources.Note(job.lineNumber, job.warnings);
    if (!countWritten(hold.Queue(job.stored, fileError))) return false;
    return !writeEveryChart || countWritten(hold.WriteQueued(fileError));
  };
  if (inputIsPlainFile) pipeline.beforeTaking = makeLibrary;
  if (!ConvertCharts(pipeline, readChart, takeChart) || !countWritten(hold.WriteQueued(fileError))) {
    if (consoleFailed) return ConsoleFailure(consoleError);
    ReportUnwritten(unwritten);
    return LibraryFailure(fileError, libraryPath, kExitReadOrWriteError);
  }
  if (input.Failed()) {
    ReportUnwritten(unwritten);
    return FileFailure(TextId::kCannotReadInput, inputName, input.OsError(), kExitReadOrWriteError);
  }
  if (!hold.Release(fileError)) {
    return LibraryFailure(fileError, libraryPath, kExitReadOrWriteError);
  }
  remarks.NoteTextAfterEnd(input.AfterEnd(), lineNumber);
  if (input.Cp1251Detected()) remarks.NoteInputReadAsCp1251();

  if (progress && !console_.Print(progress->Final(written, lineNumber))) return ConsoleFailure(errno);
  if (!console_.Print("\n\n--> " + std::to_string(written) + " records converted.\n")) return ConsoleFailure(errno);
  // Started from Explorer nothing else tells where the library went.
  if (env_.ownConsole && !console_.PrintUtf8(texts_.Format(TextId::kLibraryWrittenTo, {libraryPath}) + "\n")) {
    return ConsoleFailure(errno);
  }
  ReportUnwritten(unwritten);
  if (namePart.cut) {
    remarks.NoteRun(texts_.Format(TextId::kLibraryNameCut, {inputName, std::to_string(kFileNamePartMax), libraryName}));
  }
  for (std::string& remark : dataSources.Remarks()) remarks.NoteRun(std::move(remark));
  console_.StartErrorLine();
  remarks.Report(env_.err);
  return 0;
}

}  // namespace

int RunConversion(const ConverterEnvironment& environment) {
  Run run(environment);
  return run.Execute();
}

int RunConverter(int argc, char** argv) {
  detail::platform::PrepareStandardStreams();
  detail::platform::UseBinaryStandardStreams();
  ConverterEnvironment environment;
  const std::vector<std::string> commandLine = detail::platform::CommandLineArguments(argc, argv);
  if (!commandLine.empty()) environment.arguments.assign(commandLine.begin() + 1, commandLine.end());
  environment.executablePath = detail::platform::ExecutablePath(commandLine.empty() ? "dat2vlb" : commandLine.front());
  environment.encoding = ConsoleEncodingFor(environment.out);
  environment.currentYear = detail::platform::CurrentYear();
  environment.language = LanguageOfLocale(detail::platform::UserLanguage());
  if (detail::platform::IsConsole(detail::platform::StandardStream::kOutput)) {
    environment.progressLine = true;
    const std::optional<detail::platform::ConsoleSize> size = detail::platform::ConsoleWindowSize();
    // At most the 80 columns of the screen the notices are drawn on.
    if (size && size->columns > 0 && size->columns < 80) {
      environment.terminalColumns = static_cast<std::size_t>(size->columns);
    }
  }

  const NoticeSwitches switches;  // the converter leaves both switches off
  std::unique_ptr<Screen> screen;
  std::unique_ptr<ConsoleTerminal> terminal;
  std::unique_ptr<Notices> notices;
  // A terminal smaller than the box's 80x25 screen gets the notices as lines.
  if (RunningOnTerminal() && TerminalFitsScreen()) {
    screen = std::make_unique<Screen>();
    terminal = std::make_unique<ConsoleTerminal>(environment.encoding);
    notices = std::make_unique<ScreenNotices>(*screen, *terminal, switches);
    environment.screen = screen.get();
  } else {
    notices = std::make_unique<BatchNotices>(environment.err, ConsoleEncodingFor(environment.err));
  }
  environment.notices = notices.get();
  environment.ownConsole = detail::platform::OwnsConsoleAlone();
  const int exitCode = RunConversion(environment);
  // The window Explorer opened closes with the program: what it says must be
  // read first.
  if (environment.ownConsole) {
    const ProgramTexts texts(environment.language);
    detail::platform::PromptAndWaitForKeyOrClick(texts.Format(TextId::kPressAKeyToClose));
  }
  return exitCode;
}

}  // namespace dat2vlb
