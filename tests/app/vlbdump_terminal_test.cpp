// vlbdump on a real terminal (a tmux pane of 80 columns): no line of the
// text form wraps, with the sign glyphs (drawn two columns wide) or without.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "support/paths.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace dat2vlb {
namespace {

using testing::ShellQuote;
using testing::Slurp;

#ifndef _WIN32
// The lines of a text, without the spaces and CR at their ends.
[[maybe_unused]] std::vector<std::string> LinesOf(const std::string& text) {  // unused where the test is skipped
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}
#endif

TEST(VlbdumpOnATerminal, NoLineWrapsOnEightyColumns) {
#ifdef _WIN32
  GTEST_SKIP() << "not on Windows: a tmux pane is a POSIX terminal";
#else
  if (std::system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  const testing::TempDir dir;
  const auto convert = testing::RunProgram(DAT2VLB_PROGRAM, {testing::SourcePath("examples/sample.dat")},
                                           dir.Path().string());
  ASSERT_EQ(convert.exitCode, 0) << convert.err;

  for (const std::string options : {"1 --all-points", "2 --all-points --no-glyphs", "8"}) {
    // What vlbdump writes, and what an 80-column terminal shows of it: one
    // screen row per line when no line wraps.
    const std::string command = "LANG=C.UTF-8 " + ShellQuote(DAT2VLB_VLBDUMP) + " sample.vlb " + options;
    ASSERT_EQ(std::system(("cd " + ShellQuote(dir.Path().string()) + " && " + command + " > expected.txt").c_str()), 0);
    const std::vector<std::string> expected = LinesOf(Slurp(dir.File("expected.txt")));
    ASSERT_GT(expected.size(), 40u);

    // A tmux server of its own, so that no other test's sessions share it.
    const std::string session = "vlbdump-test-" + std::to_string(::getpid());
    const std::string inner = "cd " + ShellQuote(dir.Path().string()) + " && " + command +
                              "; echo done > finished; sleep 30";
    const std::string start = "tmux -L " + session + " new-session -d -s " + session + " -x 80 -y " +
                              std::to_string(expected.size() + 5) + " " + ShellQuote(inner);
    ASSERT_EQ(std::system(start.c_str()), 0);
    for (int i = 0; i < 100 && !std::filesystem::exists(dir.File("finished")); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::string capture =
        "tmux -L " + session + " capture-pane -p -t " + session + " > " + ShellQuote(dir.File("screen.txt"));
    std::system(capture.c_str());
    std::system(("tmux -L " + session + " kill-session -t " + session + " 2>/dev/null").c_str());
    std::filesystem::remove(dir.File("finished"));
    const std::vector<std::string> screen = LinesOf(Slurp(dir.File("screen.txt")));
    EXPECT_EQ(screen, expected) << options;
  }
#endif
}

}  // namespace
}  // namespace dat2vlb
