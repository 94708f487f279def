// The installed program, its configuration and its data belong together: an
// installed converter finds the installed ephemeris files and writes the same
// library as the built one.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/paths.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace dat2vlb {
namespace {

TEST(Install, TheInstalledConverterFindsItsData) {
#ifdef _WIN32
  GTEST_SKIP() << "not on Windows: cmake --install runs on the build machine; the Windows package is tested by "
                  "scripts/test-windows";
#endif
  testing::TempDir prefix;
  const std::string install = "cmake --install " + testing::ShellQuote(DAT2VLB_BINARY_DIR) + " --prefix " +
                              testing::ShellQuote(prefix.Path().string()) + " > /dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0);
  EXPECT_EQ(testing::Slurp(prefix.File("bin/dat2vlb.cfg")), prefix.File("share/dat2vlb") + "\n");
  EXPECT_TRUE(std::filesystem::exists(prefix.File("share/dat2vlb/PLANET.EPH")));
  EXPECT_TRUE(std::filesystem::exists(prefix.File("bin/vlbdump")));

  testing::TempDir installed, built;
  const std::string sample = testing::SourcePath("examples/sample.dat");
  ASSERT_EQ(testing::RunProgram(prefix.File("bin/dat2vlb"), {sample}, installed.Path()).exitCode, 0);
  ASSERT_EQ(testing::RunProgram(DAT2VLB_PROGRAM, {sample}, built.Path()).exitCode, 0);
  EXPECT_EQ(testing::Slurp(installed.File("sample.vlb")), testing::Slurp(built.File("sample.vlb")));

  // Without its data the installed converter falls back to the built-in
  // theories, and the charts differ.
  std::filesystem::remove_all(prefix.File("share/dat2vlb"));
  testing::TempDir fallback;
  ASSERT_EQ(testing::RunProgram(prefix.File("bin/dat2vlb"), {sample}, fallback.Path()).exitCode, 0);
  EXPECT_NE(testing::Slurp(fallback.File("sample.vlb")), testing::Slurp(built.File("sample.vlb")));
}

}  // namespace
}  // namespace dat2vlb
