#include "app/file_names.h"

#include <gtest/gtest.h>

#include "text/cp866.h"

namespace dat2vlb {

using detail::Cp866;

namespace {

TEST(FileNames, InputLibraryAndTitleFromTheArgument) {
  struct Case {
    std::string argument, input, library, title;
  };
  const Case cases[] = {
      {"charts", "charts.dat", "charts.vlb", "Charts"},
      {"C:\\DATA\\Birth.TXT", "C:\\DATA\\Birth.TXT", "Birth.vlb", "Birth"},
      {"a.b.dat", "a.b.dat", "a.b.vlb", "A"},
      {"/home/user/data/Clients", "/home/user/data/Clients.dat", "Clients.vlb", "Clients"},
      {"dir.v2/charts", "dir.v2/charts.dat", "charts.vlb", "Charts"},  // a "." in a directory is no extension
      {"dir.v2\\charts", "dir.v2\\charts.dat", "charts.vlb", "Charts"},
      {"MIXED.Case.dat", "MIXED.Case.dat", "MIXED.Case.vlb", "Mixed"},
      {Cp866("КЛИЕНТЫ"), Cp866("КЛИЕНТЫ.dat"), Cp866("КЛИЕНТЫ.vlb"), Cp866("Клиенты")},
      // A UTF-8 file name (Linux, and Windows through its UTF-16 names) gives the same CP866 title.
      {"КЛИЕНТЫ", "КЛИЕНТЫ.dat", "КЛИЕНТЫ.vlb", Cp866("Клиенты")},
      {"Мои клиенты.dat", "Мои клиенты.dat", "Мои клиенты.vlb", Cp866("Мои клиенты")},
      {"Ёлки", "Ёлки.dat", "Ёлки.vlb", Cp866("Ёлки")},
      {"a-very-long-library-name-indeed.dat", "a-very-long-library-name-indeed.dat",
       "a-very-long-library-name-indeed.vlb", "A-very-long-library-"},
  };
  for (const Case& c : cases) {
    const std::string input = WithDefaultExtension(c.argument, "dat");
    const std::string library = WithForcedExtension(FileNamePart(input), "vlb");
    EXPECT_EQ(input, c.input) << c.argument;
    EXPECT_EQ(library, c.library) << c.argument;
    EXPECT_EQ(LibraryTitle(library), c.title) << c.argument;
  }
}

TEST(FileNames, FileNamePartIsAtMost64Characters) {
  EXPECT_EQ(FileNamePart("d:" + std::string(70, 'x')).size(), 64u);
  EXPECT_EQ(FileNamePart("d:name"), "name");
  EXPECT_FALSE(FileNamePartOf("d:name").cut);
  EXPECT_FALSE(FileNamePartOf(std::string(64, 'x')).cut);
  EXPECT_TRUE(FileNamePartOf(std::string(65, 'x')).cut);
  // 70 Cyrillic letters are 140 bytes of UTF-8: cut to 64 letters, not to
  // the 32 that 64 bytes would hold.
  std::string cyrillic;
  for (int i = 0; i < 70; ++i) cyrillic += "Ж";
  EXPECT_EQ(FileNamePart("/data/" + cyrillic), cyrillic.substr(0, 128));
  EXPECT_EQ(FileNamePart("/data/x" + cyrillic), "x" + cyrillic.substr(0, 126));
  EXPECT_TRUE(FileNamePartOf("/data/" + cyrillic).cut);
  EXPECT_FALSE(FileNamePartOf("/data/" + cyrillic.substr(0, 128)).cut);
  // Two names that differ only after their 64th letter give one library name.
  const std::string year2023 = "Клиенты Марии Петровны Ивановой из тетради в клетку, записанные за 2023 год.dat";
  const std::string year2024 = "Клиенты Марии Петровны Ивановой из тетради в клетку, записанные за 2024 год.dat";
  EXPECT_EQ(FileNamePart(year2023), FileNamePart(year2024));
  // CP866 bytes are no UTF-8: cut where they reach the limit.
  EXPECT_EQ(FileNamePart(std::string(70, '\x86')).size(), 64u);
}

TEST(FileNames, ConfigurationNameFromTheExecutablePath) {
  EXPECT_EQ(WithForcedExtension("/usr/local/bin/dat2vlb", "cfg"), "/usr/local/bin/dat2vlb.cfg");
  EXPECT_EQ(WithForcedExtension("C:\\VELMAR\\DAT2VLB.EXE", "cfg"), "C:\\VELMAR\\DAT2VLB.cfg");
}

}  // namespace
}  // namespace dat2vlb
