// The built converter when its surroundings fail: a full device, folders and
// files it may not touch, a library deleted during the run, damaged ephemeris
// and configuration files, enormous and odd input, and a terminal or none.
// Every test says what must survive. Standard input is never a terminal
// here, so notices are lines on standard error and nothing waits for a key.
// Faults that need a POSIX system (file permissions for another user, a
// size limit, /dev/full, a FIFO, a pseudo-terminal) are skipped on Windows.
#ifndef _WIN32
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "library/chart_record.h"
#include "platform/files.h"
#include "support/paths.h"
#include "support/run_program.h"
#include "support/sanitizer_build.h"
#include "support/temp_dir.h"

namespace dat2vlb {

using detail::ChartRecord;
using detail::DeserializeRecord;
using detail::kRecordSize;

namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::ReadBytes;
using testing::RunProgram;
using testing::ShellQuote;
using testing::Slurp;
using testing::TempDir;

using Bytes = std::vector<unsigned char>;

#ifdef _WIN32
#define SKIP_ON_WINDOWS(why) GTEST_SKIP() << "not on Windows: " << why
#else
#define SKIP_ON_WINDOWS(why) static_cast<void>(0)
#endif

const std::string kAnna =
    "\"Anna\",\"17 Jan 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Moscow\",\"037E35\",\"55N45\"";
// A line whose date cannot be read: it gives a record without a chart, cheaply.
const std::string kNoDate = "\"Nobody\",\"no date\",1,1,\"UT\",\"+00:00\",\"\",\"\",\"000E00\",\"00N00\"";
constexpr std::size_t kHeader = 58;

std::string Lines(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\r\n";
  return text;
}

std::string SampleLines() { return Slurp(testing::SourcePath("examples/sample.dat")); }

// Record i (from 0) of a library image.
Bytes Record(const Bytes& library, std::size_t i) {
  const std::size_t at = kHeader + i * kRecordSize;
  if (library.size() < at + kRecordSize) return {};
  return Bytes(library.begin() + static_cast<std::ptrdiff_t>(at),
               library.begin() + static_cast<std::ptrdiff_t>(at + kRecordSize));
}

// Lets every user enter (and, with `writable`, write into) a folder, for the
// runs as an unprivileged user.
void OpenToEveryone(const fs::path& path, bool writable = false) {
  fs::permissions(path, writable ? fs::perms::all
                                 : fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
}

// The shell prefix that runs the converter as a user whom file permissions
// bind. Root ignores them, so as root the run is made as "nobody"; nothing
// when setpriv or that user is missing.
std::optional<std::string> UnprivilegedPrefix() {
#ifdef _WIN32
  return std::nullopt;
#else
  if (::geteuid() != 0) return std::string();
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr || ::access("/usr/bin/setpriv", X_OK) != 0) return std::nullopt;
  return "/usr/bin/setpriv --reuid=" + std::to_string(nobody->pw_uid) + " --regid=" + std::to_string(nobody->pw_gid) +
         " --clear-groups";
#endif
}
#define REQUIRE_UNPRIVILEGED(prefix)                                                 \
  SKIP_ON_WINDOWS("POSIX file permissions of another user");                         \
  const std::optional<std::string> prefix = UnprivilegedPrefix();                    \
  if (!prefix)                                                                       \
  GTEST_SKIP() << "running as root without setpriv or the user nobody: permissions " \
                  "cannot be tested"

// A copy of the converter in a folder of its own, beside a configuration
// file of the test's choice. The converter reads the configuration next to
// its executable as the system names it (/proc/self/exe), which is the
// copy's path; a symbolic link would be resolved to the built program.
class ConverterCopy {
 public:
  explicit ConverterCopy(const fs::path& folder) : folder_(folder) {
    fs::create_directories(folder_);
    fs::copy_file(DAT2VLB_PROGRAM, Program());
  }
  std::string Program() const {
    return (folder_ / ("dat2vlb" + fs::path(DAT2VLB_PROGRAM).extension().string())).string();
  }
  fs::path Configuration() const { return folder_ / "dat2vlb.cfg"; }
  void Configure(const std::string& contents) const { std::ofstream(Configuration(), std::ios::binary) << contents; }

