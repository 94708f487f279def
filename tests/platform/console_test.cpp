// The standard streams: text that does not go to a console is written as
// the bytes stand.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace dat2vlb::detail::platform {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

TEST(PlatformConsole, AFileIsNoConsoleAndGetsTheBytesAsTheyAre) {
  std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
  ASSERT_NE(file, nullptr);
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
