// A file named in Cyrillic letters, as the built converter meets it: the
// name reaches the system intact (UTF-16 on Windows), the library is named
// after it, and its title is the CP866 spelling of the name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "text/cp866.h"
#include "platform/files.h"
#include "support/paths.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace dat2vlb {

using detail::Cp866;

namespace {

const char kLine[] = "\"Anna\",\"17 Jan 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Moscow\",\"037E35\",\"55N45\"\r\n";

// Written through the platform layer, which takes UTF-8 names on every system.
void WriteFile(const std::string& path, const std::string& bytes) {
  detail::platform::File file;
  ASSERT_TRUE(file.Open(path, detail::platform::OpenMode::kCreateTruncate)) << path;
  ASSERT_TRUE(file.WriteAll(bytes.data(), bytes.size()));
}

std::string ReadFile(const std::string& path) {
  detail::platform::File file;
  if (!file.Open(path, detail::platform::OpenMode::kRead)) return {};
  std::string bytes(static_cast<std::size_t>(file.Size().value_or(0)), '\0');
  if (!file.ReadAt(0, bytes.data(), bytes.size())) return {};
  return bytes;
}

TEST(CyrillicFileName, GivesTheLibraryOfThatNameTitledInCp866) {
  testing::TempDir dir;
  const std::string folder = dir.Path().string() + "/";
  WriteFile(folder + "Клиенты.dat", kLine);
  const auto run = testing::RunProgram(DAT2VLB_PROGRAM, {"Клиенты"}, dir.Path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("--> 1 records converted."), std::string::npos) << run.out;

  const std::string library = ReadFile(folder + "Клиенты.vlb");
  ASSERT_EQ(library.size(), 58u + 2023u);
  const std::string title = Cp866("Клиенты");
  EXPECT_EQ(static_cast<unsigned char>(library[4]), title.size());
  EXPECT_EQ(library.substr(5, title.size()), title);
}

TEST(CyrillicFileName, AMissingInputIsNamedAsTyped) {
  testing::TempDir dir;
  const auto run = testing::RunProgram(DAT2VLB_PROGRAM, {"Нет такого"}, dir.Path());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("Нет такого.dat"), std::string::npos) << run.err;
}

// A configuration line longer than the setting holds is cut and said so; the
// cut folder is shown as the bytes of the path, not read as CP866 letters.
TEST(CyrillicFileName, ACutEphemerisFolderIsShownAsItsBytes) {
  testing::TempDir dir;
  const std::string folder = dir.Path().string() + "/";
  const std::string program = folder + "dat2vlb" + std::filesystem::path(DAT2VLB_PROGRAM).extension().string();
  std::filesystem::copy_file(DAT2VLB_PROGRAM, program);
  std::string line = "Эфемериды";
  while (line.size() < 80) line += "/Эфемериды";
  WriteFile(folder + "dat2vlb.cfg", line + "\n");
  WriteFile(folder + "charts.dat", kLine);
  const auto run = testing::RunProgram(program, {"charts"}, dir.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("is longer than 67 characters and was cut to \"" + line.substr(0, 67) + "\""),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace dat2vlb