 private:
  fs::path folder_;
};

// The shipped files of block 24 (1858 to 2132) that the sample's charts read.
const char* const kBlock24Files[] = {"PLANET.EPH", "CHIRON.EPH", "ASTEROID.EPH"};

void CopyBlock24Files(const fs::path& folder) {
  fs::create_directories(folder);
  for (const char* name : kBlock24Files) fs::copy_file(testing::SourcePath(std::string("data/") + name), folder / name);
}

// One conversion of `input` (as charts.dat) in a work folder of `dir`.
struct Conversion {
  ProgramRun run;
  Bytes library;
};
Conversion Convert(const TempDir& dir, const std::string& work, const std::string& program, const std::string& input,
                   const std::string& prefix = "") {
  const fs::path folder = dir.Path() / work;
  fs::create_directories(folder);
  std::ofstream(folder / "charts.dat", std::ios::binary) << input;
  Conversion conversion;
  conversion.run = RunProgram(program, {"charts"}, folder.string(), prefix);
  conversion.library = ReadBytes((folder / "charts.vlb").string());
  return conversion;
}

// ---------------------------------------------------------------------------
// The library

// A write that fails part way (the file may grow no further) ends the run
// with a message naming the library and the reason; the records appended
// before it stay whole and unchanged, and no part of the failed one is left.
TEST(ConverterFaults, ALibraryThatCannotGrowKeepsTheRecordsWrittenBeforeIt) {
  SKIP_ON_WINDOWS("a file size limit (prlimit)");
#ifndef _WIN32
  if (::access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "no prlimit here";
#endif
  TempDir dir;
  const std::string input = SampleLines();
  const Conversion full = Convert(dir, "full", DAT2VLB_PROGRAM, input);
  ASSERT_EQ(full.run.exitCode, 0) << full.run.err;
  ASSERT_EQ(full.library.size(), kHeader + 20 * kRecordSize);

  // Room for the header, three records and part of the fourth; the signal
  // of an oversized file is ignored, so that the write reports the error.
  const std::size_t limit = kHeader + 3 * kRecordSize + 1000;
  const Conversion cut =
      Convert(dir, "cut", DAT2VLB_PROGRAM, input,
              "trap '' XFSZ; /usr/bin/prlimit --fsize=" + std::to_string(limit) + ":" + std::to_string(limit));
  EXPECT_EQ(cut.run.exitCode, 1);
  EXPECT_NE(cut.run.err.find("dat2vlb: cannot write library file charts.vlb: File too large"), std::string::npos)
      << cut.run.err;
  EXPECT_EQ(cut.run.out.find("records converted"), std::string::npos);
  ASSERT_EQ(cut.library.size(), kHeader + 3 * kRecordSize);
  EXPECT_TRUE(std::equal(cut.library.begin(), cut.library.end(), full.library.begin()));
}

// A library that cannot be created (a folder without write permission, or a
// file of that name that may not be replaced) ends the run before anything
// is written, with the system's error number and a line that says why.
TEST(ConverterFaults, ALibraryThatCannotBeCreatedEndsTheRunAtOnce) {
  REQUIRE_UNPRIVILEGED(prefix);
  TempDir dir;
  OpenToEveryone(dir.Path());
  const ConverterCopy copy(dir.Path() / "program");
  OpenToEveryone(dir.Path() / "program");
  const fs::path input = dir.Path() / "charts.dat";
  std::ofstream(input, std::ios::binary) << Lines(kAnna, 3);
  OpenToEveryone(input);

  // A folder that nobody but its owner may write into.
  const fs::path readOnlyFolder = dir.Path() / "read-only-folder";
  fs::create_directory(readOnlyFolder);
  // A writable folder with a library of that name that may not be replaced.
  const fs::path readOnlyFile = dir.Path() / "read-only-file";
  fs::create_directory(readOnlyFile);
  OpenToEveryone(readOnlyFile, true);
  std::ofstream(readOnlyFile / "charts.vlb") << "an old library";
  fs::permissions(readOnlyFile / "charts.vlb", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(readOnlyFolder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

  for (const fs::path& folder : {readOnlyFolder, readOnlyFile}) {
    SCOPED_TRACE(folder.filename().string());
    const auto before = ReadBytes((folder / "charts.vlb").string());
    const ProgramRun run = RunProgram(copy.Program(), {input.string()}, folder.string(), *prefix);
    EXPECT_EQ(run.exitCode, EACCES);
    EXPECT_EQ(run.err, "dat2vlb: cannot create library file charts.vlb: Permission denied\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadBytes((folder / "charts.vlb").string()), before);  // nothing created or changed
  }
}

// Standard output on a full device: the banner cannot be shown, and the run
// ends at once with a line on standard error, before any chart is computed
// and before the library is replaced: an existing library stays as it was,
// and none is left behind where none was.
TEST(ConverterFaults, StandardOutputOnAFullDeviceEndsTheRun) {
  SKIP_ON_WINDOWS("/dev/full and a POSIX shell");
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  TempDir dir;
  dir.Write("charts.dat", Lines(kAnna, 3));
  const std::string toFullDevice = "sh -c '\"$0\" \"$@\" > /dev/full'";
  const ProgramRun run = RunProgram(DAT2VLB_PROGRAM, {"charts"}, dir.Path().string(), toFullDevice);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "dat2vlb: cannot write to standard output: No space left on device\n");
  EXPECT_FALSE(fs::exists(dir.File("charts.vlb")));

  const std::string old = "VL15 an old library of the user's";
  dir.Write("charts.vlb", old);
  const ProgramRun again = RunProgram(DAT2VLB_PROGRAM, {"charts"}, dir.Path().string(), toFullDevice);
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_EQ(Slurp(dir.File("charts.vlb")), old);
}

// A library that cannot take its header (the file may grow to 50 bytes, so
// that the banner reaches standard output) is removed, not left empty.
TEST(ConverterFaults, ALibraryThatCannotTakeItsHeaderIsRemoved) {
  SKIP_ON_WINDOWS("a file size limit (prlimit)");
#ifndef _WIN32
  if (::access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "no prlimit here";
#endif
  TempDir dir;
  dir.Write("charts.dat", Lines(kAnna, 3));
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "over an existing library" : "a new library");
    if (existing) dir.Write("charts.vlb", "an old library");
    const ProgramRun run = RunProgram(DAT2VLB_PROGRAM, {"charts"}, dir.Path().string(),
                                      "bash -c 'set -o pipefail; trap \"\" XFSZ; "
                                      "/usr/bin/prlimit --fsize=50:50 \"$0\" \"$@\" 2>&1 | cat'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out,
              "\nDAT to VELMAR VLB Convertor.\n\nConvert records: \n"
              "dat2vlb: cannot write library file charts.vlb: File too large\n");
    EXPECT_FALSE(fs::exists(dir.File("charts.vlb")));
  }
}

// A run whose library would be its own input file is refused before anything
// is written: the same name (a text file named like a library), a path
// through another folder, a hard link and a symbolic link to it.
TEST(ConverterFaults, TheInputIsNeverReplacedByTheLibrary) {
  TempDir dir;
  const std::string text = Lines(kAnna, 2);
  fs::create_directory(dir.Path() / "elsewhere");
  dir.Write("elsewhere/linked.dat", text);
  dir.Write("elsewhere/symbolic.dat", text);
  fs::create_hard_link(dir.Path() / "elsewhere/linked.dat", dir.Path() / "linked.vlb");
  struct Case {
    std::string argument;
    std::string input;  // the file that must keep its text
    std::string library;
  };
  std::vector<Case> cases = {
      {"charts.vlb", "charts.vlb", "charts.vlb"},
      {"elsewhere/../charts.vlb", "charts.vlb", "charts.vlb"},
      {"elsewhere/linked.dat", "elsewhere/linked.dat", "linked.vlb"},
  };
  // Another letter case of the same name, where the file system ignores case.
  if (detail::platform::FileNamesIgnoreCase()) cases.push_back({"CHARTS.VLB", "charts.vlb", "CHARTS.vlb"});
#ifndef _WIN32  // a symbolic link needs a privilege on Windows
  fs::create_symlink(dir.Path() / "elsewhere/symbolic.dat", dir.Path() / "symbolic.vlb");
  cases.push_back({"elsewhere/symbolic.dat", "elsewhere/symbolic.dat", "symbolic.vlb"});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    dir.Write("charts.vlb", text);
    const ProgramRun run = RunProgram(DAT2VLB_PROGRAM, {c.argument}, dir.Path().string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "dat2vlb: the library " + c.library + " would replace the input file " + c.argument +
                           " itself; nothing was written\n");
    EXPECT_EQ(Slurp(dir.File(c.input)), text);
  }
  // The same name in another folder is another file: converted as always.
  fs::remove(dir.Path() / "charts.vlb");
  dir.Write("elsewhere/charts.vlb", text);
  const ProgramRun run = RunProgram(DAT2VLB_PROGRAM, {"elsewhere/charts.vlb"}, dir.Path().string());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadBytes(dir.File("charts.vlb")).size(), kHeader + 2 * kRecordSize);
  EXPECT_EQ(Slurp(dir.File("elsewhere/charts.vlb")), text);
}

#ifndef _WIN32
// What the user of a converter that reads the pipe `fifo` does: writes
// `first` into it, waits until `library` holds its header and one record,
// then calls `whileRunning` and writes what that returns before closing the
// pipe. False when the converter never opened the pipe or a write failed.
bool FeedPipe(const std::string& fifo, const std::string& first, const std::string& library,
              const std::function<std::string()>& whileRunning) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int fd = -1;
  while (fd < 0 && std::chrono::steady_clock::now() < deadline) {
    fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // fails until the converter opens it
    if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (fd < 0) return false;
  bool written = ::write(fd, first.data(), first.size()) == static_cast<ssize_t>(first.size());
  if (written) {
    const auto size = [&] {
      std::error_code error;  // not there yet: 0
      const std::uintmax_t bytes = fs::file_size(library, error);
      return error ? 0 : bytes;
    };
    while (size() < kHeader + kRecordSize && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string rest = whileRunning();
    written = ::write(fd, rest.data(), rest.size()) == static_cast<ssize_t>(rest.size());
  }
  ::close(fd);
  return written;
}
#endif

// Two converters writing one library: the second, started while the first
// holds the library, stops at once with a line saying so and changes
// nothing; the first goes on to the end and leaves a whole library of its own
// charts. The first run reads its input from a pipe, so that it is still
// running when the second starts.
TEST(ConverterFaults, ASecondRunOnTheSameLibraryStopsAndTheLibraryStaysWhole) {
  SKIP_ON_WINDOWS("a FIFO as input (the lock itself is tested in the platform tests)");
#ifndef _WIN32
  TempDir dir;
  const std::string fifo = dir.File("charts.dat");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  fs::create_directory(dir.Path() / "other");
  dir.Write("other/charts.dat", Lines(kNoDate, 5));
  const std::string library = dir.File("charts.vlb");

  ProgramRun second;
  std::thread user([&] {
    const bool fed = FeedPipe(fifo, kAnna + "\r\n", library, [&] {
      // Run from the same folder while the first run holds the library; its
      // output is captured in "other".
      second = RunProgram(DAT2VLB_PROGRAM, {"other/charts.dat"}, dir.File("other"), "cd .. && LC_ALL=C.UTF-8");
      return Lines(kAnna, 11);
    });
    if (!fed) ADD_FAILURE() << "the first run did not read its pipe";
  });
  const ProgramRun first = RunProgram(DAT2VLB_PROGRAM, {"charts"}, dir.Path().string(), "LC_ALL=C.UTF-8");
  user.join();

  EXPECT_EQ(second.exitCode, 16);
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(second.err,
            "dat2vlb: the library charts.vlb is being written by another run of the converter; it was left as it is\n");
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_NE(first.out.find("--> 12 records converted."), std::string::npos) << first.out;
  const Bytes bytes = ReadBytes(library);
  ASSERT_EQ(bytes.size(), kHeader + 12 * kRecordSize);
  for (std::size_t i = 1; i < 12; ++i) EXPECT_EQ(Record(bytes, i), Record(bytes, 0)) << i;  // all Anna's

  // Once the first run has ended the library is free again.
  const ProgramRun third = RunProgram(DAT2VLB_PROGRAM, {"other/charts.dat"}, dir.Path().string());
  EXPECT_EQ(third.exitCode, 0) << third.err;
  EXPECT_EQ(ReadBytes(library).size(), kHeader + 5 * kRecordSize);
#endif
}

// A library deleted by the user while the converter runs: every later record
// shows the notice, the run goes on to the end, and the count says how many
// records were written and how many were not. The input is a pipe, so that
// the test can delete the library between two lines.
TEST(ConverterFaults, ALibraryDeletedDuringTheRunIsNoticedAndTheCountTellsTheTruth) {
  TempDir dir;
  SKIP_ON_WINDOWS("a FIFO as input, and an open library cannot be deleted there");
#ifndef _WIN32
  const std::string fifo = dir.File("charts.dat");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  const std::string library = dir.File("charts.vlb");

  bool deleted = false;
  std::thread user([&] {
    // Delete the library after its first record.
    const bool fed = FeedPipe(fifo, kAnna + "\r\n", library, [&] {
      deleted = fs::remove(library);
      return Lines(kAnna, 2);
    });
    deleted = deleted && fed;
  });
  const ProgramRun run = RunProgram(DAT2VLB_PROGRAM, {"charts"}, dir.Path().string(), "LC_ALL=C.UTF-8");
  user.join();
  ASSERT_TRUE(deleted);

  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Convert records: \n\n--> 1 records converted.\n"), std::string::npos) << run.out;
  const std::string notice = "Вы изменили путь к файлам библиотек!      Библиотека не найдена в текущем каталоге\n";
  EXPECT_EQ(run.err, notice + notice + "dat2vlb: 2 records could not be written: the library file was not found\n");
  EXPECT_FALSE(fs::exists(library));  // not created anew behind the user's back
#endif
}

// ---------------------------------------------------------------------------
// The input

// An input that is a folder, or a file that may not be read, ends the run
// before the library is created, with the system's error number.
TEST(ConverterFaults, AnInputThatIsAFolderOrUnreadableCreatesNothing) {
  TempDir dir;
  fs::create_directory(dir.File("folder.dat"));
  const ProgramRun folder = RunProgram(DAT2VLB_PROGRAM, {"folder"}, dir.Path().string());
  EXPECT_EQ(folder.exitCode, EISDIR);
  EXPECT_EQ(folder.err, "dat2vlb: cannot open input file folder.dat: Is a directory\n");
  EXPECT_FALSE(fs::exists(dir.File("folder.vlb")));

  REQUIRE_UNPRIVILEGED(prefix);
  OpenToEveryone(dir.Path(), true);
  const ConverterCopy copy(dir.Path() / "program");
  OpenToEveryone(dir.Path() / "program");
  dir.Write("secret.dat", Lines(kAnna, 2));
  fs::permissions(dir.File("secret.dat"), fs::perms::none);
  const ProgramRun secret = RunProgram(copy.Program(), {"secret"}, dir.Path().string(), *prefix);
  EXPECT_EQ(secret.exitCode, EACCES);
  EXPECT_EQ(secret.err, "dat2vlb: cannot open input file secret.dat: Permission denied\n");
  EXPECT_FALSE(fs::exists(dir.File("secret.vlb")));
}

// A line of 100,000 characters is read as its first 255; the next line is a
// line of its own.
TEST(ConverterFaults, AnInputLineOf100000CharactersIsCutAt255) {
  TempDir dir;
  std::string longLine;
  while (longLine.size() < 100000) longLine += kAnna + ",";
  longLine.resize(100000);
  const Conversion whole = Convert(dir, "whole", DAT2VLB_PROGRAM, longLine + "\r\n" + kAnna + "\r\n");
  const Conversion cut = Convert(dir, "cut", DAT2VLB_PROGRAM, longLine.substr(0, 255) + "\r\n" + kAnna + "\r\n");
  EXPECT_EQ(whole.run.exitCode, 0) << whole.run.err;
  EXPECT_NE(whole.run.out.find("--> 2 records converted."), std::string::npos);
  ASSERT_EQ(whole.library.size(), kHeader + 2 * kRecordSize);
  EXPECT_EQ(whole.library, cut.library);
}

// A file of NUL bytes and text without any line end is one line, read as its
// first 255 bytes.
TEST(ConverterFaults, NulBytesWithoutLineEndsAreOneLine) {
  TempDir dir;
  std::string contents;
  for (int i = 0; contents.size() < 1000000; ++i) contents += i % 3 == 0 ? std::string(50, '\0') : kAnna;
  const Conversion whole = Convert(dir, "whole", DAT2VLB_PROGRAM, contents);
  const Conversion cut = Convert(dir, "cut", DAT2VLB_PROGRAM, contents.substr(0, 255));
  EXPECT_EQ(whole.run.exitCode, 0) << whole.run.err;
  EXPECT_NE(whole.run.out.find("--> 1 records converted."), std::string::npos);
  ASSERT_EQ(whole.library.size(), kHeader + kRecordSize);
  EXPECT_EQ(whole.library, cut.library);

  const Conversion zeros = Convert(dir, "zeros", DAT2VLB_PROGRAM, std::string(65536 * 3 + 7, '\0'));
  EXPECT_EQ(zeros.run.exitCode, 0) << zeros.run.err;
  EXPECT_EQ(zeros.library.size(), kHeader + kRecordSize);
}

using dat2vlb::testing::kBuiltWithAddressSanitizer;

// Peak memory of one run of the converter, from the system's account of it.
struct MeasuredRun {
  int exitCode = -1;
  long peakKilobytes = 0;
  std::string out;
};
MeasuredRun RunMeasured(const std::string& argument, const TempDir& dir, const std::string& jobs = "1") {
  const std::string report = dir.File(".peak");
  const ProgramRun run =
      RunProgram(DAT2VLB_PEAK_MEMORY, {report, DAT2VLB_PROGRAM, "--jobs", jobs, argument}, dir.Path().string());
  MeasuredRun measured;
  std::istringstream(Slurp(report)) >> measured.exitCode >> measured.peakKilobytes;
  measured.out = run.out;
  return measured;
}

// 200,000 lines take no more memory than 2,000: nothing of a line is kept
// for the next. Most lines have no readable date (cheap, and remarked on
// after the run); every hundredth is a chart, and the same line gives the
// same record at the start of the run and at its end.
TEST(ConverterFaults, TwoHundredThousandLinesNeedNoMoreMemoryThanTwoThousand) {
  TempDir dir;
  std::string block;
  for (int i = 0; i < 100; ++i) block += (i == 0 ? kAnna : kNoDate) + "\r\n";
  std::string small, medium, large;
  for (int i = 0; i < 20; ++i) small += block;
  for (int i = 0; i < 200; ++i) medium += block;
  for (int i = 0; i < 2000; ++i) large += block;
  dir.Write("small.dat", small);
  dir.Write("medium.dat", medium);
  dir.Write("large.dat", large);

  const MeasuredRun smallRun = RunMeasured("small", dir);
  const MeasuredRun largeRun = RunMeasured("large", dir);
  ASSERT_EQ(smallRun.exitCode, 0);
  ASSERT_EQ(largeRun.exitCode, 0);
  EXPECT_NE(largeRun.out.find("--> 200000 records converted."), std::string::npos);
  std::printf("peak memory: %ld KB for 2,000 lines, %ld KB for 200,000 lines\n", smallRun.peakKilobytes,
              largeRun.peakKilobytes);
  // Under AddressSanitizer the program's memory also holds the sanitizer's
  // records of every allocation made, which grow with the lines; the plain
  // build shows the program's own.
  if (!kBuiltWithAddressSanitizer) {
    EXPECT_LE(largeRun.peakKilobytes, smallRun.peakKilobytes + 512);
  }
  // On several threads the window of charts in flight bounds the memory; the
  // threads' allocator arenas grow by some hundred kilobytes more or less from
  // run to run, whatever the input's size. The window (1,024 charts of some
  // kilobytes each on 4 threads) fills when the computing threads run ahead
  // of the taking, which 2,000 lines may end before and 20,000 do not: the
  // measure is 20,000 lines against 200,000.
  const MeasuredRun mediumParallel = RunMeasured("medium", dir, "4");
  const MeasuredRun largeParallel = RunMeasured("large", dir, "4");
  ASSERT_EQ(largeParallel.exitCode, 0);
  std::printf("on 4 threads: %ld KB for 20,000 lines, %ld KB for 200,000 lines\n", mediumParallel.peakKilobytes,
              largeParallel.peakKilobytes);
  if (!kBuiltWithAddressSanitizer) {
    EXPECT_LE(largeParallel.peakKilobytes, mediumParallel.peakKilobytes + 2048);
  }

  const Bytes library = ReadBytes(dir.File("large.vlb"));
  ASSERT_EQ(library.size(), kHeader + 200000 * kRecordSize);
  EXPECT_EQ(Record(library, 199900), Record(library, 0));
  EXPECT_EQ(Record(library, 199999), Record(library, 1));
  fs::remove(dir.File("large.vlb"));
}

// ---------------------------------------------------------------------------
// Ephemeris and configuration files

// Standard error without the places named in the remark on the built-in
// theories ("looked for in the current directory and in "..."), which differ
// between the runs compared.
std::string WithoutSearchPlaces(const std::string& err) {
  const std::string marker = "looked for in ";
  std::string text = err;
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
    const std::size_t end = text.find("):", at);
    if (end == std::string::npos) break;
    text.replace(at + marker.size(), end - at - marker.size(), "...");
  }
  return text;
}

// The remark after a run whose sample charts all took their files' bodies
// from the built-in theories, looked for in `folder`.
// The remark names the folder with forward slashes, as the lookup writes
// every folder (on Windows too).
std::string TheoryRemark(const fs::path& folder) {
  return "dat2vlb: 20 lines with bodies from a built-in theory, as no ephemeris file answered (Jupiter in 20, "
         "Saturn in 20, Uranus in 20, Neptune in 20, Pluto in 20, Chiron in 20, Ceres in 20, Pallas in 20, Juno in "
         "20, Vesta in 20; looked for in the current directory and in \"" +
         folder.generic_string() + "/\"): 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20\n";
}

// The charts of the sample without any ephemeris files (the built-in
// theories), and with the shipped ones.
struct ReferenceCharts {
  Conversion theories, files;
};
ReferenceCharts References(const TempDir& dir) {
  const ConverterCopy copy(dir.Path() / "theories");
  fs::create_directory(dir.Path() / "no-files");
  copy.Configure((dir.Path() / "no-files").string() + "\n");
  ReferenceCharts references{Convert(dir, "theories-run", copy.Program(), SampleLines()),
                             Convert(dir, "files-run", DAT2VLB_PROGRAM, SampleLines())};
  EXPECT_EQ(references.theories.run.exitCode, 0);
  EXPECT_EQ(references.files.run.exitCode, 0);
  EXPECT_EQ(references.theories.library.size(), kHeader + 20 * kRecordSize);
  // The files make a difference, so that a run that ignores them shows.
  EXPECT_NE(references.theories.library, references.files.library);
  // The remarks say where the program looked; with the files nothing is said.
  const std::string& err = references.theories.run.err;
  EXPECT_GE(err.size(), TheoryRemark(dir.Path() / "no-files").size());
  EXPECT_EQ(err.substr(err.size() - std::min(err.size(), TheoryRemark(dir.Path() / "no-files").size())),
            TheoryRemark(dir.Path() / "no-files"));
  EXPECT_EQ(references.files.run.err.find("built-in theory"), std::string::npos) << references.files.run.err;
  return references;
}

// Ephemeris files that are cut short, of the wrong size, replaced by a folder
// or unreadable are passed over: the bodies come from the built-in theories,
// exactly as without any files (and the remarks after the run say so), and
// they are where the files put them within the theories' accuracy.
TEST(ConverterFaults, DamagedEphemerisFilesFallBackToTheBuiltInTheories) {
  TempDir dir;
  const ReferenceCharts references = References(dir);

  const ConverterCopy damaged(dir.Path() / "damaged");
  const fs::path folder = dir.Path() / "damaged-files";
  CopyBlock24Files(folder);
  fs::resize_file(folder / "PLANET.EPH", 1000);      // cut short: the steps of the sample are missing
  fs::resize_file(folder / "ASTEROID.EPH", 239996);  // one integer short of an asteroid file
  fs::remove(folder / "CHIRON.EPH");
  fs::create_directory(folder / "CHIRON.EPH");  // a folder of that name
  damaged.Configure(folder.string() + "\n");
  const Conversion run = Convert(dir, "damaged-run", damaged.Program(), SampleLines());
  EXPECT_EQ(run.run.exitCode, 0);
  // The sample's own notices and the remark on the theories, nothing more.
  EXPECT_EQ(WithoutSearchPlaces(run.run.err), WithoutSearchPlaces(references.theories.run.err));
  EXPECT_NE(run.run.err.find(TheoryRemark(folder)), std::string::npos) << run.run.err;
  EXPECT_EQ(run.library, references.theories.library);

  // Where the damaged files would have answered (the charts of 1858 to 2132),
  // the bodies are within the theories' accuracy of the files' places:
  // Jupiter to Neptune within 0.05 degrees, Pluto 0.2, Chiron and the four
  // asteroids (from orbital elements) within 10.
  struct Bound {
    std::size_t point;
    double degrees;
  };
  const Bound bounds[] = {{6, 0.05},  {7, 0.05},  {8, 0.05},  {9, 0.05},  {10, 0.2},
                          {13, 10.0}, {34, 10.0}, {35, 10.0}, {36, 10.0}, {37, 10.0}};
  int compared = 0;
  for (std::size_t record = 0; record < 20; ++record) {
    const Bytes theories = Record(references.theories.library, record),
                files = Record(references.files.library, record);
    const ChartRecord fromTheories =
        DeserializeRecord(std::span<const std::uint8_t, kRecordSize>(theories.data(), kRecordSize));
    const ChartRecord fromFiles =
        DeserializeRecord(std::span<const std::uint8_t, kRecordSize>(files.data(), kRecordSize));
    if (fromFiles.Day < 0 || fromFiles.Day >= 100000) continue;
    ++compared;
    for (const Bound& bound : bounds) {
      const double a = fromTheories.points[bound.point].longitude, b = fromFiles.points[bound.point].longitude;
      ASSERT_TRUE(a >= 0.0 && a < 360.0) << a;
      double difference = std::fabs(a - b);
      if (difference > 180.0) difference = 360.0 - difference;
      EXPECT_LT(difference, bound.degrees) << "record " << record << " point " << bound.point;
    }
  }
  EXPECT_EQ(compared, 18);
}

TEST(ConverterFaults, UnreadableEphemerisFilesFallBackToTheBuiltInTheories) {
  REQUIRE_UNPRIVILEGED(prefix);
  TempDir dir;
  const ReferenceCharts references = References(dir);
  OpenToEveryone(dir.Path());
  const ConverterCopy unreadable(dir.Path() / "unreadable");
  OpenToEveryone(dir.Path() / "unreadable");
  const fs::path folder = dir.Path() / "unreadable-files";
  CopyBlock24Files(folder);
  OpenToEveryone(folder);
  for (const char* name : kBlock24Files) fs::permissions(folder / name, fs::perms::none);
  unreadable.Configure(folder.string() + "\n");
  fs::create_directory(dir.Path() / "unreadable-run");
  OpenToEveryone(dir.Path() / "unreadable-run", true);
  const Conversion run = Convert(dir, "unreadable-run", unreadable.Program(), SampleLines(), *prefix);
  EXPECT_EQ(run.run.exitCode, 0);
  EXPECT_EQ(WithoutSearchPlaces(run.run.err), WithoutSearchPlaces(references.theories.run.err));
  EXPECT_EQ(run.library, references.theories.library);
}

// A configuration file that is a folder, empty, or whose first line is
// longer than a directory setting holds: the run goes on (the long line is
// cut and said so), and without a folder of ephemeris files the charts are
// those of the built-in theories. A configuration naming the data folder
// gives the charts of the files, and a link to the program reads the
// configuration next to the program it links to.
TEST(ConverterFaults, OddConfigurationFiles) {
  TempDir dir;
  const ReferenceCharts references = References(dir);
  struct Case {
    const char* name;
    std::optional<std::string> contents;  // nothing: a folder
    const Conversion& expected;
    std::string remark;
  };
  const std::string longLine = (dir.Path() / "no-files").string() + "/" + std::string(300, 'd');
  const Case cases[] = {
      {"folder", std::nullopt, references.theories, ""},
      {"empty", "", references.theories, ""},
      {"300 characters", longLine.substr(0, 300) + "\r\n", references.theories,
       "is longer than 67 characters and was cut to"},
      {"the data folder", testing::SourcePath("data") + "\n", references.files, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = "configured-" + std::to_string(++n);
    const ConverterCopy copy(dir.Path() / folder);
    if (c.contents) {
      copy.Configure(*c.contents);
    } else {
      fs::create_directory(copy.Configuration());
    }
    const Conversion run = Convert(dir, folder + "-run", copy.Program(), SampleLines());
    EXPECT_EQ(run.run.exitCode, 0) << run.run.err;
    EXPECT_EQ(run.library, c.expected.library);
    if (c.remark.empty()) {
      EXPECT_EQ(WithoutSearchPlaces(run.run.err), WithoutSearchPlaces(c.expected.run.err));
    } else {
      EXPECT_NE(run.run.err.find(c.remark), std::string::npos) << run.run.err;
    }
  }

#ifndef _WIN32  // a symbolic link to a program needs a privilege on Windows
  const fs::path linked = dir.Path() / "linked";
  fs::create_directory(linked);
  fs::create_symlink(DAT2VLB_PROGRAM, linked / "dat2vlb");
  std::ofstream(linked / "dat2vlb.cfg") << (dir.Path() / "no-files").string() << "\n";
  const Conversion run = Convert(dir, "linked-run", (linked / "dat2vlb").string(), SampleLines());
  EXPECT_EQ(run.library, references.files.library);
#endif
}

// ---------------------------------------------------------------------------
// Determinism

// The same input gives the same library, byte for byte, run after run.
// A relative ephemeris folder in the configuration is the program's own, not
// the current folder's: a package names the data folder beside its programs,
// wherever it was unpacked and from whichever folder it is run.
TEST(ConverterFaults, ARelativeEphemerisFolderLiesBesideTheProgram) {
  TempDir dir;
  const fs::path unpacked = dir.Path() / "unpacked here";
  const ConverterCopy copy(unpacked);
  fs::copy(testing::SourcePath("data"), unpacked / "data", fs::copy_options::recursive);
  const Conversion files = Convert(dir, "files-run", DAT2VLB_PROGRAM, SampleLines());
  // The run to compare with must itself have worked (once under Wine on a
  // loaded machine it left no library, and the comparison did not say why).
  ASSERT_EQ(files.run.exitCode, 0) << files.run.err;
  ASSERT_FALSE(files.library.empty()) << files.run.out << files.run.err;
  for (const char* setting : {"data\n", ".\\data\r\n", "./data/\n"}) {
    SCOPED_TRACE(setting);
    copy.Configure(setting);
    const Conversion run = Convert(dir, "elsewhere", copy.Program(), SampleLines());
    EXPECT_EQ(run.run.exitCode, 0) << run.run.err;
    EXPECT_EQ(run.run.err.find("built-in theory"), std::string::npos) << run.run.err;
    EXPECT_EQ(run.library, files.library);
  }
}

TEST(ConverterFaults, TheSameInputGivesTheSameBytes) {
  TempDir dir;
  const Conversion first = Convert(dir, "first", DAT2VLB_PROGRAM, SampleLines());
  const Conversion second = Convert(dir, "second", DAT2VLB_PROGRAM, SampleLines());
  EXPECT_EQ(first.run.exitCode, 0);
  EXPECT_EQ(first.library, second.library);
  EXPECT_EQ(first.run.out, second.run.out);
  EXPECT_EQ(first.run.err, second.run.err);
}

// On a terminal the converter draws its notices and the same library comes
// out as without one. The lines raise no notice, so that no box waits for a
// key; a pseudo-terminal stands in for the user's console.
TEST(ConverterFaults, ATerminalDoesNotChangeTheLibrary) {
  SKIP_ON_WINDOWS("a pseudo-terminal (script(1)); the console is tested by scripts/test-windows");
#ifndef _WIN32
  if (::access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "no script(1) for a pseudo-terminal";
  TempDir dir;
  // The sample's lines outside the tropics and the polar circles.
  std::string input;
  std::istringstream lines(SampleLines());
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.rfind(",\"");
    const double latitude = std::atof(line.c_str() + at + 2);
    if (latitude >= 24.0 && latitude < 66.0) input += line + "\n";
  }
  const Conversion batch = Convert(dir, "batch", DAT2VLB_PROGRAM, input);
  ASSERT_EQ(batch.run.exitCode, 0);
  ASSERT_EQ(batch.run.err, "");  // no notice: nothing would wait on the terminal
  ASSERT_GE(batch.library.size(), kHeader + 10 * kRecordSize);

  const fs::path folder = dir.Path() / "terminal";
  fs::create_directory(folder);
  std::ofstream(folder / "charts.dat", std::ios::binary) << input;
  const ProgramRun terminal =
      RunProgram("/usr/bin/script", {"-qec", ShellQuote(DAT2VLB_PROGRAM) + " charts", "/dev/null"}, folder.string());
  EXPECT_EQ(terminal.exitCode, 0) << terminal.out;
  EXPECT_NE(terminal.out.find("\x1b["), std::string::npos);  // it did draw on a terminal
  EXPECT_EQ(ReadBytes((folder / "charts.vlb").string()), batch.library);
#endif
}

}  // namespace
}  // namespace dat2vlb
