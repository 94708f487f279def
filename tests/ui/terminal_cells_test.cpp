// The cells of the message box as a terminal is given them: a control code
// in a name (the chart's title in the box's frame) shows as a blank, never as
// the code itself.
#include "ui/terminal.h"

#include <gtest/gtest.h>

namespace dat2vlb {
namespace {

TEST(TerminalCells, ControlCodesShowAsBlanks) {
  for (int code = 0; code < 0x20; ++code) EXPECT_EQ(ShownCharacter(static_cast<std::uint8_t>(code)), ' ') << code;
  EXPECT_EQ(ShownCharacter(0x7F), ' ');  // DEL
  for (const std::uint8_t kept : {std::uint8_t{'A'}, std::uint8_t{' '}, std::uint8_t{'~'}, std::uint8_t{0x80},
                                  std::uint8_t{0xC9}, std::uint8_t{0xFF}}) {
    EXPECT_EQ(ShownCharacter(kept), kept);
  }
}

}  // namespace
}  // namespace dat2vlb
