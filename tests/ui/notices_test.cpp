#include <gtest/gtest.h>

#include "text/cp866.h"
#include "support/captured_stream.h"
#include "ui/console_notices.h"
#include "ui/message_layout.h"
#include "ui/screen.h"

namespace dat2vlb {

using detail::Cp866;

namespace {

// A terminal that records what the notices asked of it.
class FakeTerminal : public Terminal {
 public:
  void Present(const Screen& screen) override {
    lastPresented = screen;
    ++presents;
  }
  void Dismiss() override { ++dismissals; }
  KeyOrClick WaitForKeyOrClick() override {
    ++waits;
    shownWhileWaiting = lastPresented;
    return answer;
  }
  void Sleep(int milliseconds) override { slept += milliseconds; }
  void Beep() override { ++beeps; }

  Screen lastPresented;
  Screen shownWhileWaiting;
  int presents = 0, dismissals = 0, waits = 0, slept = 0, beeps = 0;
  KeyOrClick answer = KeyOrClick::kOther;
};

std::string Text(const Screen& screen, int row, int column, std::size_t length) {
  return screen.RowText(row).substr(static_cast<std::size_t>(column - 1), length);
}

TEST(StatusNotice, TitleColonAndTextOnRow24) {
  Screen screen;
  FakeTerminal terminal;
  ScreenNotices notices(screen, terminal, {});
  const std::string title = Cp866("Библиотека создана");
  notices.ShowStatus(title, " ");
  EXPECT_EQ(Text(screen, 24, 6, 19), title + ":");
  EXPECT_EQ(screen.At(24, 6).attribute, 0x0D);
  EXPECT_EQ(screen.At(24, 24).attribute, 0x0D);  // the ":"
  EXPECT_EQ(screen.At(24, 26).character, ' ');
  EXPECT_EQ(screen.At(24, 26).attribute, 0x0B);
  EXPECT_EQ(screen.At(24, 1).attribute, 0x00);
  notices.ClearStatus();
  EXPECT_EQ(screen.RowText(24).substr(0, 79), std::string(79, ' '));
  EXPECT_EQ(screen.At(24, 6).attribute, 0x00);
  EXPECT_EQ(terminal.dismissals, 1);
  notices.ClearStatus();  // nothing shown: nothing happens
  EXPECT_EQ(terminal.dismissals, 1);
}

TEST(MessageLayout, WrapsAtSpacesWithinFortyEightCharacters) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const std::string word60(60, 'w');
  const Case cases[] = {
      {"short message", {"short message", "", ""}},
      {std::string(48, 'a'), {std::string(48, 'a'), "", ""}},
      {word60, {std::string(48, 'w'), std::string(12, 'w'), ""}},
      {"aaaa bbbb " + std::string(44, 'c') + "  dd", {"aaaa bbbb", std::string(44, 'c') + "  dd", ""}},
      {"aaaa bbbb " + std::string(45, 'c') + "  dd", {"aaaa bbbb", std::string(45, 'c'), "dd"}},
  };
  for (const Case& c : cases) {
    const MessageLines lines = WrapMessage(c.text);
    EXPECT_EQ(lines.line1, c.lines[0]) << c.text;
    EXPECT_EQ(lines.line2, c.lines[1]) << c.text;
    EXPECT_EQ(lines.line3, c.lines[2]) << c.text;
  }
  // 120 characters with spaces: three lines, and the rest beyond line 3 is cut.
  std::string longText;
  for (int i = 0; i < 30; ++i) longText += "abc ";
  longText += std::string(60, 'z');
  const MessageLines lines = WrapMessage(longText);
  EXPECT_EQ(lines.count, 3);
  EXPECT_LE(lines.line3.size(), 48u);
}

TEST(MessageLayout, CentringPutsTheOddBlankOnTheRight) {
  EXPECT_EQ(CentreInField("ab", 5), " ab  ");
  EXPECT_EQ(CentreInField("abc", 5), " abc ");
  EXPECT_EQ(CentreInField("abcdef", 5), "abcdef");
}

TEST(MessageBox, OneLineMessageGivesAWindowFromRow9To17) {
  Screen screen;
  screen.Print("underneath");
  const Screen before = screen;
  FakeTerminal terminal;
  ScreenNotices notices(screen, terminal, {});
  notices.ShowMessage("Hello");
  const Screen& box = terminal.shownWhileWaiting;
  EXPECT_EQ(terminal.waits, 1);
  // Double frame from column 12, row 9 to column 64, row 17.
  EXPECT_EQ(box.At(9, 12).character, 0xC9);
  EXPECT_EQ(box.At(9, 64).character, 0xBB);
  EXPECT_EQ(box.At(17, 12).character, 0xC8);
  EXPECT_EQ(box.At(17, 64).character, 0xBC);
  EXPECT_EQ(box.At(12, 12).character, 0xBA);
  EXPECT_EQ(box.At(9, 30).character, 0xCD);
  EXPECT_EQ(box.At(9, 12).attribute, 0x17);
  EXPECT_EQ(box.At(18, 12).character, ' ');  // nothing below the frame but the shadow
  EXPECT_EQ(box.At(18, 20).attribute, 0x08);
  EXPECT_EQ(box.At(12, 66).attribute, 0x08);
  // Line 1 centred in 50 columns at window row 2, column 2 (screen row 11, column 14).
  EXPECT_EQ(Text(box, 11, 14, 50), CentreInField("Hello", 50));
  EXPECT_EQ(box.At(11, 36).attribute, 0x1F);
  EXPECT_EQ(box.At(13, 20).attribute, 0x1E);  // interior
  // The button on screen row 15 from column 32, its shadow beside and below.
  EXPECT_EQ(Text(box, 15, 32, 12), Cp866(" Продолжить "));
  EXPECT_EQ(box.At(15, 32).attribute, 0x2E);
  EXPECT_EQ(box.At(15, 44).character, 0xDC);
  EXPECT_EQ(box.At(15, 44).attribute, 0x10);
  EXPECT_EQ(Text(box, 16, 33, 12), std::string(12, '\xDF'));
  EXPECT_EQ(box.At(16, 33).attribute, 0x10);
  // Closed again: the screen beneath is back, and so is the frame set.
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(screen.RowText(row), before.RowText(row)) << row;
  EXPECT_EQ(screen.Frame().characters, SingleLineFrame().characters);
  EXPECT_EQ(terminal.beeps, 0);
}

TEST(MessageBox, ThreeLinesGiveAWindowFromRow9To18) {
  Screen screen;
  FakeTerminal terminal;
  ScreenNotices notices(screen, terminal, {});
  std::string text;
  for (int i = 0; i < 24; ++i) text += "word ";
  notices.ShowMessage(text);  // 120 characters
  const Screen& box = terminal.shownWhileWaiting;
  EXPECT_EQ(box.At(18, 12).character, 0xC8);
  EXPECT_EQ(box.At(9 + 3 + 4, 32).character, ' ');  // button row n + 4 = screen row 16
  EXPECT_EQ(box.At(9 + 3 + 4, 32).attribute, 0x2E);
  EXPECT_NE(Text(box, 13, 14, 48).find("word"), std::string::npos);  // line 3 on window row 4
}

// The box about one chart: the chart in the top frame line, the same text
// lines, and two buttons; Escape is the second choice, any other key or a
// click goes on.
TEST(ChartMessageBox, NamesTheChartAndOffersTheSecondChoiceWithItsKey) {
  const std::string text = Cp866("Система домов (ПЛАЦИДУС) не работает на данной широте! ") +
                           Cp866("Будет использована равнодомная система от MC.");
  const std::string chart = Cp866("Строка 12 (Иван Кузнецов)");
  for (const KeyOrClick key : {KeyOrClick::kOther, KeyOrClick::kEscape}) {
    Screen screen;
    screen.Print("underneath");
    const Screen before = screen;
    FakeTerminal terminal;
    terminal.answer = key;
    ScreenNotices notices(screen, terminal, {});
    const ChartMessageAnswer answer = notices.ShowChartMessage(chart, text);
    EXPECT_EQ(answer, key == KeyOrClick::kEscape ? ChartMessageAnswer::kNoMoreOfThese : ChartMessageAnswer::kContinue);
    EXPECT_EQ(terminal.waits, 1);

    const Screen& box = terminal.shownWhileWaiting;
    // The frame of the plain box, from column 12, row 9 to column 64, row 18.
    EXPECT_EQ(box.At(9, 12).character, 0xC9);
    EXPECT_EQ(box.At(9, 64).character, 0xBB);
    EXPECT_EQ(box.At(18, 12).character, 0xC8);
    // The chart centred in the top frame line between frame characters.
    const std::string title = " " + chart + " ";
    const int titleColumn = 13 + static_cast<int>((51 - title.size()) / 2);
    EXPECT_EQ(Text(box, 9, titleColumn, title.size()), title);
    EXPECT_EQ(box.At(9, titleColumn - 1).character, 0xCD);
    EXPECT_EQ(box.At(9, titleColumn + static_cast<int>(title.size())).character, 0xCD);
    EXPECT_EQ(box.At(9, titleColumn + 1).attribute, 0x17);
    // The text lines as in the plain box.
    const MessageLines lines = WrapMessage(text);
    EXPECT_EQ(Text(box, 11, 14, 50), CentreInField(lines.line1, 50));
    EXPECT_EQ(Text(box, 12, 14, 48), CentreInField(lines.line2, 48));
    EXPECT_EQ(Text(box, 13, 14, 48), CentreInField(lines.line3, 48));
    // Both buttons on screen row 16 (window row n + 4), with their shadows.
    EXPECT_EQ(Text(box, 16, 17, 12), Cp866(" Продолжить "));
    EXPECT_EQ(box.At(16, 17).attribute, 0x2E);
    EXPECT_EQ(box.At(16, 29).character, 0xDC);
    EXPECT_EQ(Text(box, 17, 18, 12), std::string(12, '\xDF'));
    const std::string second = Cp866(" Esc: больше не показывать ");
    EXPECT_EQ(Text(box, 16, 33, second.size()), second);
    EXPECT_EQ(box.At(16, 33).attribute, 0x2E);
    EXPECT_EQ(box.At(16, 33 + static_cast<int>(second.size())).character, 0xDC);
    EXPECT_EQ(box.At(16, 33 + static_cast<int>(second.size())).attribute, 0x10);
    EXPECT_EQ(Text(box, 17, 34, second.size()), std::string(second.size(), '\xDF'));
    EXPECT_LT(33 + static_cast<int>(second.size()), 64);  // inside the frame

    for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(screen.RowText(row), before.RowText(row)) << row;
  }
}

TEST(ChartMessageBox, AnOverlongChartNameIsCutInsideTheFrame) {
  Screen screen;
  FakeTerminal terminal;
  ScreenNotices notices(screen, terminal, {});
  notices.ShowChartMessage(Cp866("Строка 1 (") + std::string(60, 'N') + ")", "x");
  const Screen& box = terminal.shownWhileWaiting;
  EXPECT_EQ(box.At(9, 12).character, 0xC9);
  EXPECT_EQ(box.At(9, 13).character, 0xCD);
  EXPECT_EQ(box.At(9, 14).character, 0xCD);
  EXPECT_EQ(box.At(9, 63).character, 0xCD);
  EXPECT_EQ(box.At(9, 64).character, 0xBB);
  EXPECT_EQ(Text(box, 9, 15, 10), Cp866(" Строка 1 "));
}

// Where no box exists, the notice about a chart is one message.
TEST(ChartMessageBox, OffATerminalItIsOneLineWithTheChartFirst) {
  testing::CapturedStream stream;
  BatchNotices notices(stream.get(), ConsoleEncoding::kUtf8);
  EXPECT_EQ(notices.ShowChartMessage(Cp866("Строка 3 (Ivan)"), Cp866("Система домов")), ChartMessageAnswer::kContinue);
  EXPECT_EQ(stream.Text(), "Строка 3 (Ivan): Система домов\n");
}

TEST(MessageBox, SoundWithoutAnimationBeeps) {
  Screen screen;
  FakeTerminal terminal;
  ScreenNotices notices(screen, terminal, {false, true});
  notices.ShowMessage("x");
  EXPECT_EQ(terminal.beeps, 1);
}

TEST(BatchNotices, AMessageIsOneLineOnTheStreamInTheConsoleEncoding) {
  testing::CapturedStream stream;
  BatchNotices notices(stream.get(), ConsoleEncoding::kUtf8);
  notices.ShowStatus("a", "b");
  notices.Pause(1000);
  notices.ShowMessage(Cp866("Невозможно вычислить ВЕРТЕКС"));
  EXPECT_EQ(stream.Text(), "Невозможно вычислить ВЕРТЕКС\n");
}

}  // namespace
}  // namespace dat2vlb
