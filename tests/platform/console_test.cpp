// The standard streams: text that does not go to a console is written as
// the bytes stand.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/temp_file.h"

namespace dat2vlb::detail::platform {
namespace {

TEST(PlatformConsole, AFileIsNoConsoleAndGetsTheBytesAsTheyAre) {
  const dat2vlb::testing::TempFile file;
  ASSERT_NE(file.get(), nullptr);
  EXPECT_FALSE(TakesUnicodeText(file.get()));
  const std::string text = "Клиенты\n\x8a\xab\xa8";  // UTF-8, a line end and CP866 bytes
  ASSERT_TRUE(WriteText(file.get(), text));
  std::rewind(file.get());
  std::string back(64, '\0');
  back.resize(std::fread(back.data(), 1, back.size(), file.get()));
  EXPECT_EQ(back, text);
}

}  // namespace
}  // namespace dat2vlb::detail::platform
