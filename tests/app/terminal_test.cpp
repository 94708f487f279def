// The converter on a real terminal (a tmux pane): the message box appears,
// waits, and a key dismisses it; the run then goes on.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#endif
#include <unistd.h>

#include <cerrno>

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

// The tmux command for a server of the test's own, listening on `socket`
// (in the test's folder, so that it goes with the folder): the sessions of
// other tests or users on the default server, and that server's end when its
// last session closes, cannot reach the test's pane.
std::string Tmux(const std::string& socket) { return "tmux -S " + ShellQuote(socket) + " "; }

// The pane's text; `options` for capture-pane, e.g. "-S -" for all that
// scrolled off it too.
std::string Capture(const std::string& socket, const std::string& session, const std::string& options = "") {
  const std::string file = "/tmp/" + session + ".capture";
  const std::string command =
      Tmux(socket) + "capture-pane -p " + options + " -t " + session + " > " + file + " 2>/dev/null";
  if (std::system(command.c_str()) != 0) return "";
  std::string text = Slurp(file);
  std::remove(file.c_str());
  return text;
}

// Waits until `done`, for a minute at most: on a loaded machine a run that
// takes a tenth of a second alone may take many seconds. The minute only
// bounds a run that never gets there.
bool WaitFor(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// The shell command that writes the exit code of the command before it into
// the file "exit-code": written under another name and renamed, so that the
// file exists only once it holds the whole code.
constexpr char kWriteExitCode[] = "; echo $? > exit-code.part && mv exit-code.part exit-code";

// The shell command that runs `program` with `arguments` after writing its
// process number into the file "pid" (renamed into place like the exit code).
std::string RecordingItsProcess(const std::string& program, const std::string& arguments) {
  return "sh -c 'echo $$ > pid.part && mv pid.part pid && exec \"$0\" \"$@\"' " + ShellQuote(program) + " " + arguments;
}

// Whether the process `pid` has ended (gone, or a zombie nobody has reaped yet).
bool ProcessEnded(long pid) {
#ifdef _WIN32
  (void)pid;
  return true;  // not used there: the terminal tests are skipped on Windows
#else
  const std::string stat = Slurp("/proc/" + std::to_string(pid) + "/stat");
  if (stat.empty()) return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
  const std::size_t state = stat.rfind(") ");
  return state != std::string::npos && state + 2 < stat.size() && (stat[state + 2] == 'Z' || stat[state + 2] == 'X');
#endif
}

// The converter run on `input` (as polar.dat) in a tmux pane of `columns` x
// `rows`, with `redirection` after its arguments; the pane stays after the
// run, which writes its exit code into the file "exit-code".
class TerminalRun {
 public:
  TerminalRun(const std::string& input, const std::string& redirection = "", int columns = 80, int rows = 25)
      : session_("dat2vlb-test-" + std::to_string(::getpid()) + "-" + std::to_string(++runs)),
        socket_(dir_.File("tmux.socket")) {
    dir_.Write("polar.dat", input);
    const std::string inner = "cd " + ShellQuote(dir_.Path().string()) + " && LANG=C.UTF-8 " +
                              RecordingItsProcess(DAT2VLB_PROGRAM, "polar " + redirection) + kWriteExitCode +
                              "; sleep 300";
    const std::string size = " -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " ";
    started_ = std::system((Tmux(socket_) + "new-session -d -s " + session_ + size + ShellQuote(inner)).c_str()) == 0;
  }
  ~TerminalRun() { CloseTerminal(); }
  // Closes the pane, as a user closes the window of the terminal.
  void CloseTerminal() const { std::system((Tmux(socket_) + "kill-session -t " + session_ + " 2>/dev/null").c_str()); }
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  bool Started() const { return started_; }
  std::string Screen() const { return Capture(socket_, session_); }
  // The pane with all that scrolled off it.
  std::string ScreenWithHistory() const { return Capture(socket_, session_, "-S -"); }
  bool WaitForScreenText(const std::string& text) const {
    return WaitFor([&] { return Screen().find(text) != std::string::npos; });
  }
  void SendKey(const std::string& key) const {
    std::system((Tmux(socket_) + "send-keys -t " + session_ + " " + key).c_str());
  }
  bool Finished() const { return std::filesystem::exists(dir_.File("exit-code")); }
  bool WaitUntilFinished() const {
    return WaitFor([&] { return Finished(); });
  }
  // Waits until the converter's process has ended, however it ended (the
  // pane closed under it leaves no exit code).
  bool WaitUntilTheProcessEnded() const {
    if (!WaitFor([&] { return std::filesystem::exists(dir_.File("pid")); })) return false;
    const long pid = std::stol(Slurp(dir_.File("pid")));
    return WaitFor([&] { return ProcessEnded(pid); });
  }
  std::string File(const std::string& name) const { return dir_.File(name); }

 private:
  static inline int runs = 0;
  testing::TempDir dir_;
  std::string session_;
  std::string socket_;
  bool started_ = false;
};

// A chart beyond the polar circle: the box tells that Placidus does not work there.
std::string PolarLine(const std::string& name) {
  return "\"" + name + "\",\"12 Dec 1975\",1,1,\"MSK\",\"-03:00\",\"8:15 pm\",\"Murmansk\",\"033E05\",\"68N58\"\r\n";
}

#ifdef _WIN32
#define SKIP_WITHOUT_TMUX() \
  GTEST_SKIP()              \
      << "not on Windows: a tmux pane is a POSIX terminal; the Windows console is tested by scripts/test-windows"
#else
#define SKIP_WITHOUT_TMUX() \
  if (std::system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed"
#endif

TEST(Terminal, TheMessageBoxWaitsForAKey) {
  SKIP_WITHOUT_TMUX();
  const TerminalRun run(PolarLine("Ivan"));
  ASSERT_TRUE(run.Started());
  const bool boxShown = run.WaitForScreenText("Продолжить");
  const std::string screen = run.Screen();
  EXPECT_TRUE(boxShown) << screen;
  EXPECT_NE(screen.find("Система домов (ПЛАЦИДУС)"), std::string::npos) << screen;
  EXPECT_NE(screen.find("╔"), std::string::npos) << screen;
  // Nobody has pressed a key yet: the converter is still waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(run.Finished());

  run.SendKey("Enter");
  ASSERT_TRUE(run.WaitUntilFinished());
  EXPECT_EQ(Slurp(run.File("exit-code")), "0\n");
  EXPECT_EQ(std::filesystem::file_size(run.File("polar.vlb")), 58u + 2023u);
}

// The polar box names its chart; Escape, the box's second choice, stops the
// polar boxes for the rest of the run, and the remarks after the run name the
// charts whose notice was not shown.
TEST(Terminal, EscapeInThePolarBoxStopsTheseBoxesForTheRun) {
  SKIP_WITHOUT_TMUX();
  const TerminalRun run(PolarLine("Ivan") + PolarLine("Olga") + PolarLine("Pyotr"), "2> remarks");
  ASSERT_TRUE(run.Started());
  const bool boxShown = run.WaitForScreenText("Строка 1 (Ivan)");
  const std::string screen = run.Screen();
  EXPECT_TRUE(boxShown) << screen;
  EXPECT_NE(screen.find("Esc: больше не показывать"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Продолжить"), std::string::npos) << screen;

  // Any other key goes on to the next chart's box.
  run.SendKey("Enter");
  EXPECT_TRUE(run.WaitForScreenText("Строка 2 (Olga)")) << run.Screen();
  run.SendKey("Escape");
  ASSERT_TRUE(run.WaitUntilFinished());
  EXPECT_EQ(Slurp(run.File("exit-code")), "0\n");
  EXPECT_EQ(std::filesystem::file_size(run.File("polar.vlb")), 58u + 3 * 2023u);
  EXPECT_EQ(Slurp(run.File("remarks")),
            "dat2vlb: 1 line with a polar-latitude notice that was not shown (equal houses from the MC): 3\n");
}

// On a terminal the charts are computed on several threads, but the box of a
// chart still waits before that chart and every later one is written, and
// the library comes out the same as one written off a terminal on one thread.
TEST(Terminal, TheBoxHoldsBackTheLaterChartsOfAParallelRun) {
#ifdef _WIN32
  GTEST_SKIP() << "not on Windows: a tmux pane is a POSIX terminal";
#endif
  if (std::system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  testing::TempDir dir;
  constexpr int kLines = 400;
  constexpr int kPolarLine = 150;
  std::string input;
  for (int i = 1; i <= kLines; ++i) {
    const std::string date = std::to_string(1 + i % 28) + " Mar " + std::to_string(1900 + i % 150);
    const std::string latitude = i == kPolarLine ? "68N58" : "55N45";
    input += "\"Person " + std::to_string(i) + "\",\"" + date +
             "\",1,1,\"MSK\",\"-03:00\",\"10:30 am\",\"Moscow\",\"037E35\",\"" + latitude + "\"\r\n";
  }
  dir.Write("charts.dat", input);
  const std::string session = "dat2vlb-jobs-" + std::to_string(::getpid());
  const std::string socket = dir.File("tmux.socket");
  const std::string inner = "cd " + ShellQuote(dir.Path().string()) + " && LANG=C.UTF-8 " +
                            ShellQuote(DAT2VLB_PROGRAM) + " --jobs 4 charts" + kWriteExitCode + "; sleep 300";
  const std::string start = Tmux(socket) + "new-session -d -s " + session + " -x 80 -y 25 " + ShellQuote(inner);
  ASSERT_EQ(std::system(start.c_str()), 0);

  const bool boxShown = WaitFor([&] { return Capture(socket, session).find("Продолжить") != std::string::npos; });
  EXPECT_TRUE(boxShown) << Capture(socket, session);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(std::filesystem::file_size(dir.File("charts.vlb")), 58u + (kPolarLine - 1) * 2023u);

  std::system((Tmux(socket) + "send-keys -t " + session + " Enter").c_str());
  const bool finished = WaitFor([&] { return std::filesystem::exists(dir.File("exit-code")); });
  std::system((Tmux(socket) + "kill-session -t " + session + " 2>/dev/null").c_str());
  ASSERT_TRUE(finished);
  EXPECT_EQ(Slurp(dir.File("exit-code")), "0\n");
  const std::string onTerminal = Slurp(dir.File("charts.vlb"));

  const testing::ProgramRun serial = testing::RunProgram(DAT2VLB_PROGRAM, {"--jobs", "1", "charts"}, dir.Path());
  ASSERT_EQ(serial.exitCode, 0) << serial.err;
  EXPECT_EQ(onTerminal.size(), 58u + kLines * 2023u);
  EXPECT_TRUE(Slurp(dir.File("charts.vlb")) == onTerminal);
}

// Where `text` first appears on a captured screen: row and column from 0,
// counted in characters.
struct ScreenPosition {
  int row = -1;
  int column = -1;
};
ScreenPosition Find(const std::string& screen, const std::string& text) {
  int row = 0;
  std::size_t lineStart = 0;
  while (lineStart <= screen.size()) {
    const std::size_t lineEnd = std::min(screen.find('\n', lineStart), screen.size());
    const std::size_t at = screen.substr(lineStart, lineEnd - lineStart).find(text);
    if (at != std::string::npos) {
      int column = 0;
      for (std::size_t i = lineStart; i < lineStart + at; ++i) {
        if ((static_cast<unsigned char>(screen[i]) & 0xC0) != 0x80) ++column;  // not a UTF-8 continuation byte
      }
      return {row, column};
    }
    lineStart = lineEnd + 1;
    ++row;
  }
  return {};
}

// On a terminal larger than 80x25 the box stays in the middle, where it is
// on 80x25 (its frame from row 9, column 12) moved by half the extra rows
// and columns.
TEST(Terminal, OnALargerTerminalTheBoxStaysCentred) {
  SKIP_WITHOUT_TMUX();
  const TerminalRun run(PolarLine("Ivan"), "", 100, 31);
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.WaitForScreenText("Продолжить")) << run.Screen();
  const ScreenPosition corner = Find(run.Screen(), "╔");
  EXPECT_EQ(corner.row, 8 + 3) << run.Screen();
  EXPECT_EQ(corner.column, 11 + 10) << run.Screen();
  run.SendKey("Enter");
  ASSERT_TRUE(run.WaitUntilFinished());
  EXPECT_EQ(Slurp(run.File("exit-code")), "0\n");
}

// A terminal smaller than 80x25 cannot show the box: the notice is a line
// that names its chart, and the run does not wait.
TEST(Terminal, OnASmallerTerminalTheNoticeIsALine) {
  SKIP_WITHOUT_TMUX();
  const TerminalRun run(PolarLine("Ivan"), "", 70, 20);
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.WaitUntilFinished()) << run.Screen();
  EXPECT_EQ(Slurp(run.File("exit-code")), "0\n");
  // The terminal shows what the run wrote a moment after the run has ended:
  // its last line is waited for.
  EXPECT_TRUE(run.WaitForScreenText("--> 1 records converted.")) << run.Screen();
  const std::string screen = run.Screen();
  EXPECT_NE(screen.find("Строка 1 (Ivan): Система домов"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("╔"), std::string::npos) << screen;
}

// The window closed while a box waits: nobody can answer, so the run ends
// there, and the library holds the charts before the box's, whole.
TEST(Terminal, ClosingTheTerminalWhileTheBoxWaitsEndsTheRun) {
  SKIP_WITHOUT_TMUX();
  const std::string plain =
      "\"Anna\",\"17 Jan 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Moscow\",\"037E35\",\"55N45\"\r\n";
  std::string input;
  for (int line = 1; line <= 10; ++line) input += line == 8 ? PolarLine("Ivan") : plain;
  const TerminalRun run(input);
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.WaitForScreenText("Строка 8 (Ivan)")) << run.Screen();
  run.CloseTerminal();
  ASSERT_TRUE(run.WaitUntilTheProcessEnded());
  EXPECT_EQ(std::filesystem::file_size(run.File("polar.vlb")), 58u + 7 * 2023u);
}

// Lines of charts that raise no notice (Moscow, 1956), each its own name.
std::string QuietLines(int count) {
  std::string lines;
  for (int n = 1; n <= count; ++n) {
    lines += "\"Anna " + std::to_string(n) +
             "\",\"17 Jan 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Moscow\",\"037E35\",\"55N45\"\r\n";
  }
  return lines;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// On a terminal the progress is one line written again in place, which ends
// with the whole count; nothing scrolls by, no dots.
TEST(Terminal, TheProgressIsOneLineThatEndsWithTheCount) {
  SKIP_WITHOUT_TMUX();
  const TerminalRun run(QuietLines(20000));
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.WaitUntilFinished());
  const std::string screen = run.ScreenWithHistory();
  EXPECT_NE(screen.find("DAT to VELMAR VLB Convertor.\n\nConvert records: 20000 written, 100% of 20000 lines, "),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find(" charts/s\n\n--> 20000 records converted.\n"), std::string::npos) << screen;
  EXPECT_EQ(Occurrences(screen, "Convert records:"), 1u) << screen;
  EXPECT_EQ(screen.find(".."), std::string::npos) << screen;
  EXPECT_EQ(std::filesystem::file_size(run.File("polar.vlb")), 58u + 20000u * 2023u);
}

// With standard output in a file the run prints its dots, one for every ten
// records, as it always has.
TEST(Terminal, OffTheTerminalTheProgressIsTheDotsAsBefore) {
  SKIP_WITHOUT_TMUX();
  const TerminalRun run(QuietLines(200), "> out.txt");
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.WaitUntilFinished());
  EXPECT_EQ(Slurp(run.File("out.txt")), "\nDAT to VELMAR VLB Convertor.\n\nConvert records: " + std::string(20, '.') +
                                            "\n\n--> 200 records converted.\n");
}

}  // namespace
}  // namespace dat2vlb
