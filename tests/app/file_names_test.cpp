#include "app/file_names.h"

#include <gtest/gtest.h>

#include "text/cp866.h"

namespace dat2vlb {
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
      {"dir.v2/charts", "dir.v2/charts.dat", "charts.vlb", "Charts"},   // a "." in a directory is no extension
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
  // 40 Cyrillic letters are 80 bytes of UTF-8: cut to 32 whole letters.
  std::string cyrillic;
  for (int i = 0; i < 40; ++i) cyrillic += "Ж";
  EXPECT_EQ(FileNamePart("/data/" + cyrillic), cyrillic.substr(0, 64));
  EXPECT_EQ(FileNamePart("/data/x" + cyrillic), "x" + cyrillic.substr(0, 62));  // not 63: half a letter
  // CP866 bytes are no UTF-8: cut where they reach the limit.
  EXPECT_EQ(FileNamePart(std::string(70, '\x86')).size(), 64u);
}

TEST(FileNames, ConfigurationNameFromTheExecutablePath) {
  EXPECT_EQ(WithForcedExtension("/usr/local/bin/dat2vlb", "cfg"), "/usr/local/bin/dat2vlb.cfg");
  EXPECT_EQ(WithForcedExtension("C:\\VELMAR\\DAT2VLB.EXE", "cfg"), "C:\\VELMAR\\DAT2VLB.cfg");
}

}  // namespace
}  // namespace dat2vlb
