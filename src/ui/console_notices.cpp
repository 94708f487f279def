/*
 * Shows notices either as a status line and message boxes drawn in a text screen model, or as
 * plain lines on a stream. The screen variant changes the shared Screen first and then hands it to
 * the Terminal with Present. Plain messages and chart messages meet in ShowBox, which opens a
 * window, waits for a key or click and closes the window again. A flag remembers whether a status
 * line is up, so that closing a box does not dismiss the terminal while the status still needs it.
 */
#include "ui/console_notices.h"

#include "platform/console.h"

#include <algorithm>

#include "text/cp866.h"
#include "ui/message_layout.h"

namespace dat2vlb {

using detail::Cp866;

namespace {

// The status notice.
constexpr int kStatusRow = 24;
constexpr int kStatusTitleColumn = 6;
constexpr std::size_t kStatusTitleMax = 50;
constexpr std::uint8_t kStatusClearAttribute = 0x00;
constexpr std::uint8_t kStatusTitleAttribute = 0x0D;
constexpr std::uint8_t kStatusTextAttribute = 0x0B;

// The message box.
constexpr int kBoxLeft = 12;
constexpr int kBoxTop = 9;
constexpr int kBoxRight = 64;
// For n text lines the frame encloses n + 5 rows (15 + n, less 9, less 1). The buttons use row n +
// 4 and their shadow row n + 5, so this base and the button row must change together.
constexpr int kBoxBottomBase = 15;  // plus the number of text lines
constexpr std::uint8_t kBoxInteriorAttribute = 0x1E;
constexpr std::uint8_t kBoxFrameAttribute = 0x17;
constexpr std::uint8_t kBoxTextAttribute = 0x1F;
constexpr std::size_t kFirstLineField = 50;
constexpr std::size_t kOtherLineField = 48;
constexpr int kButtonColumn = 20;
constexpr std::uint8_t kButtonAttribute = 0x2E;
constexpr std::uint8_t kButtonShadowAttribute = 0x10;
constexpr std::uint8_t kButtonShadowMonochrome = 0x00;

const std::string& ButtonText() {
  static const std::string kText = Cp866(" Продолжить ");
  return kText;
}

// The box about one chart: the chart's name in the top frame line, and two
// buttons, "continue" (any key or a click) and "no more of these" (Escape).
constexpr int kChartButtonColumn = 5;
// The first button covers columns 5 to 16 and its shadow column 17. The second has 27 characters,
// columns 21 to 47 with the shadow at 48, which still fits the 51 columns inside the frame.
constexpr int kNoMoreButtonColumn = 21;
constexpr std::size_t kFrameTitleMax = 47;  // leaves two frame characters on either side

const std::string& NoMoreButtonText() {
  static const std::string kText = Cp866(" Esc: больше не показывать ");
  return kText;
}

// The interior of a top frame line of `width` columns with " title " in its
// middle (an overlong title is cut) and the horizontal frame character on
// either side.
std::string FrameLineWithTitle(std::string_view title, std::size_t width, char horizontal) {
  const std::string text = " " + std::string(title.substr(0, std::min(title.size(), kFrameTitleMax - 2))) + " ";
  std::string line(width, horizontal);
  // The width must not be below the text's size, since the subtraction is unsigned. In the 51
  // columns of the box a name of 10 characters becomes 12 with its blanks, with 19 frame
  // characters before it and 20 after.
  line.replace((width - text.size()) / 2, text.size(), text);
  return line;
}

}  // namespace

// Screen and terminal are held by reference and must outlive this object.
ScreenNotices::ScreenNotices(Screen& screen, Terminal& terminal, NoticeSwitches switches, bool monochrome)
    : screen_(screen), terminal_(terminal), switches_(switches), monochrome_(monochrome) {}

void ScreenNotices::ClearStatusRow() { screen_.WriteAt(kStatusRow, 1, std::string(79, ' '), kStatusClearAttribute); }

void ScreenNotices::ShowStatus(std::string_view title, std::string_view text) {
  statusTitle_ = std::string(title.substr(0, std::min(title.size(), kStatusTitleMax)));
  ClearStatusRow();
  screen_.WriteAt(kStatusRow, kStatusTitleColumn, statusTitle_ + ":", kStatusTitleAttribute);
  // The 8 is the title column 6 plus the colon and one blank: a title of 10 characters has its
  // colon in column 16 and the text starts in column 18.
  screen_.WriteAt(kStatusRow, static_cast<int>(statusTitle_.size()) + 8, text, kStatusTextAttribute);
  statusShown_ = true;
  terminal_.Present(screen_);
}

void ScreenNotices::ClearStatus() {
  if (!statusShown_) return;
  ClearStatusRow();
  statusTitle_.clear();
  statusShown_ = false;
  terminal_.Present(screen_);
  terminal_.Dismiss();
}

void ScreenNotices::Pause(int milliseconds) { terminal_.Sleep(milliseconds); }

void ScreenNotices::AnimateOpening(int left, int top, int right, int bottom) {
  // The box grows from its centre in a few steps.
  constexpr int kSteps = 4;
  // A copy of the whole screen, put back at the end so that the final box opens over the same
  // contents as the first step did.
  const Screen before = screen_;
  const int centreColumn = (left + right) / 2, centreRow = (top + bottom) / 2;
  for (int step = 1; step < kSteps; ++step) {
    // The added 1 keeps even the smallest box three cells across. For columns 12 to 64 the centre
    // is 38 and the half widths are 7, 14 and 20; the full size is left to ShowBox.
    const int halfWidth = (right - left) * step / (2 * kSteps) + 1;
    const int halfHeight = (bottom - top) * step / (2 * kSteps) + 1;
    Window growing = screen_.OpenWindow(centreColumn - halfWidth, centreRow - halfHeight, centreColumn + halfWidth,
                                        centreRow + halfHeight, kBoxFrameAttribute, kBoxInteriorAttribute);
    terminal_.Present(screen_);
    if (switches_.soundOn) terminal_.Beep();
    terminal_.Sleep(15);
    screen_.CloseWindow(growing);
  }
  screen_ = before;
}

void ScreenNotices::ShowMessage(std::string_view text) { ShowBox(text, nullptr); }

ChartMessageAnswer ScreenNotices::ShowChartMessage(std::string_view chart, std::string_view text) {
  // Only Escape refuses further messages; any other key or a click continues.
  return ShowBox(text, &chart) == KeyOrClick::kEscape ? ChartMessageAnswer::kNoMoreOfThese
                                                      : ChartMessageAnswer::kContinue;
}

void ScreenNotices::DrawButton(const Window& box, int row, int column, const std::string& text) {
  const std::uint8_t shadow = monochrome_ ? kButtonShadowMonochrome : kButtonShadowAttribute;
  const int width = static_cast<int>(text.size());
  screen_.WriteInWindow(box, row, column, text, kButtonAttribute);
  // Half blocks make the shadow: the lower half (0xDC) right of the button, the upper half (0xDF)
  // in the row below, shifted one column. The text must be CP866, one byte per column, for the
  // width to be right.
  screen_.WriteInWindow(box, row, column + width, "\xDC", shadow);
  screen_.WriteInWindow(box, row + 1, column + 1, std::string(text.size(), '\xDF'), shadow);
}

KeyOrClick ScreenNotices::ShowBox(std::string_view text, const std::string_view* chart) {
  WindowStyle style;
  style.shadow = true;
  style.exploding = switches_.explodingWindows;
  style.sound = switches_.soundOn;
  screen_.SetWindowStyle(style);
  const FrameCharacters savedFrame = screen_.Frame();
  screen_.SetFrame(DoubleLineFrame());

  const MessageLines lines = WrapMessage(text);
  const int n = lines.count;
  const int bottom = n + kBoxBottomBase;
  // With exploding windows the sound comes from AnimateOpening, once per step, so the single beep
  // is for the plain opening.
  if (!switches_.explodingWindows && switches_.soundOn) terminal_.Beep();
  if (switches_.explodingWindows) AnimateOpening(kBoxLeft, kBoxTop, kBoxRight, bottom);
  const Window box =
      screen_.OpenWindow(kBoxLeft, kBoxTop, kBoxRight, bottom, kBoxFrameAttribute, kBoxInteriorAttribute);

  screen_.WriteInWindow(box, 2, 2, CentreInField(lines.line1, kFirstLineField), kBoxTextAttribute);
  if (!lines.line2.empty())
    screen_.WriteInWindow(box, 3, 2, CentreInField(lines.line2, kOtherLineField), kBoxTextAttribute);
  if (!lines.line3.empty())
    screen_.WriteInWindow(box, 4, 2, CentreInField(lines.line3, kOtherLineField), kBoxTextAttribute);

  if (chart == nullptr) {
    DrawButton(box, n + 4, kButtonColumn, ButtonText());
  } else {
    const std::size_t interior = static_cast<std::size_t>(kBoxRight - kBoxLeft - 1);
    const char horizontal = static_cast<char>(DoubleLineFrame().characters[4]);
    // The title goes over the top frame line in screen coordinates, and only after OpenWindow has
    // drawn that frame.
    screen_.WriteAt(kBoxTop, kBoxLeft + 1, FrameLineWithTitle(*chart, interior, horizontal), kBoxFrameAttribute);
    DrawButton(box, n + 4, kChartButtonColumn, ButtonText());
    DrawButton(box, n + 4, kNoMoreButtonColumn, NoMoreButtonText());
  }

  terminal_.Present(screen_);
  const KeyOrClick answer = terminal_.WaitForKeyOrClick();

  screen_.CloseWindow(box);
  screen_.SetFrame(savedFrame);
  terminal_.Present(screen_);
  // While a status line is up the terminal stays in use; ClearStatus dismisses it later.
  if (!statusShown_) terminal_.Dismiss();
  return answer;
}

// The text is converted first, because ConsoleSafeText judges the bytes by the target encoding.
// The newline is added last, since it would otherwise be replaced as a control character.
void BatchNotices::ShowMessage(std::string_view text) {
  // The text names a chart by the name its input gave it.
  detail::platform::WriteText(stream_, ConsoleSafeText(ForConsole(text, encoding_), encoding_) + "\n");
}

}  // namespace dat2vlb
