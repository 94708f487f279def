// The converter as Explorer starts it (the only process of its console: a
// double-click, files dropped on it), run in-process with that switch on, and
// the library names cut at 64 characters on every system. The console
// itself, the closing key and the real start from a console of its own are
// tested under Wine by tests/windows/explorer_start_test.py.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/driver.h"
#include "library/library_file.h"
#include "platform/files.h"
#include "support/captured_stream.h"
#include "support/recording_notices.h"
#include "support/temp_dir.h"

namespace dat2vlb {

using detail::kLibraryHeaderSize;
using detail::kRecordSize;

namespace {

using testing::CurrentDirectory;
using testing::RecordingNotices;
using testing::TempDir;

const char kLine[] = "\"Anna\",\"17 Jan 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Moscow\",\"037E35\",\"55N45\"\r\n";

// Written and read through the platform layer, which takes UTF-8 names on
// every system.
void WriteFile(const std::string& path, const std::string& bytes) {
  detail::platform::File file;
  ASSERT_TRUE(file.Open(path, detail::platform::OpenMode::kCreateTruncate)) << path;
  ASSERT_TRUE(file.WriteAll(bytes.data(), bytes.size()));
}

// The size of a file, or -1 where there is none.
long long SizeOf(const std::string& path) {
  detail::platform::File file;
  if (!file.Open(path, detail::platform::OpenMode::kRead)) return -1;
  return static_cast<long long>(file.Size().value_or(0));
}

struct CapturedRun {
  int exitCode = 0;
  std::string out, err;
};

// A run with the current directory `current`, as from a console or, with
// `ownConsole`, as Explorer starts the program.
CapturedRun Convert(const std::string& current, bool ownConsole, std::vector<std::string> arguments,
                    Language language = Language::kEnglish) {
  testing::CapturedStream out, err;
  RecordingNotices notices;
  ConverterEnvironment environment;
  environment.arguments = std::move(arguments);
  environment.executablePath = current + "/dat2vlb";
  environment.out = out.get();
  environment.err = err.get();
  environment.notices = &notices;
  environment.ownConsole = ownConsole;
  environment.language = language;
  CapturedRun run;
  {
    CurrentDirectory inside(current);
    run.exitCode = RunConversion(environment);
  }
  run.out = out.Text();
  run.err = err.Text();
  return run;
}

std::string Folder(const TempDir& dir, const std::string& name) {
  const std::string folder = dir.Path().string() + "/" + name;
  // The name is UTF-8 (a std::string path is in the ANSI code page on Windows).
  std::filesystem::create_directory(std::filesystem::path(std::u8string(folder.begin(), folder.end())));
  return folder;
}

TEST(ExplorerStart, EveryDroppedFileGetsItsLibraryBesideItAndTheRunSaysWhere) {
  TempDir dir;
  const std::string program = Folder(dir, "program");
  const std::string charts = Folder(dir, "charts");
  const std::string more = Folder(dir, "Клиенты");
  WriteFile(charts + "/first.dat", kLine);
  WriteFile(more + "/Второй файл.dat", std::string(kLine) + kLine);
  const CapturedRun run = Convert(program, true, {charts + "/first.dat", more + "/Второй файл.dat"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(SizeOf(charts + "/first.vlb"), static_cast<long long>(kLibraryHeaderSize + kRecordSize));
  EXPECT_EQ(SizeOf(more + "/Второй файл.vlb"), static_cast<long long>(kLibraryHeaderSize + 2 * kRecordSize));
  EXPECT_EQ(SizeOf(program + "/first.vlb"), -1) << "nothing in the current folder";
  // Each run names its library after the count.
  const std::string first = "--> 1 records converted.\nLibrary written: " + charts + "/first.vlb\n";
  const std::string second = "--> 2 records converted.\nLibrary written: " + more + "/Второй файл.vlb\n";
  EXPECT_NE(run.out.find(first), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(second), std::string::npos) << run.out;
  EXPECT_LT(run.out.find(first), run.out.find(second)) << run.out;
  // In Russian.
  const CapturedRun russian = Convert(program, true, {charts + "/first.dat"}, Language::kRussian);
  EXPECT_NE(russian.out.find("Библиотека записана: " + charts + "/first.vlb\n"), std::string::npos) << russian.out;
}

TEST(ExplorerStart, AFileThatFailsDoesNotStopTheOthers) {
  TempDir dir;
  const std::string program = Folder(dir, "program");
  const std::string charts = Folder(dir, "charts");
  WriteFile(charts + "/there.dat", kLine);
  const CapturedRun run = Convert(program, true, {charts + "/missing.dat", charts + "/there.dat"});
  EXPECT_EQ(run.exitCode, ENOENT);
  EXPECT_NE(run.err.find("cannot open input file " + charts + "/missing.dat"), std::string::npos) << run.err;
  EXPECT_EQ(SizeOf(charts + "/there.vlb"), static_cast<long long>(kLibraryHeaderSize + kRecordSize));
}

TEST(ExplorerStart, ADoubleClickShowsTheUsageAndSaysAFileCanBeDropped) {
  TempDir dir;
  const CapturedRun explorer = Convert(dir.Path().string(), true, {});
  EXPECT_EQ(explorer.exitCode, 0);
  EXPECT_NE(explorer.out.find("USAGE: dat2vlb"), std::string::npos) << explorer.out;
  EXPECT_NE(explorer.out.find("A .dat file dropped on the icon of this program is converted"), std::string::npos)
      << explorer.out;
  // From a console the usage is as it was.
  const CapturedRun console = Convert(dir.Path().string(), false, {});
  EXPECT_EQ(console.out.find("dropped"), std::string::npos) << console.out;
}

TEST(ExplorerStart, FromAConsoleTheLibraryIsMadeInTheCurrentFolderAndNotNamed) {
  TempDir dir;
  const std::string current = Folder(dir, "current");
  const std::string charts = Folder(dir, "charts");
  WriteFile(charts + "/first.dat", kLine);
  const CapturedRun run = Convert(current, false, {charts + "/first.dat"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(SizeOf(current + "/first.vlb"), static_cast<long long>(kLibraryHeaderSize + kRecordSize));
  EXPECT_EQ(SizeOf(charts + "/first.vlb"), -1);
  EXPECT_EQ(run.out.find("Library written"), std::string::npos) << run.out;
}

// Two names alike in their first 64 letters.
const std::string kYear2023 = "Клиенты Марии Петровны Ивановой из тетради в клетку, записанные за 2023 год.dat";
const std::string kYear2024 = "Клиенты Марии Петровны Ивановой из тетради в клетку, записанные за 2024 год.dat";
const std::string kCutLibrary = "Клиенты Марии Петровны Ивановой из тетради в клетку, записанные .vlb";

TEST(LibraryNameCut, ALongNameIsCutAt64CharactersAndTheCutIsNamed) {
  TempDir dir;
  const std::string current = dir.Path().string();
  WriteFile(current + "/" + kYear2023, kLine);
  const CapturedRun run = Convert(current, false, {kYear2023});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(SizeOf(current + "/" + kCutLibrary), static_cast<long long>(kLibraryHeaderSize + kRecordSize));
  EXPECT_NE(run.err.find("dat2vlb: the name of " + kYear2023 + " is longer than 64 characters: its library is named " +
                         kCutLibrary + "\n"),
            std::string::npos)
      << run.err;
}

TEST(LibraryNameCut, ARunOfSeveralFilesRefusesACutNameThatWouldReplaceItsOwnLibrary) {
  TempDir dir;
  const std::string program = Folder(dir, "program");
  const std::string charts = Folder(dir, "charts");
  WriteFile(charts + "/" + kYear2023, kLine);
  WriteFile(charts + "/" + kYear2024, std::string(kLine) + kLine + kLine);
  const CapturedRun run = Convert(program, true, {charts + "/" + kYear2023, charts + "/" + kYear2024});
  EXPECT_EQ(run.exitCode, kExitInputIsLibrary);
  // The first file's library stays as it was made.
  EXPECT_EQ(SizeOf(charts + "/" + kCutLibrary), static_cast<long long>(kLibraryHeaderSize + kRecordSize));
  EXPECT_NE(run.err.find("dat2vlb: the library " + charts + "/" + kCutLibrary +
                         " would replace the library made from another input file of this run; " + charts + "/" +
                         kYear2024 + " was not converted\n"),
            std::string::npos)
      << run.err;
  // Each of them alone is converted.
  const CapturedRun alone = Convert(program, true, {charts + "/" + kYear2024});
  EXPECT_EQ(alone.exitCode, 0) << alone.err;
  EXPECT_EQ(SizeOf(charts + "/" + kCutLibrary), static_cast<long long>(kLibraryHeaderSize + 3 * kRecordSize));
}

}  // namespace
}  // namespace dat2vlb
