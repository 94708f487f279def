/*
 * Holds an 80x25 grid of character cells in memory and draws text, framed windows and shadows into
 * it; it does not touch a real terminal. OpenWindow copies the cells under a window and its shadow
 * into the returned Window before it draws, and CloseWindow puts that copy back, so overlapping
 * windows must be closed in the reverse order of their opening. Drawing is clipped at the screen
 * edges, while Print writes at a text cursor that the other methods leave alone.
 */
#include "ui/screen.h"

#include <algorithm>

namespace dat2vlb {
namespace {

constexpr std::uint8_t kShadowAttribute = 0x08;  // dark grey on black
constexpr int kShadowWidth = 2;
constexpr int kShadowHeight = 1;

bool OnScreen(int row, int column) { return row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns; }

}  // namespace

FrameCharacters SingleLineFrame() { return {{0xDA, 0xC0, 0xBF, 0xD9, 0xC4, 0xB3}}; }
FrameCharacters DoubleLineFrame() { return {{0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xBA}}; }

Screen::Screen() : frame_(SingleLineFrame()) {}

const Cell& Screen::At(int row, int column) const {
  // No range check is made here: callers keep to rows 1..25 and columns 1..80. Row 2, column 1 is
  // index 80.
  return cells_[static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1))];
}

Cell& Screen::CellAt(int row, int column) {
  return cells_[static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1))];
}

std::string Screen::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) text.push_back(static_cast<char>(At(row, column).character));
  return text;
}

void Screen::WriteAt(int row, int column, std::string_view text, std::uint8_t attribute) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Clipping goes cell by cell, so text that starts left of the screen still shows its tail:
    // "ABCD" at column -1 puts C in column 1.
    const int c = column + static_cast<int>(i);
    if (!OnScreen(row, c)) continue;
    CellAt(row, c) = Cell{static_cast<std::uint8_t>(text[i]), attribute};
  }
}

void Screen::Scroll() {
  std::copy(cells_.begin() + kScreenColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kScreenColumns, cells_.end(), Cell{});
}

void Screen::Print(std::string_view text) {
  for (char c : text) {
    if (c == '\n') {
      cursorColumn_ = 1;
      if (++cursorRow_ > kScreenRows) {
        Scroll();
        cursorRow_ = kScreenRows;
      }
      continue;
    }
    if (c == '\r') {
      cursorColumn_ = 1;
      continue;
    }
    // The wrap waits for the next character: after the 80th the cursor stands at 81, so a full
    // line followed by a line feed moves down one row, not two.
    if (cursorColumn_ > kScreenColumns) Print("\n");
    CellAt(cursorRow_, cursorColumn_) = Cell{static_cast<std::uint8_t>(c), 0x07};
    ++cursorColumn_;
  }
}

Window Screen::OpenWindow(int left, int top, int right, int bottom, std::uint8_t frameAttribute,
                          std::uint8_t interiorAttribute) {
  Window window{left, top, right, bottom, {}, 0, 0, 0, 0};
  const int shadowRight = style_.shadow ? right + kShadowWidth : right;
  const int shadowBottom = style_.shadow ? bottom + kShadowHeight : bottom;
  window.savedLeft = std::max(left, 1);
  window.savedTop = std::max(top, 1);
  window.savedRight = std::min(shadowRight, kScreenColumns);
  window.savedBottom = std::min(shadowBottom, kScreenRows);
  // The copy must come before any drawing; CloseWindow walks the same clipped rectangle in the
  // same row order to match cells to places.
  for (int row = window.savedTop; row <= window.savedBottom; ++row) {
    for (int column = window.savedLeft; column <= window.savedRight; ++column) {
      window.savedCells.push_back(At(row, column));
    }
  }

  const auto& f = frame_.characters;
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      if (!OnScreen(row, column)) continue;
      std::uint8_t ch = ' ';
      std::uint8_t attribute = frameAttribute;
      const bool topEdge = row == top, bottomEdge = row == bottom;
      const bool leftEdge = column == left, rightEdge = column == right;
      if (topEdge && leftEdge) ch = f[0];
      else if (bottomEdge && leftEdge)
        ch = f[1];
      else if (topEdge && rightEdge)
        ch = f[2];
      else if (bottomEdge && rightEdge)
        ch = f[3];
      else if (topEdge || bottomEdge)
        ch = f[4];
      else if (leftEdge || rightEdge)
        ch = f[5];
      else
        attribute = interiorAttribute;
      CellAt(row, column) = Cell{ch, attribute};
    }
  }

  if (style_.shadow) {
    // The shadow darkens what lies to the right of and below the window.
    for (int row = top + 1; row <= bottom + kShadowHeight; ++row) {
      // Only attributes change, so the covered characters stay readable. A window of columns
      // 10..20 and rows 5..8 darkens columns 21..22 in rows 6..9 and columns 12..22 in row 9.
      for (int column = left + kShadowWidth; column <= right + kShadowWidth; ++column) {
        const bool beside = column > right, below = row > bottom;
        if ((beside || below) && OnScreen(row, column)) CellAt(row, column).attribute = kShadowAttribute;
      }
    }
  }
  return window;
}

void Screen::WriteInWindow(const Window& window, int row, int column, std::string_view text, std::uint8_t attribute) {
  // Row 0 and column 0 fall on the frame itself. Text is cut at the screen edge, not at the
  // window's.
  WriteAt(window.top + row, window.left + column, text, attribute);
}

void Screen::CloseWindow(const Window& window) {
  std::size_t i = 0;
  for (int row = window.savedTop; row <= window.savedBottom; ++row) {
    for (int column = window.savedLeft; column <= window.savedRight; ++column) {
      CellAt(row, column) = window.savedCells[i++];
    }
  }
}

}  // namespace dat2vlb
