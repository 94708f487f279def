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
  const auto convert =
      testing::RunProgram(DAT2VLB_PROGRAM, {testing::SourcePath("examples/sample.dat")}, dir.Path().string());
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
    const std::string inner =
        "cd " + ShellQuote(dir.Path().string()) + " && " + command + "; echo done > finished; sleep 300";
    const std::string start = "tmux -L " + session + " new-session -d -s " + session + " -x 80 -y " +
                              std::to_string(expected.size() + 5) + " " + ShellQuote(inner);
    ASSERT_EQ(std::system(start.c_str()), 0);
    const std::string capture =
        "tmux -L " + session + " capture-pane -p -t " + session + " > " + ShellQuote(dir.File("screen.txt"));
    const auto screen = [&] {
      std::system(capture.c_str());
      return LinesOf(Slurp(dir.File("screen.txt")));
    };
    // The run has ended once the marker exists; the pane shows its output a
    // moment later (tmux reads the terminal on its own time), so the screen
    // is taken again until it is what the run wrote, for a minute at most on
    // a loaded machine. Lines that wrap never give that screen.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!std::filesystem::exists(dir.File("finished")) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(std::filesystem::exists(dir.File("finished"))) << options;
    std::vector<std::string> shown = screen();
    while (shown != expected && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      shown = screen();
    }
    std::system(("tmux -L " + session + " kill-session -t " + session + " 2>/dev/null").c_str());
    std::filesystem::remove(dir.File("finished"));
    EXPECT_EQ(shown, expected) << options;
  }
#endif
}

}  // namespace
}  // namespace dat2vlb
