// The folder of the ephemeris files as the driver makes it of the setting:
// relative to the program's folder, absolute as it stands.
#include <gtest/gtest.h>

#include "app/program_settings.h"

namespace dat2vlb {
namespace {

TEST(EphemerisFolder, RelativeToTheProgramsFolderAbsoluteAsItStands) {
  struct Case {
    const char* setting;
    const char* executable;
    const char* folder;
  };
  const Case cases[] = {
      {"data", "/opt/dat2vlb/bin/dat2vlb", "/opt/dat2vlb/bin/data/"},
      {".\\ephem", "/opt/dat2vlb/bin/dat2vlb", "/opt/dat2vlb/bin/./ephem/"},
      {"../share/dat2vlb/", "/usr/local/bin/dat2vlb", "/usr/local/bin/../share/dat2vlb/"},
      {"/usr/share/dat2vlb", "/usr/local/bin/dat2vlb", "/usr/share/dat2vlb/"},
      {"\\usr\\share\\dat2vlb", "/usr/local/bin/dat2vlb", "/usr/share/dat2vlb/"},  // read as slashes
      // No folder of the program known: relative to the current folder, as before.
      {"data", "dat2vlb", "data/"},
      // Fewer than two characters name no folder.
      {"", "/opt/dat2vlb/bin/dat2vlb", ""},
      {".", "/opt/dat2vlb/bin/dat2vlb", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EphemerisFolder(c.setting, c.executable), c.folder) << c.setting << " beside " << c.executable;
  }
}

#ifdef _WIN32
TEST(EphemerisFolder, WindowsPathsOfTheProgramAndOfTheSetting) {
  EXPECT_EQ(EphemerisFolder("data", "C:\\Program Files\\dat2vlb\\dat2vlb.exe"), "C:\\Program Files\\dat2vlb\\data/");
  EXPECT_EQ(EphemerisFolder("D:\\EPH", "C:\\dat2vlb\\dat2vlb.exe"), "D:/EPH/");
  EXPECT_EQ(EphemerisFolder("\\\\server\\share\\eph", "C:\\dat2vlb\\dat2vlb.exe"), "//server/share/eph/");
}
#endif

}  // namespace
}  // namespace dat2vlb
