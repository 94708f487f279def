// An 80x25 text screen of character cells with colour attributes, the model
// on which the notices are drawn. It mirrors what a text-mode screen kit does:
// absolute writes, a text cursor for console output, and framed windows that
// save the cells beneath them and restore them when they are removed.
//
// Rows and columns count from 1. Characters are CP866 bytes; an attribute is
// background in the high nibble, foreground in the low nibble, bit 7 blink.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dat2vlb {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The six frame characters: upper left, lower left, upper right, lower right,
// horizontal, vertical.
struct FrameCharacters {
  std::array<std::uint8_t, 6> characters;
};
FrameCharacters SingleLineFrame();
FrameCharacters DoubleLineFrame();

struct WindowStyle {
  bool shadow = true;
  bool exploding = false;  // growing opening animation
  bool sound = false;      // sound during the animation
};

// A framed window on the screen; created by Screen::OpenWindow.
struct Window {
  int left = 0, top = 0, right = 0, bottom = 0;  // frame corners, screen coordinates
  std::vector<Cell> savedCells;                  // what the window and its shadow cover
  int savedLeft = 0, savedTop = 0, savedRight = 0, savedBottom = 0;
};

class Screen {
 public:
  Screen();

  const Cell& At(int row, int column) const;
  // The characters of one row (CP866), trailing blanks kept.
  std::string RowText(int row) const;

  // Writes text at an absolute position; what falls outside the screen is cut.
  void WriteAt(int row, int column, std::string_view text, std::uint8_t attribute);

  // Console output at the text cursor, with line feeds and scrolling.
  void Print(std::string_view text);

  FrameCharacters Frame() const { return frame_; }
  void SetFrame(const FrameCharacters& frame) { frame_ = frame; }
  void SetWindowStyle(const WindowStyle& style) { style_ = style; }

  // Opens a framed window with the current frame characters and style: the
  // interior is cleared to `interiorAttribute`, the frame drawn in
  // `frameAttribute`, and a shadow cast when the style asks for one.
  Window OpenWindow(int left, int top, int right, int bottom, std::uint8_t frameAttribute,
                    std::uint8_t interiorAttribute);
  // Writes relative to the window's interior (row 1, column 1 = the first
  // cell inside the frame).
  void WriteInWindow(const Window& window, int row, int column, std::string_view text, std::uint8_t attribute);
  // Restores what the window covered.
  void CloseWindow(const Window& window);

 private:
  Cell& CellAt(int row, int column);
  void Scroll();

  std::array<Cell, kScreenColumns * kScreenRows> cells_{};
  FrameCharacters frame_;
  WindowStyle style_;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
};

}  // namespace dat2vlb
