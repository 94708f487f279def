// The converter on a real terminal (a tmux pane): the message box appears,
// waits, and a key dismisses it; the run then goes on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <thread>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace dat2vlb {
namespace {

using testing::ShellQuote;
using testing::Slurp;

std::string Capture(const std::string& session) {
  const std::string file = "/tmp/" + session + ".capture";
  const std::string command = "tmux capture-pane -p -t " + session + " > " + file + " 2>/dev/null";
  if (std::system(command.c_str()) != 0) return "";
  std::string text = Slurp(file);
  std::remove(file.c_str());
  return text;
}

bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 100; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST(Terminal, TheMessageBoxWaitsForAKey) {
#ifdef _WIN32
  GTEST_SKIP() << "not on Windows: a tmux pane is a POSIX terminal; the Windows console is tested by scripts/test-windows";
#endif
  if (std::system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  testing::TempDir dir;
  // A chart beyond the polar circle: the box tells that Placidus does not work there.
  dir.Write("polar.dat",
            "\"Ivan\",\"12 Dec 1975\",1,1,\"MSK\",\"-03:00\",\"8:15 pm\",\"Murmansk\",\"033E05\",\"68N58\"\r\n");
  const std::string session = "dat2vlb-test-" + std::to_string(::getpid());
  const std::string inner = "cd " + ShellQuote(dir.path().string()) + " && LANG=C.UTF-8 " +
                            ShellQuote(DAT2VLB_PROGRAM) + " polar; echo $? > exit-code; sleep 30";
  const std::string start = "tmux new-session -d -s " + session + " -x 80 -y 25 " + ShellQuote(inner);
  ASSERT_EQ(std::system(start.c_str()), 0);

  const bool boxShown = WaitFor([&] { return Capture(session).find("Продолжить") != std::string::npos; });
  const std::string screen = Capture(session);
  EXPECT_TRUE(boxShown) << screen;
  EXPECT_NE(screen.find("Система домов (ПЛАЦИДУС)"), std::string::npos) << screen;
  EXPECT_NE(screen.find("╔"), std::string::npos) << screen;
  // Nobody has pressed a key yet: the converter is still waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(std::filesystem::exists(dir.File("exit-code")));

  std::system(("tmux send-keys -t " + session + " Enter").c_str());
  const bool finished = WaitFor([&] { return std::filesystem::exists(dir.File("exit-code")); });
  std::system(("tmux kill-session -t " + session + " 2>/dev/null").c_str());
  ASSERT_TRUE(finished);
  EXPECT_EQ(Slurp(dir.File("exit-code")), "0\n");
  EXPECT_EQ(std::filesystem::file_size(dir.File("polar.vlb")), 58u + 2023u);
}

// The polar box names its chart; Escape, the box's second choice, stops the
// polar boxes for the rest of the run, and the remarks after the run name the
// charts whose notice was not shown.
TEST(Terminal, EscapeInThePolarBoxStopsTheseBoxesForTheRun) {
  if (std::system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  testing::TempDir dir;
  std::string input;
  for (const char* name : {"Ivan", "Olga", "Pyotr"}) {
    input += "\"" + std::string(name) +
             "\",\"12 Dec 1975\",1,1,\"MSK\",\"-03:00\",\"8:15 pm\",\"Murmansk\",\"033E05\",\"68N58\"\r\n";
  }
  dir.Write("polar.dat", input);
  const std::string session = "dat2vlb-escape-" + std::to_string(::getpid());
  const std::string inner = "cd " + ShellQuote(dir.path().string()) + " && LANG=C.UTF-8 " +
                            ShellQuote(DAT2VLB_PROGRAM) + " polar 2> remarks; echo $? > exit-code; sleep 30";
  const std::string start = "tmux new-session -d -s " + session + " -x 80 -y 25 " + ShellQuote(inner);
  ASSERT_EQ(std::system(start.c_str()), 0);

  const bool boxShown = WaitFor([&] { return Capture(session).find("Строка 1 (Ivan)") != std::string::npos; });
  const std::string screen = Capture(session);
  EXPECT_TRUE(boxShown) << screen;
  EXPECT_NE(screen.find("Esc: больше не показывать"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Продолжить"), std::string::npos) << screen;

  // Any other key goes on to the next chart's box.
  std::system(("tmux send-keys -t " + session + " Enter").c_str());
  const bool secondBox = WaitFor([&] { return Capture(session).find("Строка 2 (Olga)") != std::string::npos; });
  EXPECT_TRUE(secondBox) << Capture(session);
  std::system(("tmux send-keys -t " + session + " Escape").c_str());
  const bool finished = WaitFor([&] { return std::filesystem::exists(dir.File("exit-code")); });
  std::system(("tmux kill-session -t " + session + " 2>/dev/null").c_str());
  ASSERT_TRUE(finished);
  EXPECT_EQ(Slurp(dir.File("exit-code")), "0\n");
  EXPECT_EQ(std::filesystem::file_size(dir.File("polar.vlb")), 58u + 3 * 2023u);
  EXPECT_EQ(Slurp(dir.File("remarks")),
            "dat2vlb: 1 line with a polar-latitude notice that was not shown (equal houses from the MC): 3\n");
}

}  // namespace
}  // namespace dat2vlb
