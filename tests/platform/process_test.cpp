// The running program, as the platform layer sees it.
#include "platform/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "platform/files.h"

#ifdef _WIN32
#include <windows.h>
#elif defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace dat2vlb::detail::platform {
namespace {

#ifdef _WIN32
// A constant instead of #ifdef in each test, so that the expectations for both systems are
// compiled everywhere.
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// Tied to the name of the test executable: renaming it means changing the name here. The relative
// "fallback" would fail the first check.
TEST(PlatformProcess, ExecutablePathNamesThisTestProgram) {
  const std::string path = ExecutablePath("fallback");
  EXPECT_TRUE(IsAbsolutePath(path)) << path;
  EXPECT_EQ(KindOfPath(path), PathKind::kRegularFile) << path;
  EXPECT_EQ(std::filesystem::path(path).stem().string(), "platform_tests");
}

TEST(PlatformProcess, ArgumentsKeepTheirUtf8) {
  // On Windows the arguments come from the system's command line, so argv
  // is only the fallback there.
  if (kWindows) GTEST_SKIP() << "the arguments of the test program are not the ones given here";
  // Writable arrays, because argv is an array of char* and string literals cannot be used for it.
  char program[] = "dat2vlb";
  char name[] = "Клиенты.dat";
  char* argv[] = {program, name};
  EXPECT_EQ(CommandLineArguments(2, argv), (std::vector<std::string>{"dat2vlb", "Клиенты.dat"}));
}

// The folder keeps its last separator, so a file name can be appended directly; it is empty when
// there is none. A backslash separates only on Windows, while on POSIX it is an ordinary character
// of the name.
TEST(PlatformProcess, AbsolutePathsAndFolders) {
  struct Case {
    const char* path;
    bool absoluteOnPosix;
    bool absoluteOnWindows;
    const char* folderOnPosix;
    const char* folderOnWindows;
  };
  const Case cases[] = {
      {"/opt/dat2vlb/dat2vlb", true, true, "/opt/dat2vlb/", "/opt/dat2vlb/"},
      {"data", false, false, "", ""},
      {"data/EPH", false, false, "data/", "data/"},
      {"C:\\Program Files\\dat2vlb\\dat2vlb.exe", false, true, "", "C:\\Program Files\\dat2vlb\\"},
      {"c:/dat2vlb/data", false, true, "c:/dat2vlb/", "c:/dat2vlb/"},
      {"C:data", false, false, "", ""},  // relative to the current folder of drive C
      {"\\\\server\\share\\data", false, true, "", "\\\\server\\share\\"},
      {"", false, false, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAbsolutePath(c.path), kWindows ? c.absoluteOnWindows : c.absoluteOnPosix) << c.path;
    EXPECT_EQ(FolderOfPath(c.path), kWindows ? c.folderOnWindows : c.folderOnPosix) << c.path;
  }
}

// Windows drops the folder and ".exe" in either case. Elsewhere the extension stays, and a
// backslash path is one long name.
TEST(PlatformProcess, CommandNameIsWhatAUserTypes) {
  EXPECT_EQ(CommandName("/usr/local/bin/dat2vlb"), "dat2vlb");
  EXPECT_EQ(CommandName("dat2vlb"), "dat2vlb");
  EXPECT_EQ(CommandName("C:\\dat2vlb\\DAT2VLB.EXE"), kWindows ? "DAT2VLB" : "C:\\dat2vlb\\DAT2VLB.EXE");
  EXPECT_EQ(CommandName("C:/dat2vlb/vlbdump.exe"), kWindows ? "vlbdump" : "vlbdump.exe");
  EXPECT_EQ(CommandName(".exe"), ".exe");  // nothing but the extension: kept
}

TEST(PlatformProcess, CurrentYearIsTheClocksYear) {
  const std::time_t now = std::time(nullptr);
  std::tm utc = *std::gmtime(&now);
  // Allows a year of difference, since local time and UTC can disagree around New Year.
  EXPECT_NEAR(CurrentYear(), utc.tm_year + 1900, 1);
}

TEST(PlatformProcess, SleepsAtLeastAsLongAsAsked) {
  const auto start = std::chrono::steady_clock::now();
  SleepMilliseconds(30);
  // One millisecond less than asked, to leave room for timer rounding.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(29));
  SleepMilliseconds(0);
  SleepMilliseconds(-5);  // nothing to wait for
}

// A computing thread lowers its own priority, not the program's: the thread
// that started it keeps its own.
TEST(PlatformProcess, ALowerPriorityIsTheCallingThreadsAlone) {
  const auto priorityOfThisThread = [] {
#ifdef _WIN32
    return -::GetThreadPriority(::GetCurrentThread());  // higher is nicer, as on Linux
#elif defined(__linux__)
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
#else
    return 0;
#endif
  };
  const int before = priorityOfThisThread();
  int lowered = before;
  std::thread([&] {
    const int started = priorityOfThisThread();
    LowerThisThreadsPriority();
    lowered = priorityOfThisThread() - started;
  }).join();
  EXPECT_EQ(priorityOfThisThread(), before);
#if defined(_WIN32)
  EXPECT_EQ(lowered, 1);  // THREAD_PRIORITY_NORMAL (0) to THREAD_PRIORITY_BELOW_NORMAL (-1)
#elif defined(__linux__)
  if (before <= 14) {
    EXPECT_EQ(lowered, 5);  // nice goes no higher than 19
  }
#endif
}

}  // namespace
}  // namespace dat2vlb::detail::platform
